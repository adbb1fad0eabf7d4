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

// One section: its statement, the row counter it shares, its columns, and
// the cells its runs add.
struct OfficeSection {
    std::vector<SqlLine> lines;
    int counter = 0;
    SectionColumns columns;
    bool typeName = false;  // the type's name in column 1
    bool series = false;    // the series in column 2
    int holder = 0;         // the holder's column; runs break at a change of holder
};

std::vector<OfficeSection> warehouseSections() {
    const SqlLine byName("Where BSOName = ", bound(param::kTypeName));
    const SqlLine byId("Where o.IDBSO = ", bound(rp::kBlank));
    return {
        {{"Select distinct SERIA, Number From VBSOSklad", byName, SqlLine("and DateIn < ", bound(kBegin)),
          SqlLine("and (DateOut >= ", bound(kBegin), " or DateOut is null)"), "Order by  NUMBER"},
         0, {3, 4, 6}, true, true},
        {{"Select o.IDBSOORDER, o.NUMBER, o.SERIA From BSOOrder o", byId,
          SqlLine("and ((o.BSODataIn >= ", bound(kBegin), ")"), SqlLine("and (o.BSODataIn < ", bound(kDayAfter), "))"),
          "Order by  NUMBER"},
         1, {7, 8, 10}, true},
        {{"Select o.IDBSOORDER, o.NUMBER, o.SERIA From BSOOrder o", byId,
          SqlLine("and ((o.BSODataOut >= ", bound(kBegin), ")"), SqlLine("and (o.BSODataOut < ", bound(kDayAfter), "))"),
          "Order by  NUMBER"},
         2, {11, 12, 14}},
        {{"Select distinct SERIA, Number From VBSOSklad", byName,
          SqlLine("and ((DateOut is Null)or(DateOut >= ", bound(kDayAfter), "))"), "and (DateIn is not Null)",
          SqlLine("and (DateIn < ", bound(kDayAfter), ")"), "Order by NUMBER"},
         3, {23, 24, 26}},
    };
}

std::vector<OfficeSection> cashierSections(bool oneType) {
    const SqlLine byName("Where BSOName = ", bound(param::kTypeName));
    const SqlLine holders("and (PersonName is not Null and PersonName <> 'в АК')");
    const SqlLine order(oneType ? "Order by  NUMBER, PersonName" : "Order by  NUMBER");
    return {
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, DateOut, SellDate, PERSONName From vBSOLog1", byName, holders,
          SqlLine("and DateIn < ", bound(kBegin)), SqlLine("and ((DateOut >= ", bound(kBegin), ")or(DateOut is Null))"),
          SqlLine("and ((SellDate >= ", bound(kBegin), ")or(SellDate is Null))"), order},
         0, {3, 4, 6}, true, true, 5},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateOut, PERSONName From vBSOLog1", byName,
          SqlLine("and DateOut >= ", bound(kBegin)), SqlLine("and DateOut < ", bound(kDayAfter)), order},
         1, {11, 12, 14}, false, false, 13},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, PERSONName From vBSOLog1", byName,
          SqlLine("and DateIn >= ", bound(kBegin)), SqlLine("and DateIn < ", bound(kDayAfter)), order},
         2, {15, 16, 18}, false, false, 17},
        // The sales of every holder but person 0 and the warehouse, in
        // both reports.
        {{"Select o.IDBSOORDER, o.NUMBER, o.SERIA, s.SellDate, p.PersonName From BSOOrder o",
          "left join person p on p.idperson = o.idperson", "inner join sell s on s.idSell = o.idSell",
          SqlLine("Where o.IDBSO = ", bound(rp::kBlank)), SqlLine("and ((s.SellDate >= ", bound(kBegin), ")"),
          SqlLine("and (s.SellDate < ", bound(kDayAfter), "))"),
          "and((o.idperson != 0)and(o.idperson != 10)and(o.idperson is not null))",
          oneType ? "Order by  NUMBER, PersonName" : "Order by   NUMBER"},
         2, {19, 20, 22}, false, false, 21},
        {{"Select distinct BSONAME, SERIA, NUMBER, DateIn, DateOut, SellDate, PERSONName From vBSOLog1", byName,
          SqlLine("and DateIn < ", bound(kDayAfter)), SqlLine("and ((DateOut >= ", bound(kDayAfter), ")or(DateOut is Null))"),
          SqlLine("and ((SellDate >= ", bound(kDayAfter), ")or(SellDate is Null))"), holders,
          oneType ? "Order by  NUMBER, PersonName" : "Order by NUMBER"},
         3, {23, 24, 26}, false, false, 25},
    };
}

struct BlankType {
    db::Value id;
    std::string name;
};

class OfficeSheet {
public:
    OfficeSheet(ReportRun& run, CellSink& sink) : m_run(run), m_sink(sink) {}

    void align() { std::fill(std::begin(m_counters), std::end(m_counters), *std::max_element(std::begin(m_counters), std::end(m_counters))); }

    void list(const std::vector<OfficeSection>& sections, const BlankType& type, bool nameInReceived) {
        Params params = m_run.params();
        params.set(rp::kBlank, type.id);
        params.set(param::kTypeName, type.name);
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
            std::vector<BlankRecord> records =
                readRecords(m_run, section.lines, params, section.holder ? "PERSONNAME" : "", "SERIA");
            int& counter = m_counters[section.counter];
            Placed placed = placeLines(listRuns(records, {0, section.holder != 0}), kFirstRow + counter,
                                       section.columns, m_sink, nullptr, cells);
            counter = placed.nextRow - kFirstRow;
        }
    }

private:
    ReportRun& m_run;
    CellSink& m_sink;
    int m_counters[4] = {};
};

}  // namespace

void fillOfficeMovement(ReportRun& run, CellSink& sink) {
    sink.text(2, 8, PeriodText(run.period(), "Отчетный период: "));
    const bool oneType = run.params().flag(rp::kBlankChosen);
    std::vector<BlankType> types;
    if (oneType) {
        types.push_back({run.params().get(rp::kBlank), run.params().text(rp::kBlankName)});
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
    OfficeSheet sheet(run, sink);
    const std::vector<OfficeSection> warehouse = warehouseSections();
    const std::vector<OfficeSection> cashiers = cashierSections(oneType);
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(warehouse, type, !oneType);
    }
    for (const BlankType& type : types) {
        sheet.align();
        sheet.list(cashiers, type, false);
    }
}

ReportJob officeMovementJob() {
    return ReportJob{"ReportBSOMoving1.xls", [](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillOfficeMovement(run, sink);
                     }};
}

}  // namespace reports::blanks
