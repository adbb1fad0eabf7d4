/*
 * Exercises ErrorLog on real files in a temporary folder: the start stamp, line endings,
 * appending, the lock between two logs and a file that cannot be opened. A test opens a log with a
 * fixed start time, writes through it, then compares the file's bytes with the expected text.
 * Several tests read the file while the log is still open, so written text must reach it without
 * waiting for a close.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/error_log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using mvlog::ErrorLog;

// 16 Sep 1973 01:03:52 and 9 Mar 2010 08:05:00, UTC.
constexpr std::time_t kSep1973 = 116989432;
constexpr std::time_t kMar2010 = 1268121900;

// Binary mode hands back the "\n\r" endings and any NUL byte as they are on disk.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder per test, and local time pinned to UTC so stamps are known.
class ErrorLogTest : public ::testing::Test {
protected:
    // Runs before the test body opens a log. tzset() makes the C library take up the new TZ value;
    // a zone loaded earlier could otherwise still shift the stamps.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // Must stay declared before m_dir and m_log, which take their paths from it while the fixture
    // is being built.
    testing_support::TempDir m_temp;
    const fs::path m_dir = m_temp.path();
    const std::string m_log = m_temp.file("Error.log");
};

TEST_F(ErrorLogTest, StampIsAsctimeAndLineFeed) {
    EXPECT_EQ(ErrorLog::startStamp(kSep1973), "Sun Sep 16 01:03:52 1973\n");
    // A one-digit day is padded with a blank, not a zero.
    EXPECT_EQ(ErrorLog::startStamp(kMar2010), "Tue Mar  9 08:05:00 2010\n");
}

// The log stays text for every tool that reads it: several starts (each
// with its stamp) and a line quoting a text with a NUL byte leave none.
TEST_F(ErrorLogTest, TheFileHoldsNoNulByte) {
    // The log dies at the end of a pass, which frees the file, so the second pass can open it and
    // append.
    for (const std::time_t start : {kSep1973, kMar2010}) {
        ErrorLog log;
        ASSERT_EQ(log.open(m_log, start), ErrorLog::OpenResult::Opened);
        // The length is given because the text holds a NUL: quote, A, B, NUL, C, D, quote make 7
        // bytes. Built from the bare literal, the string would stop after AB.
        log.writeFailure("сбой операции записи данных ", std::string("\"AB\0CD\"", 7));
        EXPECT_EQ(log.lastLine(), "- сбой операции записи данных \"AB\\0CD\" \n\r");
        // Raw text gets no line ending but has its NUL replaced as well, so the next stamp follows
        // directly after the two characters \0.
        log.writeRaw(std::string("\0", 1));
    }
    const std::string content = readAll(m_log);
    EXPECT_EQ(content.find('\0'), std::string::npos);
    EXPECT_EQ(content, "Sun Sep 16 01:03:52 1973\n- сбой операции записи данных \"AB\\0CD\" \n\r\\0"
                       "Tue Mar  9 08:05:00 2010\n- сбой операции записи данных \"AB\\0CD\" \n\r\\0");
}

TEST_F(ErrorLogTest, FirstOpenCreatesFileHoldingOnlyTheStamp) {
    ErrorLog log;
    ASSERT_EQ(log.open(m_log, kSep1973), ErrorLog::OpenResult::Opened);
    EXPECT_TRUE(log.isOpen());
    const std::string content = readAll(m_log);
    // 24 characters of asctime text and the line feed.
    EXPECT_EQ(content.size(), 25u);
    EXPECT_EQ(content, ErrorLog::startStamp(kSep1973));
}

TEST_F(ErrorLogTest, LinesEndInBlankLineFeedCarriageReturn) {
    ErrorLog log;
    ASSERT_EQ(log.open(m_log, kSep1973), ErrorLog::OpenResult::Opened);
    log.writeFailure("сбой открытия базы данных ", "нет связи");
    EXPECT_EQ(log.lastLine(), "- сбой открытия базы данных нет связи \n\r");
    log.writeFailure("сбой операции записи данных ");
    log.writeLine("Корректировка базы (Fix) ");
    log.writeRaw("-> Открылась форма Sell\n");
    EXPECT_EQ(log.lastLine(), "-> Открылась форма Sell\n");
    // Two blanks stand before the ending where the text brought its own trailing blank, since the
    // log adds one regardless. Raw text gets neither the dash nor the ending.
    EXPECT_EQ(readAll(m_log), ErrorLog::startStamp(kSep1973) +
                                  "- сбой открытия базы данных нет связи \n\r"
                                  "- сбой операции записи данных  \n\r"
                                  "Корректировка базы (Fix)  \n\r"
                                  "-> Открылась форма Sell\n");
}

TEST_F(ErrorLogTest, SecondOpenAppendsAfterOldContent) {
    {
        // Confined to a block so that its lock is gone before the second log opens the same file.
        ErrorLog first;
        ASSERT_EQ(first.open(m_log, kSep1973), ErrorLog::OpenResult::Opened);
        first.writeLine("первый запуск");
    }
    ErrorLog second;
    ASSERT_EQ(second.open(m_log, kMar2010), ErrorLog::OpenResult::Opened);
    second.writeLine("второй");
    EXPECT_EQ(readAll(m_log), ErrorLog::startStamp(kSep1973) + "первый запуск \n\r" +
                                  ErrorLog::startStamp(kMar2010) + "второй \n\r");
}

TEST_F(ErrorLogTest, SecondCopyOnTheSameFileWritesNothing) {
    ErrorLog first;
    ASSERT_EQ(first.open(m_log, kSep1973), ErrorLog::OpenResult::Opened);
    {
        // Both logs live in one process, yet the second must be refused. A lock owned by the
        // process as a whole, such as a POSIX fcntl record lock, would let it in.
        ErrorLog second;
        EXPECT_EQ(second.open(m_log, kMar2010), ErrorLog::OpenResult::HeldByAnotherProcess);
        EXPECT_FALSE(second.isOpen());
        second.writeLine("не должно попасть в файл");
        second.writeFailure("сбой ", "тоже");
    }
    first.writeLine("первый");
    // The 2010 stamp is missing too: a refused open writes nothing.
    EXPECT_EQ(readAll(m_log), ErrorLog::startStamp(kSep1973) + "первый \n\r");

    // Once the holder is gone the file is free again.
    first.open(m_log + ".other", kSep1973);  // reopening elsewhere releases the lock
    ErrorLog third;
    EXPECT_EQ(third.open(m_log, kMar2010), ErrorLog::OpenResult::Opened);
}

TEST_F(ErrorLogTest, UnopenableFileFailsAndDropsWrites) {
    ErrorLog log;
    const std::string inMissingFolder = (m_dir / "missing" / "Error.log").string();
    EXPECT_EQ(log.open(inMissingFolder, kSep1973), ErrorLog::OpenResult::Failed);
    EXPECT_FALSE(log.isOpen());
    log.writeLine("потеряно");  // must neither crash nor create anything
    // The line is still formatted and remembered although no file took it.
    EXPECT_EQ(log.lastLine(), "потеряно \n\r");
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

}  // namespace
