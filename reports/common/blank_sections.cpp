#include "reports/common/blank_sections.h"

#include <stdexcept>

namespace reports::blanks {

namespace {

const char* const kBegin = reports::param::kPeriodBegin;
const char* const kDayAfter = reports::param::kPeriodDayAfter;

SqlLine penaltyLine(Penalty penalty) {
    if (penalty == Penalty::ExcludedExcept40)
        return "and (((idoperationtype <> 4)or(substring(number from 1 for 2) ='40')) or (idoperationtype is null))";
    return "and ((idoperationtype <>4) or (idoperationtype is null))";
}

void addDates(Section section, std::vector<SqlLine>& lines) {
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
}

enum class Dates { OfSection, Balances };

std::vector<SqlLine> statement(Section section, const SectionOptions& options, Dates dates) {
    const std::string table = options.unaliased ? "BSOOrder" : "o";
    const std::string from = options.unaliased ? "From BSOOrder" : "From BSOOrder o";
    std::vector<SqlLine> lines;
    // NUMBER first of the distinct fields: one sort of the rows serves both
    // the distinct and the order.
    if (section == Section::Received) {
        lines.push_back("Select distinct number, idbsoorder, seria,  bsodatain From BSOOrder");
        lines.push_back(SqlLine("Where bsoorder.IDBSO = ", bound(reports::param::kBlank)));
    } else {
        lines.push_back("Select distinct number, idbsoorder, seria, selldate, bsodatain, bsodataout " + from);
        // Used blanks are sold ones: with the sale joined rather than left
        // joined the server finds them by the sale's date instead of reading
        // the type's whole stock.
        const char* join = section == Section::Used ? "join" : "left join";
        lines.push_back(std::string(join) + " sell s on (s.idsell = " + table + ".idsell)");
        lines.push_back(SqlLine("Where " + table + ".IDBSO = ", bound(reports::param::kBlank)));
    }
    if (options.series)
        lines.push_back(SqlLine("and Seria = ", bound(param::kSeries)).onlyIf(ifSet(param::kSeriesGiven)));
    if (dates == Dates::Balances) {
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kDayAfter), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kBegin), ")"));
        lines.push_back("  or (SellDate is Null))");
    } else {
        addDates(section, lines);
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

}  // namespace

std::vector<SqlLine> sectionStatement(Section section, const SectionOptions& options) {
    return statement(section, options, Dates::OfSection);
}

std::vector<SqlLine> balancesStatement(const SectionOptions& options) {
    return statement(Section::Opening, options, Dates::Balances);
}

RowCondition balanceCondition(Section section, const Params& params) {
    if (section != Section::Opening && section != Section::Closing)
        throw std::logic_error("Остаток бланков бывает только на начало или на конец периода");
    // In stock at a moment: received before it, not sold before it.
    const db::Value& moment = params.get(section == Section::Opening ? kBegin : kDayAfter);
    return {{fieldBefore("BSODATAIN", moment), fieldNotBefore("SELLDATE", moment)}};
}

namespace {

bool selectAlike(const SectionOptions& a, const SectionOptions& b) {
    return a.series == b.series && a.penalty == b.penalty && a.personFilter == b.personFilter &&
           a.layoutLines.empty() && b.layoutLines.empty();
}

}  // namespace

std::vector<std::vector<SqlLine>> sectionStatements(const SectionOptions (&options)[4]) {
    std::vector<std::vector<SqlLine>> all;
    const bool oneRead = selectAlike(options[0], options[3]);
    if (oneRead) all.push_back(balancesStatement(options[0]));
    for (Section section : kSections) {
        const bool balance = section == Section::Opening || section == Section::Closing;
        if (!oneRead || !balance) all.push_back(sectionStatement(section, options[static_cast<size_t>(section)]));
    }
    return all;
}

std::vector<std::vector<BlankRecord>> readSections(ReportRun& run, const SectionOptions (&options)[4],
                                                   const Params& params, const std::string& seriesField) {
    auto read = [&](Section section) {
        return readRecords(run, sectionStatement(section, options[static_cast<size_t>(section)]), params, "",
                           seriesField);
    };
    if (!selectAlike(options[0], options[3]))
        return {read(Section::Opening), read(Section::Received), read(Section::Used), read(Section::Closing)};
    std::vector<std::vector<BlankRecord>> balances =
        readSplit(run, balancesStatement(options[0]), params,
                  {balanceCondition(Section::Opening, params), balanceCondition(Section::Closing, params)}, "",
                  seriesField);
    return {std::move(balances[0]), read(Section::Received), read(Section::Used), std::move(balances[1])};
}

}  // namespace reports::blanks
