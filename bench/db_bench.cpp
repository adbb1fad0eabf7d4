// The database layer against a bare libfbclient loop on the same data:
// fetching 100,000 rows of six columns, and inserting 100,000 rows with one
// prepared statement. Both sides read every value they fetch.

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/bare_attachment.h"
#include "platform/db/database.h"

namespace {

// Rows of R read and rows of W written in each iteration. Every benchmark passes the same count to
// SetItemsProcessed, so the reported rows per second compare directly.
constexpr int kRows = 100000;

// One database for the whole process: R is filled once and only read afterwards, while W gets rows
// only inside transactions that are rolled back. The pid in the file name keeps processes running
// at the same time out of each other's file.
struct Fixture {
    std::string path;
    std::unique_ptr<db::Connection> conn;

    Fixture() {
        path = (std::filesystem::temp_directory_path() / ("morvel-bench-" + std::to_string(getpid()) + ".fdb")).string();
        std::filesystem::remove(path);
        conn = db::Connection::create({path});
        db::Transaction t(*conn);
        db::Statement(t, "create table R (ID integer, NAME varchar(40), AMOUNT double precision, "
                         "PRICE numeric(9,2), SOLD date, CODE char(3))").execute();
        db::Statement(t, "create table W (ID integer, NAME varchar(40), AMOUNT double precision, "
                         "PRICE numeric(9,2), SOLD date, CODE char(3))").execute();
        // Firebird carries out DDL at commit, so the tables must be committed before the insert
        // into R can be prepared.
        t.commit();
        db::Statement ins(t, "insert into R values (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) bindRow(ins, i), ins.execute();
        t.commit();
    }
    // Runs when the function-local static is destroyed at process exit, after the benchmarks and
    // their local bare attachments are gone.
    ~Fixture() {
        conn->dropDatabase();
    }

    // Row i follows from i alone: 30 gives amount 37.5, price 210 at scale 2, which is 2.10, and 3
    // July 2026. The day stays within 1 to 28, so it is valid in every month. BM_BareInsert builds
    // the same values by hand, so a change here has to be made there too.
    static void bindRow(db::Statement& s, int i) {
        s.setParam(0, i);
        s.setParam(1, "Passenger " + std::to_string(i));
        s.setParam(2, i * 1.25);
        s.setParam(3, db::Value::numeric(i * 7, 2));
        s.setParam(4, db::DateTime::date(2026, 1 + i % 12, 1 + i % 28));
        s.setParam(5, "ABC");
    }
};

// Built on the first call, which each benchmark makes before its timing loop, so creating and
// filling the database is not measured.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// ---- through the layer

void BM_LayerFetch(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        // Starting the transaction, preparing, executing and committing all fall inside the timed
        // loop, as they do in BM_BareFetch.
        db::Transaction t(*f.conn, db::Isolation::ReadCommittedReadOnly);
        db::Statement s(t, "select ID, NAME, AMOUNT, PRICE, SOLD, CODE from R");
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
        // Makes the totals count as used, so the compiler cannot drop the reads that feed them.
        benchmark::DoNotOptimize(sum + chars + money);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayerFetch)->Unit(benchmark::kMillisecond);

void BM_LayerInsert(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        db::Transaction t(*f.conn);
        db::Statement ins(t, "insert into W values (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) {
            Fixture::bindRow(ins, i);
            ins.execute();
        }
        // Leaves W without visible rows, so each iteration inserts into an empty table. The
        // rollback is part of the measured time.
        t.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond);

// ---- a bare libfbclient loop

using namespace Firebird;

using Bare = bench::BareAttachment;

void BM_BareFetch(benchmark::State& state) {
    auto& f = fixture();
    // Attached before the loop, so connecting is not timed. It sees the rows of R because the
    // fixture committed them.
    Bare b(f.path);
    for (auto _ : state) {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                     isc_tpb_rec_version};
        ITransaction* tra = b.att->startTransaction(&b.status, sizeof tpb, tpb);
        // Length 0 means the SQL text is null-terminated, and 1 is the dialect, in which DATE also
        // carries a time; hence the ISC_TIMESTAMP read below.
        IStatement* st = b.att->prepare(&b.status, tra, 0,
                                        "select ID, NAME, AMOUNT, PRICE, SOLD, CODE from R", 1,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = st->getOutputMetadata(&b.status);
        std::vector<unsigned char> buf(meta->getMessageLength(&b.status));
        unsigned off[6], nul[6];
        for (unsigned i = 0; i < 6; ++i) {
            off[i] = meta->getOffset(&b.status, i);
            nul[i] = meta->getNullOffset(&b.status, i);
        }
        IResultSet* rs = st->openCursor(&b.status, tra, nullptr, nullptr, meta, 0);
        std::int64_t sum = 0;
        size_t chars = 0;
        double money = 0;
        while (rs->fetchNext(&b.status, buf.data()) == IStatus::RESULT_OK) {
            const unsigned char* p = buf.data();
            // The null indicator is a short beside the value: 0 means a value is present, -1 means
            // NULL.
            auto notNull = [&](int i) { return *reinterpret_cast<const short*>(p + nul[i]) == 0; };
            if (notNull(0)) { ISC_LONG v; std::memcpy(&v, p + off[0], 4); sum += v; }
            if (notNull(1)) {
                // A VARYING value is a two-byte length followed by that many bytes.
                ISC_USHORT len; std::memcpy(&len, p + off[1], 2);
                std::string s(reinterpret_cast<const char*>(p + off[1] + 2), len);
                chars += s.size();
            }
            if (notNull(2)) { double v; std::memcpy(&v, p + off[2], 8); money += v; }
            // NUMERIC(9,2) arrives as a 32-bit integer scaled by 100: 210 is 2.10.
            if (notNull(3)) { ISC_LONG v; std::memcpy(&v, p + off[3], 4); money += v / 100.0; }
            if (notNull(4)) {
                ISC_TIMESTAMP ts; std::memcpy(&ts, p + off[4], sizeof ts);
                unsigned y, m, d; b.util->decodeDate(ts.timestamp_date, &y, &m, &d); sum += d;
            }
            if (notNull(5)) {
                // CHAR(3) in UTF8 fills 12 bytes, padded with spaces. Trimming leaves the text,
                // and counting at least 3 restores the column's declared length; an all-blank
                // value trims to nothing and still counts 3.
                std::string s(reinterpret_cast<const char*>(p + off[5]), 12);
                s.resize(s.find_last_not_of(' ') + 1);
                chars += s.size() < 3 ? 3 : s.size();
            }
        }
        benchmark::DoNotOptimize(sum + chars + money);
        rs->close(&b.status);
        meta->release();
        st->free(&b.status);
        tra->commit(&b.status);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

void BM_BareInsert(benchmark::State& state) {
    auto& f = fixture();
    Bare b(f.path);
    for (auto _ : state) {
        // With no parameter block Firebird applies its defaults: a read-write snapshot transaction
        // that waits on locks.
        ITransaction* tra = b.att->startTransaction(&b.status, 0, nullptr);
        IStatement* st = b.att->prepare(&b.status, tra, 0,
                                        "insert into W values (?, ?, ?, ?, ?, ?)", 1,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        // Our own message: integer, varchar(64) UTF8, double, int64 scale -2, timestamp, varchar.
        IMetadataBuilder* mb = st->getInputMetadata(&b.status)->getBuilder(&b.status);
        // The low bit of a type marks it nullable. ID and PRICE go out as 64-bit integers though
        // their columns are narrower; the engine converts them on execute.
        mb->setType(&b.status, 0, SQL_INT64 | 1); mb->setLength(&b.status, 0, 8); mb->setScale(&b.status, 0, 0);
        mb->setType(&b.status, 1, SQL_VARYING | 1); mb->setLength(&b.status, 1, 64); mb->setCharSet(&b.status, 1, 4);
        mb->setType(&b.status, 2, SQL_DOUBLE | 1); mb->setLength(&b.status, 2, 8); mb->setScale(&b.status, 2, 0);
        mb->setType(&b.status, 3, SQL_INT64 | 1); mb->setLength(&b.status, 3, 8); mb->setScale(&b.status, 3, -2);
        mb->setType(&b.status, 4, SQL_TIMESTAMP | 1); mb->setLength(&b.status, 4, 8); mb->setScale(&b.status, 4, 0);
        mb->setType(&b.status, 5, SQL_VARYING | 1); mb->setLength(&b.status, 5, 64); mb->setCharSet(&b.status, 5, 4);
        IMessageMetadata* meta = mb->getMetadata(&b.status);
        mb->release();
        std::vector<unsigned char> buf(meta->getMessageLength(&b.status));
        unsigned off[6], nul[6];
        for (unsigned i = 0; i < 6; ++i) {
            off[i] = meta->getOffset(&b.status, i);
            nul[i] = meta->getNullOffset(&b.status, i);
        }
        for (int i = 0; i < kRows; ++i) {
            unsigned char* p = buf.data();
            for (unsigned c = 0; c < 6; ++c) *reinterpret_cast<short*>(p + nul[c]) = 0;
            ISC_INT64 id = i; std::memcpy(p + off[0], &id, 8);
            std::string name = "Passenger " + std::to_string(i);
            ISC_USHORT len = static_cast<ISC_USHORT>(name.size());
            // The longest name, "Passenger 99999", is 15 bytes, well within the 64 declared for
            // the message and the column's 40 characters.
            std::memcpy(p + off[1], &len, 2); std::memcpy(p + off[1] + 2, name.data(), len);
            double amount = i * 1.25; std::memcpy(p + off[2], &amount, 8);
            ISC_INT64 price = i * 7; std::memcpy(p + off[3], &price, 8);
            ISC_TIMESTAMP ts{b.util->encodeDate(2026, 1 + i % 12, 1 + i % 28), 0};
            std::memcpy(p + off[4], &ts, sizeof ts);
            // Sent as a VARYING of exactly three bytes, so no padding has to be built here.
            ISC_USHORT three = 3; std::memcpy(p + off[5], &three, 2); std::memcpy(p + off[5] + 2, "ABC", 3);
            st->execute(&b.status, tra, meta, p, nullptr, nullptr);
        }
        meta->release();
        st->free(&b.status);
        tra->rollback(&b.status);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
