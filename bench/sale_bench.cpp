// Saving a sale: the sale window's "OK" with everything it does in the
// database (the sale, its passenger, a route point, the coupon, the totals
// over the coupons, the commit, the sale list brought up to date) on the embedded
// database, with 10,000 and with 100,000 sales already stored. The cost must
// not grow with the table: the program touches the sale's own rows and the
// cashier's day, never the whole history. Deleting a sale likewise: the sale
// navigator's delete with its rule's reads, the sale's parts, its blank given
// back and the commit.
//
// Each iteration enters a new sale (not timed) and times the click on "OK".
// The day changes every 20 sales, as a cashier's days do. Two cases: the
// blank sold is in the cashier's stock (BM_SaveSale), or the stock does not
// know it and the cashier answers "yes" to adding it (BM_SaveSaleAddingBlank).
// BM_DeleteSale saves each sale so (not timed) and times the click on the
// navigator's delete, the question answered "OK".
//
// Reported: the mean (the benchmark's time) and the median of the saves (or
// deletes), the median of their processor time, and per save the pages the
// engine wrote and the transactions it started. Forced writes are on, so
// each page written is a synchronous write: on a disk their count, not the
// program's own work, sets the cost of "OK". With TMPDIR on a tmpfs the same
// run leaves the disk out.

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <memory>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_login.h"
#include "core/mv_main.h"
#include "core/program.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigator.h"
#include "platform/ui/recording_services.h"
#include "sale/blank_check.h"
#include "sale/mv_sell.h"
#include "sale/sale_window_state.h"
#include "schema/builder.h"

namespace {

constexpr int kCashier = 100;
constexpr int kSalesPerDay = 20;
constexpr int kSaves = 300;  // per case
// The blanks the cashier holds (those the saves keep, those of the sales
// deleted), and the numbers the stock does not know.
constexpr long long kStockedBlanks = 7770000000LL;
constexpr long long kDeletedBlanks = 6660000000LL;
constexpr long long kUnknownBlanks = 8880000000LL;
const char* const kAdminPassword = "Bench-Pass1";

std::filesystem::path benchFolder() {
    return std::filesystem::temp_directory_path() / ("morvel-sale-bench-" + std::to_string(getpid()));
}

// The day list's query, laid out beside the programs in the build's bin/.
std::filesystem::path dayQueryFile() {
    const std::filesystem::path file =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "bin" /
        "vSells.qry";
    if (!std::filesystem::exists(file)) throw std::runtime_error("no " + file.string());
    return file;
}

void run(db::Transaction& t, const std::string& sql) { db::Statement(t, sql).execute(); }

// A database with `sales` sales of the cashier before the working period,
// each with a passenger, a coupon and a route point, 20 to a day.
std::string makeDatabase(int sales) {
    std::filesystem::create_directories(benchFolder());
    const std::filesystem::path file = benchFolder() / ("sales-" + std::to_string(sales) + ".fdb");
    std::filesystem::remove(file);
    mvschema::BuildOptions options;
    options.adminPassword = kAdminPassword;
    mvschema::buildDatabase({file.string()}, options);
    db::Connection c({file.string()});
    db::Transaction t(c);
    t.start();
    run(t, "insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')");
    run(t, "insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (1, 'Москва', 'MOW', 'ВВЛ')");
    db::Statement sell(t,
                       "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, IDPERSON, "
                       "IDOPERATIONTYPE, PASSENGER, SELLDATE, BSONUMBER, PRICE, TAXRU, COMMISION, ITOGO, "
                       "VSEGO, VSEGOSPASS, IDPLACE, PAYCODE) values (?, 1, 2, 1, 100, 1, ?, ?, ?, 1000, "
                       "200, 50, 1200, 1150, 1200, 8251, 1)");
    db::Statement passenger(t, "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (?, 0, ?)");
    db::Statement coupon(t,
                         "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, "
                         "TAXRU, PRICE, ITOGO, VSEGO, VSEGOSPASS) values (?, ?, 1, 1, 5, 50, 200, 1000, "
                         "1200, 1150, 1200)");
    db::Statement trace(t, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, 1, ?)");
    db::Statement blank(t,
                        "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON) "
                        "values (?, 1, ?, '01.01.2010', '01.01.2010', 100)");
    for (int i = 0; i < kSaves; ++i) {
        for (const long long first : {kStockedBlanks, kDeletedBlanks}) {
            blank.setParam(0, first == kStockedBlanks ? i + 1 : kSaves + i + 1);
            blank.setParam(1, std::to_string(first + i));
            blank.execute();
        }
    }
    const QDate lastDay(2009, 12, 31);
    for (int i = 1; i <= sales; ++i) {
        const QDate day = lastDay.addDays(-(i - 1) / kSalesPerDay);
        sell.setParam(0, i);
        sell.setParam(1, i);
        sell.setParam(2, db::DateTime::date(day.year(), day.month(), day.day()));
        sell.setParam(3, std::to_string(5550000000LL + i));
        sell.execute();
        passenger.setParam(0, i);
        passenger.setParam(1, "ПАССАЖИР " + std::to_string(i));
        passenger.execute();
        coupon.setParam(0, i);
        coupon.setParam(1, i);
        coupon.execute();
        trace.setParam(0, i);
        trace.setParam(1, i);
        trace.execute();
    }
    for (const char* generator :
         {"GEN_SELL_ID", "GEN_PASSENGER_ID", "GEN_CUPON_ID", "GEN_TRACE_ID", "GEN_BSOORDER_ID"})
        run(t, std::string("set generator ") + generator + " to " + std::to_string(sales + 1000));
    t.commit();
    c.close();
    return file.string();
}

// The program as main() starts it, logged in, with a sale window on the
// cashier's first day of the period.
class Desk {
public:
    explicit Desk(const std::string& database) {
        const std::filesystem::path folder = benchFolder() / "desk";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::filesystem::copy_file(dayQueryFile(), folder / "vSells.qry");
        std::ofstream(folder / "Morvel.ini") << "[Date]\nDateBegin=01.01.2010\nDateEnd=31.12.2010\n"
                                             << "[Database]\nName=" << database << "\n";
        sale::resetSaleWindowState();
        m_driver = std::make_unique<ui::ModalDriver>([](QDialog& dialog) {
            auto* login = qobject_cast<TfrmLogin*>(&dialog);
            if (!login) return static_cast<int>(QDialog::Rejected);
            login->edtLogin->setText("admin");
            login->edtPassWord->setText(kAdminPassword);
            login->OKButton->click();
            return dialog.result();
        });
        core::ProgramOptions options;
        options.settingsFile = folder / "Morvel.ini";
        m_program = std::make_unique<core::Program>(std::move(options));
        if (!m_program->start()) throw std::runtime_error("the program did not start");
        frmMain->resize(1280, 900);
        frmMain->show();
        TdmMain& dm = *dmMain;
        dm.chooseCashier(db::Value(static_cast<long long>(kCashier)), "Иванов И.И.");
        window = frmMain->openChild<TfrmSell>();
        window->dxDBGrid1DblClick();
        m_savedBefore = savedInPeriod();
    }

    ~Desk() {
        m_program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sale::resetSaleWindowState();
    }

    // A complete sale of the `index`-th save on blank `number`, entered as
    // the window's fields would hold it.
    void enterSale(int index, long long number) {
        TdmMain& dm = *dmMain;
        window->DBNavigator->click(ui::DbNavigator::Button::Insert);
        db::Query& sale = dm.qrySell;
        const QDate day = QDate(2010, 1, 1).addDays(index / kSalesPerDay);
        // Chosen as the cashier chooses them: the change handlers enable "OK".
        window->dedOperType->setKeyValue(1);
        window->dedPayType->setKeyValue(1);
        sale.fieldByName("SELLDATE").setAsDateTime(db::DateTime::date(day.year(), day.month(), day.day()));
        sale.fieldByName("IDPLACE").setAsInteger(8251);
        sale.fieldByName("IDBSO").setAsInteger(1);
        sale.fieldByName("BSONUMBER").setAsString(std::to_string(number));
        sale.fieldByName("BRONNUMBER").setAsString("BENCH1");
        dm.qryPassenger.append();
        dm.qryPassenger.fieldByName("PASSENGERNAME").setAsString("ПАССАЖИР " + std::to_string(index));
        dm.qryTrace.append();
        dm.qryTrace.fieldByName("CITYFROM").setAsInteger(1);
        db::Query& coupon = dm.qryCupon;
        coupon.fieldByName("AIRID").setAsInteger(1);
        coupon.fieldByName("TARIF_CODE").setAsString("YOW");
        coupon.fieldByName("PERSENT").setAsFloat(5);
        coupon.fieldByName("PRICE").setAsFloat(1000);
        coupon.fieldByName("TAXRU").setAsFloat(200);
        window->ReCount();
    }

    // Sales this desk has saved.
    std::int64_t saved() { return savedInPeriod() - m_savedBefore; }

    TfrmSell* window = nullptr;

private:
    std::int64_t savedInPeriod() {
        db::Statement count(*dmMain->IBTransactionSell,
                            "select count(*) from SELL where SELLDATE >= '01.01.2010'");
        count.execute();
        count.fetch();
        const std::int64_t sales = count.getInt64(0);
        count.closeCursor();
        return sales;
    }

    std::int64_t m_savedBefore = 0;
    std::unique_ptr<ui::ModalDriver> m_driver;
    std::unique_ptr<core::Program> m_program;
};

// The engine's running counts for the desk's database.
struct EngineCounts {
    std::int64_t pageWrites = 0;       // pages written to the file
    std::int64_t nextTransaction = 0;  // the number the next transaction takes
};

EngineCounts engineCounts() {
    static const unsigned char items[] = {isc_info_writes, isc_info_next_transaction, isc_info_end};
    unsigned char reply[64] = {};
    Firebird::IStatus* raw = Firebird::fb_get_master_interface()->getStatus();
    Firebird::CheckStatusWrapper status(raw);
    dmMain->IBTransactionSell->connection().attachment()->getInfo(&status, sizeof items, items, sizeof reply,
                                                                  reply);
    const bool failed = (status.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
    raw->dispose();
    if (failed) throw std::runtime_error("the engine's counts could not be read");
    EngineCounts counts;
    const unsigned char* item = reply;
    while (item + 3 <= reply + sizeof reply && *item != isc_info_end) {
        const auto length = static_cast<short>(isc_portable_integer(item + 1, 2));
        const std::int64_t value = isc_portable_integer(item + 3, length);
        if (*item == isc_info_writes) counts.pageWrites = value;
        else if (*item == isc_info_next_transaction) counts.nextTransaction = value;
        else throw std::runtime_error("the engine did not give its counts");
        item += 3 + length;
    }
    return counts;
}

const std::string& databaseWith(int stored) {
    static std::map<int, std::string> databases;
    if (!databases.count(stored)) databases[stored] = makeDatabase(stored);
    return databases[stored];
}

// The processor time of the process (every thread, the engine's too), in
// milliseconds: on a shared machine it moves less with the others' load
// than the time on the clock.
double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Per save or delete: its duration, its processor time and what the engine
// did for it.
class Timings {
public:
    template <typename Action>
    void time(benchmark::State& state, Action action) {
        const EngineCounts before = engineCounts();
        const double processorBefore = processorMs();
        const auto start = std::chrono::steady_clock::now();
        action();
        const auto end = std::chrono::steady_clock::now();
        m_processor.push_back(processorMs() - processorBefore);
        const EngineCounts after = engineCounts();
        m_pageWrites += after.pageWrites - before.pageWrites;
        m_transactions += after.nextTransaction - before.nextTransaction;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        m_times.push_back(seconds * 1000.0);
    }
    size_t count() const { return m_times.size(); }
    void report(benchmark::State& state, const char* name) {
        const auto rows = static_cast<double>(m_times.size());
        state.counters["cpu_median_ms"] = median(m_processor);
        state.counters["median_ms"] = median(m_times);
        state.counters["p90_ms"] = m_times.empty() ? 0 : m_times[m_times.size() * 9 / 10];
        state.counters[name] = rows;
        state.counters["page_writes"] = rows > 0 ? static_cast<double>(m_pageWrites) / rows : 0;
        state.counters["transactions"] = rows > 0 ? static_cast<double>(m_transactions) / rows : 0;
    }

private:
    std::vector<double> m_times;
    std::vector<double> m_processor;
    std::int64_t m_pageWrites = 0;
    std::int64_t m_transactions = 0;
};

// Whether every message box shown was `question` (none was, when it is
// null), shown `times` times; else the case is skipped, with what was shown.
bool askedOnly(benchmark::State& state, const ui::RecordingServices& services, const char* question,
               size_t times) {
    for (const ui::RecordingServices::Message& message : services.messages) {
        if (!question || message.text != question) {
            state.SkipWithError(message.text.c_str());
            return false;
        }
    }
    if (services.messages.size() == times) return true;
    state.SkipWithError("the question was not asked each time");
    return false;
}

// `kSaves` saves on the blanks from `firstBlank` on; every message box the
// saves show must be `expectedQuestion` (none when it is null).
void saveSales(benchmark::State& state, long long firstBlank, const char* expectedQuestion) {
    ui::RecordingServices services;  // a question is answered "yes"
    Desk desk(databaseWith(static_cast<int>(state.range(0))));
    Timings saves;
    int index = 0;
    for (auto _ : state) {
        desk.enterSale(index, firstBlank + index);
        ++index;
        saves.time(state, [&] { desk.window->btnOK->click(); });
    }
    if (!askedOnly(state, services, expectedQuestion, expectedQuestion ? saves.count() : 0)) return;
    if (desk.saved() != static_cast<std::int64_t>(saves.count())) state.SkipWithError("not every sale was saved");
    saves.report(state, "saves");
}

void BM_SaveSale(benchmark::State& state) { saveSales(state, kStockedBlanks, nullptr); }

void BM_SaveSaleAddingBlank(benchmark::State& state) {
    saveSales(state, kUnknownBlanks, sale::kUnknownBlankQuestion);
}

// `kSaves` sales saved (not timed) and each deleted through the sale
// navigator, its question answered "OK".
void BM_DeleteSale(benchmark::State& state) {
    ui::RecordingServices services;
    Desk desk(databaseWith(static_cast<int>(state.range(0))));
    Timings deletes;
    int index = 0;
    for (auto _ : state) {
        desk.enterSale(index, kDeletedBlanks + index);
        ++index;
        desk.window->btnOK->click();
        if (desk.saved() != 1) {
            state.SkipWithError("a sale was not saved");
            return;
        }
        deletes.time(state, [&] { desk.window->DBNavigator->click(ui::DbNavigator::Button::Delete); });
    }
    if (!askedOnly(state, services, "Удалить запись?", deletes.count())) return;
    if (desk.saved() != 0) state.SkipWithError("not every sale was deleted");
    deletes.report(state, "deletes");
}

BENCHMARK(BM_SaveSale)->Arg(10000)->Arg(100000)->Iterations(kSaves)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSaleAddingBlank)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kSaves)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSale)->Arg(10000)->Arg(100000)->Iterations(kSaves)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // MV_BENCH_KEEP=1 keeps the databases, to look at the server's plans afterwards.
    if (!std::getenv("MV_BENCH_KEEP")) std::filesystem::remove_all(benchFolder());
    return 0;
}
