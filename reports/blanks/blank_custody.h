#pragma once
// The blank movement of one cashier, or of the warehouse when no cashier is
// chosen ("Отчет по движению бланков"): for every blank type, five sections
// side by side (held at the start, received, used, released or returned,
// held at the end), each run with a label of the type and its series; all
// sections of a type begin on one row under everything written before.

#include "reports/common/report_run.h"
#include "reports/common/blank_runs.h"

namespace reports::blanks {

namespace param {
inline constexpr const char* kPerson = "Person";              // the cashier's name
inline constexpr const char* kPersonChosen = "PersonChosen";  // a cashier chosen (else the warehouse)
inline constexpr const char* kTypeName = "BlankTypeName";      // the blank type being listed
}  // namespace param

// How a custody statement joins the holder: a statement that selects a
// holder by name keeps only rows with one; one that lists every row, or
// those without a holder, keeps rows whose holder is missing; one that
// reads the holder's id (l.IDPERSON) and finds the name in memory does not
// join it.
enum class Holder { Named, AnyOrNone, ById };

// Whether a custody statement reads the blank's sale: not at all, its date
// when there is one, or only sold blanks (a sale date in the period).
enum class Sale { NotRead, Any, Required };

// The custody rows (BSOLOG l) with their blank (o), its type (b), the
// holder (p) and the sale (s): the rows of the custody view that name a
// blank type, joined no further than the statement reads. What the rows
// must have is joined inner, so the server may start from whichever table
// the conditions bound (a cashier's rows, the sales of the period).
std::vector<SqlLine> custodyFrom(Holder holder, Sale sale);

// The blank types are read from BSO in id order, each by its own id and
// name; each section is read once and split per type. Throws db::Error.
void fillCashierMovement(ReportRun& run, CellSink& sink);

// Every statement the report runs for a cashier or for the warehouse. For
// the plan check.
std::vector<std::vector<SqlLine>> cashierMovementStatements(bool cashier);

ReportJob cashierMovementJob();

}  // namespace reports::blanks
