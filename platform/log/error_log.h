#pragma once
// Error.log: the program's trail of failures and progress steps.
//
// One file for the whole run, appended, never rotated. Each run starts with a
// 25-byte stamp (the 24-character asctime text and a line feed). A line is
// its text followed by " \n\r" (space, line feed, carriage return). Failure
// lines read "- " + the step's description + the error's message.
//
// The log is text, whole, for every tool that reads it: no NUL byte is ever
// written (one would make grep and the like take the file for binary data
// and hide every line from a search), so a NUL byte a writer hands over (a
// message quoting a user's text) is written as the two characters "\0".
//
// Only one process logs into one file: the file is locked while open, and a
// second process is told so by open() instead of writing over the first.

#include <ctime>
#include <string>

namespace mvlog {

class ErrorLog {
public:
    ErrorLog() = default;
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    enum class OpenResult { Opened, HeldByAnotherProcess, Failed };

    // Opens (or creates) the file for appending, locks it and writes the
    // start stamp for `now`. On failure the log stays closed and every later
    // write is dropped, as the program must work on without its log.
    OpenResult open(const std::string& path, std::time_t now = std::time(nullptr));
    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Appends text + " \n\r".
    void writeLine(const std::string& text);
    // Appends "- " + description + message + " \n\r". The description carries
    // its own trailing space: writeFailure("сбой закрытия базы ", e.what()).
    void writeFailure(const std::string& description, const std::string& message = {});
    // Appends the bytes as given (lines with an ending of their own), a NUL
    // byte as "\0".
    void writeRaw(const std::string& bytes);

    // The last line written, ending included (empty before the first).
    const std::string& lastLine() const { return m_lastLine; }

    // The 25-byte stamp for a local time: "Sun Sep 16 01:03:52 1973\n".
    static std::string startStamp(std::time_t t);

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_lastLine;
};

// The log of this run. Windows and reports write here; the data module opens
// it at start-up. Before that, writes are dropped.
ErrorLog& errorLog();

}  // namespace mvlog
