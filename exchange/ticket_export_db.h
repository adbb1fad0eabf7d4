#pragma once
// The database side of the 1C ticket file: the coupons of a period with their
// sale's pay type, buyer and route, written through TicketFileWriter.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/value.h"

namespace exchange {

// A pay kind that sales in the file name and the directory does not hold (a
// peer's key whose row never came): their coupons are in the file all the
// same, with an empty pay type.
struct UnnamedPayKind {
    std::string key;                 // as the sales name it; "" for sales naming none
    std::vector<std::string> sales;  // each by its blank number
};

struct TicketFileResult {
    std::size_t lines = 0;
    // In the order their first lines come in the file.
    std::vector<UnnamedPayKind> unnamedPayKinds;
};

// Writes folder/tickets.txt (ticket_file.h) with one line per coupon of
// vCupons_new sold from the day of `firstDay` to the day of `lastDay`, both
// whole, whose VSEGOSPASS is not 0, with the name of the PAYTYPE row its
// sale names (by the key in the sale's PAYCODE, or IDPAYTYPE where that is
// empty, as the views find it), ordered by sale date, blank type, number and
// coupon number; the route is the CITYCODE of the sale's points in vTrace,
// in the order the view gives them. A coupon whose sale names a kind the
// directory does not hold is written with an empty pay type and counted in
// the result's unnamedPayKinds. Reads in `transaction`. The file is replaced
// only when every line is written: throws db::Error (the database),
// UnwritableValueError (a value that cannot travel) or std::system_error /
// std::filesystem::filesystem_error (the folder or file), and the earlier
// file then stays as it was.
TicketFileResult writeTicketFile(db::Transaction& transaction, const std::filesystem::path& folder,
                                 const db::DateTime& firstDay, const db::DateTime& lastDay);

// What the export says of an unnamed pay kind, one sentence: the kind by its
// key, the sales (the first few, and how many more), and that their coupons
// are in the file without a pay type.
std::string unnamedPayKindText(const UnnamedPayKind& kind);

// The calendar day after `day`, at midnight. Throws std::out_of_range for a
// date that does not exist.
db::DateTime dayAfter(const db::DateTime& day);

}  // namespace exchange
