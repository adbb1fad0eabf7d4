/*
 * Reads a select's rows on a second thread and hands them to the caller in packed batches. The
 * thread loops through fill() and handOver(), which queues a batch and waits while the queue is
 * full. The caller's next() walks the batch it holds without locking, and takes the mutex only to
 * give that batch back for reuse and fetch another. One condition variable serves both directions,
 * so every change to the queue or the end flags notifies all. The constructor must read the
 * statement's columns before the thread starts, since afterwards the statement is the thread's.
 */
#include "platform/db/fetch_ahead.h"

#include <system_error>
#include <utility>

#include "platform/db/error.h"
#include "platform/thread/stop_signals_blocked.h"

namespace db {

namespace {

std::vector<size_t> everyColumn(const Statement& select) {
    std::vector<size_t> columns(select.columnCount());
    for (size_t c = 0; c < columns.size(); ++c) columns[c] = c;
    return columns;
}

}  // namespace

FetchAhead::FetchAhead(Statement& select) : m_select(select), m_format(select, everyColumn(select)) {
    platform::StopSignalsBlocked blocked;  // the thread inherits the mask
    try {
        m_thread = std::thread(&FetchAhead::run, this);
    } catch (const std::system_error& e) {
        throw Error(Error::Category::Other, std::string("Не удалось начать чтение строк запроса: ") + e.what(), 0, 0,
                    select.sql());
    }
}

FetchAhead::~FetchAhead() {
    m_stopping = true;
    {
        std::lock_guard lock(m_mutex);  // the thread is waiting or sees the flag before it waits
    }
    m_changed.notify_all();
    m_thread.join();
}

bool FetchAhead::next() {
    if (!m_current.starts.empty() && m_index + 1 < m_current.starts.size()) {
        ++m_index;
        return true;
    }
    // A used-up batch is replaced by an empty one, so a call after the end skips the return step
    // and gives the same answer again: false, or the same exception.
    std::unique_lock lock(m_mutex);
    if (!m_current.starts.empty()) {
        m_spare.push_back(std::move(m_current));
        m_current = Batch();
        m_changed.notify_all();  // room in the queue
    }
    m_changed.wait(lock, [this] { return !m_queue.empty() || m_ended; });
    if (m_queue.empty()) {
        if (m_failure) std::rethrow_exception(m_failure);
        return false;
    }
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_index = 0;
    return true;
}

std::span<const unsigned char> FetchAhead::row() const {
    const std::size_t begin = m_current.starts[m_index];
    // With starts 0, 40, 100 and used 130, row 1 is bytes 40 to 100 and row 2, the last, ends at
    // `used`.
    const std::size_t end = m_index + 1 < m_current.starts.size() ? m_current.starts[m_index + 1] : m_current.used;
    return {m_current.bytes.data() + begin, end - begin};
}

void FetchAhead::run() {
    Batch batch = spareBatch();
    try {
        bool last = false;
        while (!last) {
            last = fill(batch);
            if (!handOver(batch, last)) return;
        }
    } catch (...) {
        // The rows read before the failure are still given before it.
        std::lock_guard lock(m_mutex);
        // This push does not wait for room. A row that failed halfway is not in `starts`, so the
        // caller never sees it.
        if (!batch.starts.empty()) m_queue.push_back(std::move(batch));
        m_failure = std::current_exception();
        m_ended = true;
        m_changed.notify_all();
    }
}

bool FetchAhead::fill(Batch& batch) {
    const std::size_t most = m_format.maxBytes();
    // The size is tested before each row, so the last row may pass the limit: rows of 100 bytes
    // stop at 2622 of them, 262200 bytes.
    while (batch.used < kBatchBytes) {
        // A stop looks like the end of the rows here; handOver() then sees the flag and drops the
        // batch.
        if (m_stopping || !m_select.fetch()) return true;
        const std::size_t at = batch.used;
        if (most > 0) {
            if (batch.bytes.size() < at + most) batch.bytes.resize(at + most);
            batch.used = at + m_format.pack(m_select, batch.bytes.data() + at);
        } else {
            const std::size_t bytes = m_format.measure(m_select, m_texts);
            if (batch.bytes.size() < at + bytes) batch.bytes.resize(at + bytes);
            m_format.write(m_select, m_texts, batch.bytes.data() + at);
            batch.used = at + bytes;
        }
        batch.starts.push_back(at);
    }
    return false;
}

bool FetchAhead::handOver(Batch& batch, bool last) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kQueuedBatches || m_stopping; });
    if (m_stopping) return false;
    if (!batch.starts.empty()) m_queue.push_back(std::move(batch));
    m_ended = last;
    m_changed.notify_all();
    // spareBatch() takes the same mutex, which is not recursive, so it must be released first.
    lock.unlock();
    if (!last) batch = spareBatch();
    return true;
}

FetchAhead::Batch FetchAhead::spareBatch() {
    std::lock_guard lock(m_mutex);
    if (m_spare.empty()) return Batch();
    Batch batch = std::move(m_spare.back());
    m_spare.pop_back();
    batch.used = 0;
    batch.starts.clear();
    return batch;
}

}  // namespace db
