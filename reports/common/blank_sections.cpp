#include "reports/common/blank_sections.h"

namespace reports::blanks {

namespace {

const char* const kBegin = reports::param::kPeriodBegin;
const char* const kDayAfter = reports::param::kPeriodDayAfter;

SqlLine penaltyLine(Penalty penalty) {
    if (penalty == Penalty::ExcludedExcept40)
        return "and (((idoperationtype <> 4)or(substring(number from 1 for 2) ='40')) or (idoperationtype is null))";
    return "and ((idoperationtype <>4) or (idoperationtype is null))";
}

}  // namespace

std::vector<SqlLine> sectionStatement(Section section, const SectionOptions& options) {
    const std::string table = options.unaliased ? "BSOOrder" : "o";
    const std::string from = options.unaliased ? "From BSOOrder" : "From BSOOrder o";
    std::vector<SqlLine> lines;
    if (section == Section::Received) {
        lines.push_back("Select distinct idbsoorder, number, seria,  bsodatain From BSOOrder");
        lines.push_back(SqlLine("Where bsoorder.IDBSO = ", bound(reports::param::kBlank)));
    } else {
        lines.push_back("Select distinct idbsoorder, number, seria, selldate, bsodatain, bsodataout " + from);
        // Used blanks are sold ones: with the sale joined rather than left
        // joined the server finds them by the sale's date instead of reading
        // the type's whole stock.
        const char* join = section == Section::Used ? "join" : "left join";
        lines.push_back(std::string(join) + " sell s on (s.idsell = " + table + ".idsell)");
        lines.push_back(SqlLine("Where " + table + ".IDBSO = ", bound(reports::param::kBlank)));
    }
    if (options.series)
        lines.push_back(SqlLine("and Seria = ", bound(param::kSeries)).onlyIf(ifSet(param::kSeriesGiven)));
    switch (section) {
    case Section::Opening:
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kBegin), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kBegin), ")"));
        lines.push_back("  or (SellDate is Null))");
        break;
    case Section::Received:
        lines.push_back(SqlLine("and BSODataIn >= ", bound(kBegin)));
        lines.push_back(SqlLine("and BSODataIn < ", bound(kDayAfter)));
        break;
    case Section::Used:
        lines.push_back(SqlLine("and SellDate >= ", bound(kBegin)));
        lines.push_back(SqlLine("and SellDate < ", bound(kDayAfter)));
        break;
    case Section::Closing:
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kDayAfter), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kDayAfter), ")"));
        lines.push_back("or (SellDate is Null))");
        break;
    }
    if (section != Section::Received && options.penalty != Penalty::Kept) lines.push_back(penaltyLine(options.penalty));
    if (options.personFilter) {
        const std::string holder = section == Section::Received ? "bsoorder" : table;
        lines.push_back("and (" + holder + ".idperson <> 0 or " + holder + ".idperson is null)");
    }
    lines.insert(lines.end(), options.layoutLines.begin(), options.layoutLines.end());
    lines.push_back("Order by NUMBER");
    return lines;
}

}  // namespace reports::blanks
