// What a user confirms in a directory or blank-stock window is in the
// database at once: another desk sees it right after the OK (or the move, the
// navigator's delete, the run), and a desk that dies without its exit
// routine, its uncommitted work rolled back, leaves it there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_payments.h"
#include "directories/blank_transfer.h"
#include "directories/directory_windows.h"
#include "tests/directories/directory_test_fixture.h"
#include "tests/support/stored_at_once.h"

namespace directories_test {
namespace {

using B = ui::DbNavigator::Button;

// Both tests act through the program's own windows, then read the tables back with the fixture's
// query, once while the program runs and once after stop(). The same expected rows serve both
// readings, so a row that was only pending in the program's transaction would fail the second one.
class StoredAtOnceTest : public DirectoryTest {
protected:
    // The row the grid's cursor stands on, -1 when there is none. After the navigator's Insert it
    // is the new record's row, which is how the cases know where to type.
    static int currentRow(const directories::TfrmDirectory& window) {
        return window.dxDBGrid1->view()->currentIndex().row();
    }
};

TEST_F(StoredAtOnceTest, WhatADirectoryWindowConfirmsIsSeenByAnotherDeskAndOutlivesTheDesk) {
    // Currency 90 is put in only for the deletion case below, so removing it disturbs no row that
    // another case reads.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CURRENCY (IDCURRENCY, NAMECURRENCY, CODECURRENCY) values (90, 'Злотый', 'PLN')"});
    const auto anotherDesk = [this](const std::string& sql) { return query(sql); };
    // Each case holds a name, the user's action, the query another desk would run and the rows it
    // must get. The whole table is checked again after stop(), so no case may undo or alter what
    // an earlier one stored.
    const std::vector<testing_support::ConfirmedPost> cases{
        {"a city typed in place, posted by OK",
         [this] {
             directories::TfrmDirectory* w = openDirectory("N12");
             // A failed ASSERT inside a case leaves only that lambda, not the test around it.
             ASSERT_TRUE(w->DBNavigator->click(B::Insert));
             // Taken once after Insert and used for all three cells, since the typing stays within
             // one record until OK posts it.
             const int row = currentRow(*w);
             typeInCell(*w->dxDBGrid1, row, "CITYNAME", "Омск");
             typeInCell(*w->dxDBGrid1, row, "CITYCODE", "OMS");
             typeInCell(*w->dxDBGrid1, row, "CITYTYPE", "ВВЛ");
             w->btnOK->click();
         },
         "select CITYNAME, CITYTYPE from CITY where CITYCODE = 'OMS'",
         {{"Омск", "ВВЛ"}}},
        {"a cashier numbered by hand, posted by OK",
         [this] {
             directories::TfrmDirectory* w = openDirectory("N14");
             ASSERT_TRUE(w->DBNavigator->click(B::Insert));
             const int row = currentRow(*w);
             // The key is typed here, not left to the program, so the query can look for exactly
             // person 11.
             typeInCell(*w->dxDBGrid1, row, "IDPERSON", "11");
             typeInCell(*w->dxDBGrid1, row, "PERSONNAME", "Иванова А.А.");
             w->btnOK->click();
         },
         "select PERSONNAME from PERSON where IDPERSON = 11",
         {{"Иванова А.А."}}},
        {"an airline's name changed in place, posted by moving to another row",
         [this] {
             directories::TfrmDirectory* w = openDirectory("N9");
             ui::DbGrid& grid = *w->dxDBGrid1;
             const int row = rowOf(grid, "AIRCOMPANYCODE", "S7");
             ASSERT_GE(row, 0);
             typeInCell(grid, row, "AIRCOMPANYNAME", "Сибирь-2");
             // Edit shows that the typed name is still pending, so the move to another row below
             // is what posts it.
             ASSERT_EQ(w->dataset().state(), db::DatasetState::Edit);
             // Any other row will do: from row 0 the cursor goes to row 1, from any later row to
             // row 0. The list therefore needs at least two airlines.
             chooseCell(grid, row == 0 ? 1 : 0, "AIRCOMPANYNAME");
             ASSERT_EQ(w->dataset().state(), db::DatasetState::Browse);
         },
         "select AIRCOMPANYNAME from AIRCOMPANY where AIRCOMPANYCODE = 'S7'",
         {{"Сибирь-2"}}},
        {"a currency deleted by the navigator, the deletion confirmed",
         [this] {
             directories::TfrmDirectory* w = openDirectory("N68");
             // The navigator deletes the record the dataset stands on, so currency 90 must be the
             // current one first.
             ASSERT_TRUE(w->dataset().locate("IDCURRENCY", db::Value(90)));
             // The answer is queued before the click because the question is asked while the click
             // is being handled.
             services.scriptAnswers({ui::Answer::Ok});
             ASSERT_TRUE(w->DBNavigator->click(B::Delete));
             ASSERT_EQ(services.messages.size(), 1u);
             EXPECT_EQ(services.messages[0].text, "Удалить запись?");
             // The question was expected; left in the list, it would fail the check for no
             // messages after all the cases.
             services.messages.clear();
         },
         "select count(*) from CURRENCY where IDCURRENCY = 90",
         {{"0"}}},
        {"a passenger, by the passenger window's own OK",
         [this] {
             directories::TfrmDirectory* w = openDirectory("N17");
             ASSERT_TRUE(w->DBNavigator->click(B::Insert));
             typeInCell(*w->dxDBGrid1, currentRow(*w), "PASSENGERNAME", "Орлов О.О.");
             w->btnOK->click();
         },
         "select count(*) from PASSENGER where PASSENGERNAME = 'Орлов О.О.'",
         {{"1"}}},
        {"a blank type entered in the edit panel",
         [this] {
             ASSERT_TRUE(clickMenu("N2"));
             auto* w = active<TfrmSpravochnikBSO>();
             ASSERT_NE(w, nullptr);
             ASSERT_TRUE(w->DBNavigator->click(B::Insert));
             // The airline is picked by its code, but the table keeps its key: S7 is read back as
             // IDAIR 5.
             choose(w->ledAirCompany, "S7");
             focus(w->edtBSOName);
             typeText(w->edtBSOName, "S7-2");
             w->btnOK->click();
         },
         "select IDAIR from BSO where BSONAME = 'S7-2'",
         {{"5"}}},
        {"a blank payment",
         [this] {
             ASSERT_TRUE(clickMenu("N50"));
             auto* w = active<TfrmBsoInkassa>();
             ASSERT_NE(w, nullptr);
             ASSERT_TRUE(w->DBNavigator->click(B::Insert));
             w->edtPayDate->setValue(db::DateTime::date(2010, 1, 20));
             choose(w->ledBSO, "S7");
             focus(w->cedSumma);
             // The comma is the decimal sign, and the amount comes back as 1500,5. The query has
             // no condition, so this must be the only payment in the table.
             typeText(w->cedSumma, "1500,5");
             w->btnOK->click();
         },
         "select IDBSO, PAYDATE, SUMMA from BSOPAY",
         {{"5", "20.01.2010", "1500,5"}}},
    };
    testing_support::expectEachSeenAtOnce(cases, anotherDesk);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;

    stop();  // the desk dies: what it had not committed is rolled back
    testing_support::expectEachStillStored(cases, anotherDesk);
}

// Blank 3 (AA 0000003) lies in the warehouse; blank 1 (AA 0000002) is Иванов's.
TEST_F(StoredAtOnceTest, AnIssueAndATransferAreSeenByAnotherDeskAndOutliveTheDesk) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    const char* const holders =
        "select IDBSOORDER, IDPERSON from BSOORDER where IDBSOORDER in (1, 3) order by 1";
    // Ordered by the custody key, so rows come in the order they were added: blank 1's first
    // holder, the issue of blank 3, then the transfer of blank 1.
    const char* const custody =
        "select IDBSOORDER, IDPERSON, DATEIN, DATEOUT from BSOLOG where IDBSOORDER in (1, 3) "
        "order by IDBSOLOG";
    const Rows heldAfter{{"1", "101"}, {"3", "100"}};
    // The transfer closes blank 1's row at 100 on 15.01.2010 and opens one at 101 on the same day.
    // A row with no DATEOUT is the current holder's.
    const Rows custodyAfter{{"1", "100", "01.01.2010", "15.01.2010"},
                            {"3", "100", "10.01.2010", "<null>"},
                            {"1", "101", "15.01.2010", "<null>"}};

    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issue = active<TfrmBSOOrderMove>();
    ASSERT_NE(issue, nullptr);
    const int row = rowOf(*issue->dxDBGrid1, "NUMBER", "0000003");
    ASSERT_GE(row, 0);
    clickRow(*issue->dxDBGrid1, row);
    choose(issue->edtPerson, "Иванов И.И.");
    issue->edtDataOut->setValue(db::DateTime::date(2010, 1, 10));
    // A count of 1 keeps the run to the chosen blank.
    issue->dxSpinEdit1->setValue(1);
    issue->btnRemove->click();
    // Read before the transfer window is opened, so the issue must have been committed by its own
    // run and not along with the transfer.
    EXPECT_EQ(query("select IDPERSON, BSODATAOUT from BSOORDER where IDBSOORDER = 3"),
              (Rows{{"100", "10.01.2010"}}));

    ASSERT_TRUE(clickMenu("N25"));
    auto* transfer = active<TfrmBSOOrderMoveTo>();
    ASSERT_NE(transfer, nullptr);
    const int from = rowOf(*transfer->dxDBGrid1, "NUMBER", "0000002");
    ASSERT_GE(from, 0);
    clickRow(*transfer->dxDBGrid1, from);
    choose(transfer->edtPerson, "Петров П.П.");
    transfer->edtDataOut->setValue(db::DateTime::date(2010, 1, 15));
    transfer->dxSpinEdit1->setValue(1);
    transfer->btnRemove->click();
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_EQ(query(holders), heldAfter) << "another desk, right after the run";
    EXPECT_EQ(query(custody), custodyAfter);

    // From here the program can no longer commit anything, so the rows read below were stored
    // before it ended.
    stop();
    EXPECT_EQ(query(holders), heldAfter);
    EXPECT_EQ(query(custody), custodyAfter);
}

}  // namespace
}  // namespace directories_test
