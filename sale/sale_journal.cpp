/*
 * Turns a sale row into a line of text, derives the path of a file from a date text and appends
 * the line there; the caller joins the three steps. The formatter walks one column table, which
 * alone fixes the layout of a line. File system failures become exceptions carrying the system's
 * reason, and a write that fails partway can leave the start of a line in the file.
 */
#include "sale/sale_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/db/dataset.h"

namespace sale {

// A name's position is its field's position in the line, so moving one shifts the fields against
// lines already written. Fewer than 63 names would still compile and leave null pointers at the
// end, which journalLine would hand to fieldByName.
const std::array<const char*, 63> kJournalColumns = {
    "IDSELL",     "IDBSO",      "IDTARIFF",    "IDCARRYTYPE",   "IDPAYTYPE", "IDPERSON",
    "IDOPERATIONTYPE", "IDBSOEXCHANGE", "IDAIR", "PASSENGER",   "SELLDATE",  "DEPARTUREDATE",
    "K95NUMBER",  "FIRM",       "DOCTYPE",     "BSOSERIA",      "BSONUMBER", "IDBSOFINE",
    "PERSENT",    "FIRSTDATE",  "DOVERENNOST", "COMMISION",     "TAXRU",     "CKS",
    "AGS",        "IVU",        "BACKPAY",     "TAXNDS",        "PRICE",     "BRON",
    "FINE",       "ITOGO",      "VSEGO",       "SBORVPD",       "VSEGOSPASS", "NOTES",
    "FLIGHT",     "TARIF_CODE", "PRICEP",      "TAXRUP",        "CKSP",      "AGSP",
    "ITOGP",      "IDPLACE",    "COMMISIONP",  "FUEL",          "AFES",      "IVUP",
    "CPUI",       "BRONCLASS",  "CURS",        "IDCURRENCY",    "NDS",       "IDNUMBER",
    "BRONNUMBER", "REP_ID",     "DATE_CHANGE", "DATE_REP",      "CLOSED",    "PAYCODE",
    "TRACE_RZD",  "IDPKP",      "IDCOUNTRY"};

std::string journalLine(const db::Dataset& sale) {
    std::string line;
    for (const char* column : kJournalColumns) {
        std::string text = sale.fieldByName(column).asString();
        // A TAB or line break typed into a note would split the line's fields.
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        line += text;
        line += '\t';
    }
    line += '\n';
    return line;
}

std::filesystem::path journalFile(const std::filesystem::path& folder,
                                  const std::string& sellDateText) {
    return folder / "Export" / ("Sell_" + sellDateText + ".txt");
}

void appendJournalLine(const std::filesystem::path& file, const std::string& line) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw std::runtime_error("не удается создать папку " + file.parent_path().string() + ": " +
                                 error.message());
    // O_APPEND puts each write at the current end of the file, even if another process has added
    // to it since the open.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("не удается открыть " + file.string() + ": " + std::strerror(errno));
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is taken before close, which may change errno.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            throw std::runtime_error("не удается записать " + file.string() + ": " + reason);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(fd) != 0)
        throw std::runtime_error("не удается записать " + file.string() + ": " + std::strerror(errno));
}

}  // namespace sale
