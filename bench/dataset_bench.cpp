// The dataset layer against the bare statement loop of the low level on the
// same rows: 100,000 rows of six columns opened and walked to the end, then
// last() and back to the first; and 10,000 inserts posted through an update
// object. Every side reads every value it fetches.
//
// Then a report's read: 100,000 rows of a dozen columns of mixed types
// walked by bare libfbclient, by db::Statement and by a db::Query read field
// by name, each layer timed beside the bare walk in the same iterations so
// that its ratio holds on a busy machine.

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/bare_attachment.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

namespace {

constexpr int kRows = 100000;
constexpr int kInserts = 10000;
const char* const kSelect = "select ID, NAME, AMOUNT, PRICE, SOLD, CODE from R order by ID";

struct Fixture {
    std::string path;
    std::unique_ptr<db::Connection> conn;

    Fixture() {
        path = (std::filesystem::temp_directory_path() /
                ("morvel-dataset-bench-" + std::to_string(getpid()) + ".fdb"))
                   .string();
        std::filesystem::remove(path);
        conn = db::Connection::create({path});
        db::Transaction t(*conn);
        for (const char* table : {"R", "W"})
            db::Statement(t, std::string("create table ") + table +
                                 " (ID integer not null primary key, NAME varchar(40), "
                                 "AMOUNT double precision, PRICE numeric(9,2), SOLD date, CODE char(3))")
                .execute();
        db::Statement(t, "create generator GEN_W_ID").execute();
        t.commit();
        db::Statement ins(t, "insert into R values (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) {
            ins.setParam(0, i);
            ins.setParam(1, "Пассажир " + std::to_string(i));
            ins.setParam(2, i * 1.25);
            ins.setParam(3, db::Value::numeric(i * 7, 2));
            ins.setParam(4, db::DateTime{2026, 1 + i % 12, 1 + i % 28, i % 24, 0, 0});
            ins.setParam(5, "AB");
            ins.execute();
        }
        t.commit();
    }
    ~Fixture() { conn->dropDatabase(); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Large blocks come straight from mmap and are not in uordblks.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// ---- walking 100,000 rows

// The baseline: the low level's fetch loop reading the same six values.
void BM_StatementFetch(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction t(*f.conn, db::Isolation::ReadCommittedReadOnly);
        db::Statement s(t, kSelect);
        s.execute();
        std::int64_t sum = 0;
        size_t chars = 0;
        double money = 0;
        while (s.fetch()) {
            sum += s.getInt64(0);
            chars += s.getString(1).size();
            money += s.getDouble(2) + s.getDouble(3);
            sum += s.getDateTime(4).day;
            chars += s.getString(5).size();
        }
        benchmark::DoNotOptimize(sum + static_cast<double>(chars) + money);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StatementFetch)->Unit(benchmark::kMillisecond);

struct Walk {
    std::int64_t sum = 0;
    size_t chars = 0;
    double money = 0;

    void read(db::Field& id, db::Field& name, db::Field& amount, db::Field& price, db::Field& sold,
              db::Field& code) {
        sum += id.asInteger();
        chars += name.asString().size();
        money += amount.asFloat() + price.asCurrency();
        sum += sold.asDateTime().day;
        chars += code.asString().size();
    }
};

// The dataset walks forward from open to the end: the figure to compare
// with the baseline (it fetches the same rows and keeps them).
void BM_QueryForwardWalk(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction t(*f.conn, db::Isolation::ReadCommittedReadOnly);
        db::Query q(&t);
        q.sql().add(kSelect);
        q.open();
        db::Field &id = q.fieldByName("ID"), &name = q.fieldByName("NAME"),
                  &amount = q.fieldByName("AMOUNT"), &price = q.fieldByName("PRICE"),
                  &sold = q.fieldByName("SOLD"), &code = q.fieldByName("CODE");
        Walk w;
        for (; !q.eof(); q.next()) w.read(id, name, amount, price, sold, code);
        benchmark::DoNotOptimize(w.sum + static_cast<double>(w.chars) + w.money);
        if (q.recordCount() != kRows) state.SkipWithError("not every row was read");
        q.close();
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryForwardWalk)->Unit(benchmark::kMillisecond);

// The whole course a register takes: forward to the end, last(), and back
// to the first. Reports the heap the held rows take, memory an earlier
// dataset let go and this one took back included.
void BM_QueryForwardThenBack(benchmark::State& state) {
    auto& f = fixture();
    double bytesHeld = 0;
    for (auto _ : state) {
        db::Transaction t(*f.conn, db::Isolation::ReadCommittedReadOnly);
        const size_t before = heapInUse();
        const size_t keptBefore = db::detail::keptRowMemory();
        db::Query q(&t);
        q.sql().add(kSelect);
        q.open();
        db::Field &id = q.fieldByName("ID"), &name = q.fieldByName("NAME"),
                  &amount = q.fieldByName("AMOUNT"), &price = q.fieldByName("PRICE"),
                  &sold = q.fieldByName("SOLD"), &code = q.fieldByName("CODE");
        Walk w;
        for (; !q.eof(); q.next()) w.read(id, name, amount, price, sold, code);
        q.last();
        for (; !q.bof(); q.prior()) w.read(id, name, amount, price, sold, code);
        bytesHeld = static_cast<double>(heapInUse()) - static_cast<double>(before) +
                    static_cast<double>(keptBefore) - static_cast<double>(db::detail::keptRowMemory());
        benchmark::DoNotOptimize(w.sum + static_cast<double>(w.chars) + w.money);
        q.close();
        t.commit();
    }
    state.counters["MB_held"] = bytesHeld / (1024.0 * 1024.0);
    state.counters["bytes_per_row"] = bytesHeld / kRows;
    state.SetItemsProcessed(state.iterations() * kRows * 2);
}
BENCHMARK(BM_QueryForwardThenBack)->Unit(benchmark::kMillisecond);

// ---- 10,000 inserts

void setRow(db::Statement& s, int i) {
    s.setParam(1, "Пассажир " + std::to_string(i));
    s.setParam(2, i * 1.25);
    s.setParam(3, db::Value::numeric(i * 7, 2));
    s.setParam(4, db::DateTime::date(2026, 1 + i % 12, 1 + i % 28));
    s.setParam(5, "AB");
}

// The baseline: one prepared insert executed 10,000 times, keys from the
// generator through a prepared select as the dataset takes them.
void BM_StatementInsert(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction t(*f.conn);
        db::Statement gen(t, "select gen_id(GEN_W_ID, 1) from rdb$database");
        db::Statement ins(t, "insert into W values (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kInserts; ++i) {
            gen.execute();
            gen.fetch();
            ins.setParam(0, static_cast<long long>(gen.getInt64(0)));
            gen.closeCursor();
            setRow(ins, i);
            ins.execute();
        }
        t.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_StatementInsert)->Unit(benchmark::kMillisecond);

void BM_QueryPostThroughUpdateSql(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction t(*f.conn);
        db::UpdateSql upd;
        upd.insertSql().add("insert into W (ID, NAME, AMOUNT, PRICE, SOLD, CODE)");
        upd.insertSql().add("values (:ID, :NAME, :AMOUNT, :PRICE, :SOLD, :CODE)");
        db::Query q(&t);
        q.setUpdateObject(&upd);
        q.setGeneratorField("ID", "GEN_W_ID");
        q.sql().add("select * from W");
        q.open();
        db::Field &name = q.fieldByName("NAME"), &amount = q.fieldByName("AMOUNT"),
                  &price = q.fieldByName("PRICE"), &sold = q.fieldByName("SOLD"),
                  &code = q.fieldByName("CODE");
        for (int i = 0; i < kInserts; ++i) {
            q.append();
            name.setAsString("Пассажир " + std::to_string(i));
            amount.setAsFloat(i * 1.25);
            price.setValue(db::Value::numeric(i * 7, 2));
            sold.setAsDateTime(db::DateTime::date(2026, 1 + i % 12, 1 + i % 28));
            code.setAsString("AB");
            q.post();
        }
        if (q.recordCount() != static_cast<size_t>(kInserts)) state.SkipWithError("rows lost");
        q.close();
        t.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_QueryPostThroughUpdateSql)->Unit(benchmark::kMillisecond);

// ---- a report's read: a dozen columns, bare client beside the layers

// Twelve columns as a register reads them: integers, NUMERIC(15,2) (a
// double in dialect 1) and NUMERIC(9,2) (a scaled integer), VARCHAR of
// Latin and Cyrillic text, CHAR, dates with and without a time of day, and
// NULLs in three of them.
const char* const kReportSelect =
    "select ID, TICKET, PASSENGER, ROUTE, CARRIER, SOLD, DEPARTURE, FARE, TAX, COMMISSION, "
    "COUPONS, CASHIER from COUPON order by ID";
constexpr int kReportColumns = 12;

// The names as report definitions spell them: the dataset compares them
// without regard to case.
const std::array<const char*, kReportColumns> kReportNames = {
    "Id",   "Ticket", "Passenger", "Route",      "Carrier", "Sold",
    "Departure", "Fare", "Tax", "Commission", "Coupons", "Cashier"};

void fillReportTable(db::Connection& conn) {
    db::Transaction t(conn);
    db::Statement(t, "create table COUPON (ID integer not null primary key, TICKET varchar(20), "
                     "PASSENGER varchar(60), ROUTE varchar(40), CARRIER char(3), SOLD date, "
                     "DEPARTURE date, FARE numeric(15,2), TAX numeric(9,2), "
                     "COMMISSION numeric(15,2), COUPONS smallint, CASHIER integer)")
        .execute();
    t.commit();
    db::Statement ins(t, "insert into COUPON values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kRows; ++i) {
        ins.setParam(0, i);
        ins.setParam(1, "555" + std::to_string(2400000000LL + i));
        ins.setParam(2, "ПЕТРОВА/АННА СЕРГЕЕВНА " + std::to_string(i % 977));
        ins.setParam(3, i % 3 ? "MOW-LED-MOW" : "KJA-OVB");
        ins.setParam(4, i % 2 ? "SU" : "UT");
        ins.setParam(5, db::DateTime{2026, 1 + i % 12, 1 + i % 28, 8 + i % 12, i % 60, 0});
        ins.setParam(6, i % 7 ? db::Value(db::DateTime::date(2026, 1 + i % 12, 1 + i % 27)) : db::Value());
        ins.setParam(7, db::Value::numeric(150000 + i % 90000, 2));
        ins.setParam(8, db::Value::numeric(i % 50000, 2));
        ins.setParam(9, i % 5 ? db::Value::numeric(i % 3000, 2) : db::Value());
        ins.setParam(10, 1 + i % 4);
        ins.setParam(11, 100 + i % 17);
        ins.execute();
    }
    t.commit();
}

Fixture& reportFixture() {
    static Fixture& f = [] () -> Fixture& {
        Fixture& base = fixture();
        fillReportTable(*base.conn);
        return base;
    }();
    return f;
}

// What a report keeps of a row: numbers summed, text measured, dates as the
// sheet's serial numbers. Every walk feeds it the same values.
struct ReportSink {
    double numbers = 0;
    size_t chars = 0;
    double dates = 0;
    int nulls = 0;

    void number(double x) { numbers += x; }
    void text(const std::string& s) { chars += s.size(); }
    void date(const db::DateTime& d) { dates += d.serial(); }
    void value(const db::Value& v) {
        switch (v.kind()) {
            case db::Value::Kind::Null: ++nulls; break;
            case db::Value::Kind::Integer: number(static_cast<double>(v.integer())); break;
            case db::Value::Kind::Double:
            case db::Value::Kind::Numeric: number(v.toDouble()); break;
            case db::Value::Kind::Text: text(v.text()); break;
            case db::Value::Kind::DateTime: date(v.dateTime()); break;
        }
    }
    double total() const { return numbers + static_cast<double>(chars) + dates + nulls; }
};

using namespace Firebird;

// A second attachment to the same file, driven through the OO API alone.
struct BareClient : bench::BareAttachment {
    using BareAttachment::BareAttachment;

    // Reads every column of every row the way a report's cell needs it.
    double walk() {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                     isc_tpb_rec_version};
        ITransaction* tra = att->startTransaction(&status, sizeof tpb, tpb);
        IStatement* st = att->prepare(&status, tra, 0, kReportSelect, 1,
                                      IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = st->getOutputMetadata(&status);
        std::vector<unsigned char> buf(meta->getMessageLength(&status));
        unsigned off[kReportColumns], nul[kReportColumns], type[kReportColumns], len[kReportColumns];
        int scale[kReportColumns];
        for (unsigned i = 0; i < kReportColumns; ++i) {
            off[i] = meta->getOffset(&status, i);
            nul[i] = meta->getNullOffset(&status, i);
            type[i] = meta->getType(&status, i) & ~1u;
            len[i] = meta->getLength(&status, i);
            scale[i] = meta->getScale(&status, i);
        }
        IResultSet* rs = st->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        ReportSink sink;
        while (rs->fetchNext(&status, buf.data()) == IStatus::RESULT_OK) {
            const unsigned char* p = buf.data();
            for (unsigned i = 0; i < kReportColumns; ++i) {
                short null;
                std::memcpy(&null, p + nul[i], sizeof null);
                if (null) {
                    ++sink.nulls;
                    continue;
                }
                readColumn(sink, type[i], p + off[i], len[i], scale[i]);
            }
        }
        rs->close(&status);
        meta->release();
        st->free(&status);
        tra->commit(&status);
        return sink.total();
    }

    void readColumn(ReportSink& sink, unsigned type, const unsigned char* data, unsigned length,
                    int scale) {
        auto scaled = [&](double raw) { sink.number(raw / std::pow(10.0, -scale)); };
        switch (type) {
            case SQL_SHORT: { ISC_SHORT x; std::memcpy(&x, data, sizeof x); scaled(x); break; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof x); scaled(x); break; }
            case SQL_DOUBLE: { double x; std::memcpy(&x, data, sizeof x); sink.number(x); break; }
            case SQL_VARYING: {
                ISC_USHORT n;
                std::memcpy(&n, data, sizeof n);
                sink.text(std::string(reinterpret_cast<const char*>(data + sizeof n), n));
                break;
            }
            case SQL_TEXT: {
                // A CHAR(n) keeps n characters, not the 4n bytes UTF8 pads it to.
                std::string s(reinterpret_cast<const char*>(data), length);
                s.erase(s.find_last_not_of(' ') + 1);
                unsigned chars = 0;
                for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
                s.append(length / 4 - chars, ' ');
                sink.text(s);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof ts);
                unsigned y, m, d, h, mi, sec, frac;
                util->decodeDate(ts.timestamp_date, &y, &m, &d);
                util->decodeTime(ts.timestamp_time, &h, &mi, &sec, &frac);
                sink.date(db::DateTime{int(y), int(m), int(d), int(h), int(mi), int(sec), int(frac)});
                break;
            }
            default: throw std::runtime_error("a column type the bare walk does not read");
        }
    }
};

double statementWalk(db::Connection& conn) {
    db::Transaction t(conn, db::Isolation::ReadCommittedReadOnly);
    db::Statement s(t, kReportSelect);
    std::array<size_t, kReportColumns> columns{};
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = static_cast<size_t>(s.columnIndex(kReportNames[i]));
    s.execute();
    ReportSink sink;
    while (s.fetch())
        for (size_t c : columns) sink.value(s.value(c));
    t.commit();
    return sink.total();
}

// As a report's row reads the current row of its query: the field found by
// name for every value.
double datasetWalk(db::Connection& conn) {
    db::Transaction t(conn, db::Isolation::ReadCommittedReadOnly);
    db::Query q(&t);
    q.sql().add(kReportSelect);
    q.open();
    ReportSink sink;
    for (; !q.eof(); q.next())
        for (const char* name : kReportNames) sink.value(q.fieldByName(name).value());
    q.close();
    t.commit();
    return sink.total();
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Runs `walk` and the bare walk in turn in every iteration; the time shown
// is the walk's own, x_bare its total over the bare walk's total and
// x_bare_median the middle of the iterations' own ratios (a burst of load
// on a shared machine falls on one of the two walks, not on both).
template <class Walk>
void walkBesideBare(benchmark::State& state, Walk walk) {
    auto& f = reportFixture();
    BareClient bare(f.path);
    double own = 0, floor = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double expected = bare.walk();
        const auto t1 = Clock::now();
        const double got = walk(*f.conn);
        const auto t2 = Clock::now();
        if (got != expected) state.SkipWithError("the walks read different values");
        floor += seconds(t0, t1);
        own += seconds(t1, t2);
        ratios.push_back(seconds(t1, t2) / seconds(t0, t1));
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    std::sort(ratios.begin(), ratios.end());
    state.counters["x_bare"] = own / floor;
    state.counters["x_bare_median"] = ratios[ratios.size() / 2];
    state.counters["bare_ms"] = floor / n * 1000;
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReportWalkBare(benchmark::State& state) {
    auto& f = reportFixture();
    BareClient bare(f.path);
    for (auto _ : state) benchmark::DoNotOptimize(bare.walk());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReportWalkBare)->Unit(benchmark::kMillisecond);

// Several iterations each, for the ratios to settle.
void BM_ReportWalkStatement(benchmark::State& state) { walkBesideBare(state, statementWalk); }
BENCHMARK(BM_ReportWalkStatement)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_ReportWalkDataset(benchmark::State& state) { walkBesideBare(state, datasetWalk); }
BENCHMARK(BM_ReportWalkDataset)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

