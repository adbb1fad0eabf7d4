#pragma once
// A DeflatePiece filled on a thread of its own: a report reads its next rows
// from the database while the rows it finished are compressed on another
// core. The text is handed over in batches through a short queue, so the
// memory held stays a few batches however many rows go through.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/workbook/deflate.h"
#include "platform/workbook/workbook_error.h"

namespace workbook::detail {

class DeflateWorker {
public:
    // What the thread makes of a batch before compressing it: the text to
    // compress, appended to the second argument (a sheet's rows handed over
    // as records are written out as XML there). Throws to fail the piece.
    using Format = std::function<void(std::string_view, std::string&)>;

    // Starts the thread, with the termination signals blocked in it (they are
    // the main thread's to take). Without `format` the batches are compressed
    // as they are. Throws WorkbookError when it cannot start.
    explicit DeflateWorker(Format format = {});
    // Stops the thread and waits for it; text not yet compressed is dropped
    // (a sheet given up before it was saved).
    ~DeflateWorker();
    DeflateWorker(const DeflateWorker&) = delete;
    DeflateWorker& operator=(const DeflateWorker&) = delete;

    // Takes the text; a full batch goes to the thread, which may mean
    // waiting while the queue is full. Rethrows the thread's failure.
    void add(std::string_view text);
    // As add(), for text that `write(std::string&)` appends straight to the
    // batch (no copy of it on the way). When `write` throws, what it wrote
    // is taken back.
    template <typename Write>
    void addWritten(Write&& write) {
        if (m_closing) throw WorkbookError("Сжатая часть книги уже закончена");
        const std::size_t before = m_batch.size();
        try {
            write(m_batch);
        } catch (...) {
            m_batch.resize(before);
            throw;
        }
        if (m_batch.size() >= kBatchBytes) handOver();
    }
    // Compresses what is left, waits for the thread to end and finishes the
    // piece (joinable: more follows it in the entry). Rethrows the thread's
    // failure; a second call does nothing.
    const DeflatePiece& finish();
    bool finished() const { return m_piece.finished(); }
    // The piece, complete once finish() returned.
    const DeflatePiece& piece() const { return m_piece; }

    // About a quarter of a megabyte per batch, at most four waiting: enough
    // for the thread never to wait for a report that writes steadily.
    static constexpr std::size_t kBatchBytes = 256 * 1024;
    static constexpr std::size_t kQueuedBatches = 4;

private:
    void run();
    void handOver();  // the current batch to the queue
    void stop(bool discard);
    void rethrowFailure();

    const Format m_format;
    DeflatePiece m_piece;  // the thread's alone until it ended
    std::string m_formatted;  // the thread's: a batch as formatted
    std::string m_batch;   // being filled by the caller
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;   // batches waiting, oldest first
    std::vector<std::string> m_spare;  // compressed batches, their room reused
    bool m_closing = false;            // no more batches come
    bool m_discard = false;            // drop what waits and end
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace workbook::detail
