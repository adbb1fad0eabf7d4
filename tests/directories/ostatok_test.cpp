// A cashier's day: the balance boxes for the fixture day and every cell of
// the day report.
#include <filesystem>

#include "directories/ostatok_window.h"
#include "platform/workbook/workbook.h"
#include "spreadsheet/mv_excel.h"
#include "tests/directories/cash_desk_fixture.h"
#include "tests/platform/workbook/openpyxl_reader.h"

namespace cash_desk_test {
namespace {

using workbook::CellValue;

class OstatokTest : public CashDeskTest {
protected:
    TfrmOstatok* openFor(int person, const db::DateTime& day) {
        TfrmOstatok* w = open<TfrmOstatok>();
        w->dteBegin->setValue(day);
        w->DBLookupComboBox1->setKeyValue(person);
        return w;
    }
};

struct Boxes {
    const char *ostIn, *nal, *pp, *vt, *inkassa, *ostOut, *sell, *null, *ret, *k95;
};

struct DayCase {
    const char* name;
    int person;
    db::DateTime day;
    Boxes boxes;
};

// Иванов on 15.01: opening 1000 + 900 (the cash part of 1500, 600 by order,
// sold the evening before) - 500 to the bank - 50 to Петров + 200 from him =
// 1550; cash taken 1200,10 + 600 (cash part of 1000, 400 by order) - 300
// (refund) = 1500,10, the sale at 23:59 counted on its day; movements
// 300,25 + 1000 + 100 out, 400 in = 1000,25; closing 2049,85.
// Петров on 15.01: no cash sales before, but 200 handed to Иванов and 50
// received: -150; 5000 taken; 400 handed on, 100 received: closing 4550.
// Иванов on 10.01: his first day, nothing before it.
const DayCase kDays[] = {
    {"IvanovOnTheFixtureDay", kIvanov, db::DateTime::date(2010, 1, 15),
     {"1550", "1500,1", "1200", "250", "1000,25", "2049,85", "4", "1", "1", "1"}},
    {"PetrovReceivesAndHandsOn", kPetrov, db::DateTime::date(2010, 1, 15),
     {"-150", "5000", "", "", "300", "4550", "1", "0", "0", "0"}},
    {"IvanovsFirstDay", kIvanov, db::DateTime::date(2010, 1, 10),
     {"", "1000", "", "", "", "1000", "1", "0", "0", "0"}},
};

TEST_F(OstatokTest, TheBoxesOfACashiersDay) {
    startAs(kAdminLogin, kAdminPassword);
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(c.name);
        TfrmOstatok* w = openFor(c.person, c.day);
        EXPECT_EQ(w->edtOstOut->text(), "0") << "before the first calculation";
        w->btnOk->click();
        const std::pair<ui::Edit*, const char*> boxes[] = {
            {w->edtOstIn, c.boxes.ostIn},     {w->edtNal, c.boxes.nal},
            {w->edtPP, c.boxes.pp},           {w->edtVT, c.boxes.vt},
            {w->edtVZ, ""},                   {w->edtInkassa, c.boxes.inkassa},
            {w->edtOstOut, c.boxes.ostOut},   {w->edtSell, c.boxes.sell},
            {w->edtNull, c.boxes.null},       {w->edtReturn, c.boxes.ret},
            {w->edtK95, c.boxes.k95}};
        for (const auto& [box, expected] : boxes)
            EXPECT_EQ(box->text().toStdString(), expected) << box->objectName().toStdString();
        w->closeWindow();
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(OstatokTest, NoCashierChosenComputesNothingAndNoBalanceRowIsEverStarted) {
    startAs(kAdminLogin, kAdminPassword);
    TfrmOstatok* w = open<TfrmOstatok>();
    EXPECT_NE(dm().qryOstatok.state(), db::DatasetState::Insert);
    w->btnOk->click();
    w->btnReport->click();
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, "Выберите кассира.");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");  // the refusal's box
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(w->edtOstOut->text(), "0");
    EXPECT_TRUE(mvExcel::lastSavedReport().empty() ||
                !std::filesystem::exists(m_dir.path() / "Reports"));

    w->DBLookupComboBox1->setKeyValue(kIvanov);
    w->btnOk->click();
    EXPECT_NE(dm().qryOstatok.state(), db::DatasetState::Insert);
    exitProgram();
    EXPECT_EQ(query("select count(*) from OSTATOK").at(0).at(0), "0");
}

// The value as the saved workbook holds it: text, a number, or nothing.
std::string cellText(const workbook::Workbook& book, int row, int column) {
    const CellValue v = book.cell(row, column);
    switch (v.kind()) {
        case CellValue::Kind::Null: return "<empty>";
        case CellValue::Kind::Text: return "'" + v.text() + "'";
        default: return v.asText();
    }
}

TEST_F(OstatokTest, TheDayReportShowsTheCalculationAndTheDaysLines) {
    startAs(kAdminLogin, kAdminPassword);
    TfrmOstatok* w = openFor(kIvanov, db::DateTime::date(2010, 1, 15));
    w->btnReport->click();  // calculates first: no OK needed
    EXPECT_EQ(w->edtOstOut->text(), "2049,85");
    EXPECT_EQ(w->openingBalance(), 1550.0);
    EXPECT_EQ(services.busyDepth, 0);
    const std::filesystem::path file = mvExcel::lastSavedReport();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path().filename(), "Reports");
    const workbook::Workbook book = workbook::Workbook::open(file);

    // Sales per blank type, operation and pay kind from row 11, then the
    // cash handed in (not to another cashier), then the template's rows.
    const std::vector<std::vector<std::string>> lines = {
        {"'S7'", "'Аннулирование'", "'Наличными'", "1", "0", "0", "0", "0", "0", "0", "0"},
        {"'SU'", "'Возврат'", "'Наличными'", "1", "-250", "-50", "0", "0", "0", "-12,5", "-300"},
        {"'SU'", "'Продажа'", "'Наличные + п/п'", "1", "900", "100", "0", "0", "0", "45", "1000"},
        {"'SU'", "'Продажа'", "'Наличными'", "1", "1000", "150,1", "30", "20", "0", "50", "1200,1"},
        {"'SU'", "'Продажа'", "'Перечисление (п/п)'", "1", "700", "100", "0", "0", "0", "35", "800"},
        {"'К-95'", "'Продажа'", "'ВПД'", "1", "200", "50", "0", "0", "0", "0", "250"},
        {"'Сдача в банк'", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>",
         "-1000", "<empty>", "<empty>", "<empty>"},
        {"'Расход'", "<empty>", "'ООО Ромашка'", "<empty>", "<empty>", "<empty>", "<empty>",
         "-300,25", "<empty>", "<empty>", "<empty>"},
        {"<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>",
         "<empty>", "<empty>", "<empty>"},
    };
    for (size_t i = 0; i < lines.size(); ++i)
        for (int column = 1; column <= 11; ++column)
            EXPECT_EQ(cellText(book, static_cast<int>(11 + i), column), lines[i][column - 1])
                << "row " << 11 + i << " column " << column;

    const struct {
        int row, column;
        const char* text;
    } header[] = {
        {3, 3, "'15.01.2010'"},           {5, 3, "'Иванов И.И.'"},
        {7, 3, "1550"},                   {10, 1, "'БСО'"},
        {10, 11, "'Всего'"},              {22, 1, "'Остаток на конец дня:'"},
        {22, 3, "'2049,85'"},
    };
    for (const auto& h : header) EXPECT_EQ(cellText(book, h.row, h.column), h.text) << h.row << "," << h.column;

    const auto view = workbook_test::readWithOpenpyxl(file);
    EXPECT_EQ(view["selection Отчет кассира"], "A11");
}

}  // namespace
}  // namespace cash_desk_test
