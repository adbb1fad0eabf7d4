// The compressing thread of a streaming sheet: what it makes is what the
// same text compressed in the calling thread makes, batch after batch with
// the queue full; it is always waited for, also when its text is dropped;
// and it never takes a termination signal from the main thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/workbook/deflate_worker.h"
#include "platform/workbook/workbook_error.h"

using workbook::detail::DeflatePiece;
using workbook::detail::DeflateWorker;

namespace {

// Row-like pieces of text of uneven lengths, some longer than a batch.
std::vector<std::string> rowTexts(std::size_t total) {
    std::vector<std::string> rows;
    std::size_t size = 0;
    for (int i = 0; size < total; ++i) {
        std::string row = "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7919 % 100003) + "</v></c>";
        if (i % 997 == 0) row.append(DeflateWorker::kBatchBytes + 123, static_cast<char>('a' + i % 26));
        row += "</row>";
        size += row.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string joined(const DeflatePiece& piece) {
    std::string bytes;
    for (std::string_view block : piece.blocks()) bytes += block;
    return bytes;
}

TEST(DeflateWorker, MakesThePieceTheCallingThreadMakes) {
    // Nothing, less than a batch, exactly one, and many more than the queue holds.
    for (std::size_t total : {std::size_t{0}, std::size_t{1000}, DeflateWorker::kBatchBytes,
                              (DeflateWorker::kQueuedBatches * 3 + 1) * DeflateWorker::kBatchBytes}) {
        std::vector<std::string> rows = rowTexts(total);
        DeflateWorker worker;
        DeflatePiece here;
        std::string text;
        for (const std::string& row : rows) {
            worker.add(row);
            here.add(row);
            text += row;
        }
        here.finish();
        const DeflatePiece& piece = worker.finish();
        EXPECT_EQ(joined(piece), joined(here)) << total;
        EXPECT_EQ(piece.crc(), here.crc()) << total;
        EXPECT_EQ(piece.length(), text.size()) << total;
        EXPECT_EQ(workbook::detail::inflateAll(piece), text) << total;
        EXPECT_EQ(&worker.finish(), &piece) << "a second finish changes nothing";
        EXPECT_THROW(worker.add("<row/>"), workbook::WorkbookError);
    }
}

TEST(DeflateWorker, GivenUpWithBatchesWaitingItsThreadIsWaitedFor) {
    for (int added : {0, 1, 40}) {
        std::vector<std::string> rows = rowTexts(static_cast<std::size_t>(added) * DeflateWorker::kBatchBytes / 4);
        DeflateWorker worker;
        for (const std::string& row : rows) worker.add(row);
        // Its end joins the thread: a thread left behind would fail the run.
    }
}

std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

// The signals the thread blocks, from its status in /proc.
unsigned long long blockedSignals(const std::string& thread) {
    std::ifstream status("/proc/self/task/" + thread + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    ADD_FAILURE() << "no SigBlk for thread " << thread;
    return 0;
}

TEST(DeflateWorker, ItsThreadLeavesTheTerminationSignalsToTheMainThread) {
    const std::string caller = std::to_string(::gettid());
    const unsigned long long callerBlocked = blockedSignals(caller);
    const std::set<std::string> before = threadIds();
    DeflateWorker worker;
    std::set<std::string> started;
    for (const std::string& id : threadIds())
        if (!before.count(id)) started.insert(id);
    ASSERT_EQ(started.size(), 1u);
    const unsigned long long blocked = blockedSignals(*started.begin());
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(blocked & (1ULL << (sig - 1))) << sig;
    EXPECT_EQ(blockedSignals(caller), callerBlocked) << "the caller's own mask is as it was";
}

}  // namespace
