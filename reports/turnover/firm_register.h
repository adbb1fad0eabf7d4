#pragma once
// The register of tickets sold to firms ("Реестр по пп и вз"): the air
// tickets, then the railway tickets (blank types "РЖД" and "СПЖД"), each
// ticket a row from row 5 down with every money column, the firm's
// sub-agent commission, an "итого:" row at each change of operation type
// followed by an empty row, and an "ИТОГО:" row two rows under each pass
// that is never reset (the railway one includes the air tickets). The
// railway pass starts with its heading two rows under the air "ИТОГО:".
// Column 1 holds the sheet row less 4. Pay kind 7 shows its payment-order
// parts.
//
// Params: "SurnameChosen" with "SurnamePattern" (a LIKE pattern),
// "FirmChosen" with "FirmPattern" and "FirmId" (the firm whose contracts
// the commission rules must name), "BeginChosen" and "EndChosen" (a date
// editor that is not empty bounds the period on that side), "BeginText" and
// "EndText" (their dates, "" when empty), "AllPayTypes", "TotalChosen" with
// "Total" (the exact sale total), "IvuTogether" (IVU and booking in one
// column), "RGP".

#include "reports/common/sectioned_fill.h"

namespace turnover {

reports::SectionedLayout firmRegister();

}  // namespace turnover
