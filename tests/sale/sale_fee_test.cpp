// A stored sale's own service fee through every way the sale window changes
// the sale: whatever the way, the stored rows add up afterwards. Coupons of
// fare 1234.57 and tax 100.01 (commission 61.73 each) under a sale whose
// own fee of 50.01 stands in its first coupon's total, beside its coupons'
// totals, or on the sale row alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mv_dm.h"
#include "platform/db/database.h"
#include "schema/money_sums.h"
#include "tests/sale/sale_fixture.h"
#include "tests/support/db_rows.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;
using mvschema::Kopecks;

constexpr Kopecks kCoupon = 133458;  // 1234.57 + 100.01
constexpr Kopecks kFee = 5001;       // the sale's own
constexpr Kopecks kTaxTyped = 999;   // 110 typed over 100.01
constexpr Kopecks kTypedFee = 3000;  // typed into a coupon's «АГС»
constexpr Kopecks kNewCoupon = 110000;

enum class Place { CouponTotal, BesideCoupons, SaleRow };
const char* nameOf(Place place) {
    switch (place) {
        case Place::CouponTotal:
            return "in coupon 1's total";
        case Place::BesideCoupons:
            return "beside the coupons";
        case Place::SaleRow:
            return "on the sale row alone";
    }
    return "";
}

// The ways a cashier changes a stored sale.
enum class Way {
    EditThenOk,       // the sale navigator's Edit, 110 into coupon 1's «Такса RU», OK
    CouponPost,       // 110 typed without Edit, the coupon navigator's ✓, OK
    CouponNext,       // 110 typed without Edit, the coupon navigator's next, OK
    EditPostOk,       // Edit, 110, the coupon navigator's ✓, OK
    TaxPostFirst,     // a tax line with the tax navigator's ✓, then 110 and the coupon's ✓, OK
    CouponGridMove,   // 110 typed without Edit, a click on coupon 2 in the coupon grid, OK
    FeeOnLastCoupon,  // Edit, 30 into the last coupon's «АГС», OK
    CouponAdded,      // Edit, a coupon of 1000 + 100 added, OK
    HolderDeleted,    // Edit, coupon 1 deleted with the coupon navigator, OK
};
struct WayCase {
    Way way;
    const char* name;
    int fewestCoupons;
};
const WayCase kWays[] = {
    {Way::EditThenOk, "Edit, OK", 1},
    {Way::CouponPost, "coupon ✓", 1},
    {Way::CouponNext, "coupon navigator's next", 2},
    {Way::EditPostOk, "Edit, coupon ✓, OK", 1},
    {Way::TaxPostFirst, "tax ✓ first", 1},
    {Way::CouponGridMove, "a move in the coupon grid", 2},
    {Way::FeeOnLastCoupon, "a fee typed on the last coupon", 1},
    {Way::CouponAdded, "a coupon added", 1},
    {Way::HolderDeleted, "coupon 1 deleted", 2},
};

// The sale's ITOGO after the change: the fee is counted in it whatever
// place it stood in (two coupons, 110 typed: 2669.16 + 9.99 + 50.01 =
// 2729.16). A fee typed on a coupon replaces the sale's own; the fee of a
// deleted coupon's total stays the sale's.
Kopecks expectedTotal(Way way, int coupons) {
    switch (way) {
        case Way::FeeOnLastCoupon:
            return kCoupon * coupons + kTypedFee;
        case Way::CouponAdded:
            return kCoupon * coupons + kNewCoupon + kFee;
        case Way::HolderDeleted:
            return kCoupon * (coupons - 1) + kFee;
        default:
            return kCoupon * coupons + kTaxTyped + kFee;
    }
}

struct Case {
    WayCase way;
    Place place;
    int coupons;
    int saleId;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    int id = 200;
    for (const WayCase& way : kWays)
        for (Place place : {Place::CouponTotal, Place::BesideCoupons, Place::SaleRow})
            for (int coupons = way.fewestCoupons; coupons <= 3; ++coupons)
                cases.push_back({way, place, coupons, id++});
    return cases;
}

// A stored amount as the database gives it ("1384,59", "<null>").
db::Value valueOf(std::string text) {
    if (text == "<null>") return {};
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    std::replace(text.begin(), text.end(), ',', '.');
    return db::Value(std::stod(text));
}

Kopecks kopecksIn(const mvschema::NamedRow& row, std::string_view column) {
    for (const auto& [name, value] : row)
        if (name == column) return value.isNull() ? 0 : mvschema::kopecksOf(value.toDouble());
    ADD_FAILURE() << "no column " << column;
    return 0;
}

class SaleFeeTest : public SaleTest {
protected:
    void SetUp() override {
        prepareDatabase();
        {
            db::Connection connection({databaseFile()});
            db::Transaction seeding(connection);
            seeding.start();
            seed(seeding);
            seeding.commit();
            connection.close();
        }
        ASSERT_TRUE(startDesk());
        ASSERT_NE(openSaleWindow(), nullptr);
        openDay(*window);
    }

    // Each case's sale and coupons, written with two statements prepared once.
    static void seed(db::Transaction& transaction) {
        db::Statement sale(
            transaction,
            "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
            "IDPLACE, SELLDATE, PRICE, TAXRU, AGS, COMMISION, ITOGO, VSEGO, VSEGOSPASS) values "
            "(:ID, 100, 1, 1, 1, 1, 2, '07.01.2010', :PRICE, :TAXRU, 50.01, :COMMISION, "
            ":ITOGO, :VSEGO, :VSEGOSPASS)");
        db::Statement coupon(
            transaction,
            "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, AIRID, PERSENT, PRICE, TAXRU, "
            "COMMISION, ITOGO, VSEGO, VSEGOSPASS) values (:ID, :SELLID, :NUMBER, 1, 5, 1234.57, "
            "100.01, 61.73, :ITOGO, :VSEGO, :VSEGOSPASS)");
        const auto money = [](Kopecks kopecks) { return db::Value(mvschema::amountOf(kopecks)); };
        for (const Case& c : cases) {
            const Kopecks total = kCoupon * c.coupons + (c.place == Place::SaleRow ? 0 : kFee);
            sale.setParam("ID", db::Value(c.saleId));
            sale.setParam("PRICE", money(123457 * c.coupons));
            sale.setParam("TAXRU", money(10001 * c.coupons));
            sale.setParam("COMMISION", money(6173 * c.coupons));
            sale.setParam("ITOGO", money(total));
            sale.setParam("VSEGO", money(total - 6173 * c.coupons));
            sale.setParam("VSEGOSPASS", money(total));
            sale.execute();
            for (int k = 1; k <= c.coupons; ++k) {
                const Kopecks itogo =
                    kCoupon + (c.place == Place::CouponTotal && k == 1 ? kFee : 0);
                coupon.setParam("ID", db::Value(c.saleId * 10 + k));
                coupon.setParam("SELLID", db::Value(c.saleId));
                coupon.setParam("NUMBER", db::Value(k));
                coupon.setParam("ITOGO", money(itogo));
                coupon.setParam("VSEGO", money(itogo - 6173));
                coupon.setParam("VSEGOSPASS", money(itogo));
                coupon.execute();
            }
        }
    }

    void toPage(QWidget* page) {
        window->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
    }
    // A click on a row of a grid, scrolled into view, as the mouse makes it.
    static void clickRow(ui::DbGrid& grid, int row, bool twice = false) {
        QTableView* view = grid.view();
        const QModelIndex cell = view->model()->index(row, 1);
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    void showSale(int id, bool twice = false) {
        ui::DbGrid& grid = *window->dxDBGrid;
        for (int row = 0; row < grid.visibleRowCount(); ++row) {
            if (grid.cellText(row, "IDSELL").toStdString() != std::to_string(id)) continue;
            clickRow(grid, row, twice);
            ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), id);
            return;
        }
        FAIL() << "the sale grid has no sale " << id;
    }
    // The sale shown open for entry without its edit: any move of the sale
    // navigator opens the pages of a sale whose period is open.
    void reachSale(int id, bool twice = false) {
        showSale(id, twice);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Refresh));
        ASSERT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), id);
    }
    void editSale(int id) {
        showSale(id);
        ASSERT_TRUE(window->DBNavigator->click(Nav::Edit));
    }
    void typeTax() {
        toPage(window->TabSheet2);
        typeInto(window->cedTakcaRU, "110");
    }

    void change(const Case& c) {
        TfrmSell& w = *window;
        switch (c.way.way) {
            case Way::EditThenOk:
                editSale(c.saleId);
                typeTax();
                break;
            case Way::CouponPost:
                reachSale(c.saleId);
                typeTax();
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Post));
                break;
            case Way::CouponNext:
                reachSale(c.saleId);
                typeTax();
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Next));
                break;
            case Way::EditPostOk:
                editSale(c.saleId);
                typeTax();
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Post));
                break;
            case Way::TaxPostFirst: {
                reachSale(c.saleId);
                toPage(w.TabSheet2);
                ASSERT_TRUE(w.DBNavigator2->click(Nav::Insert));
                QAbstractItemModel& model = *w.dxDBGrid2->view()->model();
                const int row = w.dxDBGrid2->view()->currentIndex().row();
                ASSERT_TRUE(
                    model.setData(model.index(row, w.dxDBGrid2->columnIndex("TAXCODE")), "RU"));
                ASSERT_TRUE(
                    model.setData(model.index(row, w.dxDBGrid2->columnIndex("TAXSUMMA")), "9,99"));
                ASSERT_TRUE(w.DBNavigator2->click(Nav::Post));
                typeTax();
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Post));
                break;
            }
            case Way::CouponGridMove:
                reachSale(c.saleId, true);
                typeTax();
                clickRow(*w.grdCupon, 1);
                ASSERT_EQ(dmMain->qryCupon.fieldByName("CUPONNUMBER").asInteger(), 2);
                break;
            case Way::FeeOnLastCoupon:
                editSale(c.saleId);
                for (int k = 1; k < c.coupons; ++k) ASSERT_TRUE(w.DBNavigator1->click(Nav::Next));
                toPage(w.TabSheet2);
                typeInto(w.dedAGS, "30");
                break;
            case Way::CouponAdded:
                editSale(c.saleId);
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
                toPage(w.TabSheet2);
                typeInto(w.dedPrice, "1000");
                typeInto(w.cedTakcaRU, "100");
                break;
            case Way::HolderDeleted:
                editSale(c.saleId);
                ASSERT_EQ(dmMain->qryCupon.fieldByName("CUPONNUMBER").asInteger(), 1);
                services.scriptAnswers({ui::Answer::Ok});
                ASSERT_TRUE(w.DBNavigator1->click(Nav::Delete));
                break;
        }
        click(w.btnOK);
    }

    // The stored rows of the sale, as committed, read over a connection of their own.
    mvschema::NamedRow storedSale(int id) { return rows("SELL", "IDSELL", id, true).at(0); }
    std::vector<mvschema::NamedRow> storedCoupons(int id) {
        return rows("CUPON", "SELLID", id, false);
    }

    // The money columns of `table` that the sale's sums name, of the rows whose `key` is `id`.
    std::vector<mvschema::NamedRow> rows(const char* table, const char* key, int id, bool sale) {
        std::vector<std::string_view> columns;
        for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
            for (std::string_view column :
                 sale ? std::vector{sum.column}
                      : std::vector{sum.couponColumn, sum.paymentOrderColumn})
                if (!column.empty() &&
                    std::find(columns.begin(), columns.end(), column) == columns.end())
                    columns.push_back(column);
        std::string select;
        for (std::string_view column : columns)
            select += (select.empty() ? "" : ", ") + std::string(column);
        std::vector<mvschema::NamedRow> result;
        if (!m_reader)
            m_reader = std::make_unique<db::Connection>(db::ConnectionParams{databaseFile()});
        db::Transaction committed(*m_reader, db::Isolation::ReadCommittedReadOnly);
        committed.start();
        const Rows read =
            testing_support::fetchRows(committed, "select " + select + " from " + table +
                                                      " where " + key + " = " + std::to_string(id));
        committed.commit();
        for (const std::vector<std::string>& row : read) {
            mvschema::NamedRow named;
            for (size_t i = 0; i < columns.size(); ++i)
                named.emplace_back(std::string(columns[i]), valueOf(row.at(i)));
            result.push_back(std::move(named));
        }
        return result;
    }

    void TearDown() override { m_reader.reset(); }

    static inline const std::vector<Case> cases = allCases();
    std::unique_ptr<db::Connection> m_reader;
};

// Whether `row` holds each column of `expected` as it has it, in kopecks.
::testing::AssertionResult sameKopecks(
    const mvschema::NamedRow& row,
    const std::vector<std::pair<std::string_view, db::Value>>& expected) {
    for (const auto& [column, value] : expected) {
        const Kopecks want = value.isNull() ? 0 : mvschema::kopecksOf(value.toDouble());
        if (kopecksIn(row, column) != want)
            return ::testing::AssertionFailure()
                   << column << " is " << kopecksIn(row, column) << " kopecks, not " << want;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::pair<std::string_view, db::Value>> asPairs(const mvschema::NamedRow& row) {
    std::vector<std::pair<std::string_view, db::Value>> pairs;
    for (const auto& [column, value] : row) pairs.emplace_back(column, value);
    return pairs;
}

// The stored sale adds up: each coupon's totals are its parts (coupon 1's
// ITOGO with the sale's fee where it holds it); the sale's columns are its
// coupons' sums, its ITOGO, VSEGO and VSEGOSPASS with its fee beside them or
// not; and the sale row's own totals are its parts, so its ITOGO counts its
// fee and its AGS is that fee.
::testing::AssertionResult addsUp(const mvschema::NamedRow& sale,
                                  const std::vector<mvschema::NamedRow>& coupons) {
    const std::optional<double> fee = mvschema::saleFeeOf(sale);
    for (const mvschema::NamedRow& coupon : coupons) {
        mvschema::NamedRow recounted = coupon;
        mvschema::recountCouponTotals(
            recounted, mvschema::totalHoldsSaleFee(coupon, fee) ? fee : std::nullopt);
        if (auto same = sameKopecks(coupon, asPairs(recounted)); !same)
            return same << " in a coupon";
    }
    const auto inCoupons =
        sameKopecks(sale, mvschema::saleSumsOf(coupons, fee, mvschema::FeePlace::CouponTotal));
    const auto beside =
        sameKopecks(sale, mvschema::saleSumsOf(coupons, fee, mvschema::FeePlace::BesideCoupons));
    if (!inCoupons && !beside)
        return ::testing::AssertionFailure() << "not its coupons' sums: " << inCoupons.message();
    mvschema::NamedRow recounted = sale;
    mvschema::recountCouponTotals(recounted);
    if (auto same = sameKopecks(sale, asPairs(recounted)); !same) return same << " in the sale row";
    return ::testing::AssertionSuccess();
}

TEST_F(SaleFeeTest, AStoredSaleAddsUpWhateverWayItIsChanged) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way.name) + ", the fee " + nameOf(c.place) + ", " +
                     std::to_string(c.coupons) + " coupon(s)");
        services.messages.clear();
        change(c);
        const std::vector<std::string> asked = c.way.way == Way::HolderDeleted
                                                   ? std::vector<std::string>{"Удалить запись?"}
                                                   : std::vector<std::string>{};
        std::vector<std::string> shown;
        for (const auto& message : services.messages) shown.push_back(message.text);
        EXPECT_EQ(shown, asked);
        const mvschema::NamedRow sale = storedSale(c.saleId);
        EXPECT_TRUE(addsUp(sale, storedCoupons(c.saleId)));
        EXPECT_EQ(kopecksIn(sale, "ITOGO"), expectedTotal(c.way.way, c.coupons));
        EXPECT_EQ(kopecksIn(sale, "AGS"), c.way.way == Way::FeeOnLastCoupon ? kTypedFee : kFee);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace sale_test
