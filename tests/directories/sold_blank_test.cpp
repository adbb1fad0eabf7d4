// A blank a sale names keeps its name: the receipt's correction of its type,
// series or number is refused before anything is written, in a box naming
// the sale; its date alone is corrected, and so is any part of a blank no
// sale names. A stock window's write the database refuses for a reason the
// user can act on is told in a refusal of its own; any other fault keeps the
// error box with its log line.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_receipt.h"
#include "platform/db/database.h"
#include "tests/directories/directory_test_fixture.h"

namespace directories_test {
namespace {

// Beside the fixture's blanks (1: SU серии AA № 0000002, 2: SU серии AA
// № 0000001, 3: ТКП серии AA № 0000003): sale 700 of Иванов marks blank 1 and
// К-95 blank 9, its companion; refund 701 of Петров names blank 3 by its
// type, series and number alone.
const std::vector<std::string> kSales = {
    "insert into SELL (IDSELL, IDBSO, BSONUMBER, K95NUMBER, SELLDATE, IDPERSON, IDOPERATIONTYPE) "
    "values (700, 1, '0000002', '0000042', '10.01.2010', 100, 1)",
    "update BSOORDER set IDSELL = 700 where IDBSOORDER = 1",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDSELL) values (9, 7, '0000042', 700)",
    "insert into SELL (IDSELL, IDBSO, BSOSERIA, BSONUMBER, SELLDATE, IDPERSON, IDOPERATIONTYPE) "
    "values (701, 2, 'AA', '0000003', '11.01.2010', 101, 2)"};

// Sales naming a blank (by type and number, or as a К-95 companion) that is not in stock.
const char* const kSalesWithoutBlank =
    "select count(*) from SELL s "
    "where not exists (select 1 from BSOORDER o where o.IDBSO = s.IDBSO and o.NUMBER = "
    "s.BSONUMBER) "
    "or (s.K95NUMBER is not null and not exists "
    "    (select 1 from BSOORDER o where o.IDBSO = 7 and o.NUMBER = s.K95NUMBER))";

std::string soldRefusal(const std::string& blank, const std::string& sale) {
    return "Исправление не записано: по БСО " + blank + " есть " + sale +
           ". Тип, серия и номер БСО, по которому есть продажа, не исправляются: продажа осталась "
           "бы без своего бланка. Дату можно исправить, оставив их прежними.";
}

enum class Part { Type, Series, Number, Date };

class SoldBlankTest : public DirectoryTest {
  protected:
    // The receipt window standing on the blank of `number`, in edit with `part` changed.
    TfrmBSOOrder* correct(const QString& number, Part part) {
        if (!clickMenu("N19")) return nullptr;
        auto* receipt = active<TfrmBSOOrder>();
        if (!receipt) return nullptr;
        const int row = rowOf(*receipt->dxDBGrid1, "NUMBER", number);
        if (row < 0) return nullptr;
        clickRow(*receipt->dxDBGrid1, row);
        switch (part) {
            case Part::Type:
                choose(receipt->ledBSO, "E5");
                break;
            case Part::Series:
                retype(receipt->edSeria, "AB");
                break;
            case Part::Number:
                retype(receipt->edNumber, "0000009");
                break;
            case Part::Date:
                focus(receipt->edtDataIn);
                QTest::keyClicks(receipt->edtDataIn, "06.01.2010");
                QTest::keyClick(receipt->edtDataIn, Qt::Key_Tab);
                break;
        }
        receipt->btnOK->setEnabled(
            true);  // as the receipt date typed before the correction leaves it
        return receipt;
    }
    static void retype(ui::DbEdit* edit, const QString& text) {
        focus(edit);
        edit->selectAll();
        typeText(edit, text);
    }
    static std::string blankSql(int id) {
        return "select IDBSO, SERIA, NUMBER, BSODATAIN from BSOORDER where IDBSOORDER = " +
               std::to_string(id);
    }
    Rows blank(int id) { return query(blankSql(id)); }
};

// Each part of a sold blank and of a blank in stock, corrected with a count
// of 0: a sold blank's type, series and number stay as the sale names them,
// its date is corrected; a blank in stock is corrected whatever is changed.
// A correction keeping the blank's own number (its date changed) is stored:
// its own number is not another blank's.
TEST_F(SoldBlankTest, ACorrectionNeverLeavesASaleNamingABlankThatIsGone) {
    const std::string sale700 = "продажа от 10.01.2010 (кассир Иванов И.И.)";
    const struct {
        const char* name;
        int blank;
        QString number;  // the blank's, to stand on it
        Part part;
        std::string refusal;  // "" when the correction is stored
        Rows after;           // the blank as stored then
    } cases[] = {
        {"sold: type", 1, "0000002", Part::Type, soldRefusal("SU серии AA № 0000002", sale700), {}},
        {"sold: series",
         1,
         "0000002",
         Part::Series,
         soldRefusal("SU серии AA № 0000002", sale700),
         {}},
        {"sold: number",
         1,
         "0000002",
         Part::Number,
         soldRefusal("SU серии AA № 0000002", sale700),
         {}},
        {"sold: date only", 1, "0000002", Part::Date, "", {{"1", "AA", "0000002", "06.01.2010"}}},
        {"in stock: type", 2, "0000001", Part::Type, "", {{"3", "AA", "0000001", "<null>"}}},
        {"in stock: series", 2, "0000001", Part::Series, "", {{"1", "AB", "0000001", "<null>"}}},
        {"in stock: number", 2, "0000001", Part::Number, "", {{"1", "AA", "0000009", "<null>"}}},
        {"in stock: date only",
         2,
         "0000001",
         Part::Date,
         "",
         {{"1", "AA", "0000001", "06.01.2010"}}},
        {"named by a refund's number alone",
         3,
         "0000003",
         Part::Number,
         soldRefusal("ТКП серии AA № 0000003", "возврат от 11.01.2010 (кассир Петров П.П.)"),
         {}},
        {"a sale's К-95 companion",
         9,
         "0000042",
         Part::Number,
         soldRefusal("К-95 № 0000042", sale700),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startShown(core_test::kAdminLogin, core_test::kAdminPassword, kSales);
        const Rows before = blank(c.blank);
        services.messages.clear();
        TfrmBSOOrder* receipt = correct(c.number, c.part);
        ASSERT_NE(receipt, nullptr);
        receipt->btnOK->click();
        if (c.refusal.empty()) {
            EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
            EXPECT_TRUE(core::terminationRequested());
            stop();
            EXPECT_EQ(blank(c.blank), c.after);
        } else {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, c.refusal);
            EXPECT_EQ(services.messages[0].caption, "Внимание!");
            EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
            EXPECT_FALSE(core::terminationRequested());
            EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Edit) << "kept as typed";
            EXPECT_EQ(inProgram(blankSql(c.blank)), before) << "nothing written";
            receipt->btnCancel->click();
            stop();
            EXPECT_EQ(blank(c.blank), before);
        }
        EXPECT_EQ(query(kSalesWithoutBlank), (Rows{{"0"}}));
    }
}

// A write the database refuses for a reason the user can act on (a key the
// generators give again, a row another desk's open work holds) is a refusal
// saying what was not stored and why; a fault of any other kind shows the
// error box with its log line. Each is logged as before, and nothing of the
// receipt or the issue is stored.
TEST_F(SoldBlankTest, ARefusedWriteOfAStockWindowIsToldAsARefusal) {
    const std::string receiptLine = "- сбой операции ввода БСО ";
    const std::string keyTaken =
        ": записанные в базе данные не допускают такой записи. Проверьте введенное и повторите.";
    const struct {
        const char* name;
        std::vector<std::string> setup;
        std::string held;  // an update another desk keeps open meanwhile
        bool receipt;      // else the issue of blank 3
        std::string logged;
        std::string refusal;  // "" for the error box
    } cases[] = {
        {"the receipt, a key taken",
         {"set generator GEN_BSOORDER_ID to 0"},
         "",
         true,
         receiptLine,
         "Приход не записан" + keyTaken},
        {"the issue, a key taken",
         {"set generator GEN_BSOLOG_ID to 0"},
         "",
         false,
         "- сбой передачи БСО ",
         "Передача не выполнена" + keyTaken},
        // The receipt gives a number stored as "0777.000" its digits back.
        {"the receipt, a blank another desk holds",
         {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (400, 1, '0777.000')"},
         "update BSOORDER set BSODATAIN = '02.01.2010' where IDBSOORDER = 400",
         true,
         receiptLine,
         "Приход не записан: на другом рабочем месте в это время изменяли записи склада, которые "
         "затрагивает и эта операция. Повторите, когда там закончат."},
        // A rule the database keeps refuses in its own words.
        {"the receipt, a rule of the database",
         {"create exception E_TEST 'stock is busy'",
          "create trigger T_TEST for BSOORDER before insert as begin exception E_TEST; end"},
         "",
         true,
         receiptLine,
         "Приход не записан. stock is busy"},
        {"the receipt, another fault",
         {"create trigger T_TEST for BSOORDER before insert as "
          "begin new.IDBSO = cast('stock is busy' as integer); end"},
         "",
         true,
         receiptLine,
         ""},
    };
    const char* const stockRows =
        "select IDBSOORDER, NUMBER, IDPERSON, BSODATAOUT from BSOORDER order by 1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startShown(core_test::kAdminLogin, core_test::kAdminPassword, c.setup);
        const Rows stock = query(stockRows);
        const Rows custody = query("select count(*) from BSOLOG");
        services.messages.clear();
        TfrmBSOOrder* receipt = nullptr;
        {
            db::Connection desk({databaseFile()});
            db::Transaction theirs(desk, db::Isolation::ReadCommitted);
            if (!c.held.empty()) db::Statement(theirs, c.held).execute();
            if (c.receipt) {
                ASSERT_TRUE(clickMenu("N19"));
                receipt = active<TfrmBSOOrder>();
                ASSERT_NE(receipt, nullptr);
                receive(*receipt, "S7", "AB", "0000100", 2);
            } else {
                ASSERT_TRUE(clickMenu("mnuToKassir"));
                auto* issue = active<TfrmBSOOrderMove>();
                ASSERT_NE(issue, nullptr);
                clickRow(*issue->dxDBGrid1, rowOf(*issue->dxDBGrid1, "NUMBER", "0000003"));
                choose(issue->edtPerson, "Иванов И.И.");
                issue->edtDataOut->setValue(db::DateTime::date(2010, 1, 10));
                issue->dxSpinEdit1->setValue(1);
                issue->btnRemove->click();
            }
        }  // their update undone
        ASSERT_EQ(services.messages.size(), 1u);
        const auto& box = services.messages[0];
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << errorLog();
        if (c.refusal.empty()) {
            EXPECT_EQ(box.text.rfind(c.logged, 0), 0u) << box.text;
            EXPECT_NE(box.text.find("stock is busy"), std::string::npos) << box.text;
            EXPECT_EQ(box.caption, "Ошибка");
            EXPECT_EQ(box.icon, ui::Icon::Error);
        } else {
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_EQ(box.caption, "Внимание!");
            EXPECT_EQ(box.icon, ui::Icon::Warning);
        }
        EXPECT_FALSE(core::terminationRequested());
        if (receipt) receipt->btnCancel->click();  // the refused run stays typed until then
        stop();
        EXPECT_EQ(query(stockRows), stock);
        EXPECT_EQ(query("select count(*) from BSOLOG"), custody);
    }
}

// A correction the database refuses keeps what was typed, as a refused run
// does: the box says why (the closed period in the rule's own words, another
// desk's work on the blank), the fields show the correction, and the next OK
// stores it once the cause is gone. A blank another desk changed and
// committed meanwhile shows that desk's change with the typed correction
// over it.
TEST_F(SoldBlankTest, ACorrectionTheDatabaseRefusesKeepsWhatWasTyped) {
    const std::string anotherDesk =
        "Исправление не записано: на другом рабочем месте в это время изменяли записи склада, "
        "которые затрагивает и эта операция. Повторите, когда там закончат.";
    const struct {
        const char* name;
        std::vector<std::string> setup;
        std::string held;       // an update another desk keeps open over the OK
        std::string committed;  // an update another desk commits before the OK
        std::string refusal;
        std::string afterwards;  // lets the correction through
        bool changedAfterwards;  // that is a change of the blank since its edit began
        Rows stored;
    } cases[] = {
        {"a closed period",
         {"update BSOORDER set CLOSED = 1 where IDBSOORDER = 2"},
         "",
         "",
         "Исправление не записано. Бланк AA 0000001 выдан в закрытом периоде: изменения "
         "запрещены. Чтобы его изменить, откройте период.",
         "update BSOORDER set CLOSED = 0 where IDBSOORDER = 2",
         true,
         {{"1", "AA", "0000009", "<null>"}}},
        {"another desk's open work",
         {},
         "update BSOORDER set BSODATAIN = '03.01.2010' where IDBSOORDER = 2",
         "",
         anotherDesk,
         "",
         false,
         {{"1", "AA", "0000009", "<null>"}}},
        {"another desk's change committed meanwhile",
         {},
         "",
         "update BSOORDER set BSODATAIN = '03.01.2010' where IDBSOORDER = 2",
         anotherDesk,
         "",
         false,
         {{"1", "AA", "0000009", "03.01.2010"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startShown(core_test::kAdminLogin, core_test::kAdminPassword, c.setup);
        const Rows before = blank(2);
        services.messages.clear();
        TfrmBSOOrder* receipt = nullptr;
        {
            db::Connection desk({databaseFile()});
            db::Transaction theirs(desk, db::Isolation::ReadCommitted);
            if (!c.held.empty()) db::Statement(theirs, c.held).execute();
            receipt = correct("0000001", Part::Number);
            ASSERT_NE(receipt, nullptr);
            if (!c.committed.empty()) exec(c.committed);
            receipt->btnOK->click();
        }  // their open update undone
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.refusal);
        EXPECT_EQ(services.messages[0].caption, "Внимание!");
        EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
        EXPECT_FALSE(core::terminationRequested());
        EXPECT_EQ(dmMain->qryBSOOrder.state(), db::DatasetState::Edit) << "the correction stays";
        EXPECT_EQ(receipt->edNumber->text(), "0000009");
        EXPECT_EQ(dmMain->qryBSOOrder.fieldByName("NUMBER").asString(), "0000009");
        EXPECT_EQ(receipt->dxSpinEdit1->value(), 0);
        if (c.committed.empty()) {
            EXPECT_EQ(blank(2), before) << "nothing written";
        }

        if (!c.afterwards.empty()) exec(c.afterwards);
        services.messages.clear();
        if (c.changedAfterwards) {
            // The period opened since the edit began: the blank read again,
            // the correction typed over it once more.
            receipt->btnOK->click();
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, anotherDesk);
            EXPECT_EQ(receipt->edNumber->text(), "0000009");
            services.messages.clear();
        }
        receipt->btnOK->click();
        EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
        stop();
        EXPECT_EQ(blank(2), c.stored);
    }
}

// "Передать" over a sold blank names the blank as stored, not a number typed
// over it in the window, and writes nothing.
TEST_F(SoldBlankTest, TheIssueOfASoldBlankNamesTheBlankNotTheNumberTypedOverIt) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword, kSales);
    const Rows before = blank(1);
    const Rows custody = query("select count(*) from BSOLOG");
    ASSERT_TRUE(clickMenu("mnuToKassir"));
    auto* issue = active<TfrmBSOOrderMove>();
    ASSERT_NE(issue, nullptr);
    clickRow(*issue->dxDBGrid1, rowOf(*issue->dxDBGrid1, "NUMBER", "0000002"));
    focus(issue->edtNumber);
    issue->edtNumber->selectAll();
    typeText(issue->edtNumber, "8880000005");
    choose(issue->edtPerson, "Петров П.П.");
    issue->edtDataOut->setValue(db::DateTime::date(2010, 1, 20));
    issue->dxSpinEdit1->setValue(1);
    services.messages.clear();
    issue->btnRemove->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "БСО SU № 0000002 не на складе: он выдан кассиру, продан или в закрытом периоде.");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    stop();
    EXPECT_EQ(blank(1), before);
    EXPECT_EQ(query("select count(*) from BSOLOG"), custody);
}

// A correction is committed by its post; the clean-up of stored numbers that
// follows may still be refused. The box then says the correction is stored.
TEST_F(SoldBlankTest, ACorrectionStoredBeforeARefusedCleanUpIsToldStored) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (400, 1, '0777.000')"});
    services.messages.clear();
    {
        db::Connection desk({databaseFile()});
        db::Transaction theirs(desk, db::Isolation::ReadCommitted);
        db::Statement(theirs, "update BSOORDER set BSODATAIN = '02.01.2010' where IDBSOORDER = 400")
            .execute();
        TfrmBSOOrder* receipt = correct("0000001", Part::Date);
        ASSERT_NE(receipt, nullptr);
        receipt->btnOK->click();
    }
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Исправление записано, но номера склада вида «123.000» не приведены к цифрам: на "
              "другом рабочем месте в это время изменяли записи склада, которые затрагивает и эта "
              "операция. Повторите, когда там закончат.");
    EXPECT_FALSE(core::terminationRequested());
    stop();
    EXPECT_EQ(blank(2), (Rows{{"1", "AA", "0000001", "06.01.2010"}}));
}

// The receipt navigator's delete of a blank a sale or a custody row names
// is refused before the question, and nothing is deleted (a blank nobody
// names: tests/directories/named_rows_test.cpp).
TEST_F(SoldBlankTest, ABlankASaleNamesIsNotDeleted) {
    const struct {
        const char* name;
        int blank;
        QString number;
        std::string refusal;  // "" when deleted
    } cases[] = {
        {"marked with its sale", 1, "0000002",
         "БСО SU серии AA № 0000002 не удаляется: на эту запись ссылаются продажи и записи о "
         "выдаче БСО кассирам, они остались бы без нее. Например, продажа от 10.01.2010 (кассир "
         "Иванов И.И.)."},
        {"named by a refund's number alone", 3, "0000003",
         "БСО ТКП серии AA № 0000003 не удаляется: на эту запись ссылаются продажи, они остались "
         "бы без нее. Например, возврат от 11.01.2010 (кассир Петров П.П.)."},
        {"in a cashier's hands", 2, "0000001",
         "БСО SU серии AA № 0000001 не удаляется: на эту запись ссылаются записи о выдаче БСО "
         "кассирам, они остались бы без нее."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startShown(core_test::kAdminLogin, core_test::kAdminPassword, kSales);
        const Rows before = blank(c.blank);
        services.messages.clear();
        ASSERT_TRUE(clickMenu("N19"));
        auto* receipt = active<TfrmBSOOrder>();
        ASSERT_NE(receipt, nullptr);
        clickRow(*receipt->dxDBGrid1, rowOf(*receipt->dxDBGrid1, "NUMBER", c.number));
        services.scriptAnswers({ui::Answer::Ok});  // "Удалить запись?"
        receipt->DBNavigator->click(ui::DbNavigator::Button::Delete);
        ASSERT_FALSE(services.messages.empty());
        if (c.refusal.empty()) {
            EXPECT_EQ(services.messages[0].text, "Удалить запись?");
            stop();
            EXPECT_EQ(blank(c.blank), Rows{});
        } else {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, c.refusal);
            EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
            stop();
            EXPECT_EQ(blank(c.blank), before);
            EXPECT_EQ(query(kSalesWithoutBlank), (Rows{{"0"}}));
        }
    }
}

}  // namespace
}  // namespace directories_test
