#pragma once
// The ticket file for the 1C accounting system: Export/tickets.txt, one line
// per coupon, six fields in Windows-1251. A TAB follows each of fields 1 to 5;
// field 6 is followed by LF and then CR (0x0A 0x0D, in this order, which the
// 1C loader expects). Values are written in the exchange files' text forms.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace exchange {

class PendingFile;

// The buyer written for a coupon whose sale has no firm.
inline constexpr std::string_view kPrivateBuyer = "Физическое лицо";

struct TicketRow {
    db::Value saleId;                  // IDSELL: names the row in an error
    db::Value sellDate;                // SELLDATE
    db::Value payTypeName;             // PAYTYPENAME of the sale's pay type
    db::Value firmName;                // FIRMNAME; NULL for a private buyer
    std::vector<db::Value> routeCodes; // CITYCODE of the sale's route points, server order
    db::Value departureDate;           // DEPARTUREDATE
    db::Value total;                   // VSEGOSPASS
};

// The route: the codes joined by "-". A code is appended with "-" only once
// the route text is not empty, so an empty (or NULL) code at the start adds
// nothing and one further on leaves "--".
std::string routeText(const std::vector<db::Value>& codes);

// The Windows-1251 bytes of one line, LF CR included. Throws
// UnwritableValueError (table SELL, the sale's key, the field) when a text
// holds a TAB or a line end, or a character Windows-1251 cannot hold.
std::string ticketLine(const TicketRow& row);

// Writes the ticket file completely or not at all: lines go to a hidden
// temporary file, which commit() forces to disk and renames over
// folder/tickets.txt. Dropping the writer without commit() leaves the old
// file as it was.
class TicketFileWriter {
public:
    // Creates `folder` when missing. Throws std::filesystem::filesystem_error
    // or std::system_error naming the folder or file when it cannot.
    explicit TicketFileWriter(const std::filesystem::path& folder);
    ~TicketFileWriter();
    TicketFileWriter(const TicketFileWriter&) = delete;
    TicketFileWriter& operator=(const TicketFileWriter&) = delete;

    // Adds one line. Throws as ticketLine() and std::system_error on a write failure.
    void add(const TicketRow& row);
    // Puts the file in place. Throws std::system_error naming the file.
    void commit();

private:
    std::unique_ptr<PendingFile> m_file;
};

}  // namespace exchange
