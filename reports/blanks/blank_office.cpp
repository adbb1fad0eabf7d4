#include "reports/blanks/blank_office.h"

#include <algorithm>
#include <iterator>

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

// One section: its statement, the field that names a row's blank type,
// the row counter it shares, its columns, and the cells its runs add.
struct OfficeSection {
    std::vector<SqlLine> lines;
    const char* typeKey = "BSONAME";  // or "IDBSO"
    int counter = 0;
    SectionColumns columns;
    bool typeName = false;  // the type's name in column 1
    bool series = false;    // the series in column 2
    int holder = 0;         // the holder's column; runs break at a change of holder
};

// The type filters: the one type chosen, or every type, each row keyed by
// its type and the rows split per type after one read.
SqlLine byName(bool oneType) {
    return oneType ? SqlLine("Where BSOName = ", bound(param::kTypeName)) : SqlLine("Where BSOName is not null");
}
SqlLine byId(bool oneType) {
    return oneType ? SqlLine("Where o.IDBSO = ", bound(rp::kBlank)) : SqlLine("Where o.IDBSO is not null");
}

std::vector<OfficeSection> warehouseSections(bool oneType) {
    return {
        {{"Select distinct BSONAME, SERIA, Number From VBSOSklad", byName(oneType),
          SqlLine("and DateIn < ", bound(kBegin)), SqlLine("and (DateOut >= ", bound(kBegin), " or DateOut is null)"),
          "Order by  NUMBER"},
         "BSONAME", 0, {3, 4, 6}, true, true},
        {{"Select o.IDBSOORDER, o.IDBSO, o.NUMBER, o.SERIA From BSOOrder o", byId(oneType),
          SqlLine("and ((o.BSODataIn >= ", bound(kBegin), ")"), SqlLine("and (o.BSODataIn < ", bound(kDayAfter), "))"),
          "Order by  NUMBER"},
         "IDBSO", 1, {7, 8, 10}, true},
        {{"Select o.IDBSOORDER, o.IDBSO, o.NUMBER, o.SERIA From BSOOrder o", byId(oneType),
          SqlLine("and ((o.BSODataOut >= ", bound(kBegin), ")"), SqlLine("and (o.BSODataOut < ", bound(kDayAfter), "))"),
          "Order by  NUMBER"},
         "IDBSO", 2, {11, 12, 14}},
        {{"Select distinct BSONAME, SERIA, Number From VBSOSklad", byName(oneType),
          SqlLine("and ((DateOut is Null)or(DateOut >= ", bound(kDayAfter), "))"), "and (DateIn is not Null)",
          SqlLine("and (DateIn < ", bound(kDayAfter), ")"), "Order by NUMBER"},
         "BSONAME", 3, {23, 24, 26}},
    };
}

std::vector<OfficeSection> cashierSections(bool oneType) {
    const SqlLine holders("and (PersonName is not Null and PersonName <> 'в АК')");
    const SqlLine order(oneType ? "Order by  NUMBER, PersonName" : "Order by  NUMBER");
    return {
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, DateOut, SellDate, PERSONName From vBSOLog1",
          byName(oneType), holders, SqlLine("and DateIn < ", bound(kBegin)),
          SqlLine("and ((DateOut >= ", bound(kBegin), ")or(DateOut is Null))"),
          SqlLine("and ((SellDate >= ", bound(kBegin), ")or(SellDate is Null))"), order},
         "BSONAME", 0, {3, 4, 6}, true, true, 5},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateOut, PERSONName From vBSOLog1", byName(oneType),
          SqlLine("and DateOut >= ", bound(kBegin)), SqlLine("and DateOut < ", bound(kDayAfter)), order},
         "BSONAME", 1, {11, 12, 14}, false, false, 13},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, PERSONName From vBSOLog1", byName(oneType),
          SqlLine("and DateIn >= ", bound(kBegin)), SqlLine("and DateIn < ", bound(kDayAfter)), order},
         "BSONAME", 2, {15, 16, 18}, false, false, 17},
        // The sales of every holder but person 0 and the warehouse, in
        // both reports.
        {{"Select o.IDBSOORDER, o.IDBSO, o.NUMBER, o.SERIA, s.SellDate, p.PersonName From BSOOrder o",
          "left join person p on p.idperson = o.idperson", "inner join sell s on s.idSell = o.idSell", byId(oneType),
          SqlLine("and ((s.SellDate >= ", bound(kBegin), ")"), SqlLine("and (s.SellDate < ", bound(kDayAfter), "))"),
          "and((o.idperson != 0)and(o.idperson != 10)and(o.idperson is not null))",
          oneType ? "Order by  NUMBER, PersonName" : "Order by   NUMBER"},
         "IDBSO", 2, {19, 20, 22}, false, false, 21},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, DateOut, SellDate, PERSONName From vBSOLog1",
          byName(oneType), SqlLine("and DateIn < ", bound(kDayAfter)),
          SqlLine("and ((DateOut >= ", bound(kDayAfter), ")or(DateOut is Null))"),
          SqlLine("and ((SellDate >= ", bound(kDayAfter), ")or(SellDate is Null))"), holders,
          oneType ? "Order by  NUMBER, PersonName" : "Order by NUMBER"},
         "BSONAME", 3, {23, 24, 26}, false, false, 25},
    };
}

struct BlankType {
    db::Value id;
    std::string name;
};

// Each section read once for every type, its records split per type.
std::vector<KeyedRecords> readSections(ReportRun& run, const Params& params, const std::vector<OfficeSection>& sections) {
    std::vector<KeyedRecords> read;
    for (const OfficeSection& section : sections)
        read.push_back(readRecordsByKey(run, section.lines, params, section.typeKey,
                                        section.holder ? "PERSONNAME" : "", "SERIA"));
    return read;
}

class OfficeSheet {
public:
    explicit OfficeSheet(CellSink& sink) : m_sink(sink) {}

    void align() { std::fill(std::begin(m_counters), std::end(m_counters), *std::max_element(std::begin(m_counters), std::end(m_counters))); }

    void list(const std::vector<OfficeSection>& sections, const std::vector<KeyedRecords>& read, const BlankType& type,
              bool nameInReceived) {
        const bool numberSeries = !type.id.isNull() && type.id.toInt64() == 10;
        for (size_t s = 0; s < sections.size(); ++s) {
            const OfficeSection& section = sections[s];
            const bool name = section.typeName && (section.series || nameInReceived);
            RunCells cells = [&](const ListLine& line, int row, CellSink& out) {
                if (name) out.text(row, 1, type.name);
                if (section.series)
                    out.text(row, 2, !line.series.empty() && !numberSeries ? line.series : line.last.substr(0, 2));
                if (section.holder) out.text(row, section.holder, line.holder);
            };
            const std::string key = std::string(section.typeKey) == "IDBSO" ? type.id.toString() : type.name;
            const std::vector<BlankRecord>& records = recordsOf(read[s], key);
            int& counter = m_counters[section.counter];
            Placed placed = placeLines(listRuns(records, {0, section.holder != 0}), kFirstRow + counter,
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
    for (const auto& sections : {warehouseSections(oneType), cashierSections(oneType)})
        for (const OfficeSection& section : sections) all.push_back(section.lines);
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
    const std::vector<OfficeSection> warehouse = warehouseSections(oneType);
    const std::vector<OfficeSection> cashiers = cashierSections(oneType);
    const std::vector<KeyedRecords> warehouseRead = readSections(run, params, warehouse);
    const std::vector<KeyedRecords> cashiersRead = readSections(run, params, cashiers);
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(warehouse, warehouseRead, type, !oneType);
    }
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(cashiers, cashiersRead, type, false);
    }
}

ReportJob officeMovementJob() {
    return ReportJob{"ReportBSOMoving1.xls", [](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillOfficeMovement(run, sink);
                     }};
}

}  // namespace reports::blanks
