// The reconciliation with the clearing house: a file built byte by byte
// against the office's sales of the house's blanks. Amounts agree to the
// kopeck, refunds are compared with their sign reversed, numbers meet
// whatever their leading zeros, the first sale of a number counts, and the
// sheet lists the lines last first from row 7. A bad file makes no workbook.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/error_log.h"
#include "reports/turnover/clearing_reconciliation.h"
#include "tests/platform/dbf/dbf_builder.h"
#include "tests/reports/turnover/turnover_test_support.h"

namespace {

using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

class ClearingReconciliationTest : public turnover_test::TurnoverReportTest {
protected:
    // Files land in the test's own directory. A test that keeps several at once must give each its
    // own name, because a second file under the same name replaces the first.
    std::filesystem::path writeFile(const std::string& bytes, const std::string& name = "tkp.dbf") {
        std::filesystem::path path = dir.path() / name;
        // Binary mode keeps line-feed bytes from being expanded on Windows, which would shift the
        // fixed-width records. The unnamed stream is destroyed at the end of the statement, so the
        // file is complete and closed before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST(ClearingNumbers, NumbersMeetWithoutTheirLeadingZerosAndOtherTextAsWritten) {
    // Spaces around the number go first. Zeros are then dropped if the rest is all digits, with
    // one kept for "000"; " 0AB " holds letters and so keeps its zero. An empty number stays
    // empty.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0007770000004", "7770000004"}, {"  7770000004 ", "7770000004"}, {"000", "0"},
        {"AB12", "AB12"}, {" 0AB ", "0AB"}, {"", ""}};
    for (const auto& [number, key] : cases) EXPECT_EQ(turnover::numberKey(number), key) << number;
}

// The second value of a record is its kind: 1 goes to sales, 2 to penalties, 3 to refunds, and 4
// is dropped. Two spellings of 7770000010 merge into one sale with fare 30 + 20 = 50 and CKS 1 + 2
// = 3.
TEST(ClearingFileSums, SumsPerNumberAndKindInNumberOrderOtherKindsLeftOut) {
    dbf_test::DbfBuilder file = dbf_test::couponFile();
    file.add({"7770000010", "1", "30.00", "1.00", "", "", ""});
    file.add({"999", "1", "10.00"});
    file.add({"0007770000010", "1", "20.00", "2.00"});
    file.add({"7770000010", "2", "5.00", "", "7.50"});
    file.add({"7770000010", "3", "40.00"});
    file.add({"7770000011", "4", "99.00"});
    // A record marked as deleted must not count; if it did, the sales would number three.
    file.add({"7770000012", "1", "1.00"}, /*deleted=*/true);
    const turnover::ClearingFile sums = turnover::sumClearingTable(dbf::Table::parse(file.bytes(), "tkp.dbf"), "tkp.dbf");
    ASSERT_EQ(sums.sales.size(), 2u);
    // The order is by numeric value: as text, "999" would come after "7770000010".
    EXPECT_EQ(sums.sales[0].number, "999");
    EXPECT_EQ(sums.sales[1].number, "7770000010");
    EXPECT_DOUBLE_EQ(sums.sales[1].fare, 50.0);
    EXPECT_DOUBLE_EQ(sums.sales[1].cks, 3.0);
    // A fatal check, since the next line indexes the first element.
    ASSERT_EQ(sums.refunds.size(), 1u);
    EXPECT_DOUBLE_EQ(sums.refunds[0].fare, 40.0);
    ASSERT_EQ(sums.penalties.size(), 1u);
    // The record also carries 5.00 as its tariff, which must not be taken; the 7.50 ends up in the
    // member called fare.
    EXPECT_DOUBLE_EQ(sums.penalties[0].fare, 7.5) << "a penalty's amount is its Pen";
}

TEST_F(ClearingReconciliationTest, MismatchesAndMissingNumbersPerSectionLastFirstFromRow7) {
    dbf_test::DbfBuilder file = dbf_test::couponFile();
    // sales: 7770000001 agrees in two records (taxes 99.9 + 0.1), 7770000002
    // is a kopeck off, 0007770000004 meets 7770000004, 7770000005 meets its
    // first sale, AB12 agrees, 999 and 7770000010 (another blank type) have none
    file.add({"7770000010", "1", "50.00"});
    // The other half of this ticket is the last sale record, so the sums must be gathered across
    // the whole file: 600 + 400 = 1000 for the fare. A comparison record by record would report
    // two mismatches.
    file.add({"7770000001", "1", "600.00", "10.00", "", "50.00", "99.90"});
    // Differs from the stored 2000.00 by 0.01, the smallest difference that must still be
    // reported.
    file.add({"7770000002", "1", "2000.01"});
    file.add({"0007770000004", "1", "500.00"});
    file.add({"7770000005", "1", "300.00"});
    file.add({"AB12", "1", "40.00"});
    file.add({"999", "1", "10.00"});
    file.add({"7770000001", "1", "400.00", "", "", "", "0.10"});
    // refunds given positive: 7770000001 agrees, 7770000002's CKS differs
    file.add({"7770000001", "3", "1000.00", "10.00", "", "50.00", "100.00"});
    // The stored CKS is -7, which reversed gives 7 against the file's 8. The fare agrees, so the
    // line names the CKS.
    file.add({"7770000002", "3", "700.00", "8.00"});
    // penalties: 7770000001 off by 0.50, 7770000009 without one
    file.add({"7770000009", "2", "", "", "150.00"});
    file.add({"7770000001", "2", "", "", "200.50"});

    ASSERT_TRUE(turnover::runReconciliation(writeFile(file.bytes()), connection()));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(services.busyDepth, 0);
    // Stops the test here if nothing was reported, because front() and back() on an empty vector
    // are undefined.
    ASSERT_FALSE(services.statusLines.empty());
    EXPECT_EQ(services.statusLines.front(), "Сверка базы с данными ТКП");
    // The last status text is empty, so no progress message is left showing after the run.
    EXPECT_EQ(services.statusLines.back(), "");
    const CellValue missing("ненайдено соответствующего номера");
    // Easiest to read from the bottom up: the sales label in row 16, then 999, 7770000002 and
    // 7770000010 in rising order above it, then refunds, penalties and the dashes in row 7. A
    // label therefore stands below the lines of its section. Numbers that agree, such as AB12, get
    // no line.
    expectCells(onlyReport(), {
        {"C7", CellValue("--------------")}, {"A7", kEmpty},
        {"A8", CellValue("7770000009")}, {"B8", CellValue(150.0)}, {"C8", kEmpty}, {"D8", missing},
        {"A9", CellValue("7770000001")}, {"B9", CellValue(200.5)}, {"C9", CellValue(200.0)},
        {"D9", CellValue("несовпадение штрафа")},
        {"C10", CellValue("штрафы")},
        // the stored refund's value is written as stored
        {"A11", CellValue("7770000002")}, {"B11", CellValue(8.0)}, {"C11", CellValue(-7.0)},
        {"D11", CellValue("несовпадение ЦКС")},
        {"C12", CellValue("возврат")},
        {"A13", CellValue("7770000010")}, {"B13", CellValue(50.0)}, {"D13", missing},
        {"A14", CellValue("7770000002")}, {"B14", CellValue(2000.01)}, {"C14", CellValue(2000.0)},
        {"D14", CellValue("несовпадение тарифа")},
        {"A15", CellValue("999")}, {"B15", CellValue(10.0)}, {"D15", missing},
        {"C16", CellValue("продажа")},
        {"A17", kEmpty}, {"C17", kEmpty}, {"D17", kEmpty},
    });
}

TEST_F(ClearingReconciliationTest, AnEmptyFileWritesOnlyTheLabels) {
    // A table with fields but no records is valid input, so the run succeeds and the four label
    // rows follow one another from 7 to 10.
    ASSERT_TRUE(turnover::runReconciliation(writeFile(dbf_test::couponFile().bytes()), connection()));
    expectCells(onlyReport(), {{"C7", CellValue("--------------")}, {"C8", CellValue("штрафы")},
                               {"C9", CellValue("возврат")}, {"C10", CellValue("продажа")}, {"C11", kEmpty}});
}

TEST_F(ClearingReconciliationTest, ABadFileOrNoneMakesNoWorkbookAndIsShownAndLogged) {
    dbf_test::DbfBuilder good = dbf_test::couponFile();
    good.add({"7770000001", "1", "1000.00"});
    std::string truncated = good.bytes();
    // Cuts into the single record while the header still announces it in full.
    truncated.resize(truncated.size() - 10);
    dbf_test::DbfBuilder withoutPen = dbf_test::couponFile();
    // Index 4 is the Pen field. The record added next fills just the first three fields, so their
    // positions do not move.
    withoutPen.fields.erase(withoutPen.fields.begin() + 4);
    withoutPen.add({"7770000001", "1", "1000.00"});
    dbf_test::DbfBuilder textAmount = dbf_test::couponFile();
    // The value still reads as 1000.00, but the field is now declared as character; the declared
    // type alone must cause the refusal.
    textAmount.fields[2] = {"TAR", 'C', 12};
    textAmount.add({"7770000001", "1", "1000.00"});

    struct Case {
        std::string name;
        std::filesystem::path file;
        // A fragment that the shown message must contain, enough to tell which failure occurred
        // without fixing the whole wording.
        std::string inMessage;
    };
    // All files are written before the loop runs, hence the distinct names. The empty path stands
    // for a dialog closed without a choice, and none.dbf is never created.
    const std::vector<Case> cases{
        {"truncated", writeFile(truncated, "short.dbf"), "short.dbf"},
        {"without Pen", writeFile(withoutPen.bytes(), "nopen.dbf"), "Pen"},
        {"a text amount", writeFile(textAmount.bytes(), "text.dbf"), "text.dbf: запись 1, поле TAR"},
        {"no file chosen", {}, "Не выбран файл ТКП"},
        {"a file that is not there", dir.path() / "none.dbf", "none.dbf"},
    };
    for (const Case& c : cases) {
        // The recorded messages outlive a single case, so they are cleared for the count of
        // exactly one below to hold each time.
        services.messages.clear();
        EXPECT_FALSE(turnover::runReconciliation(c.file, connection())) << c.name;
        ASSERT_EQ(services.messages.size(), 1u) << c.name;
        EXPECT_EQ(services.messages[0].caption, "Ошибка!") << c.name;
        EXPECT_NE(services.messages[0].text.find(c.inMessage), std::string::npos) << c.name << ": " << services.messages[0].text;
        // The log must carry the same text as the message box, between a fixed prefix and ending.
        EXPECT_EQ(mvlog::errorLog().lastLine(), "- ошибка сверки данных ТКП " + services.messages[0].text + " \n\r")
            << c.name;
        // The busy state has to be released on the failure path as well.
        EXPECT_EQ(services.busyDepth, 0) << c.name;
    }
    // Checked once after the loop, which covers every case, since a workbook saved by one of them
    // would still be there.
    EXPECT_TRUE(savedReports().empty());
}

}  // namespace
