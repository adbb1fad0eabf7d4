// The one rule of a sale's blank through every writer the rule lists
// (sale::blankWriters), each driven by its real entry point over the shapes
// of blank an office's rows take: a number nobody names, a number the stock
// lacks that a stored sale names, a blank marked free that a stored sale
// names, a К-95 number a stored sale names as its companion, and a number
// only a refund names. A writer added to the list without a driver here
// fails the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "importer/import_steps.h"
#include "platform/db/database.h"
#include "sale/blank_check.h"
#include "sale/copy_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

using Writer = sale::BlankWriter;

const std::string kSold = "БСО уже был продан!.";
const std::string kUnknown = "Данного БСО нет в существующей базе. Внести? ";

// What a shape holds, on its own number: `setup` with {T} the writer's
// blank type, {P} its cashier, {N} the number. `markLeftFree`: a blank of
// the stock its stored sale never marked.
struct Shape {
    const char* name;
    const char* number;
    std::vector<std::string> setup;
    bool markLeftFree = false;
};

const Shape kShapes[] = {
    {"a number nobody names", "0000711", {}},
    {"a number the stock lacks that a stored sale names", "0000721",
     {"insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
      "values (72, 101, {T}, 1, '08.01.2010', '{N}')"}},
    {"a blank marked free that a stored sale names", "0000731",
     {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (73, {T}, '{N}', {P})",
      "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
      "values (73, 101, {T}, 1, '08.01.2010', '{N}')"},
     true},
    {"a К-95 number a stored sale names as its companion", "0000741",
     {"insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, K95NUMBER) "
      "values (74, 101, {T}, 1, '08.01.2010', '0000749', '{N}')",
      // The sale's own blank, free.
      "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (74, {T}, '0000740', {P})"}},
    {"a number only a refund names", "0000751",
     {"insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER) "
      "values (75, 101, {T}, 2, '08.01.2010', '{N}')"}},
};

// What a writer did with a shape's number: stored a sale standing on it, and
// what it told.
struct Outcome {
    bool taken = false;
    std::string told;
};

enum class Expect { Taken, Sold, NothingTaken, NotItsBlank };

// Pelmora's sales and blanks are of a blank type of its own, which an
// office's directory of blank types need not hold.
const std::string kPelmoraBlankType =
    "Pelmora's sales and blanks, of a blank type the directory lacks";

std::string filled(std::string sql, int type, int person, const std::string& number) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{T}", std::to_string(type)},
                                      {"{P}", std::to_string(person)}, {"{N}", number}})
        for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark))
            sql.replace(at, mark.size(), value);
    return sql;
}

class BlankWritersTest : public CompanionsTest, public ::testing::WithParamInterface<Writer> {
protected:
    // The blank type and cashier of the writer's sales.
    int blankType() const { return GetParam() == Writer::PelmoraTransfer ? 0 : 1; }
    int person() const { return GetParam() == Writer::PelmoraTransfer ? 1 : 100; }

    // How the office came by a shape's rows, as the books check names it
    // ("": rows the program could have made).
    std::string comeBy(const Shape& shape) const {
        std::string ways = GetParam() == Writer::PelmoraTransfer ? kPelmoraBlankType : "";
        if (shape.markLeftFree)
            ways += (ways.empty() ? "" : "; ") + testing_support::kFreeBlanksSold;
        return ways;
    }
    std::string told(size_t from) const {
        std::string text;
        for (size_t i = from; i < services.messages.size(); ++i) text += services.messages[i].text + "\n";
        return text;
    }
    // A sale the writer stored (a key drawn after the office's) standing on `number`.
    bool standsOn(const std::string& number) {
        return work("select count(*) from SELL where IDSELL > 100 and ((IDBSO = " +
                    std::to_string(blankType()) + " and BSONUMBER = '" + number +
                    "') or K95NUMBER = '" + number + "')")
                   .at(0)
                   .at(0) != "0";
    }

    // The sale window: a new sale on the number (a К-95 number in its
    // К-95 field, on a blank of its own), OK.
    Outcome bySaleWindow(const Shape& shape) {
        const size_t from = services.messages.size();
        const bool k95 = std::string(shape.name).find("К-95") != std::string::npos;
        startSale(*window, "Продажа", "Наличными", QDate(2010, 1, 10));
        choose(window->ledBSO, "SU");
        services.scriptAnswers({ui::Answer::Yes});
        typeInto(window->edtNumber, k95 ? "0000740" : shape.number);
        if (k95) typeInto(window->edK95, shape.number);
        click(window->btnOK);
        if (dmMain->qrySell.editing()) click(window->btnCancel);
        return {standsOn(shape.number), told(from)};
    }
    // The copier: a copy of sale 20 put on the number before.
    Outcome byCopier(const Shape& shape) {
        const size_t from = services.messages.size();
        const std::string number = shape.number;
        renumberSource(number.substr(0, number.size() - 1) + "0");
        // The copier copies the sale the window stands on; a copy made
        // before is the window's current sale then.
        clickSaleRow(*window, "IDSELL", "20");
        TfrmCopy* copier = frmMain->openChild<TfrmCopy>();
        services.scriptAnswers({ui::Answer::Yes});
        copier->BitBtn1Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        renumberSource("0000010");
        return {standsOn(number), told(from)};
    }
    // Sale 20, the copier's source, on `number`, in the desk's own work.
    void renumberSource(const std::string& number) {
        db::Statement renumber(*dmMain->IBTransactionSell,
                               "update SELL set BSONUMBER = ? where IDSELL = 20");
        renumber.setParam(0, number);
        renumber.execute();
        dmMain->commitWork();
    }
    // A refund on the number: leaving it copies the ticket sold on it.
    Outcome byRefundCopy(const Shape& shape) {
        const size_t from = services.messages.size();
        const Rows stock = work("select IDBSOORDER, IDSELL from BSOORDER order by 1");
        startSale(*window, "Возврат", "Наличными", QDate(2010, 1, 10));
        choose(window->ledBSO, "SU");
        typeInto(window->edtNumber, shape.number);
        click(window->btnCancel);
        EXPECT_EQ(work("select IDBSOORDER, IDSELL from BSOORDER order by 1"), stock) << shape.name;
        return {standsOn(shape.number), told(from)};
    }
    // Pelmora: a workbook's sale row of the number, checked and transferred.
    Outcome byPelmora(const Shape& shape) {
        db::Connection connection({databaseFile()});
        {
            db::Transaction t(connection);
            t.start();
            db::Statement row(t, "insert into AMADEUS (IDAMADEUS, TKDATE, TICKETNO, NUMBER, STATUS, "
                                 "VALIDCAR, FORMATPAYMENT, FAREEQ, TAXES, SERVICEFEEMAIN, TOTAL, "
                                 "COMMISION) values (gen_id(GEN_AMADEUS_ID, 1), '10.01.2010', :TICKET, "
                                 ":NUMBER, 'TKTT', 'SU', 'CASH', 1000, 0, 0, 1000, 0)");
            row.setParam("TICKET", std::string("555-") + shape.number);
            row.setParam("NUMBER", std::string(shape.number));
            row.execute();
            t.commit();
        }
        const auto ignore = [](const std::string&) {};
        pelmora::check(connection, ignore);
        const pelmora::TransferResult result = pelmora::transmite(connection, ignore);
        // A row left waiting or told as stored already: the reason is what counts.
        std::string reasons;
        for (const auto* rows : {&result.skipped, &result.alreadyStored})
            for (const pelmora::SkippedRow& skipped : *rows) reasons += skipped.reason + "\n";
        // Its sale marks the ticket's blank.
        bool taken = false;
        {
            db::Transaction t(connection);
            t.start();
            db::Statement marked(t, "select count(*) from BSOORDER o join SELL s on s.IDSELL = o.IDSELL "
                                    "where o.IDBSO = 0 and o.NUMBER = ? and s.IDSELL > 100");
            marked.setParam(0, std::string(shape.number));
            marked.execute();
            marked.fetch();
            taken = marked.getInt64(0) == 1;
            marked.closeCursor();
            t.commit();
        }
        connection.close();
        return {result.sales == 1 && taken, reasons};
    }

    Outcome drive(const Shape& shape) {
        const std::map<Writer, std::function<Outcome(const Shape&)>> drivers = {
            {Writer::SaleWindow, [this](const Shape& s) { return bySaleWindow(s); }},
            {Writer::Copier, [this](const Shape& s) { return byCopier(s); }},
            {Writer::RefundCopy, [this](const Shape& s) { return byRefundCopy(s); }},
            {Writer::PelmoraTransfer, [this](const Shape& s) { return byPelmora(s); }},
        };
        const auto driver = drivers.find(GetParam());
        if (driver == drivers.end()) {
            ADD_FAILURE() << "no driver for the writer " << sale::blankWriterName(GetParam());
            return {};
        }
        return driver->second(shape);
    }
};

// Per shape, in kShapes' order: what the writer does.
std::vector<Expect> expected(Writer writer) {
    using E = Expect;
    switch (writer) {
        case Writer::SaleWindow: return {E::Taken, E::Sold, E::Sold, E::Sold, E::Sold};
        case Writer::Copier: return {E::Taken, E::Sold, E::Sold, E::NotItsBlank, E::Sold};
        case Writer::RefundCopy:
            return {E::NothingTaken, E::NothingTaken, E::NothingTaken, E::NotItsBlank, E::NothingTaken};
        // It knows the ticket: the refund of a number is of the ticket's sale.
        case Writer::PelmoraTransfer: return {E::Taken, E::Sold, E::Sold, E::NotItsBlank, E::Taken};
    }
    return {};
}

TEST_P(BlankWritersTest, EveryWriterMeetsTheOneRuleOverEveryShape) {
    seedOffice();
    exec("update OPERATIONTYPE set ENGNAME = 'TKTT' where IDOPERATIONTYPE = 1");
    for (const Shape& shape : kShapes) {
        std::vector<std::string> rows;
        for (const std::string& sql : shape.setup)
            rows.push_back(filled(sql, blankType(), person(), shape.number));
        execOffice(rows, comeBy(shape));
    }
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    ASSERT_NE(openSaleWindow(), nullptr);
    openDay(*window);
    const std::vector<Expect> expects = expected(GetParam());
    ASSERT_EQ(expects.size(), std::size(kShapes));
    for (size_t i = 0; i < expects.size(); ++i) {
        const Shape& shape = kShapes[i];
        SCOPED_TRACE(std::string(sale::blankWriterName(GetParam())) + ": " + shape.name);
        if (expects[i] == Expect::NotItsBlank) continue;
        const Outcome outcome = drive(shape);
        EXPECT_EQ(outcome.taken, expects[i] == Expect::Taken) << outcome.told;
        if (expects[i] == Expect::Sold) {
            EXPECT_NE(outcome.told.find(kSold), std::string::npos) << outcome.told;
        }
        // A number a stored sale names is never offered to be added.
        if (i != 0) {
            EXPECT_EQ(outcome.told.find(kUnknown), std::string::npos) << outcome.told;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, BlankWritersTest, ::testing::ValuesIn(sale::blankWriters()),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Writer::SaleWindow: return std::string("SaleWindow");
                                 case Writer::Copier: return std::string("Copier");
                                 case Writer::RefundCopy: return std::string("RefundCopy");
                                 case Writer::PelmoraTransfer: return std::string("Pelmora");
                             }
                             return std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace sale_test
