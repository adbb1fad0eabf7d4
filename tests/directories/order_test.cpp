// The expense order for blanks: runs of consecutive numbers per blank type,
// for a cashier and for the warehouse.
#include <filesystem>

#include "directories/order_window.h"
#include "platform/workbook/workbook.h"
#include "spreadsheet/mv_excel.h"
#include "tests/directories/cash_desk_fixture.h"

namespace cash_desk_test {
namespace {

using workbook::CellValue;

std::string cellText(const workbook::Workbook& book, int row, int column) {
    const CellValue v = book.cell(row, column);
    if (v.isNull()) return "<empty>";
    return v.kind() == CellValue::Kind::Text ? "'" + v.text() + "'" : v.asText();
}

// Rows from `first` on, columns A to D.
std::vector<std::vector<std::string>> rowsFrom(const workbook::Workbook& book, int first, int count) {
    std::vector<std::vector<std::string>> rows;
    for (int row = first; row < first + count; ++row)
        rows.push_back({cellText(book, row, 1), cellText(book, row, 2), cellText(book, row, 3),
                        cellText(book, row, 4)});
    return rows;
}

class OrderTest : public CashDeskTest {
protected:
    workbook::Workbook run(const db::DateTime& begin, const db::DateTime& end, int person) {
        TfrmOrder* w = open<TfrmOrder>();
        EXPECT_EQ(w->windowTitle(), "Расходный ордер");
        w->dteBegin->setValue(begin);
        w->dteEnd->setValue(end);
        if (person) w->DBLookupComboBox1->setKeyValue(person);
        w->BitBtn1->click();
        EXPECT_EQ(services.busyDepth, 0);
        EXPECT_TRUE(services.messages.empty());
        const std::filesystem::path file = mvExcel::lastSavedReport();
        EXPECT_TRUE(std::filesystem::exists(file));
        return workbook::Workbook::open(file);
    }
};

// Иванов took in January: SU series AA 0000100-0000102 and 0000105-0000106
// (the last one at 17:00 on the last day), SU series BB 0000103 between
// them, S7 0012-0013 and 099 (another width). Not listed: the blank he took
// on 1 February, and Петров's 0000104. Each run is written into row 10 and
// pushed down, so the last type's runs come first, highest numbers first.
TEST_F(OrderTest, ACashiersRunsPerBlankTypeKeepTheirDigits) {
    startAs(kAdminLogin, kAdminPassword);
    const workbook::Workbook book =
        run(db::DateTime::date(2010, 1, 1), db::DateTime{2010, 1, 31, 15, 8, 32}, kIvanov);
    const std::vector<std::vector<std::string>> expected = {
        {"<empty>", "<empty>", "<empty>", "<empty>"},
        {"'S7 '", "'099'", "'099'", "1"},
        {"'S7 '", "'0012'", "'0013'", "2"},
        {"'SU BB'", "'0000103'", "'0000103'", "1"},
        {"'SU AA'", "'0000105'", "'0000106'", "2"},
        {"'SU AA'", "'0000100'", "'0000102'", "3"},
        {"<empty>", "<empty>", "<empty>", "<empty>"},
    };
    EXPECT_EQ(rowsFrom(book, 10, 7), expected);
    EXPECT_EQ(cellText(book, 2, 1), "'Морвел Касса №1'");
    EXPECT_EQ(cellText(book, 3, 1), "'Кассир Иванов И.И.'");
    EXPECT_EQ(cellText(book, 4, 1), "'Дата c 01.01.2010'");
    EXPECT_EQ(cellText(book, 4, 3), "'по 31.01.2010'");
    EXPECT_EQ(cellText(book, 18, 1), "'Получил: Иванов И.И.'") << "row 13, five runs down";
    EXPECT_EQ(cellText(book, 9, 2), "'С номера'");
}

// The warehouse received CC 5000, 5001 (nobody holds them) and 5002 (held
// by the stock person) in the range, and ТКП 7 on its last day; CC 5003 is
// issued already and ТКП 8 came in February.
TEST_F(OrderTest, WithoutACashierTheWarehouseStockReceivedInTheRange) {
    startAs(kAdminLogin, kAdminPassword);
    const workbook::Workbook book =
        run(db::DateTime::date(2010, 1, 20), db::DateTime::date(2010, 1, 31), 0);
    const std::vector<std::vector<std::string>> expected = {
        {"<empty>", "<empty>", "<empty>", "<empty>"},
        {"'ТКП '", "'7'", "'7'", "1"},
        {"'SU CC'", "'5000'", "'5002'", "3"},
        {"<empty>", "<empty>", "<empty>", "<empty>"},
    };
    EXPECT_EQ(rowsFrom(book, 10, 4), expected);
    EXPECT_EQ(cellText(book, 3, 1), "'Кассир'") << "the template's own text";
    EXPECT_EQ(cellText(book, 15, 1), "'Получил:'");
}

TEST_F(OrderTest, ARangeWithoutBlanksWritesOnlyTheHeader) {
    startAs(kAdminLogin, kAdminPassword);
    const workbook::Workbook book =
        run(db::DateTime::date(2009, 12, 1), db::DateTime::date(2009, 12, 31), kIvanov);
    EXPECT_EQ(rowsFrom(book, 10, 1), (std::vector<std::vector<std::string>>{
                                         {"<empty>", "<empty>", "<empty>", "<empty>"}}));
    EXPECT_EQ(cellText(book, 13, 1), "'Получил: Иванов И.И.'");
}

}  // namespace
}  // namespace cash_desk_test
