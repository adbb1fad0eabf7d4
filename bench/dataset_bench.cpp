// The dataset layer against the bare statement loop of the low level on the
// same rows: 100,000 rows of six columns opened and walked to the end, then
// last() and back to the first; and 10,000 inserts posted through an update
// object. Every side reads every value it fetches.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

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

size_t heapInUse() { return mallinfo2().uordblks; }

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
// to the first. Reports the heap the held rows take.
void BM_QueryForwardThenBack(benchmark::State& state) {
    auto& f = fixture();
    double bytesHeld = 0;
    for (auto _ : state) {
        db::Transaction t(*f.conn, db::Isolation::ReadCommittedReadOnly);
        const size_t before = heapInUse();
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
        bytesHeld = static_cast<double>(heapInUse() - before);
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

}  // namespace

BENCHMARK_MAIN();
