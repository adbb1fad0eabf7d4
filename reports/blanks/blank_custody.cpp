/*
 * Builds and fills the blank movement sheet for one cashier or for the warehouse. Five statements,
 * numbered k = 0 to 4 in the sheet's left-to-right order, are put together as SQL lines with named
 * parameters; custodyFrom supplies the joins for those that read the custody log.
 * fillCashierMovement runs each of them once, keeps the runs split by blank type, then walks the
 * types and sets the five lists of a type side by side, with one array of row counters shared by
 * the sections. cashierMovementStatements builds its list from the same functions, so a changed
 * statement shows up in both.
 */
#include "reports/blanks/blank_custody.h"

#include <algorithm>

#include "platform/db/query.h"
#include "reports/common/period.h"
#include "reports/common/result_row.h"

namespace reports::blanks {

namespace {

namespace rp = reports::param;

// The two bounds are used half-open, at or after kBegin and before kDayAfter, so a time of day on
// the period's last day still counts.
const char* const kBegin = rp::kPeriodBegin;
const char* const kDayAfter = rp::kPeriodDayAfter;

// Each section is read once for every blank type; its rows name their
// type by BSONAME or IDBSO and are split per type.
struct CustodySection {
    std::vector<SqlLine> lines;
    // The field of the section's rows that names the type. It must be among the selected fields,
    // since the rows are split by it.
    const char* typeKey = "BSONAME";
};

// Takes the first list by value and appends to that copy, so a caller can pass a braced list and
// get it back with the joins behind it.
std::vector<SqlLine> joined(std::vector<SqlLine> lines, const std::vector<SqlLine>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The custody log of the chosen cashier: the holder joined first, so that
// the server reads that cashier's rows of the period alone, and the used
// blanks joined to their sale, so that it may find them by the sales of
// the period. NUMBER first among the distinct fields: one sort serves the
// distinct rows and their order.
CustodySection cashierSection(int k) {
    // Only the used section (k = 2) requires a sale. The held sections accept a null SellDate, and
    // an inner join to the sale would lose those rows.
    std::vector<SqlLine> lines =
        joined({"Select distinct NUMBER, BSONAME, SERIA, DateIn, DateOut, SellDate, PERSONName"},
               custodyFrom(Holder::Named, k == 2 ? Sale::Required : Sale::Any));
    lines.push_back("Where BSOName is not null");
    lines.push_back(SqlLine("and PersonName = ", bound(param::kPerson)));
    switch (k) {
    case 0:
        // Held at the start: taken in before the period, and neither handed on nor sold before it.
        // With a period from the 1st to the 10th, a blank taken in the month before and sold on
        // the 3rd is listed here, and also under used.
        lines.push_back(SqlLine("and DateIn < ", bound(kBegin)));
        lines.push_back(SqlLine("and ((DateOut >= ", bound(kBegin), ")or(DateOut is Null))"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kBegin), ")or(SellDate is Null))"));
        break;
    case 1:
        lines.push_back(SqlLine("and DateIn >= ", bound(kBegin)));
        lines.push_back(SqlLine("and DateIn < ", bound(kDayAfter)));
        break;
    case 2:
        // A used blank may have no DateOut; when it has one, that date must fall in the period
        // just as the sale date must.
        lines.push_back(SqlLine("and ((DateOut is Null)or((DateOut >= ", bound(kBegin), ")And(DateOut < ",
                                bound(kDayAfter), ")))"));
        lines.push_back(SqlLine("and SellDate >= ", bound(kBegin)));
        lines.push_back(SqlLine("and SellDate < ", bound(kDayAfter)));
        break;
    case 3:
        lines.push_back(SqlLine("and DateOut >= ", bound(kBegin)));
        lines.push_back(SqlLine("and DateOut < ", bound(kDayAfter)));
        break;
    default:
        // The tests of case 0 with the bound moved to the day after the period, so a blank sold on
        // the last day is no longer held at the end.
        lines.push_back(SqlLine("and DateIn < ", bound(kDayAfter)));
        lines.push_back(SqlLine("and ((DateOut >= ", bound(kDayAfter), ")or(DateOut is Null))"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kDayAfter), ")or(SellDate is Null))"));
        break;
    }
    lines.push_back("Order by  NUMBER");
    return {lines};
}

// The warehouse: its stock, the blanks received and issued, the blanks
// returned to it.
CustodySection warehouseSection(int k) {
    std::vector<SqlLine> lines;
    const char* key = "BSONAME";
    switch (k) {
    case 0:
        lines = {"Select distinct Number, BSONAME, SERIA From VBSOSklad", "Where BSOName is not null",
                 SqlLine("and DateIn < ", bound(kBegin)),
                 SqlLine("and (DateOut >= ", bound(kBegin), " or DateOut is null)")};
        break;
    case 1:
        // These rows carry IDBSO and no type name, hence the other key.
        lines = {"Select distinct NUMBER, IDBSO, SERIA, BSODATAIN, BSODATaOUT, IDPERSON From BSOOrder b",
                 "Where IDBSO is not null", SqlLine("and BSODataIn >= ", bound(kBegin)),
                 SqlLine("and BSODataIn < ", bound(kDayAfter))};
        key = "IDBSO";
        break;
    case 2:
        lines = {"Select distinct NUMBER, IDBSOOrder, o.IDBSO, SERIA, BSODATAIN, BSODATAOUT, o.IDPERSON From BSOOrder o",
                 "Where o.IDBSO is not null", SqlLine("and BSODataOut >= ", bound(kBegin)),
                 SqlLine("and BSODataOut < ", bound(kDayAfter))};
        key = "IDBSO";
        break;
    case 3:
        // Returned blanks are log rows without a holder name: the left join keeps a row that has
        // no person, and the test for a null PERSONName then selects it. The blank must have come
        // in during the period and not gone out again by its end.
        lines = joined({"Select distinct NUMBER, BSONAME, SERIA, DATEIN, DATEOUT, PERSONName"},
                       custodyFrom(Holder::AnyOrNone, Sale::NotRead));
        lines.insert(lines.end(), {"Where BSOName is not null",
                 SqlLine("and ((DateOut is Null)or(DateOut >= ", bound(kDayAfter), "))"), "and (DateIn is not Null)",
                 SqlLine("and (DateIn >= ", bound(kBegin), ")"), SqlLine("and (DateIn < ", bound(kDayAfter), ")"),
                 "and (PERSONName is null)"});
        break;
    default:
        lines = {"Select distinct Number, BSONAME, SERIA From VBSOSklad", "Where BSOName is not null",
                 SqlLine("and ((DateOut is Null)or(DateOut >= ", bound(kDayAfter), "))"), "and (DateIn is not Null)",
                 SqlLine("and (DateIn < ", bound(kDayAfter), ")")};
        break;
    }
    lines.push_back("Order by  NUMBER");
    return {lines, key};
}

}  // namespace

std::vector<SqlLine> custodyFrom(Holder holder, Sale sale) {
    // The holder next to the custody row: a condition on the holder then
    // drops a row before its blank is looked up.
    std::vector<SqlLine> lines = {"From BSOLOG l"};
    // ById matches neither test, so such a statement gets no PERSON join and cannot use a field of
    // p.
    if (holder == Holder::Named) lines.push_back("join PERSON p on p.IDPERSON = l.IDPERSON");
    if (holder == Holder::AnyOrNone) lines.push_back("left join PERSON p on p.IDPERSON = l.IDPERSON");
    lines.insert(lines.end(), {"join BSOORDER o on o.IDBSOORDER = l.IDBSOORDER", "join BSO b on b.IDBSO = o.IDBSO"});
    // The sale is found through o.IDSELL, so its join has to follow the one that brings in
    // BSOORDER.
    if (sale == Sale::Any) lines.push_back("left join SELL s on s.IDSELL = o.IDSELL");
    if (sale == Sale::Required) lines.push_back("join SELL s on s.IDSELL = o.IDSELL");
    return lines;
}

std::vector<std::vector<SqlLine>> cashierMovementStatements(bool cashier) {
    std::vector<std::vector<SqlLine>> all;
    for (int k = 0; k < 5; ++k) all.push_back((cashier ? cashierSection(k) : warehouseSection(k)).lines);
    return all;
}

void fillCashierMovement(ReportRun& run, CellSink& sink) {
    const bool cashier = run.params().flag(param::kPersonChosen);
    const std::string b = dateText(run.period().begin);
    const std::string e = dateText(run.period().end);
    sink.text(3, 1, cashier ? "Кассир : " + run.params().text(param::kPerson) + "    Дата с " + b + "  по " + e
                            : "Склад.    Дата с " + b + "  по " + e);
    if (!cashier) sink.text(5, 13, "Возврат");

    db::Query types(&run.transaction());
    types.sql().add("Select IDBSO, BSONAME From BSO Order by IDBSO");
    types.open();
    types.fetchAll();
    HeldRow type(types);
    std::vector<CustodySection> sections;
    std::vector<KeyedRuns> read;
    for (int k = 0; k < 5; ++k) {
        sections.push_back(cashier ? cashierSection(k) : warehouseSection(k));
        // The holder's field is named for a cashier alone, whose last section prints it.
        read.push_back(readRunsByKey(run, sections.back().lines, run.params(), sections.back().typeKey, {},
                                     cashier ? "PERSONNAME" : "", "SERIA"));
    }
    int counters[5] = {};
    for (size_t t = 0; t < types.rowCount(); ++t) {
        type.moveTo(t);
        // Levels the counters to the longest section so far. If the sections of a type took 4, 1,
        // 0, 0 and 7 rows, all become 7 and the next type starts at row 15 in each section. On the
        // first pass they are 0, which gives row 8.
        std::fill(std::begin(counters), std::end(counters), *std::max_element(std::begin(counters), std::end(counters)));
        const std::string name = type.text("BSONAME");
        for (int k = 0; k < 5; ++k) {
            // A section takes four columns, the label and three for the run: k = 0 uses 1 to 4, k
            // = 3 uses 13 to 16 and k = 4 uses 17 to 20, which leaves 21 for the holder.
            const int label = 1 + 4 * k;
            // typeKey is a C string; wrapping it compares the characters and not the address.
            const std::string key = std::string(sections[k].typeKey) == "IDBSO" ? type.text("IDBSO") : name;
            const std::vector<ListLine>& lines = runsOf(read[k], key);
            // The type's name is captured by reference, so this function must not outlive the pass
            // over the type.
            RunCells cells = [&, k, label](const ListLine& line, int row, CellSink& out) {
                out.text(row, label, name + " " + line.series);
                if (cashier && k == 4) out.text(row, 21, line.holder);
            };
            Placed placed = placeLines(lines, 8 + counters[k], {label + 1, label + 2, label + 3}, sink,
                                       nullptr, cells);
            counters[k] = placed.nextRow - 8;
        }
    }
}

// One template serves both cases; whether a cashier was chosen is asked when the job runs.
ReportJob cashierMovementJob() {
    return ReportJob{"ReportBSOKasir.xls", [](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillCashierMovement(run, sink);
                     }};
}

}  // namespace reports::blanks
