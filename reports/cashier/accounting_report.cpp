#include "reports/cashier/accounting_report.h"

#include <algorithm>
#include <cstdint>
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

// Whether the rows of a blank type go into group g. Groups 0-9 are their
// configured blank type, group 10 every other type. The fees and VAT rows
// give group 1 the pair 2 and 7 whatever is configured for it, so group 10
// leaves that pair out there. A sale without a blank type is in no group.
bool inGroup(const db::Value& blank, int group, const Params& params, bool feesPair) {
    if (blank.isNull()) return false;
    const std::int64_t type = blank.toInt64();
    const bool pair = type == 2 || type == 7;
    if (group < 10) return feesPair && group == 1 ? pair : type == params.integer(groupIdName(group));
    for (int g = 0; g < 10; ++g)
        if (type == params.integer(groupIdName(g))) return false;
    return !(feesPair && pair);
}

// Each query runs once for all eleven groups, its rows per blank type
// added into the groups that type belongs to.
GroupSplit byBlankType(bool feesPair) {
    return {"IDBSO", [feesPair](const db::Value& blank, int group, const Params& params) {
                return inGroup(blank, group, params, feesPair);
            }};
}

const SqlLine kNoVoids = SqlLine("and IDOperationType <>3 ").onlyIf(ifSet("ReportNull"));

// head lines, the period, then the tail lines.
std::vector<SqlLine> query(std::vector<SqlLine> head, std::vector<SqlLine> tail) {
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

// The sales of firms, each firm by its passenger, as the view of firm sales
// joins them; read here directly, as the view groups them by day first and
// a condition on the day then never reaches the sales' own index.
const std::string kFirmSales =
    "From Sell s join Passenger ps on ps.IDPassenger = s.Passenger join Firm fm on fm.IDFirm = ps.IDFirm";

// Every firm whose name a sale of the period and pay kind names, in name
// order. The names are read from the period's sales once and joined to the
// firms by name (a list of names tested per firm makes the server read each
// firm's sales of every period again).
std::vector<SqlLine> firmList(const char* payLine) {
    return {"Select fr.FirmName From Firm fr",
            "join (Select distinct fm.FirmName " + kFirmSales,
            SqlLine("      Where s.SellDate >= ", bound(param::kPeriodBegin), " and s.SellDate < ",
                    bound(param::kPeriodDayAfter)),
            payLine,
            ") d on d.FirmName = fr.FirmName",
            "Order by fr.FirmName "};
}

// The sales of a pay kind per firm and blank type, every sum the firm
// blocks read (one statement serves the pay kind's blocks).
std::vector<SqlLine> firmSales(const char* payLine) {
    return query({"Select FirmName, IDBSO, Count(*), count(*) Counts, sum(Itogo) Itogo, sum(Commision) Commision, "
                  "SUM(IVU) IVU, SUM(Bron) Bron, SUM(BackPay) BackPay, SUM(SborVPD) SborVPD, SUM(Fine) as Fine " +
                      kFirmSales,
                  payLine},
                 {kNoVoids, "group by FirmName, IDBSO"});
}

// The fees of a firm's pay kind: IVU, Bron, BackPay and SborVPD; with
// `abcApplies` and ReportABC, IVU alone.
LetterBlock firmFees(const char* payLine, bool abcApplies) {
    LetterBlock block{firmSales(payLine), true, {}};
    LetterCell all{2, 3, Rule::Sum, {"IVU", "Bron", "BackPay", "SborVPD"}, Kind::Kopecks};
    if (!abcApplies) {
        block.cells = {all};
        return block;
    }
    block.cells = {onlyWhen(all, unlessSet("ReportABC")),
                   onlyWhen({2, 3, Rule::Sum, {"IVU"}, Kind::Kopecks}, ifSet("ReportABC"))};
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
    // One statement serves the three blocks: they differ only in the groups
    // of the fees and VAT rows.
    const std::vector<SqlLine> cashSales =
        query({"Select IDPerson, IDBSO, Count(*), SUM(Itogo) Itogo, SUM(COMMISION_NAL) CommisionNal, "
               "SUM(BackPay) BackPay, SUM(Bron) as Bron, SUM(SborVPD) as VPD, SUM(Fine) as Fine, SUM(TaxNDS) NDS, "
               "SUM(IVU) IVU From Sell",
               "Where IDPerson is not null", "and ((IDPayType=1)or(IDPayType=5)or(IDPayType=7))"},
              {kNoVoids, "group by IDPerson, IDBSO"});
    LetterBlock amounts{cashSales,
                        true,
                        {always({1, 2, Rule::Integer, {"Count"}, Kind::Integer}),
                         always(withFields({1, 3, Rule::Sum, {"Itogo"}, Kind::Kopecks},
                                           {{ifSet("ReportSbor"), {"BackPay"}},
                                            {ifSet("ReportFine"), {"Fine"}},
                                            {ifSet("ReportABC"), {"Bron", "VPD"}}})),
                         asRead(1, 4, "CommisionNal")}};
    LetterBlock vat{cashSales, true, {asRead(3, 3, "NDS")}, ifSet("ReportDNS")};
    LetterBlock fees{cashSales,
                     true,
                     {onlyWhen(withFields({2, 3, Rule::Sum, {"IVU", "Bron", "VPD", "Fine"}, Kind::Kopecks},
                                          {{unlessSet("ReportSbor"), {"BackPay"}}}),
                               unlessSet("ReportABC")),
                      onlyWhen({2, 3, Rule::Sum, {"IVU"}, Kind::Kopecks}, ifSet("ReportABC"))}};
    return RepeatedBlocks{
        {"select * from PERSON", "Where PersonName is not null",
         SqlLine("and SubMorvel is null").onlyIf(ifEquals(accounting::kCashiers, 1)),
         SqlLine("and SubMorvel = 1").onlyIf(ifEquals(accounting::kCashiers, 2)), "Order by PersonName"},
        "IDPERSON",
        4,
        {{0, 1, Rule::Text, {"PERSONNAME"}, Kind::Text}},
        {"Формирование отчета по ", "PERSONNAME"},
        kGroups,
        {amounts, vat, fees},
        0,
        {byBlankType(false), byBlankType(true), byBlankType(true)}};
}

RepeatedBlocks voucherRows() {
    auto lines = [](const char* operation) {
        return query({"Select IDBSO, Count(*), SUM(Itogo), SUM(COMMISION_NAL) From Sell", operation, "and IDPayType=3"},
                     {"group by IDBSO"});
    };
    LetterBlock sales{lines("Where IDOPERATIONTYPE = 1"), true,
                      {asRead(0, 2, "Count"), asRead(0, 3, "Sum"), asRead(0, 4, "Sum1")}};
    LetterBlock refunds{lines("Where IDOPERATIONTYPE = 2"), true,
                        {asRead(1, 2, "Count"),
                         {1, 3, Rule::RoundedAbsolute, {"Sum"}, Kind::Integer},
                         {1, 4, Rule::RoundedAbsolute, {"Sum1"}, Kind::Integer}}};
    return RepeatedBlocks{{}, "", 0, {}, {}, kGroups, {sales, refunds}, 0, {byBlankType(false), byBlankType(false)}};
}

RepeatedBlocks transferFirms() {
    // Pay kind 2 behind its count gate puts its count, amount and commission
    // in accumulators 0-2; pay kind 7's order part adds to them, written
    // whatever either returned. Fines count with pay kind 7 only.
    LetterBlock transfer = integerGated(
        LetterBlock{firmSales("Where IDPayType = 2"),
                    true,
                    {{0, 0, Rule::Sum, {"Counts"}, Kind::Double, "", Store::SetAccumulator, 0},
                     withFields({0, 0, Rule::Sum, {"Itogo"}, Kind::Double, "", Store::SetAccumulator, 1},
                                {{ifSet("ReportABC"), {"Bron", "BackPay", "SborVPD"}}}),
                     {0, 0, Rule::Sum, {"Commision"}, Kind::Double, "", Store::SetAccumulator, 2}}},
        "Counts");
    LetterBlock orderPart{
        query({"Select FirmName, IDBSO, count(*) Counts, sum(ItogP) Itogo, sum(CommisionP) CommisionP, SUM(Bron) Bron, "
               "SUM(BackPay) BackPay, SUM(SborVPD) SborVPD, SUM(Fine) as Fine " + kFirmSales,
               "Where IDPayType = 7"},
              {kNoVoids, "group by FirmName, IDBSO"}),
        false,
        {{1, 2, Rule::Integer, {"Counts"}, Kind::Integer, "", Store::Cell, 0},
         withFields({1, 3, Rule::Sum, {"Itogo"}, Kind::Kopecks, "", Store::Cell, 1},
                    {{ifSet("ReportABC"), {"Bron", "BackPay", "SborVPD"}}, {ifSet("ReportFine"), {"Fine"}}}),
         {1, 4, Rule::Sum, {"CommisionP"}, Kind::Kopecks, "", Store::Cell, 2}}};
    return RepeatedBlocks{firmList("      and (s.IDPayType = 2 or s.IDPayType = 7)"),
                          "FIRMNAME",
                          3,
                          {{0, 1, Rule::Text, {"FIRMNAME"}, Kind::Text}},
                          {"Формирование отчета п/п по ", "FIRMNAME"},
                          kGroups,
                          {transfer, orderPart, firmFees("Where IDPayType = 2", true)},
                          3,
                          {byBlankType(false), byBlankType(false), byBlankType(true)}};
}

RepeatedBlocks offsetFirms() {
    LetterBlock offset = integerGated(
        LetterBlock{firmSales("Where IDPayType = 4"),
                    true,
                    {asRead(1, 2, "Counts"), asRead(1, 3, "Itogo"), asRead(1, 4, "Commision")}},
        "Counts");
    return RepeatedBlocks{firmList("      and s.IDPayType = 4"),
                          "FIRMNAME",
                          3,
                          {{0, 1, Rule::Text, {"FIRMNAME"}, Kind::Text}},
                          {"Формирование отчета В/З по ", "FIRMNAME"},
                          kGroups,
                          {offset, firmFees("Where IDPayType = 4", false)},
                          0,
                          {byBlankType(false), byBlankType(true)}};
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
