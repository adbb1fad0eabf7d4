// The blank movement of a cashier and of the warehouse (five sections per
// blank type side by side, each type under the longest list of the one
// before, runs labelled with the type and the series of their last blank),
// and of the whole office (the warehouse's rows of every type, then the
// cashiers', runs broken at a change of holder).
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/blanks/blank_custody.h"
#include "reports/blanks/blank_office.h"
#include "reports/common/server_order.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using workbook::CellValue;

const CellValue kEmpty;

class CashierMovementTest : public report_test::ReportTest {
protected:
    // A cashier who holds 0100-0102 of type 1 since February and had 0200
    // from the 5th to the 10th of March, when it went back to the warehouse;
    // 777 of type 3 since February; 778 of type 3 never issued. Type 2 has
    // no blanks: type 3 follows type 1 directly.
    void SetUp() override {
        ReportTest::SetUp();
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')");
        int order = 9600;
        int log = 9700;
        auto blank = [&](int type, const char* number, const char* series, const char* in, const char* out) {
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) values (" +
                 std::to_string(++order) + ", " + std::to_string(type) + ", '" + series + "', '" + number + "', '" + in +
                 "', " + out + ")");
            return order;
        };
        auto custody = [&](int blankId, const char* person, const char* in, const char* out) {
            exec("insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (" + std::to_string(++log) +
                 ", " + std::to_string(blankId) + ", " + person + ", '" + in + "', " + out + ")");
        };
        for (const char* n : {"0100", "0101"}) custody(blank(1, n, "А1", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        custody(blank(1, "0102", "А2", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        int returned = blank(1, "0200", "А1", "01.03.2024", "'05.03.2024'");
        custody(returned, "55", "05.03.2024", "'10.03.2024'");
        custody(returned, "null", "10.03.2024", "null");
        custody(blank(3, "777", "Б", "15.02.2024", "'20.02.2024'"), "55", "20.02.2024", "null");
        blank(3, "778", "Б", "15.02.2024", "null");
    }

    void run(bool cashier) {
        Params params = report_test::officeParams();
        params.setFlag(blanks::param::kPersonChosen, cashier);
        params.set(blanks::param::kPerson, cashier ? "Иванова Т." : "");
        ReportRun reportRun(connection(), report_test::march(), params);
        ASSERT_TRUE(produce(blanks::cashierMovementJob(), reportRun));
    }

    void runOffice(std::optional<int> type) {
        Params params = report_test::officeParams();
        params.setFlag(reports::param::kBlankChosen, type.has_value());
        if (type) params.set(reports::param::kBlank, *type);
        params.set(reports::param::kBlankName, type ? "SU" : "");
        ReportRun reportRun(connection(), report_test::march(), params);
        ASSERT_TRUE(produce(blanks::officeMovementJob(), reportRun));
    }
};

TEST_F(CashierMovementTest, ACashier) {
    run(true);
    expectCells(onlyReport(), {
        {"A3", CellValue("Кассир : Иванова Т.    Дата с 01.03.2024  по 31.03.2024")},
        {"M5", CellValue("Сдано")},
        // Consecutive numbers of two series make one run, labelled with the last.
        {"A8", CellValue("SU А2")}, {"B8", CellValue("0100")}, {"C8", CellValue("0102")}, {"D8", CellValue(3)},
        {"E8", CellValue("SU А1")}, {"F8", CellValue("0200")}, {"H8", CellValue(1)},
        {"I8", kEmpty},
        {"M8", CellValue("SU А1")}, {"N8", CellValue("0200")}, {"P8", CellValue(1)},
        {"Q8", CellValue("SU А2")}, {"R8", CellValue("0100")}, {"T8", CellValue(3)}, {"U8", CellValue("Иванова Т.")},
        {"A9", CellValue("E5 Б")}, {"B9", CellValue("777")}, {"D9", CellValue(1)}, {"E9", kEmpty},
        {"Q9", CellValue("E5 Б")}, {"U9", CellValue("Иванова Т.")}, {"A10", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWarehouse) {
    run(false);
    expectCells(onlyReport(), {
        {"A3", CellValue("Склад.    Дата с 01.03.2024  по 31.03.2024")},
        {"M5", CellValue("Возврат")},
        {"A8", kEmpty},
        {"E8", CellValue("SU А1")}, {"F8", CellValue("0200")}, {"H8", CellValue(1)},
        {"I8", CellValue("SU А1")}, {"J8", CellValue("0200")}, {"L8", CellValue(1)},
        {"M8", CellValue("SU А1")}, {"N8", CellValue("0200")}, {"P8", CellValue(1)},
        {"Q8", kEmpty},
        {"A9", CellValue("E5 Б")}, {"B9", CellValue("778")}, {"D9", CellValue(1)},
        {"Q9", CellValue("E5 Б")}, {"R9", CellValue("778")}, {"T9", CellValue(1)}, {"U9", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWholeOfficeByType) {
    runOffice(std::nullopt);
    expectCells(onlyReport(), {
        {"H2", CellValue("Отчетный период: 01.03.2024 по 31.03.2024")},
        // The warehouse: type 1's receipt and issue, type 3's stock.
        {"A6", CellValue("SU")}, {"G6", CellValue("0200")}, {"J6", CellValue(1)},
        {"K6", CellValue("0200")}, {"N6", CellValue(1)}, {"C6", kEmpty},
        {"A7", CellValue("E5")}, {"B7", CellValue("Б")}, {"C7", CellValue("778")}, {"F7", CellValue(1)},
        {"W7", CellValue("778")}, {"Z7", CellValue(1)},
        // The cashiers from the row under the warehouse's rows.
        {"A8", CellValue("SU")}, {"B8", CellValue("А2")}, {"C8", CellValue("0100")}, {"D8", CellValue("0102")},
        {"E8", CellValue("Иванова Т.")}, {"F8", CellValue(3)},
        {"K8", CellValue("0200")}, {"M8", CellValue("Иванова Т.")}, {"N8", CellValue(1)},
        {"O8", CellValue("0200")}, {"O9", CellValue("0200")}, {"R9", CellValue(1)}, {"S8", kEmpty},
        {"W8", CellValue("0100")}, {"Y8", CellValue("Иванова Т.")}, {"Z8", CellValue(3)},
        {"A10", CellValue("E5")}, {"C10", CellValue("777")}, {"E10", CellValue("Иванова Т.")},
        {"W10", CellValue("777")}, {"A11", kEmpty},
    });
}

TEST_F(CashierMovementTest, TheWholeOfficeForOneType) {
    runOffice(1);
    expectCells(onlyReport(), {
        {"A6", kEmpty}, {"G6", CellValue("0200")}, {"K6", CellValue("0200")},
        {"A7", CellValue("SU")}, {"C7", CellValue("0100")}, {"F7", CellValue(3)},
        {"O7", CellValue("0200")}, {"O8", CellValue("0200")}, {"Q8", CellValue("Иванова Т.")},
        {"W7", CellValue("0100")}, {"A9", kEmpty},
    });
}

// The whole office's balances, receipts and issues at the edges of the
// period (March): each blank's number stands alone, so that each is a run
// of its own, and each section lists its runs' first numbers with their
// holders, in row order.
class OfficeSectionsTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')");
        exec("insert into PERSON (IDPERSON, PERSONNAME) values (56, 'Петров П.')");
        int log = 9700;
        // A blank of type 1: received and issued (null: not issued), held by
        // `holders` in turn from their dates, sold on `sold` (null: unsold).
        auto blank = [&](int id, const char* number, const char* in, const char* out,
                         std::vector<std::pair<const char*, const char*>> holders, const char* sold) {
            const std::string seller = holders.empty() ? "null" : holders.back().first;
            if (std::string(sold) != "null")
                exec("insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, "
                     "BSONUMBER) values (" + std::to_string(id) + ", 1, 1, 1, 1, 1, " + sold + ", '" + number + "')");
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
                 "values (" + std::to_string(id) + ", 1, 'А1', '" + number + "', " + in + ", " + out + ", " + seller +
                 ", " + (std::string(sold) == "null" ? "null" : std::to_string(id)) + ")");
            for (size_t h = 0; h < holders.size(); ++h) {
                const char* until = h + 1 < holders.size() ? holders[h + 1].second : "null";
                exec("insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (" +
                     std::to_string(++log) + ", " + std::to_string(id) + ", " + holders[h].first + ", " +
                     holders[h].second + ", " + until + ")");
            }
        };
        // Issued before the period, sold in it.
        blank(9901, "0110", "'15.02.2024'", "'20.02.2024'", {{"55", "'20.02.2024'"}}, "'10.03.2024'");
        // Issued before the period, passed on in it, held at its end.
        blank(9902, "0120", "'15.02.2024'", "'20.02.2024'", {{"55", "'20.02.2024'"}, {"56", "'12.03.2024'"}}, "null");
        // Received and issued in the period, held at its end.
        blank(9903, "0130", "'01.03.2024'", "'05.03.2024'", {{"56", "'05.03.2024'"}}, "null");
        // Received, issued and sold in the period: in neither balance.
        blank(9904, "0140", "'02.03.2024'", "'06.03.2024'", {{"55", "'06.03.2024'"}}, "'20.03.2024'");
        // Received before the period, issued after it.
        blank(9905, "0150", "'15.02.2024'", "'04.04.2024'", {{"55", "'04.04.2024'"}}, "null");
        // Issued on the first day: received by the cashier in the period.
        blank(9906, "0160", "'25.02.2024'", "'01.03.2024'", {{"55", "'01.03.2024'"}}, "null");
        // Received in the period, never issued.
        blank(9907, "0170", "'10.03.2024'", "null", {}, "null");
    }

    // The first numbers in `column` from `fromRow` to `belowRow`, each with
    // the text of `holderColumn` on its row when there is one.
    static std::vector<std::string> listed(const blanks::TableSink& sheet, int column, int holderColumn, int fromRow,
                                           int belowRow) {
        std::vector<std::string> runs;
        for (int row = fromRow; row < belowRow; ++row) {
            auto cell = sheet.cells.find({row, column});
            if (cell == sheet.cells.end()) continue;
            std::string run = cell->second.asText();
            auto holder = sheet.cells.find({row, holderColumn});
            if (holderColumn && holder != sheet.cells.end()) run += " " + holder->second.asText();
            runs.push_back(run);
        }
        return runs;
    }
};

TEST_F(OfficeSectionsTest, BalancesReceiptsAndIssuesAtTheEdgesOfThePeriod) {
    Params params = report_test::officeParams();
    params.setFlag(reports::param::kBlankChosen, false);
    ReportRun run(connection(), report_test::march(), params);
    blanks::TableSink sheet;
    blanks::fillOfficeMovement(run, sheet);

    // The warehouse's rows from row 6, its longest section three runs long;
    // the cashiers' from row 9.
    struct Case {
        const char* section;
        int column;
        int holderColumn;
        int fromRow;
        int belowRow;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"warehouse, opening balance", 3, 0, 6, 9, {"0150", "0160"}},
        {"warehouse, received", 7, 0, 6, 9, {"0130", "0140", "0170"}},
        {"warehouse, issued", 11, 0, 6, 9, {"0130", "0140", "0160"}},
        {"warehouse, closing balance", 23, 0, 6, 9, {"0150", "0170"}},
        {"cashiers, opening balance", 3, 5, 9, 40, {"0110 Иванова Т.", "0120 Иванова Т."}},
        {"cashiers, passed on", 11, 13, 9, 40, {"0120 Иванова Т."}},
        {"cashiers, received", 15, 17, 9, 40,
         {"0120 Петров П.", "0130 Петров П.", "0140 Иванова Т.", "0160 Иванова Т."}},
        {"cashiers, sold", 19, 21, 9, 40, {"0110 Иванова Т.", "0140 Иванова Т."}},
        {"cashiers, closing balance", 23, 25, 9, 40, {"0120 Петров П.", "0130 Петров П.", "0160 Иванова Т."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(sheet, c.column, c.holderColumn, c.fromRow, c.belowRow), c.runs) << c.section;
}

// The custody statements join the log to the blank, its type and the holder
// themselves; they must select the rows the custody view selects, among
// them blanks taken before the period and passed on, sold or returned in
// it, a custody row of a missing blank and one of a missing person.
class CustodyStatementTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        execAll({
            "insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')",
            "insert into PERSON (IDPERSON, PERSONNAME) values (56, 'Петров П.')",
            "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
            "values (9801, 1, 1, 1, 1, 1, '20.03.2024', '0300')",
            "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
            "values (9802, 1, 1, 1, 1, 1, '10.03.2024', '0301')",
            // Taken in February, passed on on the 12th of March, sold on the 20th.
            "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
            "values (9901, 1, 'А1', '0300', '15.02.2024', '20.02.2024', 56, 9801)",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9951, 9901, 55, '20.02.2024', '12.03.2024')",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9952, 9901, 56, '12.03.2024', null)",
            // Taken in February, sold on the 10th of March.
            "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
            "values (9902, 1, 'А1', '0301', '15.02.2024', '20.02.2024', 55, 9802)",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9953, 9902, 55, '20.02.2024', null)",
            // Taken and returned in March.
            "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) "
            "values (9903, 1, 'А1', '0302', '01.03.2024', '05.03.2024')",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9954, 9903, 55, '05.03.2024', '10.03.2024')",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9955, 9903, null, '10.03.2024', null)",
            // Held through the period, of another type.
            "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) "
            "values (9904, 3, 'Б', '0303', '15.02.2024', '20.02.2024')",
            "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (9956, 9904, 55, '20.02.2024', null)",
        });
        execAll("an earlier version's custody rows naming a blank and a person it deleted",
                {"insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
                 "values (9957, 9999, 55, '11.03.2024', null)",
                 "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
                 "values (9958, 9904, 77, '11.03.2024', null)"});
    }

    // Every row of the statement, its fields as text, in sorted order.
    std::vector<std::string> rows(ReportRun& run, const std::vector<SqlLine>& lines) {
        std::vector<std::string> all;
        auto cursor = run.openCursor(lines);
        while (cursor->fetch()) {
            std::string row;
            for (size_t c = 0; c < cursor->columnCount(); ++c) row += cursor->getString(c) + "|";
            all.push_back(row);
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    // The statement with its custody joins replaced by the custody view.
    static std::vector<SqlLine> overTheView(const std::vector<SqlLine>& lines) {
        std::vector<SqlLine> view;
        bool joins = false;
        for (const SqlLine& line : lines) {
            const std::string& text = line.texts().front();
            if (text == "From BSOLOG l") {
                view.push_back("From vBSOLog1");
                joins = true;
            } else if (!(joins && (text.rfind("join ", 0) == 0 || text.rfind("left join ", 0) == 0))) {
                view.push_back(line);
                joins = false;
            }
        }
        return view;
    }
};

TEST_F(CustodyStatementTest, TheJoinsSelectTheRowsOfTheCustodyView) {
    struct Case {
        const char* what;
        std::vector<std::vector<SqlLine>> statements;
        size_t custodyStatements;
    };
    const Case cases[] = {
        {"a cashier", blanks::cashierMovementStatements(true), 5},
        {"the warehouse", blanks::cashierMovementStatements(false), 1},
    };
    Params params = report_test::officeParams();
    params.set(blanks::param::kPerson, "Иванова Т.");
    params.set(blanks::param::kTypeName, "SU");
    params.set(reports::param::kBlank, 1);
    ReportRun run(connection(), report_test::march(), params);
    for (const Case& c : cases) {
        size_t custody = 0;
        for (const std::vector<SqlLine>& lines : c.statements) {
            const std::vector<SqlLine> view = overTheView(lines);
            if (view.size() == lines.size()) continue;
            ++custody;
            EXPECT_EQ(rows(run, lines), rows(run, view)) << c.what << ": " << lines.front().texts().front();
        }
        EXPECT_EQ(custody, c.custodyStatements) << c.what;
    }
    // The whole office reads the custody rows once and names their holder
    // by id, looked up in memory: the rows it takes, the holder's name and
    // whether it is a cashier worked out by the server from the view, are
    // the view's; among them a row of the airline's holder.
    execAll({"insert into PERSON (IDPERSON, PERSONNAME) values (57, 'в АК')",
             "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
             "values (9959, 9902, 57, '02.03.2024', null)"});
    ReportRun office(connection(), report_test::march(), params);
    const std::vector<std::string> fields{"NUMBER", "PERSONNAME", "BSONAME", "SERIA",
                                          "DATEIN", "DATEOUT",    "SELLDATE", "CASHIER"};
    auto text = [&](const ResultRow& row) {
        std::string all;
        for (const std::string& field : fields) all += row.text(field) + "|";
        return all;
    };
    for (bool oneType : {false, true}) {
        const char* what = oneType ? "the whole office, one type" : "the whole office";
        std::vector<std::vector<SqlLine>> custody;
        for (const std::vector<SqlLine>& lines : blanks::officeMovementStatements(oneType))
            if (overTheView(lines).size() != lines.size()) custody.push_back(lines);
        ASSERT_EQ(custody.size(), 1u) << what;
        std::vector<SqlLine> view = overTheView(custody.front());
        view.front() = "Select NUMBER, PERSONName, BSONAME, SERIA, DateIn, DateOut, SellDate,"
                       " case when PersonName <> 'в АК' then 1 end as CASHIER";
        std::vector<std::string> expected;
        auto cursor = office.openCursor(view);
        CursorRow viewRow(*cursor);
        while (cursor->fetch()) expected.push_back(text(viewRow));
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> taken;
        blanks::eachOfficeCustodyRow(office, office.params(), oneType,
                                     [&](const ResultRow& row) { taken.push_back(text(row)); });
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, expected) << what;
        EXPECT_FALSE(taken.empty()) << what;
    }
    // The fixture reaches every section of the cashier.
    const std::vector<std::vector<SqlLine>> sections = blanks::cashierMovementStatements(true);
    for (size_t k = 0; k < sections.size(); ++k) EXPECT_FALSE(rows(run, sections[k]).empty()) << "section " << k;
}

// The custody reads of the whole office come unsorted and are put in order
// by the report: runs of consecutive numbers across holders, a blank
// passed on in the period (its number twice, once per holder), a repeated
// custody row, a missing number, and a type that did not move.
class OfficeOrderTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        execAll({"insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')",
                 "insert into PERSON (IDPERSON, PERSONNAME) values (56, 'Петров П.')"});
        // Type 1, 0200-0204 without 0203, issued on the 5th of March.
        int log = 9600;
        auto custody = [&](int blank, int person, const char* in, const char* out) {
            exec("insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (" +
                 std::to_string(++log) + ", " + std::to_string(blank) + ", " + std::to_string(person) + ", " + in +
                 ", " + out + ")");
        };
        for (int n : {0, 1, 2, 4}) {
            const int id = 9600 + n;
            exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) values (" +
                 std::to_string(id) + ", 1, 'А1', '020" + std::to_string(n) + "', '15.02.2024', '05.03.2024')");
        }
        // Inserted so that the log's order is not the numbers'.
        custody(9604, 55, "'05.03.2024'", "null");
        custody(9602, 56, "'05.03.2024'", "null");
        custody(9601, 56, "'12.03.2024'", "null");
        custody(9601, 55, "'05.03.2024'", "'12.03.2024'");
        custody(9600, 55, "'05.03.2024'", "null");
        custody(9600, 55, "'05.03.2024'", "null");  // the same row again
        // Type 2 held all along by Петров: only in the balances.
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) values "
             "(9610, 2, 'Б', '0900', '10.01.2024', '15.01.2024')");
        custody(9610, 56, "'15.01.2024'", "null");
    }

    // Each run of the cashiers' section whose first number stands in
    // `column`: "first-last count holder", in row order (the warehouse's
    // sections that share the column name no holder).
    static std::vector<std::string> runs(const blanks::TableSink& sheet, int column) {
        std::vector<std::string> all;
        for (const auto& [at, value] : sheet.cells) {
            if (at.second != column) continue;
            auto text = [&](int c) {
                auto cell = sheet.cells.find({at.first, c});
                return cell == sheet.cells.end() ? std::string() : cell->second.asText();
            };
            if (text(column + 2).empty()) continue;
            all.push_back(text(column) + "-" + text(column + 1) + " " + text(column + 3) + " " + text(column + 2));
        }
        return all;
    }
};

TEST_F(OfficeOrderTest, TheCustodySectionsListRunsInNumberAndHolderOrder) {
    for (bool oneType : {false, true}) {
        Params params = report_test::officeParams();
        params.setFlag(reports::param::kBlankChosen, oneType);
        params.set(reports::param::kBlank, 1);
        params.set(reports::param::kBlankName, "SU");
        ReportRun run(connection(), report_test::march(), params);
        blanks::TableSink sheet;
        blanks::fillOfficeMovement(run, sheet);
        const char* what = oneType ? "one type" : "every type";
        EXPECT_EQ(runs(sheet, 11), (std::vector<std::string>{"0201-0201 1 Иванова Т."})) << what;
        EXPECT_EQ(runs(sheet, 15), (std::vector<std::string>{"0200-0201 2 Иванова Т.", "0201-0202 2 Петров П.",
                                                             "0204-0204 1 Иванова Т."}))
            << what;
        std::vector<std::string> closing{"0200-0200 1 Иванова Т.", "0201-0202 2 Петров П.", "0204-0204 1 Иванова Т."};
        if (!oneType) closing.push_back("0900-0900 1 Петров П.");
        EXPECT_EQ(runs(sheet, 23), closing) << what;
    }
}

// The custody sections of the whole office come from one read, yet each
// takes a row once per the fields it lists: a blank held twice by one
// cashier in the period, taken on two days and passed on on one, is
// received twice and passed on once; and one received and sold in the
// period is in neither balance.
class OfficeDistinctTest : public report_test::ReportTest {};

TEST_F(OfficeDistinctTest, EachSectionTakesARowOncePerItsOwnFields) {
    execAll({"insert into PERSON (IDPERSON, PERSONNAME) values (55, 'Иванова Т.')",
             "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
             "values (9811, 1, 1, 1, 1, 1, '25.03.2024', '0401')",
             "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT) "
             "values (9810, 1, 'А1', '0400', '15.02.2024', '01.03.2024')",
             "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL) "
             "values (9811, 1, 'А1', '0401', '15.02.2024', '01.03.2024', 55, 9811)",
             "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
             "values (9821, 9810, 55, '01.03.2024', '12.03.2024')",
             "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
             "values (9822, 9810, 55, '05.03.2024', '12.03.2024')",
             "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) "
             "values (9823, 9811, 55, '02.03.2024', null)"});
    Params params = report_test::officeParams();
    params.setFlag(reports::param::kBlankChosen, false);
    ReportRun run(connection(), report_test::march(), params);
    blanks::TableSink sheet;
    blanks::fillOfficeMovement(run, sheet);
    // The warehouse held both at the start and issued them on the 1st of
    // March: its one row is 6, the cashiers' from 7.
    auto text = [&](int row, int column) {
        auto cell = sheet.cells.find({row, column});
        return cell == sheet.cells.end() ? std::string() : cell->second.asText();
    };
    struct Case {
        const char* section;
        int column;
        std::vector<std::string> runs;  // "first-last count holder" from row 7
    };
    const Case cases[] = {
        {"opening balance", 3, {}},
        {"passed on", 11, {"0400-0400 1 Иванова Т."}},
        {"received", 15, {"0400-0400 1 Иванова Т.", "0400-0401 2 Иванова Т."}},
        {"sold", 19, {"0401-0401 1 Иванова Т."}},
        {"closing balance", 23, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> runs;
        for (int row = 7; row < 12; ++row)
            if (!text(row, c.column).empty())
                runs.push_back(text(row, c.column) + "-" + text(row, c.column + 1) + " " + text(row, c.column + 3) +
                               " " + text(row, c.column + 2));
        EXPECT_EQ(runs, c.runs) << c.section;
    }
}

class ServerOrder : public report_test::ReportTest {};

TEST_F(ServerOrder, ValuesCompareAsTheServerSortsThem) {
    struct Case {
        db::Value a;
        db::Value b;
        int order;
    };
    const Case cases[] = {
        {db::Value(), db::Value("А"), -1},
        {db::Value(), db::Value(), 0},
        {db::Value("0200"), db::Value("0201"), -1},
        {db::Value("ab"), db::Value("ab  "), 0},
        {db::Value("ab"), db::Value("ab\t"), 1},
        {db::Value("Иванова Т."), db::Value("Петров П."), -1},
        {db::Value("Z"), db::Value("А"), -1},
        {db::Value(db::DateTime{2024, 3, 5, 10, 0, 0, 0}), db::Value(db::DateTime::date(2024, 3, 5)), 1},
        {db::Value(3), db::Value(12), -1},
        // ids past a double's 53 bits still compare exactly
        {db::Value(std::int64_t{9007199254740993}), db::Value(std::int64_t{9007199254740992}), 1},
    };
    // The server's own word on the texts.
    db::Transaction read(connection());
    read.start();
    db::Statement below(read,
                        "select case when cast(? as varchar(20)) < cast(? as varchar(20)) then -1 "
                        "when cast(? as varchar(20)) = cast(? as varchar(20)) then 0 else 1 end from RDB$DATABASE");
    for (const Case& c : cases) {
        if (c.a.kind() == db::Value::Kind::Text && c.b.kind() == db::Value::Kind::Text) {
            for (size_t p = 0; p < 4; ++p) below.setParam(p, p % 2 == 0 ? c.a : c.b);
            below.execute();
            ASSERT_TRUE(below.fetch());
            EXPECT_EQ(below.getInt64(0), c.order) << "the server on " << c.a.toString() << " / " << c.b.toString();
            below.closeCursor();
        }
        EXPECT_EQ(reports::compareAsServer(c.a, c.b), c.order) << c.a.toString() << " / " << c.b.toString();
        EXPECT_EQ(reports::compareAsServer(c.b, c.a), -c.order) << c.b.toString() << " / " << c.a.toString();
    }
}

}  // namespace
