/*
 * Feeds batches of text from the calling thread through a bounded queue to one thread that
 * optionally formats and then compresses them. One mutex guards the queue, the spare buffers, the
 * closing flags and the stored failure, and one condition variable signals every change to them.
 * The caller touches the piece's contents only after the thread has been joined, which is why
 * finish() stops the thread before it closes the piece.
 */
#include "platform/workbook/deflate_worker.h"

#include <system_error>
#include <utility>

#include "platform/thread/stop_signals_blocked.h"
#include "platform/workbook/workbook_error.h"

namespace workbook::detail {

DeflateWorker::DeflateWorker(Format format) : m_format(std::move(format)) {
    platform::StopSignalsBlocked blocked;  // the thread inherits the mask
    try {
        m_thread = std::thread(&DeflateWorker::run, this);
    } catch (const std::system_error& e) {
        throw WorkbookError(std::string("Не удалось начать сжатие листа: ") + e.what());
    }
}

DeflateWorker::~DeflateWorker() { stop(true); }

void DeflateWorker::add(std::string_view text) {
    addWritten([text](std::string& batch) { batch += text; });
}

const DeflatePiece& DeflateWorker::finish() {
    if (m_piece.finished()) return m_piece;
    if (!m_batch.empty()) handOver();
    // Without discard the thread empties the queue before it ends, so all batches are in the piece
    // once this returns.
    stop(false);
    rethrowFailure();
    m_piece.finish();
    return m_piece;
}

void DeflateWorker::handOver() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kQueuedBatches || m_failure; });
    if (m_failure) {
        // rethrowFailure() takes the same mutex, which is not recursive; keeping the lock would
        // deadlock.
        lock.unlock();
        rethrowFailure();
    }
    m_queue.push_back(std::move(m_batch));
    m_batch.clear();
    // Takes back a cleared buffer the thread is done with, so its capacity is reused.
    if (!m_spare.empty()) {
        m_batch.swap(m_spare.back());
        m_spare.pop_back();
    }
    m_changed.notify_all();
}

void DeflateWorker::run() {
    std::unique_lock lock(m_mutex);
    try {
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            // Closing alone lets the waiting batches be worked off first; discard ends the loop at
            // once.
            if (m_discard || m_queue.empty()) return;
            std::string batch = std::move(m_queue.front());
            m_queue.pop_front();
            m_changed.notify_all();  // room in the queue
            // Formatting and compressing run unlocked, so the caller can queue more batches
            // meanwhile.
            lock.unlock();
            if (m_format) {
                m_formatted.clear();
                m_format(batch, m_formatted);
                m_piece.add(m_formatted);
            } else {
                m_piece.add(batch);
            }
            batch.clear();
            lock.lock();
            m_spare.push_back(std::move(batch));
        }
    } catch (...) {
        // The exception may come from the unlocked work or from a step under the lock. The failure
        // is stored locked, and the notification wakes a caller waiting for room that will no
        // longer appear.
        if (!lock.owns_lock()) lock.lock();
        m_failure = std::current_exception();
        m_changed.notify_all();
    }
}

void DeflateWorker::stop(bool discard) {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_discard = m_discard || discard;
    }
    m_changed.notify_all();
    // A second stop, as from the destructor after finish(), finds nothing to join.
    if (m_thread.joinable()) m_thread.join();
}

void DeflateWorker::rethrowFailure() {
    std::exception_ptr failure;
    {
        std::lock_guard lock(m_mutex);
        failure = m_failure;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace workbook::detail
