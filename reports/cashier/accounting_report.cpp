#include "reports/cashier/accounting_report.h"

#include <algorithm>
#include <exception>

#include "platform/ini/ini_file.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "reports/common/result_row.h"

namespace cashier {

using namespace reports;
using accounting::kGroup;

namespace {

std::string groupIdName(int group) { return "Report" + std::to_string(11 + group); }

// The lines that select group g of the query (each holds only while the
// group param is g). Groups 0-9 are their configured blank type, group 10
// every other type. The fees and VAT rows give group 1 the pair 2 and 7
// whatever is configured for it, so group 10 leaves that pair out there.
std::vector<SqlLine> groupClause(bool feesPair) {
    std::vector<SqlLine> lines;
    for (int g = 0; g < 10; ++g) {
        if (feesPair && g == 1)
            lines.push_back(SqlLine("and ((IDBSO  = 2)or(IDBSO  = 7))").onlyIf(ifEquals(kGroup, 1)));
        else
            lines.push_back(SqlLine("and IDBSO  = ", bound(groupIdName(g))).onlyIf(ifEquals(kGroup, g)));
    }
    for (int g = 0; g < 10; ++g)
        lines.push_back(SqlLine("and IDBSO <>", bound(groupIdName(g))).onlyIf(ifEquals(kGroup, 10)));
    if (feesPair) lines.push_back(SqlLine("and IDBSO <> 2 and IDBSO <> 7").onlyIf(ifEquals(kGroup, 10)));
    return lines;
}

const SqlLine kNoVoids = SqlLine("and IDOperationType <>3 ").onlyIf(ifSet("ReportNull"));

// head lines, the group clause, the period, then the tail lines.
std::vector<SqlLine> query(std::vector<SqlLine> head, bool feesPair, std::vector<SqlLine> tail) {
    std::vector<SqlLine> clause = groupClause(feesPair);
    head.insert(head.end(), clause.begin(), clause.end());
    head.push_back(SqlLine::period());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A cell holding the field's value as the query returns it.
LetterCell asRead(int row, int column, std::string field) {
    LetterCell cell{row, column, Rule::Custom};
    cell.custom = [field = std::move(field)](const ResultRow& r) { return asReadCell(r.value(field)); };
    return cell;
}

LetterCell always(LetterCell cell) {
    cell.ungated = true;
    return cell;
}

LetterCell onlyWhen(LetterCell cell, Condition when) {
    cell.when = std::move(when);
    return cell;
}

LetterCell withFields(LetterCell cell, std::vector<FieldsIf> also) {
    cell.alsoFields = std::move(also);
    return cell;
}

LetterBlock integerGated(LetterBlock block, std::string field) {
    block.integerGate = std::move(field);
    return block;
}

const ColumnGroups kGroups{accounting::kGroups, 4, kGroup};

std::vector<SqlLine> firmList(const char* payLine) {
    return {"Select FirmName From Firm",
            "Where FirmName in (",
            "Select FirmName From vSellFirm",
            SqlLine("Where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                    bound(param::kPeriodDayAfter)),
            payLine,
            ") Order by FirmName "};
}

// The fees of a firm's pay kind: IVU, Bron, BackPay and SborVPD; with
// `abcApplies` and ReportABC, IVU alone.
LetterBlock firmFees(const char* payLine, bool abcApplies) {
    LetterBlock block{query({"Select FirmName, Count(*), SUM(IVU), SUM(Bron), SUM(BackPay), SUM(SborVPD), "
                             "SUM(Fine) as Fine From vSellFirm",
                             payLine},
                            true, {kNoVoids, "group by FirmName"}),
                      true, {}};
    LetterCell all{2, 3, Rule::Sum, {"Sum", "Sum1", "Sum2", "Sum3"}, Kind::Kopecks};
    if (!abcApplies) {
        block.cells = {all};
        return block;
    }
    block.cells = {onlyWhen(all, unlessSet("ReportABC")),
                   onlyWhen({2, 3, Rule::Sum, {"Sum"}, Kind::Kopecks}, ifSet("ReportABC"))};
    return block;
}

}  // namespace

void addGroupIds(Params& params, const std::array<std::string, 10>& texts) {
    for (int g = 0; g < 10; ++g)
        params.set(groupIdName(g), blankTypeSetting(groupIdName(g), texts[static_cast<size_t>(g)]));
}

int nonCashStartRow(const std::filesystem::path& settingsFile) {
    try {
        ini::IniFile settings(settingsFile);
        std::string text = settings.readString("Report", "iRows", "");
        size_t used = 0;
        int row = std::stoi(text, &used);
        if (used != text.size() || row < 1) return accounting::kDefaultStartRow;
        return row;
    } catch (const std::invalid_argument&) {
        return accounting::kDefaultStartRow;
    } catch (const std::out_of_range&) {
        return accounting::kDefaultStartRow;
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой операции чтения строки начала отчета ", e.what());
        return accounting::kDefaultStartRow;
    }
}

RepeatedBlocks cashierBlocks() {
    const SqlLine cashPay("and ((IDPayType=1)or(IDPayType=5)or(IDPayType=7))");
    LetterBlock amounts{
        query({"Select IDPerson, Count(*), SUM(Itogo), SUM(COMMISION_NAL),  SUM(BackPay), SUM(Bron) as Bron, "
               "SUM(SborVPD) as VPD, SUM(Fine) as Fine From Sell",
               "Where IDPerson is not null", cashPay},
              false, {kNoVoids, "group by IDPerson"}),
        true,
        {always({1, 2, Rule::Integer, {"Count"}, Kind::Integer}),
         always(withFields({1, 3, Rule::Sum, {"Sum"}, Kind::Kopecks},
                           {{ifSet("ReportSbor"), {"Sum2"}},
                            {ifSet("ReportFine"), {"Fine"}},
                            {ifSet("ReportABC"), {"Bron", "VPD"}}})),
         asRead(1, 4, "Sum1")}};
    LetterBlock vat{query({"Select IDPerson, Count(*), SUM(TaxNDS) NDS From Sell", "Where IDPerson is not null",
                           cashPay},
                          true, {kNoVoids, "group by IDPerson"}),
                    true,
                    {asRead(3, 3, "NDS")},
                    ifSet("ReportDNS")};
    LetterBlock fees{
        query({"Select IDPerson, Count(*), SUM(IVU), SUM(Bron), SUM(BackPay), SUM(SborVPD), SUM(Fine) as Fine "
               "From Sell",
               "Where IDPerson is not null", " and ((IDPayType=1)or(IDPayType=5)or(IDPayType=7))"},
              true, {kNoVoids, "group by IDPerson"}),
        true,
        {onlyWhen(withFields({2, 3, Rule::Sum, {"Sum", "Sum1", "Sum3", "Fine"}, Kind::Kopecks},
                             {{unlessSet("ReportSbor"), {"Sum2"}}}),
                  unlessSet("ReportABC")),
         onlyWhen({2, 3, Rule::Sum, {"Sum"}, Kind::Kopecks}, ifSet("ReportABC"))}};
    return RepeatedBlocks{
        {"select * from PERSON", "Where PersonName is not null",
         SqlLine("and SubMorvel is null").onlyIf(ifEquals(accounting::kCashiers, 1)),
         SqlLine("and SubMorvel = 1").onlyIf(ifEquals(accounting::kCashiers, 2)), "Order by PersonName"},
        "IDPERSON",
        4,
        {{0, 1, Rule::Text, {"PERSONNAME"}, Kind::Text}},
        {"Формирование отчета по ", "PERSONNAME"},
        kGroups,
        {amounts, vat, fees}};
}

RepeatedBlocks voucherRows() {
    auto lines = [](const char* operation) {
        return query({"Select Count(*), SUM(Itogo), SUM(COMMISION_NAL) From Sell", operation, "and IDPayType=3"},
                     false, {});
    };
    LetterBlock sales{lines("Where IDOPERATIONTYPE = 1"), true,
                      {asRead(0, 2, "Count"), asRead(0, 3, "Sum"), asRead(0, 4, "Sum1")}};
    LetterBlock refunds{lines("Where IDOPERATIONTYPE = 2"), true,
                        {asRead(1, 2, "Count"),
                         {1, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer},
                         {1, 4, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer}}};
    return RepeatedBlocks{{}, "", 0, {}, {}, kGroups, {sales, refunds}};
}

RepeatedBlocks transferFirms() {
    // Pay kind 2 behind its count gate puts its count, amount and commission
    // in accumulators 0-2; pay kind 7's order part adds to them, written
    // whatever either returned. Fines count with pay kind 7 only.
    LetterBlock transfer = integerGated(
        LetterBlock{query({"Select FirmName, sum(Counts) Counts, sum(Itogo) Itogo, sum(Commision) Commision,  "
                           "SUM(Bron) Bron, SUM(BackPay) BackPay, SUM(SborVPD) SborVPD, SUM(Fine) as Fine "
                           "From vSellFirm",
                           "Where IDPayType = 2"},
                          false, {kNoVoids, "group by FirmName"}),
                    true,
                    {{0, 0, Rule::Sum, {"Counts"}, Kind::Double, "", Store::SetAccumulator, 0},
                     withFields({0, 0, Rule::Sum, {"Itogo"}, Kind::Double, "", Store::SetAccumulator, 1},
                                {{ifSet("ReportABC"), {"Bron", "BackPay", "SborVPD"}}}),
                     {0, 0, Rule::Sum, {"Commision"}, Kind::Double, "", Store::SetAccumulator, 2}}},
        "Counts");
    LetterBlock orderPart{
        query({"Select FirmName, sum(Counts) Counts, sum(ItogP) Itogo, sum(CommisionP) CommisionP, SUM(Bron) Bron, "
               "SUM(BackPay) BackPay, SUM(SborVPD) SborVPD, SUM(Fine) as Fine From vSellFirm",
               "Where IDPayType = 7"},
              false, {kNoVoids, "group by FirmName"}),
        false,
        {{1, 2, Rule::Integer, {"Counts"}, Kind::Integer, "", Store::Cell, 0},
         withFields({1, 3, Rule::Sum, {"Itogo"}, Kind::Kopecks, "", Store::Cell, 1},
                    {{ifSet("ReportABC"), {"Bron", "BackPay", "SborVPD"}}, {ifSet("ReportFine"), {"Fine"}}}),
         {1, 4, Rule::Sum, {"CommisionP"}, Kind::Kopecks, "", Store::Cell, 2}}};
    return RepeatedBlocks{firmList("and (IDPayType = 2 or IDPayType = 7)"),
                          "FIRMNAME",
                          3,
                          {{0, 1, Rule::Text, {"FIRMNAME"}, Kind::Text}},
                          {"Формирование отчета п/п по ", "FIRMNAME"},
                          kGroups,
                          {transfer, orderPart, firmFees("Where IDPayType = 2", true)},
                          3};
}

RepeatedBlocks offsetFirms() {
    LetterBlock offset = integerGated(
        LetterBlock{query({"Select FirmName, sum(Counts) Counts, sum(Itogo) Itogo, sum(Commision) Commision "
                           "From vSellFirm",
                           "Where IDPayType = 4"},
                          false, {kNoVoids, "group by FirmName"}),
                    true,
                    {asRead(1, 2, "Counts"), asRead(1, 3, "Itogo"), asRead(1, 4, "Commision")}},
        "Counts");
    return RepeatedBlocks{firmList("and IDPayType = 4 "),
                          "FIRMNAME",
                          3,
                          {{0, 1, Rule::Text, {"FIRMNAME"}, Kind::Text}},
                          {"Формирование отчета В/З по ", "FIRMNAME"},
                          kGroups,
                          {offset, firmFees("Where IDPayType = 4", false)}};
}

void fillAccountingReport(ReportRun& run, workbook::Workbook& book) {
    // The status line is cleared however the run ends.
    struct ClearStatus {
        ~ClearStatus() { ui::showStatus(""); }
    } clearStatus;
    ui::showStatus("Формирование отчета для бухгалтерии");
    writeHeader({{1, 1, {PeriodTextPart{"ОТЧЕТ ДЛЯ БУХГАЛТЕРИИ ЗА ПЕРИОД С ", " по "}}}}, run, book);
    const int afterCashiers = runRepeated(cashierBlocks(), run, book, 8);
    if (run.params().integer(accounting::kCashiers) >= 2) return;

    ui::showStatus("Формирование отчета по безналу");
    const int start = std::max(static_cast<int>(run.params().integer(accounting::kStartRow)), afterCashiers);
    runRepeated(voucherRows(), run, book, start);
    ui::showStatus("Формирование отчета по фирмам");
    const int afterTransfer = runRepeated(transferFirms(), run, book, start + 3);
    ui::showStatus("Формирование отчета по В/З");
    runRepeated(offsetFirms(), run, book, std::max(start + 66, afterTransfer));
}

ReportJob accountingReportJob() { return ReportJob{"Report1.xlt", fillAccountingReport}; }

}  // namespace cashier
