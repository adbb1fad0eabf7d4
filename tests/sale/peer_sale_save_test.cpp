// A peer's sale saved here with nothing typed, whatever way the office saves
// it, changes nothing: its sums stay as the peer's files gave them, and once
// the next day's file has come the office stores what one day's files store.
// The figures are a sale of two coupons of fare 1234.57, tax 100.01 and
// commission 61.73 each (ITOGO 1334.58): 2469.14 / 200.02 / 123.46 / 2669.16.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "exchange/importer_db.h"
#include "exchange/layouts.h"
#include "platform/db/database.h"
#include "platform/text/cp1251.h"
#include "sale/sell_buh_window.h"
#include "schema/money_sums.h"
#include "tests/sale/companions_fixture.h"
#include "tests/support/db_rows.h"

namespace sale_test {
namespace {

namespace fs = std::filesystem;
using mvschema::Kopecks;
using Nav = ui::DbNavigator::Button;

constexpr Kopecks kPrice = 123457, kTax = 10001, kCommission = 6173;
constexpr Kopecks kCouponFee = 2500;  // each coupon's own fee
constexpr Kopecks kSaleFee = 5001;    // the sale's own

// How much of the sale the first day's files bring, and what the next
// day's file brings.
enum class Shape {
    OneOfTwo,    // sale 302: coupon 1 of 2; the next day coupon 2
    TwoOfThree,  // coupons 1 and 2 of 3; the next day coupon 3
    OwnTotals,   // both coupons, its totals 2 kopecks above theirs; the next day coupon 2 again
    Sums,        // both coupons, the sale their sums; the next day coupon 2 again
};
struct ShapeCase {
    Shape shape;
    const char* name;
    int coupons;    // the sale's in all
    int firstDay;   // how many of them the first day brings
    Kopecks above;  // the sale's totals above its coupons'
};
const ShapeCase kShapes[] = {
    {Shape::OneOfTwo, "coupon 1 of 2 come", 2, 1, 0},
    {Shape::TwoOfThree, "coupons 1 and 2 of 3 come", 3, 2, 0},
    {Shape::OwnTotals, "complete, its totals 2669.18 for 2669.16", 2, 2, 2},
    {Shape::Sums, "complete, its coupons' sums", 2, 2, 0},
};

// Where the fee stands in the peer's rows.
enum class Fee { None, Coupons, CouponTotal, Beside, SaleRow };
struct FeeCase {
    Fee fee;
    const char* name;
};
const FeeCase kFees[] = {
    {Fee::None, "no fee"},
    {Fee::Coupons, "the coupons' own fees"},
    {Fee::CouponTotal, "the sale's fee in coupon 1's total"},
    {Fee::Beside, "the sale's fee beside its coupons' totals"},
    {Fee::SaleRow, "the sale's fee on its row alone"},
};

// The ways the office saves a sale with nothing typed.
enum class Way { EditOk, AccountingSave, CouponMoves };
struct WayCase {
    Way way;
    const char* name;
};
const WayCase kWays[] = {
    {Way::EditOk, "the sale navigator's Edit, OK"},
    {Way::AccountingSave, "the accounting view's «Сохранить»"},
    {Way::CouponMoves, "a move through its coupons, OK"},
};

struct Case {
    ShapeCase shape;
    FeeCase fee;
    WayCase way;
    int saleId;
    std::string name() const {
        return std::string(shape.name) + ", " + fee.name + ", " + way.name + " (sale " +
               std::to_string(saleId) + ")";
    }
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    int id = 3000;
    for (const ShapeCase& shape : kShapes)
        for (const FeeCase& fee : kFees)
            for (const WayCase& way : kWays) cases.push_back({shape, fee, way, id++});
    return cases;
}

// An amount as a peer writes it, with a decimal comma.
std::string money(Kopecks kopecks) { return db::formatNumber(mvschema::amountOf(kopecks)); }

// A record of `word`'s layout holding the named columns.
std::string record(const char* word, const std::map<std::string, std::string>& columns) {
    const exchange::TableLayout& layout = *exchange::findLayout(word);
    std::vector<std::string> fields(layout.fields.size());
    for (const auto& [column, text] : columns) fields.at(layout.indexOf(column)) = text;
    std::string line;
    for (const std::string& field : fields) line += field + "\t";
    return text::fromUtf8(line) + "\n";
}

std::string couponRecord(const Case& c, int number) {
    Kopecks total = kPrice + kTax;
    std::map<std::string, std::string> columns = {
        {"CUPONID", std::to_string(c.saleId * 10 + number)}, {"SELLID", std::to_string(c.saleId)},
        {"CUPONNUMBER", std::to_string(number)}, {"AIRID", "1"}, {"PERSENT", "5"},
        {"PRICE", money(kPrice)}, {"TAXRU", money(kTax)}, {"COMMISION", money(kCommission)}};
    if (c.fee.fee == Fee::Coupons) {
        columns["AGS"] = money(kCouponFee);
        total += kCouponFee;
    }
    if (c.fee.fee == Fee::CouponTotal && number == 1) total += kSaleFee;
    columns["ITOGO"] = money(total);
    columns["VSEGO"] = money(total - kCommission);
    columns["VSEGOSPASS"] = money(total);
    return record("cupon", columns);
}

std::string saleRecord(const Case& c) {
    const int n = c.shape.coupons;
    Kopecks total = n * (kPrice + kTax) + c.shape.above;
    std::map<std::string, std::string> columns = {
        {"IDSELL", std::to_string(c.saleId)}, {"IDPERSON", "100"}, {"IDBSO", "1"},
        {"IDOPERATIONTYPE", "1"}, {"IDPAYTYPE", "1"}, {"PAYCODE", "1"}, {"IDPLACE", "2"},
        {"IDCARRYTYPE", "2"}, {"SELLDATE", "07.01.2010"}, {"BSONUMBER", std::to_string(c.saleId)},
        {"PRICE", money(n * kPrice)}, {"TAXRU", money(n * kTax)},
        {"COMMISION", money(n * kCommission)}};
    switch (c.fee.fee) {
        case Fee::None:
            break;
        case Fee::Coupons:
            columns["AGS"] = money(n * kCouponFee);
            total += n * kCouponFee;
            break;
        case Fee::CouponTotal:
        case Fee::Beside:
            columns["AGS"] = money(kSaleFee);
            total += kSaleFee;
            break;
        case Fee::SaleRow:
            columns["AGS"] = money(kSaleFee);
            break;
    }
    columns["ITOGO"] = money(total);
    columns["VSEGO"] = money(total - n * kCommission);
    columns["VSEGOSPASS"] = money(total);
    return record("Sell", columns);
}

// A day's files: the sale records and the coupon records.
struct DayFiles {
    std::string sales, coupons;
};

class SilentImport : public exchange::ImportReporter {
public:
    void showStatus(const std::string&) override {}
    void fileStarted(std::size_t, std::size_t) override {}
    void progress(std::size_t, std::size_t) override {}
};

class PeerSaleSaveTest : public CompanionsTest {
protected:
    // Applies `files` as day `day` to `database`, over a connection of its own.
    void importDay(const std::string& database, const DayFiles& files, const std::string& day) {
        const fs::path folder = m_dir.path() / ("Exchange" + day);
        fs::create_directories(folder);
        std::ofstream(folder / ("export_Sell" + day + ".txt"), std::ios::binary) << files.sales;
        std::ofstream(folder / ("export_cupon" + day + ".txt"), std::ios::binary) << files.coupons;
        db::Connection connection({database});
        db::Transaction transaction(connection);
        transaction.start();
        exchange::ImportOptions options;
        options.allowOverwrite = true;  // a row sent again is the peer's correction
        SilentImport reporter;
        const exchange::ImportResult result = exchange::runImport(
            exchange::operationalImportPlan(), transaction, folder, day, options, reporter);
        ASSERT_EQ(result.outcome, exchange::ImportResult::Outcome::Applied) << result.message;
        transaction.commit();
        connection.close();
    }

    // The money columns of the peers' sales and coupons in `database`, one
    // text per row in key order.
    static std::vector<std::string> stored(const std::string& database, const char* table,
                                           const char* key) {
        db::Connection connection({database});
        db::Transaction read(connection, db::Isolation::ReadCommittedReadOnly);
        read.start();
        std::vector<std::string> rows;
        for (const std::vector<std::string>& row : testing_support::fetchRows(
                 read, std::string("select ") + key +
                           ", PRICE, TAXRU, COMMISION, AGS, ITOGO, VSEGO, VSEGOSPASS from " + table +
                           " where " + key + " >= 3000 order by " + key)) {
            std::string text;
            for (const std::string& value : row) text += (text.empty() ? "" : " | ") + value;
            rows.push_back(text);
        }
        read.commit();
        connection.close();
        return rows;
    }
    std::string storedSale(int id) {
        for (const std::string& row : stored(databaseFile(), "SELL", "IDSELL"))
            if (row.rfind(std::to_string(id) + " ", 0) == 0) return row;
        return "no sale " + std::to_string(id);
    }

    // The sale window on the day of the peers' sales.
    void openSaleDay() {
        if (window) return;
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
    }
    void showSale(int id) {
        clickSaleRow(*window, "IDSELL", std::to_string(id));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), id);
    }
    // The accounting view on the peers' day, the sale's ticket shown.
    void showTicket(int id) {
        if (!m_view) {
            clickItem("N109");
            m_view = qobject_cast<TfrmSellBuh*>(frmMain->activeChild());
            ASSERT_NE(m_view, nullptr);
            ui::DbGrid& days = *m_view->dxDBGrid1;
            for (int row = 0; row < days.visibleRowCount(); ++row)
                if (days.cellText(row, "SELLDATE") == "07.01.2010") doubleClickRow(days, row);
        }
        activate(*m_view);
        ui::DbGrid& tickets = *m_view->dxDBGrid;
        for (int row = 0; row < tickets.visibleRowCount(); ++row) {
            if (tickets.cellText(row, "IDSELL").toStdString() != std::to_string(id)) continue;
            clickRow(tickets, row);
            ASSERT_EQ(m_view->qryCupon.fieldByName("SELLID").asInteger(), id);
            return;
        }
        FAIL() << "the accounting view has no ticket " << id;
    }

    void saveUnchanged(const Case& c) {
        switch (c.way.way) {
            case Way::EditOk:
                openSaleDay();
                showSale(c.saleId);
                ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
                click(window->btnOK);
                break;
            case Way::AccountingSave:
                showTicket(c.saleId);
                if (HasFatalFailure()) return;
                click(m_view->BitBtn1);
                break;
            case Way::CouponMoves: {
                openSaleDay();
                showSale(c.saleId);
                // Any move of the sale navigator opens the pages of a sale of an open period.
                ASSERT_TRUE(window->DBNavigator->click(Nav::Refresh));
                ui::DbGrid& coupons = *window->grdCupon;
                for (int row = coupons.visibleRowCount() - 1; row >= 0; --row)
                    clickRow(coupons, row);
                ASSERT_TRUE(window->DBNavigator1->click(Nav::Next));
                ASSERT_TRUE(window->btnOK->isEnabled());
                click(window->btnOK);
                break;
            }
        }
    }

    TfrmSellBuh* m_view = nullptr;
};

TEST_F(PeerSaleSaveTest, ASaveWithNothingTypedKeepsThePeersSaleAndTheNextDayStoresOneDays) {
    const std::vector<Case> cases = allCases();
    DayFiles first, next, oneDay;
    for (const Case& c : cases) {
        first.sales += saleRecord(c);
        oneDay.sales += saleRecord(c);
        for (int k = 1; k <= c.shape.coupons; ++k) {
            oneDay.coupons += couponRecord(c, k);
            if (k <= c.shape.firstDay) first.coupons += couponRecord(c, k);
        }
        const bool complete = c.shape.firstDay == c.shape.coupons;
        next.coupons += couponRecord(c, complete ? 2 : c.shape.coupons);
    }
    prepareDatabase();
    const std::string reference = m_dir.file("one_day.fdb");
    fs::copy_file(databaseFile(), reference);
    importDay(reference, oneDay, "4");
    importDay(databaseFile(), first, "4");
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(startCompanions());
    // The accounting view's first: its menu item is not live beside a sale window.
    std::vector<const Case*> inOrder;
    for (const Way way : {Way::AccountingSave, Way::EditOk, Way::CouponMoves})
        for (const Case& c : cases)
            if (c.way.way == way) inOrder.push_back(&c);
    for (const Case* saved : inOrder) {
        const Case& c = *saved;
        SCOPED_TRACE(c.name());
        services.messages.clear();
        const std::string before = storedSale(c.saleId);
        books().nothingTyped(c.saleId, [&] { saveUnchanged(c); });
        if (HasFatalFailure()) return;
        std::vector<std::string> shown;
        for (const auto& message : services.messages) shown.push_back(message.text);
        EXPECT_EQ(shown, std::vector<std::string>{});
        EXPECT_EQ(storedSale(c.saleId), before) << "the save changed the sale's sums";
    }

    importDay(databaseFile(), next, "5");
    for (const char* table : {"SELL", "CUPON"}) {
        const char* key = std::string(table) == "SELL" ? "IDSELL" : "CUPONID";
        const std::vector<std::string> rows = stored(databaseFile(), table, key);
        const std::vector<std::string> expected = stored(reference, table, key);
        ASSERT_EQ(rows.size(), expected.size()) << table;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int saleId = std::stoi(rows[i]) / (std::string(table) == "SELL" ? 1 : 10);
            EXPECT_EQ(rows[i], expected[i])
                << table << ", one day's files store the second; "
                << cases.at(static_cast<std::size_t>(saleId - 3000)).name();
        }
    }
}

// A change typed into a peer's sale whose coupons are still coming (sale
// 302, coupon 1 of 2) moves the sale by what it moved the coupon; the coupon
// the next day brings then makes it its coupons' sums, as it stands.
TEST_F(PeerSaleSaveTest, AChangeOfAPeersSaleStillComingMovesItByTheChange) {
    const Case c{kShapes[0], kFees[0], kWays[0], 3000};
    prepareDatabase();
    importDay(databaseFile(), {saleRecord(c), couponRecord(c, 1)}, "4");
    ASSERT_TRUE(startCompanions());
    openSaleDay();
    showSale(c.saleId);
    ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    window->PageControl->setCurrentWidget(window->TabSheet2);
    QApplication::processEvents();
    typeInto(window->cedTakcaRU, "110");
    click(window->btnOK);
    EXPECT_TRUE(services.messages.empty());
    // 2669.16 and the tax's 9.99; less the commission
    const std::string moved =
        "3000 | 2469,14 | 210,01 | 123,46 | <null> | 2679,15 | 2555,69 | 2679,15";
    EXPECT_EQ(storedSale(c.saleId), moved);
    importDay(databaseFile(), {"", couponRecord(c, 2)}, "5");
    EXPECT_EQ(storedSale(c.saleId), moved) << "1344.57 + 1334.58";
}

}  // namespace
}  // namespace sale_test
