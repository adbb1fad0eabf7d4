#pragma once
// The database side of the 1C ticket file: the coupons of a period with their
// sale's pay type, buyer and route, written through TicketFileWriter.

#include <cstddef>
#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/value.h"

namespace exchange {

// Writes folder/tickets.txt (ticket_file.h) with one line per coupon of
// vCupons_new sold from the day of `firstDay` to the day of `lastDay`, both
// whole, whose VSEGOSPASS is not 0, joined with the one PAYTYPE row its sale
// names (by the key in the sale's PAYCODE, or IDPAYTYPE where that is empty,
// as the views find it), ordered by sale date, blank type, number and
// coupon number; the route is the CITYCODE of the sale's points in vTrace,
// in the order the view gives them. Reads in `transaction`. Returns the
// lines written. The file is replaced only when every line is written:
// throws db::Error (the database), UnwritableValueError (a value that cannot
// travel) or std::system_error / std::filesystem::filesystem_error (the
// folder or file), and the earlier file then stays as it was.
std::size_t writeTicketFile(db::Transaction& transaction, const std::filesystem::path& folder,
                            const db::DateTime& firstDay, const db::DateTime& lastDay);

// The calendar day after `day`, at midnight. Throws std::out_of_range for a
// date that does not exist.
db::DateTime dayAfter(const db::DateTime& day);

}  // namespace exchange
