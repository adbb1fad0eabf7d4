#pragma once
// The accounting report ("Отчет для бухгалтерии", template "Report1.xlt"):
// for the period, per cashier and per blank-type group, the number of
// sales, their amount, commission, fees and (with ReportDNS) VAT; then,
// unless only sub-agents are chosen, the non-cash takings of all cashiers:
// military vouchers, each firm paying by bank transfer, each firm paying by
// mutual offset.
//
// The sheet: cashier p from row 8 + 4p (name, amounts, fees, VAT); group g
// in columns 4g + 2 (counts), 4g + 3 (amounts, fees, VAT), 4g + 4
// (commission). The non-cash part starts at the row the settings give
// (108 by default): vouchers at R and R + 1, transfer firm f from R + 3 + 3f,
// offset firm f from R + 66 + 3f. A part that would run into the next moves
// that one down instead.
//
// Params: the office's switches "ReportNull", "ReportDNS", "ReportSbor",
// "ReportABC", "ReportFine" (flags); kCashiers, the item of "Кассиры"
// (0 "Общий", 1 "агенты", 2 "субагенты"); kStartRow; the group ids
// "Report11" .. "Report20" (whole numbers, see addGroupIds).

#include <array>
#include <filesystem>
#include <string>

#include "reports/common/params.h"
#include "reports/common/repeated_blocks.h"
#include "reports/common/report_run.h"

namespace cashier {

namespace accounting {
inline constexpr const char* kCashiers = "Cashiers";
inline constexpr const char* kStartRow = "StartRow";
inline constexpr const char* kGroup = "Group";
inline constexpr int kGroups = 11;
inline constexpr int kDefaultStartRow = 108;
}  // namespace accounting

// The group ids, the texts of Report11 .. Report20, as params of those
// names. Throws std::invalid_argument naming the first that is not a
// whole number.
void addGroupIds(reports::Params& params, const std::array<std::string, 10>& texts);

// The first row of the non-cash part: the whole number under [Report] iRows
// of the settings file; accounting::kDefaultStartRow when the key is absent
// or not a whole number, or when the file cannot be read (that failure is
// written to the error log).
int nonCashStartRow(const std::filesystem::path& settingsFile);

// The parts of the report, in the order they run.
reports::RepeatedBlocks cashierBlocks();
reports::RepeatedBlocks voucherRows();
reports::RepeatedBlocks transferFirms();
reports::RepeatedBlocks offsetFirms();

// The whole report into `book`. Throws as reports::runRepeated.
void fillAccountingReport(reports::ReportRun& run, workbook::Workbook& book);

reports::ReportJob accountingReportJob();

}  // namespace cashier
