/*
 * Holds one locked descriptor opened for appending and sends the log's text to it. writeFailure
 * builds on writeLine, which adds the ending and passes the text to writeRaw, the one place that
 * replaces NUL bytes, records the last line and writes. Text reaches the file only after open()
 * has succeeded; m_fd is -1 until then.
 */
#include "platform/log/error_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mvlog {
namespace {
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char kLineEnding[] = " \n\r";
}  // namespace

ErrorLog::~ErrorLog() {
    if (m_fd >= 0) ::close(m_fd);  // closing also releases the lock
}

std::string ErrorLog::startStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // English names whatever the locale: the stamp is a fixed format.
    char buf[32];
    // The space-padded day keeps the length fixed: the 6th prints as " 6", so a four-digit year
    // always gives 25 bytes.
    std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %04d\n", kWeekdays[tm.tm_wday],
                  kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
    return buf;
}

ErrorLog::OpenResult ErrorLog::open(const std::string& path, std::time_t now) {
    // Opening again gives up the old file and its lock first, so a failure below leaves the log
    // closed.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path = path;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return OpenResult::Failed;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for its owner.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close(), which may change it.
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? OpenResult::HeldByAnotherProcess : OpenResult::Failed;
    }
    // Set before the stamp is written, since writeRaw drops the text while m_fd is -1.
    m_fd = fd;
    writeRaw(startStamp(now));
    return OpenResult::Opened;
}

void ErrorLog::writeRaw(const std::string& bytes) {
    // Filled before the descriptor check, so lastLine() follows the writes even while the log is
    // closed.
    m_lastLine.clear();
    for (const char c : bytes) {
        if (c == '\0')
            m_lastLine += "\\0";
        else
            m_lastLine += c;
    }
    const std::string& text = m_lastLine;
    if (m_fd < 0) return;
    // A failed write is dropped: the log must never stop the program.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        // An interrupted write is tried again with the same bytes; a short one goes on from where
        // it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void ErrorLog::writeLine(const std::string& text) { writeRaw(text + kLineEnding); }

void ErrorLog::writeFailure(const std::string& description, const std::string& message) {
    writeLine("- " + description + message);
}

ErrorLog& errorLog() {
    static ErrorLog log;
    return log;
}

}  // namespace mvlog
