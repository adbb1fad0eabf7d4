#pragma once
// The blank movement report of one blank type (the window "Отчет по
// движению БСО по АК"): the layout number from the blank type, the series
// and the settings; the template and the layout it selects; the eleven
// layouts as definitions run by the blank-run engine.

#include <optional>
#include <string>

#include "reports/common/blank_runs.h"
#include "reports/common/report_run.h"

namespace reports::blanks {

// Names of the values the layouts read (besides the office's texts, the
// blank type param::kBlank, its name param::kBlankName and the series).
namespace param {
inline constexpr const char* kLayout = "BlankLayout";        // the layout number
inline constexpr const char* kExclude615 = "Exclude615";     // "Исключить 615" ticked
}  // namespace param

// The settings that remap a blank type to a layout.
struct LayoutSettings {
    std::string reportMA = "13";
    std::string reportKA = "12";
    std::string reportKMV = "23";
    std::string reportRZD = "44";
    int reportOP = 44;
    bool reportBSO555 = false;
};

// The layout number: the blank type (0 when none), 12 for the series
// "262", then each setting in turn (MA 13, KA 13, KMV 37, RZD 44, OP 137)
// compared with the number as the earlier ones left it. Throws
// std::invalid_argument naming a setting that is not a whole number.
int layoutNumber(std::optional<int> blankType, const std::string& series, const LayoutSettings& settings);

// The template of a layout number.
std::string layoutTemplate(int layout, bool reportBSO555);

// Fills the open workbook by the layout of the number; the run's params
// carry the blank type, its name, the series and the office's texts.
void fillBlankMovement(int layout, ReportRun& run, CellSink& sink);

// Every statement the layout runs, in its order. For the plan check and the
// benchmark's floor.
std::vector<std::vector<SqlLine>> blankMovementStatements(int layout);

// The report of a layout number as a window's job.
ReportJob blankMovementJob(int layout, bool reportBSO555);

}  // namespace reports::blanks
