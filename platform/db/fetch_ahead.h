#pragma once
// A select's rows fetched on a thread of their own, a few batches ahead of
// the caller: the server finds the next rows while the caller works on the
// ones before them, so a long report takes about the longer of the two
// rather than their sum. The rows wait packed (RowFormat), in batches of
// about a quarter of a megabyte, at most four of them, so the memory held
// stays small however many rows go through.
//
//     std::unique_ptr<db::Statement> select = ...;  // executed
//     db::FetchAhead rows(*select);
//     while (rows.next()) use(rows.value(0));
//
// While it lives the statement is the thread's: nothing else may fetch from
// it or read its row. The client library takes the calls on one attachment
// one at a time, so other statements of the attachment may still run.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/db/database.h"

namespace db {

class FetchAhead {
public:
    // Starts the thread, with the termination signals blocked in it (they
    // are the main thread's to take). Throws Error when it cannot start.
    explicit FetchAhead(Statement& select);
    // Stops the thread and waits for it; rows not taken are dropped.
    ~FetchAhead();
    FetchAhead(const FetchAhead&) = delete;
    FetchAhead& operator=(const FetchAhead&) = delete;

    // Moves to the next row; false after the last. Once the rows read before
    // it are taken, rethrows what fetching or packing a row threw (Error).
    bool next();
    // Of the current row: a column's value, as Statement::value() gives it,
    // and the row's packed bytes (in format()).
    Value value(size_t column) const { return m_format.value(rowBytes(), column); }
    std::span<const unsigned char> row() const;
    // Every column of the select, in its order.
    const RowFormat& format() const { return m_format; }

    static constexpr std::size_t kBatchBytes = 256 * 1024;
    static constexpr std::size_t kQueuedBatches = 4;

private:
    struct Batch {
        std::vector<unsigned char> bytes;
        std::size_t used = 0;
        std::vector<std::size_t> starts;  // of each row in `bytes`
    };

    void run();
    // Rows into `batch` until it is full (false) or they end (true).
    bool fill(Batch& batch);
    // The batch to the caller, the last one when `last`; false when the
    // caller stopped taking rows.
    bool handOver(Batch& batch, bool last);
    Batch spareBatch();
    const unsigned char* rowBytes() const { return m_current.bytes.data() + m_current.starts[m_index]; }

    Statement& m_select;
    const RowFormat m_format;
    RowFormat::Texts m_texts;  // the thread's

    Batch m_current;  // the caller's
    std::size_t m_index = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;   // filled batches, oldest first
    std::vector<Batch> m_spare;  // taken batches, their room reused
    bool m_ended = false;        // no more batches come
    std::exception_ptr m_failure;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace db
