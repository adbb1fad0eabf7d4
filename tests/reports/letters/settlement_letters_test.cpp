// The settlement letters on the fixture database: one table of expected
// cells per letter and layout, with the params its window passes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "reports/common/report_run.h"
#include "reports/letters/multi_section_letters.h"
#include "reports/letters/settlement_letters.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using report_test::Cell;
using reports::LetterLayout;
using reports::Params;
using workbook::CellValue;

// Stands for a cell the letter leaves alone. Many cases list it beside 0.0 on purpose: some totals
// are written as zero without any rows, while plain sums stay empty.
const CellValue kEmpty;

// One letter, one set of parameters, one period. Only the listed cells are compared, so a figure
// that matters has to be listed, also when it must stay empty.
struct LetterCase {
    std::string name;
    // A function and not a finished layout: the tables are built at program start, the layouts
    // only inside the test that needs them. It also lets plain functions and lambdas with fixed
    // arguments share one table.
    std::function<LetterLayout()> layout;
    // Set on top of the shared office parameters. A letter that needs no choice of its own passes
    // an empty list.
    std::vector<std::pair<std::string, db::Value>> params;
    reports::Period period;
    std::vector<Cell> cells;
};

// GoogleTest finds this by the type's namespace, so it has to stay next to LetterCase. Without it
// a failing case would be shown as the raw bytes of the struct instead of its name.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

// All tables below run through this one fixture and its single test body; a new letter needs a
// table and an instantiation, not a new test.
class SettlementLetter : public report_test::ReportTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(SettlementLetter, WritesTheExpectedCells) {
    const LetterCase& c = GetParam();
    // The office's names are common to all letters. The code, phone and e-mail are added here for
    // every case, although only some layouts print them; kSiberia, for one, expects all three in
    // its header.
    Params params = report_test::officeParams();
    params.set(reports::param::kCode, "777");
    params.set(reports::param::kPhone, "123-45-67");
    params.set(reports::param::kEmail, "office@morvel.test");
    // The case's own parameters come last, so that a case can replace a shared value as well as
    // add one.
    for (const auto& [name, value] : c.params) params.set(name, value);
    reports::ReportRun run(connection(), c.period, params);
    // The layout is built here, at the moment of the run. If nothing is produced the test stops,
    // since there would be no report to open on the next line.
    ASSERT_TRUE(reports::produceLetter(c.layout(), run));
    expectCells(onlyReport(), c.cells);
}

// Gives the readable end of the test's name. It must be unique within one table only, which is why
// WholeMonth and EmptyPeriod can return in nearly every one.
std::string caseName(const ::testing::TestParamInfo<LetterCase>& info) { return info.param.name; }

using P = std::vector<std::pair<std::string, db::Value>>;
const char* const kBlank = reports::param::kBlank;
const char* const kCarriage = reports::param::kCarriage;
const char* const kCarryTypeOff = reports::param::kCarryTypeOff;
const char* const kIntApart = reports::param::kIntApart;

// ---- Энкор and ВладивостокАвиа ---------------------------------------------

LetterLayout enkor() { return letters::twoColumnLetter(letters::kEnkorTemplate); }

// Column D takes ВВЛ and column C takes МВЛ. Row 19 adds rows 10 to 12 and takes off row 20: in D
// 2100 + 200 + 115 - 225 = 2190, in C 2000 + 200 = 2200, where the missing fee adds nothing. C20
// is a written zero while C12 and C21 stay empty. Signatures and period are listed once, as they
// do not depend on the sums.
const LetterCase kTwoColumn[] = {
    // Blank type 13 in March: ВВЛ as the КатэкАвиа letter has it, МВЛ one
    // international sale whose fee is NULL (its cell stays) and no refund.
    {"WholeMonth", enkor, {{kBlank, 13}}, report_test::march(),
     {{"E3", CellValue("01.03.2024 - 31.03.2024")}, {"B3", CellValue("Агентство Морвел")},
      {"E35", CellValue("Директоров Д.Д.")}, {"E37", CellValue("Счетова С.С.")},
      {"D10", CellValue(2100.0)}, {"D11", CellValue(200.0)}, {"D12", CellValue(115.0)}, {"D13", CellValue(147.75)},
      {"D15", CellValue(2470)}, {"D16", CellValue(99)}, {"D17", CellValue(12)}, {"D19", CellValue(2190.0)},
      {"D20", CellValue(225.0)}, {"D21", CellValue(150.0)},
      {"C10", CellValue(2000.0)}, {"C11", CellValue(200.0)}, {"C12", kEmpty}, {"C13", CellValue(140.0)},
      {"C15", kEmpty}, {"C16", kEmpty}, {"C17", kEmpty}, {"C19", CellValue(2200.0)}, {"C20", CellValue(0.0)},
      {"C21", kEmpty},
      {"C27", CellValue(1)}, {"D27", CellValue(3)}, {"C28", CellValue(0)}, {"D28", CellValue(2)},
      {"C29", CellValue(0)}, {"D29", CellValue(1)}}},
    // Only an exchange: column 4 is filled, column 3 untouched, no coupon sold.
    {"ExchangeOnly", enkor, {{kBlank, 13}}, report_test::days(12, 12),
     {{"D10", CellValue(100.0)}, {"D11", kEmpty}, {"D13", CellValue(7.0)}, {"D19", CellValue(108.0)},
      {"C10", kEmpty}, {"C13", kEmpty}, {"C19", kEmpty}, {"C27", CellValue(0)}, {"D27", CellValue(0)},
      {"D15", CellValue(1234)}, {"D28", CellValue(1)}}},
};
// The first argument becomes the front part of the test names and has to differ from that of the
// other tables run on this fixture; it keeps equal case names apart.
INSTANTIATE_TEST_SUITE_P(TwoColumn, SettlementLetter, ::testing::ValuesIn(kTwoColumn), caseName);

// The second layout over blank type 5: a refunded blank with two penalties in
// the period counts once, with both penalties; one in April counts nowhere.
const LetterCase kVariant2[] = {
    {"AllCarriage", letters::vladivostokVariant2Letter, {{kBlank, 5}, {kCarriage, 0}}, report_test::march(),
     {{"A2", CellValue("Общее за период с 01.03.2024 по 31.03.2024")}, {"G1", CellValue("Агентство Морвел")},
      {"D46", CellValue("Директоров Д.Д.")}, {"D47", CellValue("Счетова С.С.")},
      {"C7", CellValue(4333.0)}, {"C10", CellValue(90.0)}, {"C35", CellValue(291.0)}, {"C11", CellValue(150.0)},
      {"C8", CellValue(2000.0)},
      {"C21", CellValue(1835)}, {"C26", CellValue(20)}, {"C24", CellValue(17)}, {"C25", CellValue(300)},
      {"C22", CellValue(500)}, {"D21", CellValue(400.0)}, {"C19", CellValue(0)}}},
    {"Domestic", letters::vladivostokVariant2Letter, {{kBlank, 5}, {kCarriage, 1}}, report_test::march(),
     {{"C7", CellValue(2222.0)}, {"C10", CellValue(90.0)}, {"C35", CellValue(140.0)}, {"C11", CellValue(50.0)},
      {"C8", CellValue(2000.0)}, {"C21", CellValue(1235)}, {"C26", CellValue(20)}, {"C24", CellValue(17)},
      {"C25", CellValue(300)}, {"C22", CellValue(500)}, {"D21", CellValue(400.0)}, {"C19", CellValue(0)}}},
    // The setting leaves the carriage line out whatever the item.
    {"CarryTypeSettingOn", letters::vladivostokVariant2Letter,
     {{kBlank, 5}, {kCarriage, 2}, {kCarryTypeOff, 1}}, report_test::march(),
     {{"C7", CellValue(4333.0)}, {"C21", CellValue(1835)}, {"C25", CellValue(300)}}},
    // МВЛ: one refund whose only penalty in the period has no price.
    {"International", letters::vladivostokVariant2Letter, {{kBlank, 5}, {kCarriage, 2}}, report_test::march(),
     {{"C7", kEmpty}, {"C8", CellValue(2000.0)}, {"C21", CellValue(100)}, {"C24", kEmpty},
      {"C25", CellValue(0)}, {"C22", CellValue(500)}, {"D21", kEmpty}, {"C19", kEmpty}}},
};
// Items 1 and 2 do not add up to item 0, because the fixture also has a carriage type that neither
// selects: C21 is 1235 and 100 for the two items but 1835 for all, so 500 belongs elsewhere. C8
// and C22 are the same for each item, 2000 and 500, which shows that the carriage line does not
// touch them. With the setting on, item 2 gives the 4333 and 1835 of item 0.
INSTANTIATE_TEST_SUITE_P(Variant2, SettlementLetter, ::testing::ValuesIn(kVariant2), caseName);

// ---- The general letter and Сибирь ------------------------------------------

std::vector<Cell> siberiaHeader(std::vector<Cell> cells) {
    // Shared by the Siberia and General tables, whose layouts put the office in the same cells.
    // The period's text is fixed, so only cases for the whole of March can use it. The code, phone
    // and e-mail are the values set in the test body.
    cells.insert(cells.end(), {{"F3", CellValue("01.03.2024 - 31.03.2024")}, {"C51", CellValue("Директоров Д.Д.")},
                               {"C53", CellValue("Счетова С.С.")}, {"B3", CellValue("Агентство Морвел")},
                               {"B5", CellValue("123-45-67")}, {"F5", CellValue("office@morvel.test")},
                               {"D3", CellValue("777")}});
    return cells;
}

const LetterCase kSiberia[] = {
    {"IntTogether", letters::siberiaLetter, {{kIntApart, 0}}, report_test::march(),
     siberiaHeader({{"E10", CellValue(2222.0)}, {"E14", CellValue(90.0)}, {"E15", CellValue(140.0)},
                    {"E13", CellValue(50.0)}, {"E11", CellValue(0.0)},
                    {"D10", CellValue(3000.0)}, {"D14", CellValue(45.0)}, {"D15", CellValue(200.5)},
                    {"D13", CellValue(130.0)}, {"D11", CellValue(15.0)},
                    {"E17", CellValue(1234)}, {"E19", CellValue(98)}, {"E21", CellValue(15)}, {"E23", CellValue(56.5)},
                    {"E20", CellValue(20)}, {"D17", CellValue(600)}, {"D19", CellValue(10)}, {"D21", CellValue(0)},
                    {"D23", CellValue(42.0)}, {"D20", CellValue(0)},
                    {"E22", CellValue(600.0)}, {"E12", CellValue(202.0)}, {"D22", CellValue(20.0)},
                    {"D12", CellValue(403.0)},
                    {"F10", kEmpty}, {"F12", kEmpty}, {"F22", kEmpty}, {"F43", kEmpty},
                    {"C48", CellValue(1)}, {"C43", CellValue(6)}, {"C45", CellValue(2)}, {"C46", CellValue(3)},
                    {"D43", CellValue(2)}, {"D46", CellValue(2)}, {"E43", CellValue(3)}, {"E46", CellValue(1)},
                    {"B2", CellValue("всех видов")}})},
    {"IntApart", letters::siberiaLetter, {{kIntApart, 1}}, report_test::march(),
     {{"E10", CellValue(2222.0)}, {"E22", CellValue(600.0)},
      {"D10", CellValue(1000.0)}, {"D14", CellValue(45.0)}, {"D15", CellValue(60.5)}, {"D13", CellValue(30.0)},
      {"D11", CellValue(15.0)}, {"F10", CellValue(2000.0)}, {"F14", CellValue(0.0)}, {"F15", CellValue(140.0)},
      {"F13", CellValue(100.0)}, {"F11", CellValue(0.0)},
      {"D17", CellValue(100)}, {"D19", CellValue(10)}, {"D23", CellValue(7.0)}, {"F17", CellValue(500)},
      {"F19", CellValue(0)}, {"F23", CellValue(35.0)},
      {"D22", CellValue(0.0)}, {"D12", CellValue(103.0)}, {"F22", CellValue(20.0)}, {"F12", CellValue(300.0)},
      {"D43", CellValue(1)}, {"D46", CellValue(1)}, {"F43", CellValue(1)}, {"F46", CellValue(1)}}},
    // Nothing in the period: the totals of columns 4 and 5 and the counts.
    {"EmptyPeriod", letters::siberiaLetter, {{kIntApart, 0}}, report_test::days(2, 5, 5),
     {{"E22", CellValue(0.0)}, {"E12", CellValue(0.0)}, {"D22", CellValue(0.0)}, {"D12", CellValue(0.0)},
      {"E10", kEmpty}, {"E15", kEmpty}, {"E17", kEmpty}, {"F22", kEmpty}, {"C48", CellValue(0)},
      {"C43", CellValue(0)}, {"C45", CellValue(0)}, {"E46", CellValue(0)}}},
};
INSTANTIATE_TEST_SUITE_P(Siberia, SettlementLetter, ::testing::ValuesIn(kSiberia), caseName);

// At 1 the letter keeps to the single type given by kBlank. At 0 it takes every blank type, and
// the case then passes no kBlank.
const char* const kBlankChosen = reports::param::kBlankChosen;
const char* const kBlankName = reports::param::kBlankName;

// Differs from kSiberia in the blank type and in giving the "Тариф по ВПД" a row of its own: D10
// holds 1000 and D38 holds 2000, where the other letter shows 3000 in D10. The title moves too: B2
// stays empty and the type's name goes to C2. The second case uses a day with voids only, so C48
// counts 3 while coupons and sums are zero; having ИНТ apart makes column F write its zeros as
// well.
const LetterCase kGeneral[] = {
    {"OneBlankType", letters::generalLetter,
     {{kIntApart, 0}, {kBlankChosen, 1}, {kBlank, 5}, {kBlankName, "S7"}}, report_test::march(),
     siberiaHeader({{"B2", kEmpty}, {"C2", CellValue("S7")},
                    {"E10", CellValue(1500.0)}, {"E14", CellValue(85.0)}, {"E13", CellValue(50.0)},
                    {"D10", CellValue(1000.0)}, {"D14", CellValue(45.0)}, {"D13", CellValue(30.0)},
                    {"B38", CellValue("Тариф по ВПД")}, {"E38", CellValue(500.0)}, {"D38", CellValue(2000.0)},
                    {"E17", CellValue(1234)}, {"E19", CellValue(98)}, {"E21", CellValue(15)}, {"E23", CellValue(56.5)},
                    {"E20", CellValue(20)}, {"D17", CellValue(600)}, {"D23", CellValue(42.0)},
                    {"E22", CellValue(600.0)}, {"E12", CellValue(162.0)}, {"E15", CellValue(153.0)},
                    {"D22", CellValue(20.0)}, {"D12", CellValue(103.0)}, {"D15", CellValue(200.5)},
                    {"E11", kEmpty}, {"F10", kEmpty}, {"F22", kEmpty},
                    {"C48", CellValue(1)}, {"C43", CellValue(6)}, {"C45", kEmpty}, {"C46", CellValue(3)},
                    {"D43", CellValue(2)}, {"D46", CellValue(2)}, {"E43", CellValue(3)}, {"E46", CellValue(1)}})},
    // No blank type chosen: every blank type (16 March: voids of 13 and 5).
    {"EveryBlankType", letters::generalLetter, {{kIntApart, 1}, {kBlankChosen, 0}, {kBlankName, ""}},
     report_test::days(16, 16),
     {{"C2", kEmpty}, {"C48", CellValue(3)}, {"C43", CellValue(0)}, {"F22", CellValue(0.0)}, {"F43", CellValue(0)},
      {"E22", CellValue(0.0)}, {"D15", CellValue(0.0)}}},
};
INSTANTIATE_TEST_SUITE_P(General, SettlementLetter, ::testing::ValuesIn(kGeneral), caseName);

// ---- Пулково ----------------------------------------------------------------

const LetterCase kPulkovo[] = {
    // Penalties are whole numbers: 150.5 on the refunded blank and 99.5 on
    // the exchanged one give 150 + 100.
    {"WholeMonth", letters::pulkovoLetter, {}, report_test::march(),
     {{"C5", CellValue("01.03.2024")}, {"A3", CellValue("Агентство Морвел")}, {"C29", CellValue("Директоров Д.Д.")},
      {"B11", CellValue(2150.5)}, {"B12", CellValue(899.5)}, {"B16", CellValue(250.0)}}},
    // A refund penalty without an exchange penalty is written all the same.
    {"RefundPenaltyOnly", letters::pulkovoLetter, {}, report_test::days(10, 10),
     {{"C5", CellValue("10.03.2024")}, {"B11", CellValue(-1000.0)}, {"B12", kEmpty}, {"B16", CellValue(150.0)}}},
    {"EmptyPeriod", letters::pulkovoLetter, {}, report_test::days(1, 2, 5),
     {{"B11", kEmpty}, {"B12", kEmpty}, {"B16", CellValue(0.0)}}},
};
// C5 shows the first day of the period only. B11 keeps the stored sign, so a day with nothing but
// a refund gives -1000. The penalties of B16 are written in every case, as 0.0 when there are
// none, whereas B11 and B12 stay empty without rows.
INSTANTIATE_TEST_SUITE_P(Pulkovo, SettlementLetter, ::testing::ValuesIn(kPulkovo), caseName);

// ---- ВимАвиа ----------------------------------------------------------------

const LetterCase kVimAvia[] = {
    {"WholeMonth", letters::vimAviaLetter, {{kBlank, 23}}, report_test::march(),
     {{"B4", CellValue(" с 01.03.2024 по 31.03.2024")}, {"B2", CellValue("Агентство Морвел")},
      {"C41", CellValue("Директоров Д.Д.")}, {"C43", CellValue("Счетова С.С.")},
      // Own stock, ВВЛ: an exchange paid by transfer counts in both payment rows.
      {"D11", CellValue(1300.0)}, {"D15", CellValue(130.0)}, {"D16", CellValue(20.0)}, {"D23", CellValue(50.0)},
      {"D14", CellValue(8.0)}, {"D19", CellValue(1234)}, {"D20", CellValue(350)}, {"D26", CellValue(150.25)},
      {"D21", CellValue(-5.0)}, {"D17", CellValue(70.0)}, {"D30", CellValue(135.5)}, {"D33", CellValue(300.0)},
      // Own stock, МВЛ: no commission at all gives 0; no cash payment.
      {"E11", CellValue(1000.0)}, {"E15", CellValue(100.0)}, {"E16", CellValue(15.0)}, {"E23", CellValue(0.0)},
      {"E14", CellValue(0.0)}, {"E19", kEmpty}, {"E17", kEmpty}, {"E30", kEmpty}, {"E33", CellValue(800.0)},
      // The clearing house's coupons of "NN" only.
      {"F11", CellValue(400.0)}, {"F15", CellValue(40.0)}, {"F23", CellValue(20.0)}, {"F30", CellValue(400.0)},
      {"F33", kEmpty}, {"F19", kEmpty}, {"G11", kEmpty}, {"G30", kEmpty}}},
    {"EmptyPeriod", letters::vimAviaLetter, {{kBlank, 23}}, report_test::days(1, 2, 5),
     {{"B4", CellValue(" с 01.05.2024 по 02.05.2024")}, {"D11", kEmpty}, {"D23", kEmpty}, {"F30", kEmpty}}},
};
// Columns D and E are the office's own stock, F and G the clearing house's. Column F repeats what
// kClearing expects for the code NN in the same month: fare 400, tax 40, commission 20 in one
// table and the other, so a change to the fixture's coupons of that airline touches both. E14 and
// E23 are zeros written because the column has sales; E19 and E17 stay empty because it has no
// refund.
INSTANTIATE_TEST_SUITE_P(VimAvia, SettlementLetter, ::testing::ValuesIn(kVimAvia), caseName);

// ---- The clearing house ----------------------------------------------------

const LetterCase kClearing[] = {
    // Two airlines in code order; ТрансАэро has penalties only and no pair; a
    // code held by two AIRCOMPANY rows gives one pair; a coupon without an
    // airline appears nowhere.
    {"WholeMonth", letters::clearingReport, {}, report_test::march(),
     {{"C4", CellValue("с 01.03.2024 по 31.03.2024( конец отчетного периода 31.03.2024)      валюта :РУБ")},
      {"G94", CellValue("Директоров Д.Д.")}, {"G96", CellValue("Счетова С.С.")},
      {"D3", CellValue("в Морвеле Агентство Морвел")},
      {"B8", CellValue("816")}, {"C8", CellValue("Энкор")}, {"E8", CellValue(1300.0)}, {"F8", CellValue(35.0)},
      {"G8", CellValue(62.0)}, {"H8", CellValue(15.0)}, {"I8", CellValue(14.0)}, {"M8", CellValue(150.0)},
      {"B9", kEmpty}, {"E9", CellValue(300.0)}, {"F9", CellValue(35.0)}, {"G9", CellValue(17.0)},
      {"H9", CellValue(5.0)}, {"I9", CellValue(4.0)}, {"M9", CellValue(50.0)},
      {"B10", CellValue("NN")}, {"C10", CellValue("ВимАвиа")}, {"E10", CellValue(400.0)}, {"F10", CellValue(0.0)},
      {"G10", CellValue(20.0)}, {"H10", CellValue(0.0)}, {"M10", CellValue(40.0)},
      {"E11", CellValue(0.0)}, {"F11", CellValue(0.0)}, {"G11", CellValue(0.0)}, {"M11", CellValue(0.0)},
      {"B12", kEmpty}, {"E12", kEmpty}}},
    {"EmptyPeriod", letters::clearingReport, {}, report_test::days(1, 2, 5),
     {{"G94", CellValue("Директоров Д.Д.")}, {"B8", kEmpty}, {"E8", kEmpty}, {"E9", kEmpty}}},
};
// Each airline takes two rows, with its code and name in the first only: rows 8 and 9, then 10 and
// 11. The second pair's lower row is filled with zeros, not left blank. Row 12 being empty proves
// that neither the airline with penalties only nor the coupon without an airline was given a pair,
// and that the doubled code did not make a third one.
INSTANTIATE_TEST_SUITE_P(Clearing, SettlementLetter, ::testing::ValuesIn(kClearing), caseName);

// ---- Аэрофлот ---------------------------------------------------------------

const LetterCase kAeroflot[] = {
    // ВВЛ: sums as stored; the refunded blank's two penalties counted once.
    {"PlainDomestic", [] { return letters::aeroflotLetter(false); }, {{kCarriage, 1}}, report_test::march(),
     {{"A3", CellValue("01.03.2024 - 31.03.2024")}, {"A1", CellValue("Расчетное письмо ВВЛ")},
      {"D66", CellValue("Директоров Д.Д.")}, {"D69", CellValue("Счетова С.С.")},
      {"C10", CellValue(2)}, {"D10", CellValue(1500.0)}, {"D13", CellValue(150.0)}, {"D11", CellValue(40.0)},
      {"D14", CellValue(75.0)}, {"D12", CellValue(20.0)}, {"C16", CellValue(1)}, {"D16", CellValue(1000.0)},
      {"C36", CellValue(1)}, {"D36", CellValue(-1234.5)}, {"D39", CellValue(-100.0)}, {"D37", CellValue(-30.0)},
      {"D40", CellValue(100.0)}, {"D41", CellValue(-50.0)}, {"D38", CellValue(-20.0)},
      {"C19", CellValue(2)}, {"D19", CellValue(100.0)}, {"D22", CellValue(6.0)}, {"D20", kEmpty},
      {"D23", CellValue(0.0)}, {"D24", CellValue(3.0)}, {"D21", CellValue(0.0)}}},
    {"Variant1Domestic", [] { return letters::aeroflotLetter(true); }, {{kCarriage, 1}}, report_test::march(),
     {{"A3", CellValue("Отчетный период с 01.03.2024 по 31.03.2024")}, {"D1", CellValue("Расчетное письмо ВВЛ")},
      {"D111", CellValue("Директоров Д.Д.")}, {"D113", CellValue("Счетова С.С.")},
      {"E2", CellValue("Агентство Морвел")},
      {"C18", CellValue(4)}, {"D19", CellValue(2311.0)}, {"D22", CellValue(220.0)}, {"D20", CellValue(40.0)},
      {"E23", CellValue(110.0)}, {"D21", CellValue(20.0)},
      {"C49", CellValue(1)}, {"E50", CellValue(-1234.5)}, {"E52", CellValue(-100.0)}, {"D55", CellValue(-30.0)},
      {"D54", CellValue(100.0)}, {"E51", CellValue(-50.0)}, {"E53", CellValue(-20.0)},
      {"C27", CellValue(2)}, {"D28", CellValue(100.0)}, {"D31", CellValue(6.0)}, {"D29", kEmpty},
      {"D32", CellValue(0.0)}, {"E33", CellValue(3.0)}, {"D30", CellValue(0.0)}}},
    {"PlainInternational", [] { return letters::aeroflotLetter(false); }, {{kCarriage, 0}}, report_test::march(),
     {{"A1", CellValue("Расчетное письмо МВЛ")}, {"C10", CellValue(1)}, {"D10", CellValue(5000.0)},
      {"D14", CellValue(250.0)}, {"C16", kEmpty}, {"C36", kEmpty}, {"C19", kEmpty}}},
};
// Here item 1 is ВВЛ and item 0 is МВЛ, unlike in kVariant2 where 0 means all; the meaning of the
// item belongs to each letter. Both layouts print the same refund, with its sign and fraction kept
// (-1234.5), but in different rows, and the variant spreads it over columns D and E. The lambdas
// fix the layout's argument, as a table entry has to be callable without any.
INSTANTIATE_TEST_SUITE_P(Aeroflot, SettlementLetter, ::testing::ValuesIn(kAeroflot), caseName);

// ---- ТрансАэро --------------------------------------------------------------

const LetterCase kTransaero[] = {
    {"OneColumnAll", letters::transaeroOneColumnLetter, {{kBlank, 16}, {kCarriage, 0}}, report_test::march(),
     {{"A6", CellValue("за период с 01.03.2024 по 31.03.2024")}, {"A3", CellValue("Агентство Морвел")},
      {"D50", CellValue("Директоров Д.Д.")}, {"D48", CellValue("Счетова С.С.")}, {"A8", kEmpty},
      {"F12", CellValue(2450.0)}, {"F14", CellValue(300.0)}, {"F22", CellValue(80.5)}, {"F20", kEmpty},
      {"F21", kEmpty}, {"F15", CellValue(107.0)}, {"F16", CellValue(1834)}, {"F18", CellValue(90)},
      {"F19", CellValue(107.0)}, {"F23", CellValue(-56.5)}}},
    {"OneColumnDomestic", letters::transaeroOneColumnLetter, {{kBlank, 16}, {kCarriage, 1}}, report_test::march(),
     {{"A8", CellValue("Тип отчет  ВВЛ")}, {"F12", CellValue(1450.0)}, {"F14", CellValue(180.0)},
      {"F20", CellValue(50.0)}, {"F22", kEmpty}, {"F15", CellValue(100.0)}, {"F16", CellValue(1234)},
      {"F18", CellValue(90)}, {"F19", CellValue(100.0)}}},
    // The setting widens the refund penalties alone to every carriage type.
    {"OneColumnDomesticCarryTypeOn", letters::transaeroOneColumnLetter,
     {{kBlank, 16}, {kCarriage, 1}, {kCarryTypeOff, 1}}, report_test::march(),
     {{"A8", CellValue("Тип отчет  ВВЛ")}, {"F12", CellValue(1450.0)}, {"F15", CellValue(107.0)},
      {"F16", CellValue(1234)}}},
    {"OneColumnInternational", letters::transaeroOneColumnLetter, {{kBlank, 16}, {kCarriage, 2}},
     report_test::march(),
     {{"A8", CellValue("Тип отчет  МВЛ")}, {"F12", CellValue(1000.0)}, {"F21", CellValue(30.5)},
      {"F15", CellValue(7.0)}, {"F16", CellValue(600)}, {"F18", kEmpty}, {"F19", CellValue(7.0)},
      {"F23", CellValue(0.0)}}},
    {"TwoColumn", letters::transaeroTwoColumnLetter, {{kBlank, 16}}, report_test::march(),
     {{"G5", CellValue("За период с 01.03.2024 по 31.03.2024")}, {"C5", CellValue("Агентство Морвел")},
      {"E14", CellValue(1300.0)}, {"E16", CellValue(130.0)}, {"E17", CellValue(30.0)}, {"E18", CellValue(50.0)},
      {"E19", CellValue(20.0)}, {"D14", CellValue(1000.0)}, {"D16", CellValue(100.0)}, {"D17", CellValue(15.0)},
      {"D18", CellValue(30.5)}, {"D19", CellValue(5.0)},
      {"E21", CellValue(1234)}, {"E23", CellValue(50)}, {"E24", CellValue(30)}, {"E25", CellValue(56.5)},
      {"E26", CellValue(-10.0)}, {"D21", CellValue(600)}, {"D23", kEmpty}, {"D24", kEmpty},
      {"D25", CellValue(0.0)}, {"D26", CellValue(0.0)},
      {"E27", CellValue(80.0)}, {"D27", CellValue(27.0)}, {"E29", CellValue(-4.5)}, {"D29", CellValue(7.0)},
      {"E30", CellValue(300.0)}, {"D30", CellValue(420.0)}}},
};
// For item 0 the figures are the two items together: fares 1450 + 1000 = 2450, refunds 1234 + 600
// = 1834, penalties 100 + 7 = 107. One amount changes its row with the item: 50 in F20 for ВВЛ,
// 30.5 in F21 for МВЛ, and 80.5 in F22 for both, with the other two rows left empty. With the
// setting on, F15 alone moves from 100 to 107, while F12 and F16 keep their ВВЛ figures; a
// carriage line dropped from any other section would show there.
INSTANTIATE_TEST_SUITE_P(Transaero, SettlementLetter, ::testing::ValuesIn(kTransaero), caseName);

// ---- The railway -----------------------------------------------------------

const LetterCase kRailway[] = {
    {"RailwayBlanks", letters::railwayLetter, {{kBlankChosen, 1}, {kBlank, 24}}, report_test::march(),
     {{"A4", CellValue("за 01.03.2024 - 31.03.2024")}, {"D10", CellValue(300.0)}, {"D13", CellValue(12.5)},
      {"D11", kEmpty}, {"D14", kEmpty}, {"E10", kEmpty}, {"E11", CellValue(300.0)}, {"E14", CellValue(15.0)},
      {"D16", CellValue(3.0)}, {"E16", CellValue(3.0)}, {"D36", CellValue(1)}, {"D37", CellValue(1)},
      {"D30", CellValue(2)}, {"D31", CellValue(0)}}},
    {"EmptyPeriod", letters::railwayLetter, {{kBlankChosen, 1}, {kBlank, 24}}, report_test::days(1, 2, 5),
     {{"D10", kEmpty}, {"D16", CellValue(0.0)}, {"E16", CellValue(0.0)}, {"D30", CellValue(0)},
      {"D37", CellValue(0)}}},
};
// The columns fill different rows: D has rows 10 and 13, E has rows 11 and 14, and the cells
// across from them stay empty. Row 16 and the counts are written whatever the period, as zeros
// when nothing was sold, while D10 stays empty then.
INSTANTIATE_TEST_SUITE_P(Railway, SettlementLetter, ::testing::ValuesIn(kRailway), caseName);

// ---- The airport -----------------------------------------------------------

const LetterCase kAirport[] = {
    {"WholeMonth", letters::airportLetter, {}, report_test::march(),
     {{"B4", CellValue("01.03.2024 - 31.03.2024")},
      {"C7", CellValue(7927.0)}, {"C9", CellValue(720.0)}, {"C10", CellValue(59.0)}, {"C11", CellValue(14.0)},
      {"C12", CellValue(0.0)}, {"C13", CellValue(25.0)}, {"C19", CellValue(290.5)},
      {"C8", CellValue(600.0)}, {"C15", CellValue(30.0)}, {"C20", CellValue(27.5)}, {"C17", CellValue(400.0)},
      {"C22", CellValue(2834)}, {"C24", CellValue(50)}, {"C25", CellValue(30)}, {"C26", CellValue(0)},
      {"C28", CellValue(10)}, {"C31", CellValue(86.5)},
      {"C23", CellValue(88)}, {"C29", CellValue(8)}, {"C32", CellValue(4.4)},
      {"C27", CellValue(407.0)}, {"C38", CellValue(1)}, {"C39", CellValue(3)}}},
    // Refunds without penalties: their fines are written all the same.
    {"RefundWithoutPenalty", letters::airportLetter, {}, report_test::days(10, 10),
     {{"C22", CellValue(1000)}, {"C31", CellValue(30.0)}, {"C27", CellValue(50.0)}, {"C7", CellValue(0.0)},
      {"C8", CellValue(300.0)}}},
    {"EmptyPeriod", letters::airportLetter, {}, report_test::days(1, 2, 5),
     {{"C7", CellValue(0.0)}, {"C9", CellValue(0.0)}, {"C10", CellValue(0.0)}, {"C11", CellValue(0.0)},
      {"C12", CellValue(0.0)}, {"C13", CellValue(0.0)}, {"C19", CellValue(0.0)}, {"C27", CellValue(0.0)},
      {"C38", CellValue(0)}, {"C39", CellValue(0)}, {"C8", kEmpty}, {"C22", kEmpty}}},
};
// The zeros of C7 and C27 appear even in a period without rows, but C8 and C22 are written only
// when there is something to sum. 10 March has refunds and no sale: C7 is 0.0 while C8 is 300, and
// the refund is shown as a positive 1000.
INSTANTIATE_TEST_SUITE_P(Airport, SettlementLetter, ::testing::ValuesIn(kAirport), caseName);

using ClearingReportRows = report_test::ReportTest;

// Beyond the template's 43 pairs, two rows per further airline go in above
// the signatures, which move down instead of being written over.
TEST_F(ClearingReportRows, MoreAirlinesThanTheTemplateHoldsPushTheSignaturesDown) {
    // The template has room for 43 airlines, so 45 of them overflow it by two. Each airline gets
    // one sale with one coupon, which is enough for a pair of rows.
    for (int a = 0; a < 45; ++a) {
        const std::string id = std::to_string(200 + a);
        // Padded to two digits because the report lists airlines by their code as text: without
        // the zero, Q10 would come before Q2 and the rows expected below would not follow the
        // counter.
        const std::string code = a < 10 ? "Q0" + std::to_string(a) : "Q" + std::to_string(a);
        exec("insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (" + id + ", 'А" + id +
             "', '" + code + "')");
        // All sales fall on 10 June, inside the period of the run, and each has its own key and
        // number derived from the counter.
        exec("insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) values (" +
             std::to_string(5000 + a) + ", 2, 2, 1, 1, '10.06.2024', '02" + id + "')");
        // The price is 100 plus the counter, so a fare found in the sheet tells which airline it
        // belongs to. The other amounts are left NULL, and the report is expected to show them as
        // 0.0.
        exec("insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (" + std::to_string(50000 + a) +
             ", " + std::to_string(5000 + a) + ", " + id + ", 1, " + std::to_string(100 + a) + ")");
    }
    Params params = report_test::officeParams();
    // June, the month of the sales inserted above.
    reports::ReportRun run(connection(), report_test::days(1, 30, 6), params);
    ASSERT_TRUE(reports::produceLetter(letters::clearingReport(), run));
    // Airline number a starts at row 8 + 2a: number 42, the last the template holds, at 92, and
    // numbers 43 and 44 at 94 and 96. Those two rows held the signatures, which move down by four
    // to 98 and 100 together with the label in column A. G94 is therefore an amount now, a zero,
    // and no longer a name.
    expectCells(onlyReport(), {{"B8", CellValue("Q00")}, {"E8", CellValue(100.0)}, {"B92", CellValue("Q42")},
                               {"B94", CellValue("Q43")}, {"E94", CellValue(143.0)}, {"E95", CellValue(0.0)},
                               {"B96", CellValue("Q44")}, {"E96", CellValue(144.0)}, {"G94", CellValue(0.0)},
                               {"G98", CellValue("Директоров Д.Д.")}, {"G100", CellValue("Счетова С.С.")},
                               {"A98", CellValue("Директор")}});
}

// ---- The multi-section letters (September 2024 and around 1 December 2003) ----------

reports::Period september() { return report_test::days(1, 30, 9); }
// Nothing these letters select is dated in November 2024, which makes it the empty period. The
// penalties of October lie outside both months.
reports::Period november() { return report_test::days(1, 30, 11); }

// An empty period leaves every sum blank here, unlike in the letters that write zero totals. The
// turned sign can be read across the columns: an amount of 0.1 is positive in D19 and negative in
// E19, and 50 is negative in D20 but positive in K20. Rows 14 to 16 and 18 to 20 run in parallel,
// sales above and refunds below, so a row out of step would show as a value beside an empty cell.
const LetterCase kDal[] = {
    // Counted per sale: the sale of two coupons gives its SELL amounts once.
    // Column 4's refunds are positive (ВВЛ cut to kopecks, the others turned:
    // a stored positive refund turns negative); columns 5 and 11 keep the sign.
    {"WholeMonth", letters::dalLetter, {}, september(),
     {{"D5", CellValue("с 01.09.2024 по 30.09.2024")}, {"G59", CellValue("Директоров Д.Д.")},
      {"G63", CellValue("Счетова С.С.")}, {"D3", CellValue("Агентство Морвел")},
      {"D14", CellValue(1700.0)}, {"D15", CellValue(800.0)}, {"D16", CellValue(650.0)},
      {"E14", kEmpty}, {"E15", CellValue(800.0)}, {"E16", kEmpty},
      {"K14", kEmpty}, {"K15", kEmpty}, {"K16", CellValue(600.0)},
      {"D18", CellValue(1234.56)}, {"D19", CellValue(0.1)}, {"D20", CellValue(-50.0)},
      {"E18", kEmpty}, {"E19", CellValue(-0.1)}, {"E20", kEmpty},
      {"K18", kEmpty}, {"K19", kEmpty}, {"K20", CellValue(50.0)},
      {"D27", CellValue(70.0)}, {"D28", kEmpty}, {"E27", kEmpty}, {"K27", kEmpty},
      {"D45", CellValue(150.0)}, {"D46", CellValue(80.0)}, {"D47", CellValue(60.0)}, {"D48", CellValue(47.0)},
      {"D49", CellValue(100.02)}, {"D54", CellValue(22.0)}}},
    {"EmptyPeriod", letters::dalLetter, {}, november(),
     {{"D5", CellValue("с 01.11.2024 по 30.11.2024")}, {"D14", kEmpty}, {"D18", kEmpty}, {"D27", kEmpty},
      {"D49", kEmpty}, {"D54", kEmpty}}},
};
INSTANTIATE_TEST_SUITE_P(Dal, SettlementLetter, ::testing::ValuesIn(kDal), caseName);

// Column D is ВВЛ and E is МВЛ. The opening balance carries the first day of the period and the
// closing one the last day, not the day after. D23 and D24 hold the sales of the two separate pay
// kinds and stay empty without them, whereas rows 17, 18 and 20 are written as 0.0 in both columns
// even when the period is empty. The missing space in A3 is part of the expected text.
const LetterCase kKrasair[] = {
    // Sales of pay kinds 3 and 4 stand apart (ВВЛ) or nowhere (МВЛ, and a
    // sale without a pay kind); the commission is 1000 - 200 + 50.
    {"WholeMonth", letters::krasairLetter, {}, september(),
     {{"A3", CellValue("за период01.09.2024 по 30.09.2024")}, {"A5", CellValue("Сальдо взаиморасчётов на 01.09.2024")},
      {"A27", CellValue("Сальдо взаиморасчётов на 30.09.2024")}, {"E31", CellValue("Директоров Д.Д.")},
      {"E34", CellValue("Счетова С.С.")},
      {"D9", CellValue(1600.0)}, {"D10", CellValue(160.0)}, {"D13", CellValue(22.0)}, {"D15", CellValue(11.0)},
      {"D16", CellValue(30.0)}, {"D11", CellValue(1234)}, {"D12", CellValue(1236)}, {"D14", CellValue(10)},
      {"D17", CellValue(-150.0)}, {"D18", CellValue(80.0)}, {"D20", CellValue(850.0)},
      {"D24", CellValue(300.0)}, {"D23", CellValue(200.0)},
      {"E9", CellValue(400.0)}, {"E10", CellValue(40.0)}, {"E13", kEmpty}, {"E15", kEmpty}, {"E16", CellValue(0.0)},
      {"E11", kEmpty}, {"E17", CellValue(0.0)}, {"E18", CellValue(0.0)}, {"E20", CellValue(20.0)}}},
    {"EmptyPeriod", letters::krasairLetter, {}, november(),
     {{"D9", kEmpty}, {"D16", kEmpty}, {"D23", kEmpty}, {"D24", kEmpty}, {"D17", CellValue(0.0)},
      {"D18", CellValue(0.0)}, {"D20", CellValue(0.0)}, {"E17", CellValue(0.0)}, {"E18", CellValue(0.0)},
      {"E20", CellValue(0.0)}}},
};
INSTANTIATE_TEST_SUITE_P(Krasair, SettlementLetter, ::testing::ValuesIn(kKrasair), caseName);

// УралАвиа in both layouts (s = 0 without the rows of fees and fuel, 2 with
// them), on both stocks, for each carriage item.
std::vector<LetterCase> uralCases() {
    // Built by code and not written as a table, since both layouts share their figures and differ
    // in where the rows stand.
    std::vector<LetterCase> cases;
    for (bool feeRows : {false, true}) {
        // Two rows come in twice, so the shift grows on the way down: rows 16 to 19 move by s,
        // those from row 20 on by twice s. With the fee rows the refund goes from row 16 to 18,
        // the commission from 20 to 24 and the director's name from 42 to 46.
        const int s = feeRows ? 2 : 0;
        // The address of a shifted cell; everything that moves is in column C. Cells above the
        // first inserted rows are written as plain addresses instead.
        auto at = [](int row) { return "C" + std::to_string(row); };
        // Captures the flag by value, because the lambda is kept in the cases and called long
        // after this loop has ended.
        auto layout = [feeRows] { return letters::uralLetter(feeRows); };
        const std::string suffix = feeRows ? "WithFeeRows" : "";
        // Item 0 is ВВЛ in this letter. The commission adds up to 0.1 + 50 + 10 - 20 + 4 = 44.1,
        // and the penalties of 90.5 become 90. Cells of the header are checked in this case only,
        // as they hardly depend on the item.
        std::vector<Cell> domestic{
            {"A6", CellValue("с 01.09.2024 по 30.09.2024")}, {"A1", CellValue("Субагент: Агентство Морвел")},
            {"A5", CellValue("по продаже авиаперевозок по ВВЛ")},
            {at(42 + 2 * s), CellValue("Директоров Д.Д.")}, {at(44 + 2 * s), CellValue("Счетова С.С.")},
            // Sales with the exchange; the exchange's penalty.
            {"C11", CellValue(1800.0)}, {"C13", CellValue(160.0)}, {"C12", CellValue(11.0)}, {"C14", CellValue(40)},
            // The refund's two penalties, 90.5, count once and round to even.
            {at(16 + s), CellValue(1234)}, {at(17 + s), CellValue(6)}, {at(18 + s), CellValue(98)},
            {at(19 + s), CellValue(90)},
            // Own commission 0.1 + 50 + 10 - 20 and the exchange's penalty's 4;
            // the МВЛ cell is left alone.
            {at(20 + 2 * s), CellValue(44.1)}, {at(24 + 2 * s), kEmpty}};
        // The rows that only the longer layout has. In the shorter one the same addresses must
        // stay empty, which would fail if the fees and fuel were written without their rows.
        if (feeRows)
            domestic.insert(domestic.end(), {{"C15", CellValue(22.0)}, {"C16", CellValue(30.0)},
                                             {"C22", CellValue(12)}, {"C23", CellValue(-150.0)}});
        else
            domestic.insert(domestic.end(), {{"C15", kEmpty}, {"C22", kEmpty}, {"C23", kEmpty}});
        // The first of seven cases pushed in each pass; the loop at the end counts on that number.
        cases.push_back({"Domestic12", layout, {{kBlank, 12}, {kCarriage, 0}}, september(), domestic});
        // МВЛ: the ВВЛ commission cell gets 0; own 35 - 7 and the sale's penalty's 2.5.
        cases.push_back({"International12", layout, {{kBlank, 12}, {kCarriage, 1}}, september(),
                         {{"A5", CellValue("по продаже авиаперевозок по СНГ, МВЛ")}, {"C11", CellValue(700.0)},
                          {at(16 + s), CellValue(1235)}, {at(18 + s), kEmpty}, {at(19 + s), kEmpty},
                          {"C14", kEmpty}, {at(20 + 2 * s), CellValue(0.0)}, {at(24 + 2 * s), CellValue(30.5)}}});
        // Blank type 12 has no ИНТ sales in September, yet the ВВЛ commission cell still gets its
        // zero and the МВЛ one is left alone.
        cases.push_back({"Int12", layout, {{kBlank, 12}, {kCarriage, 2}}, september(),
                         {{"A5", CellValue("по продаже авиаперевозок по ИНТ")}, {"C11", kEmpty},
                          {at(16 + s), kEmpty}, {at(20 + 2 * s), CellValue(0.0)}, {at(24 + 2 * s), kEmpty}}});
        // The other stock has a single ВВЛ fare of 2222 and no refund. Its figures share nothing
        // with blank type 12, so a mix of the two stocks would show at once.
        cases.push_back({"Domestic22", layout, {{kBlank, 22}, {kCarriage, 0}}, september(),
                         {{"C11", CellValue(2222.0)}, {at(16 + s), kEmpty}, {at(20 + 2 * s), CellValue(22.0)}}});
        // The same stock under the other two items selects nothing: the fare stays empty and the
        // commission is zero.
        cases.push_back({"International22", layout, {{kBlank, 22}, {kCarriage, 1}}, september(),
                         {{"C11", kEmpty}, {at(20 + 2 * s), CellValue(0.0)}, {at(24 + 2 * s), kEmpty}}});
        cases.push_back({"Int22", layout, {{kBlank, 22}, {kCarriage, 2}}, september(),
                         {{"C11", kEmpty}, {at(20 + 2 * s), CellValue(0.0)}}});
        // Even without rows the signature is written at its shifted place, and the ВВЛ commission
        // is a zero and not an empty cell.
        cases.push_back({"EmptyPeriod", layout, {{kBlank, 12}, {kCarriage, 0}}, november(),
                         {{"C11", kEmpty}, {"C14", kEmpty}, {at(16 + s), kEmpty}, {at(20 + 2 * s), CellValue(0.0)},
                          {at(24 + 2 * s), kEmpty}, {at(42 + 2 * s), CellValue("Директоров Д.Д.")}}});
        // Marks the seven cases just added, so the number must follow the count of cases pushed
        // above. If it were too small, an unmarked case would repeat a name from the first pass,
        // and GoogleTest refuses duplicate names within a table. Seven cases are in the vector by
        // now, so the subtraction cannot go below zero.
        for (size_t i = cases.size() - 7; i < cases.size(); ++i) cases[i].name += suffix;
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Ural, SettlementLetter, ::testing::ValuesIn(uralCases()), caseName);

// C11 holds 2599 because both spellings of the code are taken: without the 999 sold under the
// Latin one it would be 1600. Turning the sign makes a refund stored as positive come out
// negative, as the -10 of C27 does, while the fuel in D31 keeps its stored -150. The opening and
// closing balances carry the first and last day of the period. Without rows no sum is written, not
// even a zero.
const LetterCase kSamara[] = {
    // Fares by the carriers' codes, the shipped airline's Latin E5 (sale 2305,
    // 999) with the Cyrillic Е5 in C11; refunds turned to whole numbers,
    // halves to even, the fuel as stored.
    {"WholeMonth", letters::samaraLetter, {}, september(),
     {{"B9", CellValue("Сальдо на 01.09.2024")}, {"B45", CellValue("Сальдо на 30.09.2024")},
      {"A3", CellValue("Морвел:Агентство Морвел")}, {"D48", CellValue("Директоров Д.Д.")},
      {"D51", CellValue("Счетова С.С.")},
      {"C11", CellValue(2599.0)}, {"C12", CellValue(800.0)}, {"C13", CellValue(330.0)}, {"C15", CellValue(400.0)},
      {"C16", CellValue(25.0)}, {"D17", CellValue(6.0)}, {"D21", CellValue(20.0)},
      {"C25", CellValue(1235)}, {"C26", CellValue(1234)}, {"C27", CellValue(-10)}, {"C29", CellValue(2)},
      {"D28", CellValue(4)}, {"C30", CellValue(10)}, {"D31", CellValue(-150.0)},
      {"C19", CellValue(70)}, {"C20", CellValue(15)}}},
    {"EmptyPeriod", letters::samaraLetter, {}, november(),
     {{"B9", CellValue("Сальдо на 01.11.2024")}, {"C11", kEmpty}, {"D21", kEmpty}, {"C19", kEmpty}, {"C20", kEmpty},
      {"D31", kEmpty}}},
};
INSTANTIATE_TEST_SUITE_P(Samara, SettlementLetter, ::testing::ValuesIn(kSamara), caseName);

// Names the parameter that holds the first day past the cut-off. Comparing with the day after lets
// the cut-off day count to its last minute.
const char* const kCutOff = letters::kCutOffDayAfter;
// Three days around the cut-off: the day before it, the day itself, 1 December 2003, and the day
// after.
const reports::Period kAroundCutOff{db::DateTime::date(2003, 11, 30), db::DateTime::date(2003, 12, 2)};
LetterLayout orisant() { return letters::orisantLetter(false); }
// The argument selects the newer template, in which the cut-off no longer limits blank type 2.
LetterLayout orisantReport4() { return letters::orisantLetter(true); }

// The pairs of cases run both templates over one period. Around the cut-off C10 is 100 in the
// older and 1100 in the newer, so the 1000 in between was sold after the cut-off day, and the
// count in D61 goes from 3 to 4. Row 13 of column C is used by the older template only: the 10
// found there stands in C15 in the newer. In September the older template loses the sales and
// refunds of blank type 2, so C10 and C26 are empty, but C27 keeps its 100 from another type.
const LetterCase kOrisant[] = {
    // The newer template: blank type 2 counts whatever its date; the three
    // moved sales cells and the refunded fee of (32,3); the refunded
    // commission raised to kopecks in (45,2) and (46,3), turned in the others.
    {"Report4", orisantReport4, {{kCutOff, letters::orisantCutOffDayAfter()}}, september(),
     {{"A2", CellValue("субагента Агентство Морвел")}, {"A4", CellValue("за период с 01.09.2024 по 30.09.2024")},
      {"A6", CellValue("Сальдо взаиморасчётов на 01.09.2024 в пользу Орисант")},
      {"A58", CellValue("Сальдо взаиморасчётов на 30.09.2024 в пользу Орисант")},
      {"D66", CellValue("Директоров Д.Д.")}, {"D70", CellValue("Счетова С.С.")},
      {"B10", kEmpty}, {"B11", CellValue(1500.0)}, {"B14", CellValue(150.0)}, {"B18", CellValue(10.0)},
      {"B15", CellValue(5.0)}, {"C10", CellValue(900.0)}, {"C15", CellValue(90.0)}, {"C12", CellValue(9.0)},
      {"C13", kEmpty}, {"C17", kEmpty}, {"C11", CellValue(700.0)}, {"C14", CellValue(70.0)}, {"C18", CellValue(7.0)},
      {"C16", CellValue(7.0)}, {"B21", kEmpty}, {"C21", CellValue(200.0)}, {"C22", CellValue(20.0)},
      {"B26", kEmpty}, {"B27", CellValue(200)}, {"B30", kEmpty}, {"B31", kEmpty},
      {"C26", CellValue(300)}, {"C29", CellValue(30)}, {"C32", CellValue(4)}, {"C27", CellValue(100)},
      {"C30", CellValue(102)}, {"C31", CellValue(2)},
      {"B33", CellValue(0.0)}, {"C33", kEmpty}, {"B34", CellValue(0.0)}, {"C34", CellValue(42.5)},
      {"B23", CellValue(0.0)}, {"C23", CellValue(30.0)},
      {"B39", CellValue(0.0)}, {"C39", CellValue(45.0)}, {"B40", CellValue(75.0)}, {"C40", CellValue(35.0)},
      {"B42", kEmpty}, {"C43", CellValue(10.0)},
      {"B45", CellValue(1.15)}, {"C45", CellValue(0.29)}, {"B46", CellValue(12.35)}, {"C46", CellValue(12.34)},
      {"D61", CellValue(5)}, {"D62", CellValue(4)}, {"D63", CellValue(2)}}},
    // The older template: blank type 2 of September is past the cut-off.
    {"WithoutReport4", orisant, {{kCutOff, letters::orisantCutOffDayAfter()}}, september(),
     {{"C10", kEmpty}, {"C13", kEmpty}, {"C17", kEmpty}, {"C12", kEmpty}, {"C15", CellValue(3.0)}, {"C16", kEmpty},
      {"C26", kEmpty}, {"C32", kEmpty}, {"C33", kEmpty}, {"B39", CellValue(0.0)}, {"C39", kEmpty},
      {"B45", kEmpty}, {"C45", kEmpty}, {"C27", CellValue(100)}, {"D61", CellValue(4)}, {"D62", CellValue(2)},
      {"D63", CellValue(2)}}},
    // The cut-off day counts whole, the day after does not.
    {"CutOffWithoutReport4", orisant, {{kCutOff, letters::orisantCutOffDayAfter()}}, kAroundCutOff,
     {{"A4", CellValue("за период с 30.11.2003 по 02.12.2003")}, {"C10", CellValue(100.0)}, {"C13", CellValue(10.0)},
      {"B10", CellValue(50.0)}, {"B15", CellValue(1.0)}, {"C11", CellValue(10.0)}, {"B26", kEmpty},
      {"D61", CellValue(3)}}},
    {"CutOffReport4", orisantReport4, {{kCutOff, letters::orisantCutOffDayAfter()}}, kAroundCutOff,
     {{"C10", CellValue(1100.0)}, {"C15", CellValue(10.0)}, {"C13", kEmpty}, {"B10", CellValue(50.0)},
      {"B15", CellValue(1.0)}, {"B26", kEmpty}, {"D61", CellValue(4)}}},
    {"EmptyPeriod", orisantReport4, {{kCutOff, letters::orisantCutOffDayAfter()}}, november(),
     {{"B11", kEmpty}, {"B27", kEmpty}, {"B45", kEmpty}, {"B23", CellValue(0.0)}, {"C23", CellValue(0.0)},
      {"B33", CellValue(0.0)}, {"B34", CellValue(0.0)}, {"B39", CellValue(0.0)}, {"C34", kEmpty},
      {"D61", CellValue(0)}, {"D62", CellValue(0)}, {"D63", CellValue(0)}}},
};
// Rows 23, 33, 34 and 39 mix zeros and empty cells even within one row, so both columns are listed
// there; the empty period has 0.0 in B34 and nothing in C34.
INSTANTIATE_TEST_SUITE_P(Orisant, SettlementLetter, ::testing::ValuesIn(kOrisant), caseName);

// Дальавиа: each charge with its own payment-order twin; the refund's two
// penalties of September (150.4, commission 10) once, the October one not at all.
const LetterCase kDalavia[] = {
    {"Layout1", [] { return letters::dalaviaLetter(1); }, {}, september(),
     {{"D6", CellValue("За период с 01.09.2024 по 30.09.2024")}, {"A6", CellValue("Cубагента Агентство Морвел")},
      {"E52", CellValue("Директоров Д.Д.")}, {"E55", CellValue("Счетова С.С.")},
      {"D15", CellValue(1430.0)}, {"D17", CellValue(140.0)}, {"D18", CellValue(22.0)}, {"D42", CellValue(8.0)},
      {"D20", CellValue(30.0)}, {"D19", CellValue(65.0)},
      {"C15", CellValue(800.0)}, {"C17", CellValue(80.0)}, {"C18", CellValue(8.0)}, {"C42", CellValue(4.0)},
      {"C20", CellValue(10.0)}, {"C19", CellValue(40.0)},
      {"D22", CellValue(1234)}, {"D23", CellValue(450.4)}, {"D24", CellValue(10)}, {"D43", CellValue(6)},
      {"D25", CellValue(12335.67)},
      {"C22", CellValue(1236)}, {"C23", CellValue(98)}, {"C24", CellValue(3)}, {"C46", CellValue(1)},
      {"C25", CellValue(-5.0)},
      {"E49", CellValue(1)}, {"E47", CellValue(3)}, {"E48", CellValue(2)}}},
    {"Layout2", [] { return letters::dalaviaLetter(2); }, {}, september(),
     {{"C10", CellValue("123-45-67")}, {"E39", CellValue("Директоров Д.Д.")}, {"E42", CellValue("Счетова С.С.")},
      {"D15", CellValue(1430.0)}, {"D18", CellValue(60.0)}, {"D17", CellValue(140.0)}, {"D19", CellValue(65.0)},
      {"C15", CellValue(800.0)}, {"C18", CellValue(22.0)}, {"C17", CellValue(80.0)}, {"C19", CellValue(40.0)},
      {"D22", CellValue(1234)}, {"D24", CellValue(150)}, {"D23", CellValue(300)}, {"D25", CellValue(12335.67)},
      {"D26", CellValue(16)}, {"C22", CellValue(1236)}, {"C24", CellValue(0)}, {"C23", CellValue(98)},
      {"C25", CellValue(5.0)}, {"C26", CellValue(4)},
      {"D36", CellValue(1)}, {"D34", CellValue(2)}, {"D35", CellValue(1)}, {"C36", CellValue(0)},
      {"C34", CellValue(1)}, {"C35", CellValue(1)}}},
    {"Layout4", [] { return letters::dalaviaLetter(4); }, {}, september(),
     {{"F3", CellValue("с 01.09.2024 по 30.09.2024")}, {"B3", CellValue("Агентство Морвел")},
      {"F50", CellValue("Директоров Д.Д.")}, {"F52", CellValue("Счетова С.С.")}, {"B5", CellValue("123-45-67")},
      {"G10", CellValue(1430.0)}, {"G14", CellValue(140.0)}, {"G13", CellValue(22.0)}, {"G12", CellValue(30.0)},
      {"G15", CellValue(65.0)}, {"F10", CellValue(800.0)}, {"F14", CellValue(80.0)}, {"F13", CellValue(8.0)},
      {"F12", CellValue(10.0)}, {"F15", CellValue(40.0)},
      {"G17", CellValue(1234)}, {"G22", CellValue(150.4)}, {"G19", CellValue(20)}, {"G21", CellValue(10)},
      {"G20", CellValue(6)}, {"G23", CellValue(12335.67)},
      {"F17", CellValue(1236)}, {"F22", CellValue(0.0)}, {"F19", CellValue(0)}, {"F21", CellValue(3)},
      {"F20", CellValue(1)}, {"F23", CellValue(5.0)},
      {"G47", CellValue(1)}, {"G45", CellValue(3)}, {"G46", CellValue(2)}}},
    // By pay kind: the sale paid partly by payment order is in neither column.
    {"ByPayKind", [] { return letters::dalaviaLetter(0); }, {}, september(),
     {{"A5", CellValue("За период с 01.09.2024 по 30.09.2024")},
      {"E10", CellValue(800.0)}, {"E11", CellValue(80.0)}, {"E17", CellValue(4.0)}, {"E15", CellValue(40.0)},
      {"F10", CellValue(330.0)}, {"F11", CellValue(30.0)}, {"F17", CellValue(2.0)}, {"F15", CellValue(15.0)},
      {"E13", CellValue(1234)}, {"E14", CellValue(301)}, {"E12", CellValue(150)}, {"E18", CellValue(-5.5)},
      {"F13", CellValue(1236)}, {"F14", CellValue(98)}, {"F12", kEmpty}, {"F18", CellValue(-1.0)}}},
    {"Layout3IsByPayKind", [] { return letters::dalaviaLetter(3); }, {}, september(), {{"E10", CellValue(800.0)}}},
    {"EmptyPeriod1", [] { return letters::dalaviaLetter(1); }, {}, november(),
     {{"D15", kEmpty}, {"D22", kEmpty}, {"C25", kEmpty}, {"E49", CellValue(0)}, {"E47", CellValue(0)},
      {"E48", CellValue(0)}}},
    {"EmptyPeriod0", [] { return letters::dalaviaLetter(0); }, {}, november(),
     {{"A5", CellValue("За период с 01.11.2024 по 30.11.2024")}, {"E10", kEmpty}, {"E13", kEmpty}}},
};
// The layouts show the same rows grouped differently. Layout 2 joins three charges of layout 1, 22
// + 8 + 30 = 60 in D18, and two refunded commissions, 10 + 6 = 16 in D26. It splits what layout 1
// shows as one 450.4 into 300 and 150. Counts are split by carriage as well: 3 becomes 2 + 1. C25
// is -5 in layout 1 and 5 in the others, so the sign is turned there. Number 3 has no layout of
// its own and gives the one by pay kind, like 0.
INSTANTIATE_TEST_SUITE_P(Dalavia, SettlementLetter, ::testing::ValuesIn(kDalavia), caseName);

// The refunded commission of 56.789 appears in three forms: unrounded within 85 - 56.789 in layout
// 1, as 56 in layout 2, and cut to kopecks, 56.78, over sales. The penalties of 80.5 stand whole
// in C17 but as 80 in the other two. All sales fall in the first ten days, so that shorter period
// keeps the fare of 1800 and the commission of 85 and only loses the refunds. Number 4 gives the
// layout over sales, like 0.
const LetterCase kAngara[] = {
    {"Layout1", [] { return letters::angaraLetter(1); }, {}, september(),
     {{"C2", CellValue("с 01.09.2024 по 30.09.2024")}, {"B1", CellValue("Агентство Морвел")},
      {"D40", CellValue("Директоров Д.Д.")}, {"D42", CellValue("Счетова С.С.")},
      {"D11", CellValue(1800.0)}, {"D19", CellValue(160.0)}, {"D14", CellValue(1245)}, {"D13", CellValue(80)},
      {"D23", CellValue(85 - 56.789)}}},
    // No refund in the period: the sales commission is written all the same.
    {"Layout1WithoutRefunds", [] { return letters::angaraLetter(1); }, {}, report_test::days(1, 10, 9),
     {{"D11", CellValue(1800.0)}, {"D14", kEmpty}, {"D23", CellValue(85.0)}}},
    {"Layout2", [] { return letters::angaraLetter(2); }, {}, september(),
     {{"B3", CellValue("Отчетный период с 01.09.2024 по 30.09.2024")}, {"B2", CellValue("Агентство Морвел")},
      {"D33", CellValue("Директоров Д.Д.")}, {"D35", CellValue("Счетова С.С.")},
      {"D11", CellValue(1800.0)}, {"D22", CellValue(85.0)}, {"D12", CellValue(160.0)}, {"D13", CellValue(22.0)},
      {"D16", CellValue(1245)}, {"D23", CellValue(56)}, {"D17", CellValue(101)}, {"D18", CellValue(11)},
      {"D19", CellValue(80)}}},
    // Over SELL: the sale of two coupons counts once.
    {"OverSales", [] { return letters::angaraLetter(0); }, {}, september(),
     {{"A4", CellValue("с 01.09.2024 по 30.09.2024")}, {"A2", CellValue("Агентство Морвел")},
      {"C29", CellValue("Директоров Д.Д.")}, {"C32", CellValue("Счетова С.С.")},
      {"C10", CellValue(1800.0)}, {"C11", CellValue(160.0)}, {"C12", CellValue(85.0)}, {"C13", CellValue(30.0)},
      {"C15", CellValue(1245)}, {"C16", CellValue(100)}, {"C18", CellValue(56.78)}, {"C19", CellValue(-27.0)},
      {"C17", CellValue(80.5)}, {"C23", CellValue(1)}, {"C24", CellValue(2)}, {"C25", CellValue(2)}}},
    // A refund without a commission still shows its fuel.
    {"RefundFuelWithoutCommission", [] { return letters::angaraLetter(0); }, {}, report_test::days(25, 25, 9),
     {{"C15", CellValue(10)}, {"C18", kEmpty}, {"C19", CellValue(-7.0)}, {"C17", kEmpty}, {"C24", CellValue(0)}}},
    {"Layout4IsOverSales", [] { return letters::angaraLetter(4); }, {}, september(), {{"C24", CellValue(2)}}},
    {"EmptyPeriod0", [] { return letters::angaraLetter(0); }, {}, november(),
     {{"C10", kEmpty}, {"C15", kEmpty}, {"C17", kEmpty}, {"C23", CellValue(0)}, {"C24", CellValue(0)},
      {"C25", CellValue(0)}}},
    {"EmptyPeriod1", [] { return letters::angaraLetter(1); }, {}, november(),
     {{"D11", kEmpty}, {"D13", kEmpty}, {"D23", CellValue(0.0)}}},
};
// The empty cases differ by layout: the one over sales writes its three counts as 0, while layout
// 1 writes only the commission, as 0.0, because it is a difference of two sums and not a sum of
// rows.
INSTANTIATE_TEST_SUITE_P(Angara, SettlementLetter, ::testing::ValuesIn(kAngara), caseName);

}  // namespace
