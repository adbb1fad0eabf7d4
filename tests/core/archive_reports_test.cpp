// The archive keeps the kept days as they were: over a month of two
// cashiers archived from its 8th, every report over the kept days shows
// the same cells after the archive as before it, no row kept names a row
// the archive deleted, and each shape of sale goes or stays by what the
// kept days read of it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/archive_deletion.h"
#include "reports/blanks/blank_custody.h"
#include "reports/blanks/blank_movement.h"
#include "reports/blanks/blank_office.h"
#include "reports/blanks/blank_partner.h"
#include "reports/cashier/cashier_day.h"
#include "reports/common/blank_sections.h"
#include "reports/common/sectioned_fill.h"
#include "schema/script_runner.h"
#include "spreadsheet/report.h"
#include "tests/reports/cashier/cashier_test_support.h"

namespace {

using namespace reports;

const db::DateTime kFirstKeptDay = db::DateTime::date(2024, 12, 8);

Period december(int first, int last) {
    return {db::DateTime::date(2024, 12, first), db::DateTime::date(2024, 12, last)};
}

// The windows over the kept days: the first kept day on, one day, a week.
const Period kWindows[] = {december(8, 31), december(9, 9), december(10, 14)};

// Every cell a run of reports wrote, "<report> <window> R<row>C<column>"
// with its kind and text.
using Cells = std::map<std::string, std::string>;

std::string windowName(const Period& window) {
    return std::to_string(window.begin.day) + "-" + std::to_string(window.end.day) + ".12";
}

void addCell(Cells& cells, const std::string& report, int row, int column,
             const workbook::CellValue& value) {
    if (value.isNull()) return;
    cells[report + " R" + std::to_string(row) + "C" + std::to_string(column)] =
        std::string(workbook::kindName(value.kind())) + " " + value.asText();
}

class ArchiveReportsTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        std::ifstream in(MV_ARCHIVE_MONTH_SQL, std::ios::binary);
        ASSERT_TRUE(in) << MV_ARCHIVE_MONTH_SQL;
        std::ostringstream script;
        script << in.rdbuf();
        addOffice(testing_support::kEarlierKopecks,
                  [&](db::Connection& c) { mvschema::runScript(c, script.str()); });
    }

    void archive() {
        db::Transaction transaction(connection());
        transaction.start();
        core::deleteDataBefore(transaction, kFirstKeptDay);
        transaction.commit();
    }

    // A report filling a table of cells (the blank movements).
    void tableReport(Cells& cells, const std::string& name, const Period& window,
                     const Params& params,
                     const std::function<void(ReportRun&, blanks::CellSink&)>& fill) {
        ReportRun run(connection(), window, params);
        blanks::TableSink sink;
        fill(run, sink);
        for (const auto& [at, value] : sink.cells)
            addCell(cells, name + " " + windowName(window), at.first, at.second, value);
    }

    // A report filling its template (the cashier's day): the sheet's first
    // rows and columns read back.
    void bookReport(Cells& cells, const std::string& name, const Period& window,
                    const Params& params, const ReportJob& job) {
        ReportRun run(connection(), window, params);
        workbook::Workbook book = workbook::Workbook::open(report::templatePath(job.templateName));
        job.fill(run, book);
        for (int row = 1; row <= 80; ++row)
            for (int column = 1; column <= 40; ++column)
                addCell(cells, name + " " + windowName(window), row, column,
                        book.cell(row, column));
    }

    // The cashier's day, summary and detailed, for the office and each
    // cashier; the blank movement of each type by several layouts, of the
    // whole office, of the warehouse and each cashier, and the partner's.
    Cells keptDaysReports() {
        Cells cells;
        const ReportJob summary = cashier::cashierDaySummaryJob();
        const ReportJob detail = sectionedJob(cashier::cashierDayDetail());
        for (const Period& window : kWindows) {
            for (const auto& [id, name] : kCashiers) {
                Params params = cashier_test::nothingChosen();
                if (id) cashier_test::choose(params, "Person", "Person", id, "PersonName", name);
                bookReport(cells, "day summary " + name, window, params, summary);
                bookReport(cells, "day detail " + name, window, params, detail);
            }
            for (int type : {13, 7}) {
                for (int layout : {0, 1, 3, 4, 13, 44}) {
                    Params params = report_test::officeParams();
                    params.set(param::kBlank, type);
                    params.set(param::kBlankName, "816");
                    params.set(blanks::param::kSeries, "");
                    params.setFlag(blanks::param::kSeriesGiven, false);
                    params.setFlag(blanks::param::kExclude615, false);
                    tableReport(
                        cells,
                        "blanks " + std::to_string(type) + " layout " + std::to_string(layout),
                        window, params, [layout](ReportRun& run, blanks::CellSink& sink) {
                            blanks::fillBlankMovement(layout, run, sink);
                        });
                }
            }
            Params office = report_test::officeParams();
            office.setFlag(param::kBlankChosen, false);
            office.set(param::kBlankName, "");
            tableReport(cells, "office blanks", window, office, blanks::fillOfficeMovement);
            tableReport(cells, "partner blanks", window, report_test::officeParams(),
                        blanks::fillPartnerMovement);
            for (const auto& [id, name] : kCashiers) {
                Params params = report_test::officeParams();
                params.setFlag(blanks::param::kPersonChosen, id != 0);
                params.set(blanks::param::kPerson, id ? name : "");
                tableReport(cells, "custody " + name, window, params, blanks::fillCashierMovement);
            }
        }
        return cells;
    }

    // What each kept row names that is not there, one text a row: coupons,
    // tax lines, route points and amounts as given without their row, blanks
    // marked by a sale that is gone, custody rows without their blank, sales
    // naming a blank number the stock lacks.
    std::set<std::string> namingRowsGone() {
        std::set<std::string> found;
        const std::pair<const char*, const char*> checks[] = {
            {"coupon",
             "select CUPONID from CUPON c where not exists "
             "(select 1 from SELL s where s.IDSELL = c.SELLID)"},
            {"tax",
             "select IDTAXES from TAXES t where not exists "
             "(select 1 from SELL s where s.IDSELL = t.IDSELL)"},
            {"route",
             "select IDTRACE from TRACE t where not exists "
             "(select 1 from SELL s where s.IDSELL = t.IDSELL)"},
            {"amount of a sale",
             "select ROWKEY from GIVENAMOUNT g where TABLENAME = 'SELL' and not exists "
             "(select 1 from SELL s where s.IDSELL = g.ROWKEY)"},
            {"amount of a coupon",
             "select ROWKEY from GIVENAMOUNT g where TABLENAME = 'CUPON' and not exists "
             "(select 1 from CUPON c where c.CUPONID = g.ROWKEY)"},
            {"blank's mark",
             "select IDBSOORDER from BSOORDER o where IDSELL is not null and not exists "
             "(select 1 from SELL s where s.IDSELL = o.IDSELL)"},
            {"custody",
             "select IDBSOLOG from BSOLOG l where not exists "
             "(select 1 from BSOORDER o where o.IDBSOORDER = l.IDBSOORDER)"},
            {"sale's blank",
             "select IDSELL from SELL s where not exists (select 1 from BSOORDER o "
             "where o.NUMBER = s.BSONUMBER and o.IDBSO = s.IDBSO)"},
            {"sale's К-95",
             "select IDSELL from SELL s where K95NUMBER is not null and not exists "
             "(select 1 from BSOORDER o where o.NUMBER = s.K95NUMBER and o.IDBSO = 7)"},
            {"blank a sale refers to",
             "select IDSELL from SELL s where IDBSOFINE is not null and not exists "
             "(select 1 from BSOORDER o where o.NUMBER = s.IDBSOFINE)"},
        };
        db::Transaction reading(connection(), db::Isolation::ReadCommittedReadOnly);
        for (const auto& [what, sql] : checks) {
            db::Statement select(reading, sql);
            select.execute();
            while (select.fetch()) found.insert(std::string(what) + " " + select.getString(0));
        }
        reading.commit();
        return found;
    }

    std::set<std::int64_t> keys(const std::string& sql) {
        std::set<std::int64_t> found;
        db::Transaction reading(connection(), db::Isolation::ReadCommittedReadOnly);
        {
            db::Statement select(reading, sql);
            select.execute();
            while (select.fetch()) found.insert(select.getInt64(0));
        }
        reading.commit();
        return found;
    }

    // The cash movements the archive added: "<cashier> <day> <sum>".
    std::vector<std::string> carriedCash() {
        std::vector<std::string> found;
        db::Transaction reading(connection(), db::Isolation::ReadCommittedReadOnly);
        {
            db::Statement select(
                reading,
                "select coalesce(IDPERSON, 0), INKASSADATE, SUMMA, DATE_REP from INKASSA "
                "where IDINKASSA not between 7201 and 7206 order by IDPERSON");
            select.execute();
            while (select.fetch()) {
                EXPECT_FALSE(select.isNull(3)) << "stamped as sent: never exported";
                found.push_back(std::to_string(select.getInt64(0)) + " " +
                                select.getDateTime(1).dateText() + " " +
                                db::formatNumber(select.getDouble(2)));
            }
        }
        reading.commit();
        return found;
    }

    inline static const std::pair<int, std::string> kCashiers[] = {
        {0, "office"}, {701, "Орлова"}, {702, "Соколов"}};
};

TEST_F(ArchiveReportsTest, TheKeptDaysReportTheSameCellsAndNothingKeptNamesARowThatIsGone) {
    const Cells before = keptDaysReports();
    const std::set<std::string> gone = namingRowsGone();
    archive();
    const Cells after = keptDaysReports();

    std::vector<std::string> differ;
    for (const auto& [at, value] : before) {
        const auto found = after.find(at);
        if (found == after.end() || found->second != value)
            differ.push_back(at + ": " + value + " -> " +
                             (found == after.end() ? "none" : found->second));
    }
    for (const auto& [at, value] : after)
        if (!before.contains(at)) differ.push_back(at + ": none -> " + value);
    EXPECT_TRUE(differ.empty()) << differ.size() << " of " << before.size()
                                << " cells differ, first " << differ.front();
    // The reports read the month: the cash Орлова held on the 8th, and the
    // blank issued on the 5th among those she used from the 8th on.
    EXPECT_EQ(before.at("day summary Орлова 8-31.12 R4C2"), "double 34,57");
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& cell) {
        return cell.first.starts_with("blanks 13 layout 0 8-31.12") &&
               cell.second == "text 7770000104";
    }));

    std::vector<std::string> newlyNaming;
    for (const std::string& row : namingRowsGone())
        if (!gone.contains(row)) newlyNaming.push_back(row);
    EXPECT_TRUE(newlyNaming.empty()) << newlyNaming.front();
}

// Each shape of sale before the first kept day goes with its parts and the
// blanks it used, or stays with them where the kept days read it; the
// sales and blanks from that day on, and blanks no sale used, stay.
TEST_F(ArchiveReportsTest, ASaleGoesWithItsBlanksUnlessTheKeptDaysReadThem) {
    const struct {
        const char* shape;
        std::int64_t sale;
        std::vector<std::int64_t> blanks;
        bool stays;
    } cases[] = {
        {"a cash sale", 7001, {7101}, false},
        {"refunded on a kept day", 7002, {7102}, true},
        {"sold from the warehouse, which still counts the blank", 7003, {7103}, true},
        {"refunded and penalised before the day", 7004, {7105}, false},
        {"its refund", 7005, {}, false},
        {"its penalty", 7007, {7108}, false},
        {"with a К-95 companion", 7006, {7106, 7107}, false},
        {"no coupon yet, totals of its own", 7008, {}, false},
        {"exchanged on a kept day", 7009, {7110}, true},
        {"a peer's fractions of a kopeck", 7010, {7111}, false},
        {"no cashier", 7012, {}, false},
        {"a void", 7020, {7126}, false},
        {"the last minute before the day", 7019, {7125}, false},
        {"the first minute of the day", 7018, {7124}, true},
        {"issued before the day, sold after", 7011, {7104}, true},
        {"the exchange", 7013, {7113}, true},
        {"the refund", 7017, {}, true},
        {"from the warehouse after the day", 7014, {7114}, true},
        {"received after the day", 7015, {7122}, true},
        {"handed between cashiers before the day", 7016, {7123}, true},
        {"refunded in part before the day, the rest on a kept day", 7021, {7127}, true},
        {"its refund before the day, which names its blank", 7022, {}, true},
        {"blanks no sale used", 0, {7120, 7121}, true},
    };
    archive();
    const std::set<std::int64_t> sales = keys("select IDSELL from SELL");
    const std::set<std::int64_t> blanks = keys("select IDBSOORDER from BSOORDER");
    const std::set<std::int64_t> custody = keys("select IDBSOORDER from BSOLOG");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        if (c.sale) {
            EXPECT_EQ(sales.contains(c.sale), c.stays) << c.sale;
        }
        for (std::int64_t blank : c.blanks) {
            EXPECT_EQ(blanks.contains(blank), c.stays) << blank;
            if (!c.stays) {
                EXPECT_FALSE(custody.contains(blank)) << blank;
            }
        }
    }
    EXPECT_TRUE(keys("select IDSELL from SELL where SELLDATE < '01.12.2024'").empty())
        << "the fixture's old sales";
    // Орлова's cash of 7001, 7006 and 7010 received back; Соколов's, which
    // the refund made negative (-3000 + 300 + 650), handed in; the sale that
    // named no cashier and the fixture's for the office alone.
    const std::vector<std::string> carried = carriedCash();
    ASSERT_EQ(carried.size(), 3u);
    EXPECT_EQ(carried[1], "701 07.12.2024 -3134,57");
    EXPECT_EQ(carried[2], "702 07.12.2024 2050");
    EXPECT_EQ(carried[0].rfind("0 07.12.2024 -", 0), 0u) << carried[0];
}

// The archive looks up the amounts kept as given of what it deletes by their
// rows' keys: it reads none of the amounts it keeps (the engine's own count
// of the rows its transaction read), so its time grows with what it
// deletes, not with what the kept days hold.
TEST_F(ArchiveReportsTest, TheArchiveReadsNoAmountAsGivenThatItKeeps) {
    const std::set<std::int64_t> kept =
        keys("select ROWKEY from GIVENAMOUNT where ROWKEY <> 7010 and ROWKEY <> 70101");
    ASSERT_FALSE(kept.empty());
    db::Transaction transaction(connection());
    transaction.start();
    core::deleteDataBefore(transaction, kFirstKeptDay);
    db::Statement reads(transaction,
                        "select r.MON$RECORD_IDX_READS, r.MON$RECORD_SEQ_READS from MON$TABLE_STATS t "
                        "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                        "join MON$TRANSACTIONS x on x.MON$STAT_ID = t.MON$STAT_ID "
                        "where x.MON$TRANSACTION_ID = current_transaction "
                        "and t.MON$TABLE_NAME = 'GIVENAMOUNT'");
    reads.execute();
    ASSERT_TRUE(reads.fetch());
    EXPECT_EQ(reads.getInt64(0), 2) << "7010's and its coupon's amount, each once";
    EXPECT_EQ(reads.getInt64(1), 0);
    reads.closeCursor();
    transaction.commit();
    EXPECT_EQ(keys("select ROWKEY from GIVENAMOUNT"), kept);
}

}  // namespace
