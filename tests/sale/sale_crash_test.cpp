// A saved sale survives the program's death: a desk saves three sales and is
// killed outright with its sale window still open. Each save was committed
// once it held (another connection saw the three while the desk still ran),
// the database keeps them after the kill, and the journal holds exactly the
// sales the database does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/sale/sale_fixture.h"
#include "tests/support/books_check.h"
#include "tests/support/child_test.h"
#include "tests/support/db_rows.h"

namespace sale_test {
namespace {

const char* const kReportVariable = "MORVEL_SALE_CRASH_REPORT";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first field of every journal line: the sale's key.
std::vector<std::string> journalKeys(const std::string& journal) {
    std::vector<std::string> keys;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

// The desk that is killed: it saves three sales, tells the test where its
// folder is, and waits for its end. Its books are checked by the test, from
// a copy of its database as the desk started on it (start.fdb).
class SaleCrashChild : public SaleTest {};

TEST_F(SaleCrashChild, SavesThreeSalesThenWaits) {
    const char* report = std::getenv(kReportVariable);
    if (!report) GTEST_SKIP() << "runs only as the child of ASavedSaleSurvivesTheDesksDeath";
    stockBlanks({"5551234561", "5551234562", "5551234563"});
    std::filesystem::copy_file(databaseFile(), m_dir.file("start.fdb"));
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    for (const char* number : {"5551234561", "5551234562", "5551234563"}) {
        startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
        typeInto(w->edtPasName, "ПЕТРОВ П.П.");
        choose(w->ledBSO, "SU");
        typeInto(w->edtNumber, number);
        w->PageControl->setCurrentWidget(w->TabSheet2);
        typeInto(w->dedPrice, "1000");
        w->PageControl->setCurrentWidget(w->TabSheet1);
        click(w->btnOK);
        ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    }
    {
        std::ofstream out(std::string(report) + ".part");
        out << std::filesystem::current_path().string();
    }
    std::filesystem::rename(std::string(report) + ".part", report);
    for (;;) ::pause();
}

TEST(SaleCrash, ASavedSaleSurvivesTheDesksDeath) {
    testing_support::TempDir dir;
    const std::string report = dir.file("desk.txt");
    const pid_t pid = testing_support::startChildTest("SaleCrashChild.SavesThreeSalesThenWaits",
                                                      {{kReportVariable, report}});
    ASSERT_GE(pid, 0);
    // The desk's folder, once its three sales are saved.
    int status = 0;
    ASSERT_TRUE(testing_support::waitForChildFile(pid, report, 300, status))
        << "the desk ended by itself or did not save its sales in time: " << status;
    const std::filesystem::path desk = readFile(report);
    const std::string database = (desk / "Morvel.fdb").string();
    // The killed desk's own check never ends: its books are checked here.
    auto books = std::make_unique<testing_support::BooksChecked>(
        db::ConnectionParams{database}, (desk / "start.fdb").string());
    const char* const sales = "select IDSELL, BSONUMBER, PRICE from SELL order by IDSELL";

    // Another desk sees the three while the sale window is still open.
    const testing_support::Rows seen = testing_support::queryRows(database, sales);
    ASSERT_EQ(seen.size(), 3u);

    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));

    const testing_support::Rows kept = testing_support::queryRows(database, sales);
    EXPECT_EQ(kept, seen);
    EXPECT_EQ(kept[0][1], "5551234561");
    EXPECT_EQ(kept[2][2], "1000");
    std::vector<std::string> keys;
    for (const auto& row : kept) keys.push_back(row[0]);
    EXPECT_EQ(journalKeys(readFile(desk / "Export" / "Sell_10.01.2010.txt")), keys);
    books.reset();
    std::filesystem::remove_all(desk);
}

}  // namespace
}  // namespace sale_test
