/*
 * Turns ticket rows into .xls workbooks and keeps them between runs. Ticket::row lays a ticket out
 * in the report's columns, flatSpreadsheet writes all rows as one XML text, and makeWorkbook saves
 * that text as a .fods file and has a shell script convert it. The .fods stays beside the .xls as
 * a record of what it was made from; comparing it with the new text decides whether the conversion
 * runs again. That works only while the same rows give the same text, byte for byte. A lock file
 * in the folder covers the comparison, the writing and the conversion.
 */
#include "tests/importer/sales_workbook.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "tests/support/file_lock.h"

// POSIX leaves it to the program to declare this; runScript passes it on so that the script gets
// the environment of the tests.
extern char** environ;

namespace importer_test {
namespace {

// The .xls reader's fixture script, shared with its tests.
std::filesystem::path fixtureScript() {
    return std::filesystem::path(MV_XLS_FIXTURE_SCRIPTS) / "make_fixture.sh";
}

// The order is the column order: heading n - 1 stands over the cell that Ticket::row puts in
// column n, so TICKETNO, the ninth, is over column 9. Moving one means changing the numbers there
// as well.
const char* const kHeadings[] = {
    "TKDATE", "RECLOC", "OFFICEIDBK", "OFFICEIDTR", "OFFICEIDTK", "LASTNAME", "FIRSTNAME",
    "TITLE", "TICKETNO", "STATUS", "DEPDATE", "TYPE", "VALIDCAR", "ROUTE", "COMMISION", "TAXES",
    "FAREEQ", "SERVICEFEEMAIN", "SERVICEFEEVAT", "TOTAL", "REMARK1", "REMARK2", "REMARK3",
    "REMARK", "VOIDDATE", "REFUNDDATE", "REISSUEDATE", "HF", "SIGNINBOOKING", "SIGNINTICKETING",
    "ETKTDIR", "FORMATPAYMENT", "FARE", "INTERLINE", "FLIGHTCLASS", "REFUND", "BALANCE"};

// Works in one pass over the input, so the & of an inserted entity isn't escaped again: a<b&c
// becomes a&lt;b&amp;c. Bytes of Cyrillic letters match no case and pass unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// to_chars gives the shortest text that reads back as the same double, with a point in any locale:
// 350.5 stays 350.5. It writes no terminating zero, so the string is cut at result.ptr.
std::string numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string isoDate(const db::DateTime& d) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                  d.hour, d.minute, d.second);
    return buffer;
}

// An empty cell is still written out, as it holds the place of its column; leaving it out would
// shift the rest of the row to the left. The style name of a date cell must match the one declared
// in flatSpreadsheet's header.
void writeCell(std::string& out, const Cell& cell) {
    switch (cell.kind) {
        case Cell::Kind::Empty:
            out += "<table:table-cell/>";
            break;
        case Cell::Kind::Text:
            out += "<table:table-cell office:value-type=\"string\"><text:p>" + escaped(cell.text) +
                   "</text:p></table:table-cell>";
            break;
        case Cell::Kind::Number:
            out += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                   numberText(cell.number) + "\"/>";
            break;
        case Cell::Kind::Date:
            out += "<table:table-cell table:style-name=\"date\" office:value-type=\"date\" "
                   "office:date-value=\"" + isoDate(cell.date) + "\"/>";
            break;
    }
}

// Nothing that varies between runs, such as a time stamp, may go into this text, or makeWorkbook
// would find a changed source each time and convert again.
std::string flatSpreadsheet(const std::vector<SheetRow>& rows) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:automatic-styles><number:date-style style:name=\"N-date\">"
        "<number:day number:style=\"long\"/><number:text>.</number:text>"
        "<number:month number:style=\"long\"/><number:text>.</number:text>"
        "<number:year number:style=\"long\"/></number:date-style>"
        "<style:style style:name=\"date\" style:family=\"table-cell\" style:data-style-name=\"N-date\"/>"
        "</office:automatic-styles>\n"
        "<office:body><office:spreadsheet><table:table table:name=\"Продажи\">\n";
    for (const SheetRow& row : rows) {
        out += "<table:table-row>";
        for (const Cell& cell : row) writeCell(out, cell);
        out += "</table:table-row>\n";
    }
    out += "</table:table></office:spreadsheet></office:body></office:document>\n";
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target and then renames, so a run that stops halfway leaves the old source in
// place rather than a cut one.
void writeFile(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // Flushing here brings out a write error while it can still be reported; the destructor
        // would drop it. The inner block then closes the file before the rename.
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

int runScript(const std::filesystem::path& source, const std::filesystem::path& outdir) {
    std::vector<std::string> args{"/bin/sh", fixtureScript().string(), source.string(), outdir.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // outlive the spawn; growing the vector later could move them.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, unlike waitpid below.
    if (const int error = ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ))
        throw std::system_error(error, std::generic_category(), "cannot start the fixture script");
    int status = 0;
    // A signal can interrupt the wait; EINTR means wait again, not that the script failed.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    // A script ended by a signal has no exit status and gives -1, which no real status can equal
    // and which makeWorkbook treats as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Columns count from 1, so column 0 must not be passed. A row that is too short grows to reach the
// column, with empty cells between.
void put(SheetRow& row, int column, Cell cell) {
    if (row.size() < static_cast<std::size_t>(column)) row.resize(static_cast<std::size_t>(column));
    row[static_cast<std::size_t>(column - 1)] = std::move(cell);
}

// An empty text leaves the cell of kind Empty instead of making it a text cell with nothing in it,
// as a missing last name needs.
void putText(SheetRow& row, int column, const std::string& text) {
    if (!text.empty()) put(row, column, Cell::of(text));
}

}  // namespace

SheetRow headingRow() {
    SheetRow row;
    for (const char* heading : kHeadings) row.push_back(Cell::of(std::string(heading)));
    return row;
}

// The numbers are the report's columns, matching kHeadings. Cells not set here stay empty.
SheetRow Ticket::row() const {
    SheetRow row(37);
    put(row, 1, Cell::of(ticketDate));
    putText(row, 2, bookingReference);
    for (int office = 3; office <= 5; ++office) putText(row, office, "KJAU12345");
    putText(row, 6, lastName);
    putText(row, 7, firstName);
    putText(row, 8, title);
    putText(row, 9, ticketNumber);
    putText(row, 10, status);
    if (departureDate) put(row, 11, Cell::of(*departureDate));
    putText(row, 12, "ETKT");
    putText(row, 13, airline);
    putText(row, 14, route);
    put(row, 15, Cell::of(commissionPercent));
    put(row, 16, Cell::of(taxes));
    if (fare) put(row, 17, Cell::of(*fare));
    put(row, 18, Cell::of(serviceFee));
    put(row, 19, Cell::of(0.0));
    put(row, 20, Cell::of(total));
    putText(row, 24, remark);
    if (refundDate) put(row, 26, Cell::of(*refundDate));
    putText(row, 28, "N");
    putText(row, 32, payment);
    // Without a fare column 17 is left empty, yet this column holds 0, so the two differ on
    // purpose only in that case.
    put(row, 33, Cell::of(fare.value_or(0)));
    putText(row, 35, flightClass);
    put(row, 37, Cell::of(total));
    return row;
}

std::optional<std::filesystem::path> makeWorkbook(const std::filesystem::path& folder,
                                                  const std::string& name,
                                                  const std::vector<SheetRow>& rows) {
    std::filesystem::create_directories(folder);
    // The folder has to exist before the lock file can be made in it. The lock is held until
    // return, so a second process waits and then finds the finished workbook.
    testing_support::FileLock lock(folder / ".lock");
    const std::filesystem::path source = folder / (name + ".fods");
    const std::filesystem::path made = folder / (name + ".xls");
    const std::string content = flatSpreadsheet(rows);
    std::error_code error;
    const bool sameSource = std::filesystem::exists(source) && readFile(source) == content;
    // Equal text alone isn't enough. If an earlier conversion failed after the source was written,
    // the .xls is missing or older than the .fods and is made again; a script newer than the .xls
    // has the same effect.
    if (sameSource && std::filesystem::exists(made) &&
        std::filesystem::last_write_time(made, error) >= std::filesystem::last_write_time(source, error) &&
        std::filesystem::last_write_time(made, error) >= std::filesystem::last_write_time(fixtureScript(), error))
        return made;
    if (!sameSource) writeFile(source, content);
    const int status = runScript(source, folder);
    // Status 77 is the script's sign for a skip and gives the empty result; any other status but 0
    // throws, and so does a 0 that left no workbook.
    if (status == 77) return std::nullopt;
    if (status != 0 || !std::filesystem::exists(made))
        throw std::runtime_error("the fixture script failed to make " + made.string() +
                                 " (exit status " + std::to_string(status) + ")");
    return made;
}

}  // namespace importer_test
