#pragma once
// The sale window's companions on a desk of their own: the sale fixture's
// desk with the search (tool button "Поиск"), the accounting view
// ("Просмотр"), the period dialog ("Период") and the cashier picker live, the
// sale list's query file beside the day list's, and a small office of sales.
//
// The office (cashiers 100 "Иванов И.И." and 101 "Петров П.П."; blank type 1 "SU"):
//   sale  cashier  day               number   op      price  tax  itogo
//   1     100      05.01.2010        0000005  sale    1000   200  1200  coupons 10, 11; passenger 1; route MOW
//   6     100      05.01.2010        0000004  sale     400    50   450
//   2     100      07.01.2010 10:30  0000006  refund  -500     0  -500
//   3     101      07.01.2010        0000007  sale     700   100   800
//   20    100      10.01.2010        0000010  sale    1000   200  1200  coupons 200, 201; route MOW, FRA; tax YQ
//   4     100      05.02.2010        0000008  sale     900     0   900  (after the period)
//   5     101      15.12.2009        0000009  sale     300     0   300  (before it)
// Sale 20 also carries passenger 1, firm "Альфа", К-95 777 and serial 12345,
// carriage kind 2 "Воинские" and country 643; sales 1 and 20 are sold at
// place 1 "Касса на вокзале".

#include <QAbstractButton>
#include <string>

#include "tests/sale/sale_fixture.h"

namespace sale_test {

class CompanionsTest : public SaleTest {
protected:
    CompanionsTest();

    // The office's sales, before the start.
    void seedOffice();
    // Starts the desk with the companions' menu items live, logged in as `login`.
    bool startCompanions(const std::string& login = core_test::kAdminLogin,
                         const std::string& password = core_test::kAdminPassword);
    // The tool button "Поиск" as a user clicks it.
    void clickFind();
    // A menu item as a user clicks it; fails the test when it cannot be clicked.
    void clickItem(const char* name);
    // A double click on a shown row of a grid, as the mouse makes it.
    static void doubleClickRow(ui::DbGrid& grid, int visibleRow);
    static void clickRow(ui::DbGrid& grid, int visibleRow);
    // Makes `window` the active child again (its activation runs).
    static void activate(ui::ChildWindow& window);
    // Shown texts of a grid column, top to bottom.
    static std::vector<std::string> columnTexts(const ui::DbGrid& grid, const std::string& field);
};

}  // namespace sale_test
