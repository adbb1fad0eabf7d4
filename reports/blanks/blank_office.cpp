#include "reports/blanks/blank_office.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/db/query.h"
#include "reports/blanks/blank_custody.h"
#include "reports/common/period.h"
#include "reports/common/result_row.h"

namespace reports::blanks {

namespace {

namespace rp = reports::param;

const char* const kBegin = rp::kPeriodBegin;
const char* const kDayAfter = rp::kPeriodDayAfter;
constexpr int kFirstRow = 6;

// One section: the row counter it shares, its columns, and the cells its
// runs add.
struct OfficeSection {
    int counter = 0;
    SectionColumns columns;
    bool typeName = false;  // the type's name in column 1
    bool series = false;    // the series in column 2
    int holder = 0;         // the holder's column; runs break at a change of holder
};

// A section a statement serves: the rows for which its condition holds (an
// empty condition keeps every row); for a read sorted here, the fields its
// rows are distinct by besides the number, the holder and the series.
struct SectionRows {
    size_t section = 0;
    RowCondition condition;
    std::vector<std::string> distinctBy = {};
};

// One statement and the sections it serves, each row keyed by its blank
// type (the field that names it).
struct OfficeRead {
    std::vector<SqlLine> lines;
    const char* typeKey = "BSONAME";  // or "IDBSO"
    std::vector<SectionRows> sections;
    // A custody read's rows come neither distinct nor in order: they are
    // sorted here, per section.
    bool sortedHere = false;
};

struct OfficePart {
    std::vector<OfficeSection> sections;
    std::vector<OfficeRead> reads;
    bool holders = false;  // the rows name their holder
};

// The type filters: the one type chosen, or every type, each row keyed by
// its type and the rows split per type after one read.
SqlLine byName(bool oneType) {
    return oneType ? SqlLine("Where BSOName = ", bound(param::kTypeName)) : SqlLine("Where BSOName is not null");
}
SqlLine byId(bool oneType) {
    return oneType ? SqlLine("Where o.IDBSO = ", bound(rp::kBlank)) : SqlLine("Where o.IDBSO is not null");
}

// Within the period: on or after its first day, before the day after it.
RowCondition within(const char* field, const db::Value& begin, const db::Value& dayAfter) {
    return {{fieldNotBefore(field, begin), fieldBefore(field, dayAfter)}};
}

// The statements list NUMBER first among their distinct fields: the server
// then sorts once for both the distinct rows and their order.

// `begin` and `dayAfter` are the period's bounds (the conditions that split
// a read's rows between sections read them; any values do for the
// statements alone).
OfficePart warehousePart(bool oneType, const db::Value& begin, const db::Value& dayAfter) {
    OfficePart part;
    part.sections = {{0, {3, 4, 6}, true, true}, {1, {7, 8, 10}, true}, {2, {11, 12, 14}}, {3, {23, 24, 26}}};
    part.reads = {
        {{"Select distinct NUMBER, BSONAME, SERIA From VBSOSklad", byName(oneType),
          SqlLine("and DateIn < ", bound(kBegin)), SqlLine("and (DateOut >= ", bound(kBegin), " or DateOut is null)"),
          "Order by  NUMBER"},
         "BSONAME", {{0, {}}}},
        // The blanks received and those issued in the period by one walk
        // over the stock in number order; most blanks of a long period are
        // both.
        {{"Select o.IDBSO, o.NUMBER, o.SERIA, o.BSODATAIN, o.BSODATAOUT From BSOOrder o", byId(oneType),
          SqlLine("and (((o.BSODataIn >= ", bound(kBegin), ") and (o.BSODataIn < ", bound(kDayAfter), "))"),
          SqlLine("or ((o.BSODataOut >= ", bound(kBegin), ") and (o.BSODataOut < ", bound(kDayAfter), ")))"),
          "Order by  NUMBER"},
         "IDBSO", {{1, within("BSODATAIN", begin, dayAfter)}, {2, within("BSODATAOUT", begin, dayAfter)}}},
        {{"Select distinct NUMBER, BSONAME, SERIA From VBSOSklad", byName(oneType),
          SqlLine("and ((DateOut is Null)or(DateOut >= ", bound(kDayAfter), "))"), "and (DateIn is not Null)",
          SqlLine("and (DateIn < ", bound(kDayAfter), ")"), "Order by NUMBER"},
         "BSONAME", {{3, {}}}},
    };
    return part;
}

// Held by a cashier at a moment: taken before it, not passed on nor sold
// before it, by a named holder other than the airline (CASHIER).
RowCondition heldAt(const db::Value& moment) {
    return {{fieldIs("CASHIER", 1), fieldBefore("DATEIN", moment), fieldNotBefore("DATEOUT", moment),
             fieldNotBefore("SELLDATE", moment)}};
}

// The custody rows are read once for four sections: the balances at the
// start and at the end, the blanks passed on and those received in the
// period. Over a long period nearly every row is received in it, and most
// of those held at either moment too: three reads of them joined row by
// row to the blank, its sale and its type cost nearly three times one. The
// holder is named by id and found in memory (kHolders). Each section keeps
// its rows distinct by the fields a distinct read of its own would select;
// the rows come neither distinct nor in order, and are sorted here (the
// server's sort of these wide rows cost more than reading them).
OfficeRead custodyRead(bool oneType, const db::Value& begin, const db::Value& dayAfter) {
    std::vector<SqlLine> lines{"Select NUMBER, l.IDPERSON, BSONAME, SERIA, DateIn, DateOut, SellDate"};
    for (SqlLine& line : custodyFrom(Holder::ById, Sale::Any)) lines.push_back(std::move(line));
    lines.insert(lines.end(),
                 {byName(oneType),
                  // Held at the start or at the end: taken by the last day,
                  // neither passed on nor sold before the first.
                  SqlLine("and (((DateIn < ", bound(kDayAfter), ")and((DateOut >= ", bound(kBegin),
                          ")or(DateOut is Null))"),
                  SqlLine("and ((SellDate >= ", bound(kBegin), ")or(SellDate is Null)))"),
                  SqlLine("or ((DateOut >= ", bound(kBegin), ")and(DateOut < ", bound(kDayAfter), "))"),
                  SqlLine("or ((DateIn >= ", bound(kBegin), ")and(DateIn < ", bound(kDayAfter), ")))")});
    const std::vector<std::string> balance{"DATEIN", "DATEOUT", "SELLDATE"};
    return {lines,
            "BSONAME",
            {{0, heldAt(begin), balance},
             {4, heldAt(dayAfter), balance},
             {1, within("DATEOUT", begin, dayAfter), {"DATEOUT"}},
             {2, within("DATEIN", begin, dayAfter), {"DATEIN"}}},
            true};
}

// Every person by id: the name (PERSONNAME) and whether the holder counts
// as a cashier in the balances (CASHIER 1: named, and not the airline, as
// the server compares names; else NULL, as for a missing person). The
// custody and sale reads name their holder by id, and these are looked up
// for them.
const KeyLookup kHolders{"Holders",
                         {"IDPERSON"},
                         {"Select IDPERSON, PERSONNAME, case when PERSONNAME <> 'в АК' then 1 end as CASHIER "
                          "From PERSON"},
                         {"IDPERSON"},
                         {"PERSONNAME", "CASHIER"}};
const std::vector<JoinedField> kHolderFields{{"PERSONNAME", "Holders", 0, {"IDPERSON"}},
                                             {"CASHIER", "Holders", 1, {"IDPERSON"}}};

LookupTable readHolders(ReportRun& run) {
    LookupTable holders;
    holders[kHolders.name] = {&kHolders, readKeyLookup(kHolders, {}, run)};
    return holders;
}

OfficePart cashierPart(bool oneType, const db::Value& begin, const db::Value& dayAfter) {
    OfficePart part;
    part.holders = true;
    part.sections = {{0, {3, 4, 6}, true, true, 5},
                     {1, {11, 12, 14}, false, false, 13},
                     {2, {15, 16, 18}, false, false, 17},
                     {2, {19, 20, 22}, false, false, 21},
                     {3, {23, 24, 26}, false, false, 25}};
    part.reads = {
        custodyRead(oneType, begin, dayAfter),
        // The sales of every holder but person 0 and the warehouse, in
        // both reports. The sale joined first: the server finds the blanks
        // by the sales of the period rather than reading every blank. Each
        // blank is a row of its own (its key sorted last keeps it so). The
        // holder is the blank's, named by id.
        {{"Select o.IDBSOORDER, o.IDBSO, o.NUMBER, o.SERIA, s.SellDate, o.IDPERSON From BSOOrder o",
          "inner join sell s on s.idSell = o.idSell", byId(oneType),
          SqlLine("and ((s.SellDate >= ", bound(kBegin), ")"), SqlLine("and (s.SellDate < ", bound(kDayAfter), "))"),
          "and((o.idperson != 0)and(o.idperson != 10)and(o.idperson is not null))"},
         "IDBSO", {{3, {}, {"IDBSOORDER"}}}, true},
    };
    return part;
}

struct BlankType {
    db::Value id;
    std::string name;
};

// Each statement read once for every type, its rows split per section and
// per type.
std::vector<KeyedRuns> readPart(ReportRun& run, const Params& params, const OfficePart& part,
                                const LookupTable& holders) {
    std::vector<KeyedRuns> read(part.sections.size());
    for (const OfficeRead& r : part.reads) {
        std::vector<RowCondition> conditions;
        std::vector<std::vector<std::string>> distinctBy;
        for (const SectionRows& section : r.sections) {
            conditions.push_back(section.condition);
            distinctBy.push_back(section.distinctBy);
        }
        const ScanOptions scan{0, part.holders};
        const std::string holder = part.holders ? "PERSONNAME" : "";
        std::vector<KeyedRuns> split =
            r.sortedHere ? readSortedSplitRunsByKey(run, r.lines, params, conditions, r.typeKey, distinctBy, scan,
                                                    holder, "SERIA",
                                                    part.holders ? kHolderFields : std::vector<JoinedField>{}, holders)
                         : readSplitRunsByKey(run, r.lines, params, conditions, r.typeKey, scan, holder, "SERIA");
        for (size_t i = 0; i < r.sections.size(); ++i) read[r.sections[i].section] = std::move(split[i]);
    }
    return read;
}

// The field that keys each section's rows.
std::vector<const char*> typeKeys(const OfficePart& part) {
    std::vector<const char*> keys(part.sections.size(), "BSONAME");
    for (const OfficeRead& r : part.reads)
        for (const SectionRows& section : r.sections) keys[section.section] = r.typeKey;
    return keys;
}

class OfficeSheet {
public:
    explicit OfficeSheet(CellSink& sink) : m_sink(sink) {}

    void align() { std::fill(std::begin(m_counters), std::end(m_counters), *std::max_element(std::begin(m_counters), std::end(m_counters))); }

    void list(const OfficePart& part, const std::vector<KeyedRuns>& read, const BlankType& type,
              bool nameInReceived) {
        const bool numberSeries = !type.id.isNull() && type.id.toInt64() == 10;
        const std::vector<const char*> keys = typeKeys(part);
        for (size_t s = 0; s < part.sections.size(); ++s) {
            const OfficeSection& section = part.sections[s];
            const bool name = section.typeName && (section.series || nameInReceived);
            RunCells cells = [&](const ListLine& line, int row, CellSink& out) {
                if (name) out.text(row, 1, type.name);
                if (section.series)
                    out.text(row, 2, !line.series.empty() && !numberSeries ? line.series : line.last.substr(0, 2));
                if (section.holder) out.text(row, section.holder, line.holder);
            };
            const std::string key = std::string(keys[s]) == "IDBSO" ? type.id.toString() : type.name;
            int& counter = m_counters[section.counter];
            Placed placed = placeLines(runsOf(read[s], key), kFirstRow + counter,
                                       section.columns, m_sink, nullptr, cells);
            counter = placed.nextRow - kFirstRow;
        }
    }

private:
    CellSink& m_sink;
    int m_counters[4] = {};
};

}  // namespace

std::vector<std::vector<SqlLine>> officeMovementStatements(bool oneType) {
    std::vector<std::vector<SqlLine>> all;
    for (const OfficePart& part : {warehousePart(oneType, {}, {}), cashierPart(oneType, {}, {})})
        for (const OfficeRead& read : part.reads) all.push_back(read.lines);
    return all;
}

void fillOfficeMovement(ReportRun& run, CellSink& sink) {
    sink.text(2, 8, PeriodText(run.period(), "Отчетный период: "));
    const bool oneType = run.params().flag(rp::kBlankChosen);
    Params params = run.params();
    std::vector<BlankType> types;
    if (oneType) {
        types.push_back({run.params().get(rp::kBlank), run.params().text(rp::kBlankName)});
        params.set(param::kTypeName, types.front().name);
    } else {
        db::Query query(&run.transaction());
        query.sql().add("Select IDBSO, BSONAME From BSO Order by IDBSO");
        query.open();
        query.fetchAll();
        HeldRow row(query);
        for (size_t i = 0; i < query.rowCount(); ++i) {
            row.moveTo(i);
            types.push_back({row.value("IDBSO"), row.text("BSONAME")});
        }
    }
    OfficeSheet sheet(sink);
    const OfficePart warehouse = warehousePart(oneType, params.get(kBegin), params.get(kDayAfter));
    const OfficePart cashiers = cashierPart(oneType, params.get(kBegin), params.get(kDayAfter));
    const LookupTable holders = readHolders(run);
    const std::vector<KeyedRuns> warehouseRead = readPart(run, params, warehouse, {});
    const std::vector<KeyedRuns> cashiersRead = readPart(run, params, cashiers, holders);
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(warehouse, warehouseRead, type, !oneType);
    }
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(cashiers, cashiersRead, type, false);
    }
}

void eachOfficeCustodyRow(ReportRun& run, const Params& params, bool oneType,
                          const std::function<void(const ResultRow&)>& take) {
    const LookupTable holders = readHolders(run);
    const std::unique_ptr<db::Statement> cursor = run.openCursor(custodyRead(oneType, {}, {}).lines, params);
    db::FetchAhead rows(*cursor);
    const FetchedRow row(*cursor, rows);
    const JoinedRow joined(row, kHolderFields, holders);
    while (rows.next()) take(joined);
}

ReportJob officeMovementJob() {
    return ReportJob{"ReportBSOMoving1.xls", [](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillOfficeMovement(run, sink);
                     }};
}

}  // namespace reports::blanks
