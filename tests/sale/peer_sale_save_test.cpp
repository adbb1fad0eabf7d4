// A peer's sale saved here with nothing typed, whatever way the office saves
// it and whatever shape its rows came in, writes nothing: every row of the
// sale, its coupons, route, taxes, passenger and kept amounts stays as the
// peer's files left it, and once the next day's file has come the office
// stores what one day's files store. The usual figures are two coupons of
// fare 1234.57, tax 100.01 and commission 61.73 each (ITOGO 1334.58):
// 2469.14 / 200.02 / 123.46 / 2669.16.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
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
#include "tests/sale/companions_fixture.h"
#include "tests/support/db_rows.h"

namespace sale_test {
namespace {

namespace fs = std::filesystem;
using Nav = ui::DbNavigator::Button;

// One coupon's amounts as the peer writes them (a fraction of a kopeck
// where an older version left one).
struct CouponAmounts {
    double price, tax, commission, persent;
};
constexpr CouponAmounts kUsual{1234.57, 100.01, 61.73, 5};
// 5 % of 4146.33 is 207.3165: the peer wrote 207.31, this program rounds to 207.32.
constexpr CouponAmounts kOddCommission{4146.33, 1734.66, 207.31, 5};
// Stored long ago with fractions: the import keeps them beside the rounded row.
constexpr CouponAmounts kFractions{1234.565, 100.005, 61.73, 5};

constexpr double kCouponFee = 25;    // each coupon's own fee
constexpr double kSaleFee = 50.01;   // the sale's own

// Where the fee stands in the peer's rows.
enum class Fee { None, Coupons, CouponTotal, Beside, SaleRow };
struct FeeCase {
    Fee fee;
    const char* name;
};
const FeeCase kNoFee{Fee::None, "no fee"};
const FeeCase kCouponsFees{Fee::Coupons, "the coupons' own fees"};
const FeeCase kFeeInCouponTotal{Fee::CouponTotal, "the sale's fee in coupon 1's total"};
const FeeCase kFeeBeside{Fee::Beside, "the sale's fee beside its coupons' totals"};
const FeeCase kFeeOnSaleRow{Fee::SaleRow, "the sale's fee on its row alone"};
const std::vector<FeeCase> kEveryFee{kNoFee, kCouponsFees, kFeeInCouponTotal, kFeeBeside,
                                     kFeeOnSaleRow};

// How much of the sale the first day's files bring, and what the next
// day's file brings: the coupons still to come, or coupon 2 sent again.
// Each with the places of its fee that matter to it.
struct ShapeCase {
    const char* name;
    int coupons;      // the sale's in all
    int firstDay;     // how many of them the first day brings
    double above;     // the sale's totals above its coupons'
    int operation;    // 1 a sale, 2 a refund (its amounts negative)
    CouponAmounts amounts;
    std::vector<FeeCase> fees;
};
const ShapeCase kShapes[] = {
    {"no coupon of 2 come yet", 2, 0, 0, 1, kUsual, kEveryFee},
    {"a refund, its coupon not come yet", 1, 0, 0, 2, kUsual, {kNoFee, kFeeBeside}},
    {"coupon 1 of 2 come", 2, 1, 0, 1, kUsual, kEveryFee},
    {"coupons 1 and 2 of 3 come", 3, 2, 0, 1, kUsual, {kFeeBeside}},
    {"complete, its totals 2669.18 for 2669.16", 2, 2, 0.02, 1, kUsual, kEveryFee},
    {"complete, its coupons' sums", 2, 2, 0, 1, kUsual, kEveryFee},
    {"complete, a commission not this program's rounding", 1, 1, 0, 1, kOddCommission,
     {kNoFee, kCouponsFees}},
    {"complete, stored with fractions of a kopeck", 2, 2, 0, 1, kFractions,
     {kNoFee, kFeeInCouponTotal}},
};

// The ways the office saves a sale with nothing typed.
enum class Way { AccountingSave, EditOk, FieldsLeftOk, CouponMoves, CouponEditOk, CouponInsertOk };
struct WayCase {
    Way way;
    const char* name;
};
const WayCase kWays[] = {
    {Way::AccountingSave, "the accounting view's «Сохранить»"},
    {Way::EditOk, "the sale navigator's Edit, OK"},
    {Way::FieldsLeftOk, "Edit, every field of both pages entered and left, OK"},
    {Way::CouponMoves, "a move through its coupons, OK"},
    {Way::CouponEditOk, "the coupon navigator's Edit, OK"},
    {Way::CouponInsertOk, "the coupon navigator's \"+\", OK"},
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
    double sign() const { return shape.operation == 2 ? -1 : 1; }
};

constexpr int kFirstSale = 3000;

std::vector<Case> allCases() {
    std::vector<Case> cases;
    int id = kFirstSale;
    for (const ShapeCase& shape : kShapes)
        for (const FeeCase& fee : shape.fees)
            for (const WayCase& way : kWays) cases.push_back({shape, fee, way, id++});
    return cases;
}

// An amount as a peer writes it, with a decimal comma.
std::string money(double amount) { return db::formatNumber(amount); }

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
    const CouponAmounts& a = c.shape.amounts;
    const double s = c.sign();
    double total = a.price + a.tax;
    std::map<std::string, std::string> columns = {
        {"CUPONID", std::to_string(c.saleId * 10 + number)}, {"SELLID", std::to_string(c.saleId)},
        {"CUPONNUMBER", std::to_string(number)}, {"AIRID", "1"}, {"PERSENT", money(a.persent)},
        {"PRICE", money(s * a.price)}, {"TAXRU", money(s * a.tax)},
        {"COMMISION", money(s * a.commission)}};
    if (c.fee.fee == Fee::Coupons) {
        columns["AGS"] = money(s * kCouponFee);
        total += kCouponFee;
    }
    if (c.fee.fee == Fee::CouponTotal && number == 1) total += kSaleFee;
    columns["ITOGO"] = money(s * total);
    columns["VSEGO"] = money(s * (total - a.commission));
    columns["VSEGOSPASS"] = money(s * total);
    return record("cupon", columns);
}

std::string saleRecord(const Case& c) {
    const CouponAmounts& a = c.shape.amounts;
    const double s = c.sign();
    const int n = c.shape.coupons;
    double total = n * (a.price + a.tax) + c.shape.above;
    std::map<std::string, std::string> columns = {
        {"IDSELL", std::to_string(c.saleId)}, {"IDPERSON", "100"}, {"IDBSO", "1"},
        {"IDOPERATIONTYPE", std::to_string(c.shape.operation)}, {"IDPAYTYPE", "1"},
        {"PAYCODE", "1"}, {"IDPLACE", "2"}, {"IDCARRYTYPE", "2"}, {"SELLDATE", "07.01.2010"},
        {"BSONUMBER", std::to_string(c.saleId)}, {"PASSENGER", std::to_string(c.saleId)},
        {"PRICE", money(s * n * a.price)}, {"TAXRU", money(s * n * a.tax)},
        {"COMMISION", money(s * n * a.commission)}};
    switch (c.fee.fee) {
        case Fee::None:
            break;
        case Fee::Coupons:
            columns["AGS"] = money(s * n * kCouponFee);
            total += n * kCouponFee;
            break;
        case Fee::CouponTotal:
        case Fee::Beside:
            columns["AGS"] = money(s * kSaleFee);
            total += kSaleFee;
            break;
        case Fee::SaleRow:
            columns["AGS"] = money(s * kSaleFee);
            break;
    }
    columns["ITOGO"] = money(s * total);
    columns["VSEGO"] = money(s * (total - n * a.commission));
    columns["VSEGOSPASS"] = money(s * total);
    return record("Sell", columns);
}

// The sale's passenger, route point and tax line, with the sale.
std::string passengerRecord(const Case& c) {
    return record("Passenger", {{"IDPASSENGER", std::to_string(c.saleId)}, {"IDFIRM", "5"},
                                {"PASSENGERNAME", "ПАССАЖИР " + std::to_string(c.saleId)}});
}
std::string traceRecord(const Case& c) {
    return record("trace", {{"IDTRACE", std::to_string(c.saleId)}, {"CITYFROM", "1"},
                            {"IDSELL", std::to_string(c.saleId)}});
}
std::string taxRecord(const Case& c) {
    return record("taxes", {{"IDTAXES", std::to_string(c.saleId)}, {"TAXCODE", "YQ"},
                            {"TAXSUMMA", money(c.sign() * 150)},
                            {"IDSELL", std::to_string(c.saleId)}});
}

// A day's files, by table word.
using DayFiles = std::map<std::string, std::string>;

class SilentImport : public exchange::ImportReporter {
public:
    void showStatus(const std::string&) override {}
    void fileStarted(std::size_t, std::size_t) override {}
    void progress(std::size_t, std::size_t) override {}
};

// A value as text, a double to its last digit.
std::string exactText(const db::Statement& row, std::size_t column) {
    const db::Value value = row.value(column);
    if (value.isNull()) return "<null>";
    if (value.kind() != db::Value::Kind::Double) return row.getString(column);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value.toDouble());
    return text;
}

// The office as a peer's day 4 leaves it.
const std::string kPeersDayFour = "a peer's sales whose coupons and passengers come with a later day's file";

class PeerSaleSaveTest : public CompanionsTest {
protected:
    // Applies `files` as day `day` to `database`, over a connection of its own.
    void importDay(const std::string& database, const DayFiles& files, const std::string& day) {
        const fs::path folder = m_dir.path() / ("Exchange" + day);
        fs::create_directories(folder);
        for (const auto& [word, text] : files)
            std::ofstream(folder / ("export_" + word + day + ".txt"), std::ios::binary) << text;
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

    // Every row sale `id` has as `read` sees it, each column named: every
    // column of SELL, CUPON, TAXES, TRACE, PASSENGER and GIVENAMOUNT.
    static std::vector<std::string> rowsOf(db::Transaction& read, int id) {
        const std::string sale = std::to_string(id);
        const std::string coupons =
            "between " + std::to_string(id * 10) + " and " + std::to_string(id * 10 + 9);
        const std::string reads[] = {
            "select * from SELL where IDSELL = " + sale,
            "select * from CUPON where SELLID = " + sale + " or CUPONID " + coupons +
                " order by CUPONID",
            "select * from TAXES where IDSELL = " + sale + " order by IDTAXES",
            "select * from TRACE where IDSELL = " + sale + " order by IDTRACE",
            "select * from PASSENGER where IDPASSENGER = " + sale,
            "select * from GIVENAMOUNT where (TABLENAME = 'SELL' and ROWKEY = " + sale +
                ") or (TABLENAME = 'CUPON' and ROWKEY " + coupons +
                ") order by TABLENAME, ROWKEY, COLUMNNAME",
        };
        std::vector<std::string> rows;
        for (const std::string& sql : reads) {
            db::Statement select(read, sql);
            select.execute();
            while (select.fetch()) {
                std::string text = select.column(0).relation + ":";
                for (std::size_t i = 0; i < select.columnCount(); ++i)
                    text += " " + select.column(i).name + "=" + exactText(select, i);
                rows.push_back(text);
            }
        }
        return rows;
    }
    // The rows of every sale of `cases` in `database`, over a connection of its own.
    static std::vector<std::vector<std::string>> rowsOf(const std::string& database,
                                                        const std::vector<Case>& cases) {
        db::Connection connection({database});
        std::vector<std::vector<std::string>> rows;
        {
            db::Transaction read(connection, db::Isolation::ReadCommittedReadOnly);
            read.start();
            for (const Case& c : cases) rows.push_back(rowsOf(read, c.saleId));
            read.commit();
        }
        connection.close();
        return rows;
    }
    // The sale's rows as the desk's transaction sees them: what it has
    // written, committed or not.
    std::vector<std::string> rowsOf(int id) { return rowsOf(*dmMain->IBTransactionSell, id); }

    // The sale window on the day of the peers' sales.
    void openSaleDay() {
        if (window) return;
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
    }
    // The sale chosen in the sale window, the pages open as any move opens
    // them on a sale of an open period.
    void showSale(int id) {
        openSaleDay();
        if (HasFatalFailure()) return;
        clickSaleRow(*window, "IDSELL", std::to_string(id));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), id);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Refresh));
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
            ASSERT_EQ(m_view->qrySell.fieldByName("IDSELL").asInteger(), id);
            return;
        }
        FAIL() << "the accounting view has no ticket " << id;
    }

    void saveUnchanged(const Case& c) {
        if (c.way.way == Way::AccountingSave) {
            showTicket(c.saleId);
            if (HasFatalFailure()) return;
            click(m_view->BitBtn1);
            return;
        }
        showSale(c.saleId);
        if (HasFatalFailure()) return;
        ui::DbGrid& coupons = *window->grdCupon;
        switch (c.way.way) {
            case Way::EditOk:
                ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
                break;
            case Way::FieldsLeftOk:
                ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
                passThroughEveryField(*window);
                break;
            case Way::CouponMoves:
                for (int row = coupons.visibleRowCount() - 1; row >= 0; --row)
                    clickRow(coupons, row);
                if (coupons.visibleRowCount() > 1) {
                    ASSERT_TRUE(window->DBNavigator1->click(Nav::Next));
                }
                break;
            case Way::CouponEditOk:
                // A sale with no coupon has none to edit.
                if (coupons.visibleRowCount() > 0) {
                    ASSERT_TRUE(window->DBNavigator1->click(Nav::Edit));
                }
                break;
            case Way::CouponInsertOk:
                ASSERT_TRUE(window->DBNavigator1->click(Nav::Insert));
                break;
            case Way::AccountingSave:
                break;
        }
        ASSERT_TRUE(window->btnOK->isEnabled());
        click(window->btnOK);
    }

    TfrmSellBuh* m_view = nullptr;
};

TEST_F(PeerSaleSaveTest, ASaveWithNothingTypedWritesNothingAndTheNextDayStoresOneDays) {
    const std::vector<Case> cases = allCases();
    DayFiles first, next, oneDay;
    for (const Case& c : cases) {
        for (DayFiles* day : {&first, &oneDay}) {
            (*day)["Sell"] += saleRecord(c);
            (*day)["trace"] += traceRecord(c);
            (*day)["taxes"] += taxRecord(c);
        }
        // A sale none of whose coupons has come lacks its passenger too.
        oneDay["passenger"] += passengerRecord(c);
        (c.shape.firstDay == 0 ? next : first)["passenger"] += passengerRecord(c);
        for (int k = 1; k <= c.shape.coupons; ++k) {
            oneDay["cupon"] += couponRecord(c, k);
            if (k <= c.shape.firstDay) first["cupon"] += couponRecord(c, k);
        }
        const bool complete = c.shape.firstDay == c.shape.coupons;
        if (complete) {
            next["cupon"] += couponRecord(c, std::min(2, c.shape.coupons));
        } else {
            for (int k = c.shape.firstDay + 1; k <= c.shape.coupons; ++k)
                next["cupon"] += couponRecord(c, k);
        }
    }
    prepareDatabase();
    const std::string reference = m_dir.file("one_day.fdb");
    fs::copy_file(databaseFile(), reference);
    importDay(reference, oneDay, "4");
    books().setUp(kPeersDayFour, [&] { importDay(databaseFile(), first, "4"); });
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(startCompanions());
    // The accounting view's first: its menu item is not live beside a sale window.
    std::size_t keptAmounts = 0;  // rows of amounts the import kept as given
    for (const WayCase& way : kWays) {
        for (const Case& c : cases) {
            if (c.way.way != way.way) continue;
            SCOPED_TRACE(c.name());
            services.messages.clear();
            const std::vector<std::string> before = rowsOf(c.saleId);
            ASSERT_FALSE(before.empty());
            for (const std::string& row : before) keptAmounts += row.rfind("GIVENAMOUNT:", 0) == 0;
            books().nothingTyped(c.saleId, [&] { saveUnchanged(c); });
            if (HasFatalFailure()) return;
            std::vector<std::string> shown;
            for (const auto& message : services.messages) shown.push_back(message.text);
            EXPECT_EQ(shown, std::vector<std::string>{});
            EXPECT_EQ(rowsOf(c.saleId), before) << "the save wrote the sale's rows";
        }
    }

    EXPECT_GT(keptAmounts, 0u) << "no sale with amounts kept as given";

    importDay(databaseFile(), next, "5");
    const auto stored = rowsOf(databaseFile(), cases);
    const auto oneDays = rowsOf(reference, cases);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(stored[i], oneDays[i]) << "one day's files store the second; " << cases[i].name();
}

// A change typed into a peer's sale whose coupons are still coming (coupon 1
// of 2) moves the sale by what it moved the coupon; the coupon the next day
// brings then makes it its coupons' sums, as it stands.
TEST_F(PeerSaleSaveTest, AChangeOfAPeersSaleStillComingMovesItByTheChange) {
    const Case c{kShapes[2], kNoFee, kWays[1], kFirstSale};
    prepareDatabase();
    books().setUp(kPeersDayFour, [&] {
        importDay(databaseFile(), {{"Sell", saleRecord(c)}, {"cupon", couponRecord(c, 1)}}, "4");
    });
    ASSERT_TRUE(startCompanions());
    showSale(c.saleId);
    ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    window->PageControl->setCurrentWidget(window->TabSheet2);
    QApplication::processEvents();
    typeInto(window->cedTakcaRU, "110");
    click(window->btnOK);
    EXPECT_TRUE(services.messages.empty());
    const std::string sums =
        "select PRICE, TAXRU, COMMISION, AGS, ITOGO, VSEGO, VSEGOSPASS from SELL where IDSELL = " +
        std::to_string(c.saleId);
    // 2669.16 and the tax's 9.99; less the commission
    const Rows moved{{"2469,14", "210,01", "123,46", "<null>", "2679,15", "2555,69", "2679,15"}};
    EXPECT_EQ(testing_support::queryRows(databaseFile(), sums), moved);
    importDay(databaseFile(), {{"cupon", couponRecord(c, 2)}}, "5");
    EXPECT_EQ(testing_support::queryRows(databaseFile(), sums), moved) << "1344.57 + 1334.58";
}

}  // namespace
}  // namespace sale_test
