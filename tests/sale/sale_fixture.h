#pragma once
// The program started as a cashier's desk: the core fixture's database with
// the directories a sale needs (cities, firms, places), the day list's query
// in the current folder, the menu item "Продажа" live. Helpers play the
// cashier: typing into edits and leaving them, choosing in lookups, clicking.

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "sale/mv_sell.h"
#include "tests/core/core_fixture.h"

namespace sale_test {

using core_test::Rows;

// Directory rows of the sale fixture (see sale_fixture.cpp).
inline constexpr int kMoscow = 1;       // MOW, ВВЛ
inline constexpr int kNovosibirsk = 2;  // OVB, ВВЛ
inline constexpr int kFrankfurt = 3;    // FRA, МВЛ
inline constexpr int kDefaultFirm = 7;  // "Касса", the [Database] IDFirm of the desk
inline const std::string kCashierName = "Иванов И.И.";

class SaleTest : public core_test::CoreTest {
protected:
    SaleTest();
    ~SaleTest() override;

    // Puts a copy of the sale database beside the settings file (once).
    void prepareDatabase();
    // Blanks of `blankType` numbered `numbers`, held by `holder` (0: in the
    // warehouse), put into the stock of the copy before the run.
    void stockBlanks(const std::vector<std::string>& numbers, int holder = core_test::kCashierPerson,
                     int blankType = 1);
    // Starts the program on a copy of the sale database, logged in as
    // `login`; `moreSettings` follow the [Database] section.
    bool startDesk(const std::string& login = core_test::kCashierLogin,
                   const std::string& password = core_test::kCashierPassword,
                   const std::string& moreSettings = {});
    // "Продажа" in the main menu, then a click on the cashier in the picker.
    TfrmSell* openSaleWindow(const std::string& cashier = kCashierName);
    // Double click on the first day of the day list, or beside the rows of an empty one.
    void openDay(TfrmSell& window);
    // A click on the row of the day's sale grid whose `field` shows `text`,
    // as the mouse makes it; a failure of the test when none does.
    static void clickSaleRow(TfrmSell& window, const char* field, const std::string& text);
    // The sale navigator's insert, then operation, pay kind, date and place.
    void startSale(TfrmSell& window, const QString& operation, const QString& payKind,
                   const QDate& date, const QString& place = "Основная касса");

    // The user's moves.
    static void focus(QWidget* control);
    static void typeText(QWidget* control, const QString& text);
    // Focus, replace the text, leave (to `next`, or to the cancel button).
    static void typeInto(QWidget* edit, const QString& text, QWidget* next = nullptr);
    static void choose(QComboBox* lookup, const QString& entry);
    static void setDate(QDateEdit* edit, const QDate& date);
    static void click(QAbstractButton* button);
    // Focus goes through every field of the sale's two pages, as a cashier
    // tabbing through them: each field the window shows is entered and
    // left, nothing is typed. The fields are found from the window.
    static void passThroughEveryField(TfrmSell& window);

    // Rows as the program's own transaction sees them (work not yet committed).
    Rows work(const std::string& sql);
    // The bytes of a file in the test's folder ("" when missing).
    std::string fileText(const std::string& relative) const;
    // The error log written since the last call.
    std::string newLogLines();

    TfrmSell* window = nullptr;

private:
    size_t m_logSeen = 0;
    bool m_prepared = false;
};

}  // namespace sale_test
