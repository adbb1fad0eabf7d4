#pragma once
// The two exports as data: which files they write in which order, which
// tables they stamp afterwards, and the texts they show and log.
//
// The export of operational data writes nine files and stamps the same nine
// tables (and closes the sales it stamps). The export of directories writes
// 22 files and stamps 22 tables in its own order: COUNTRY is stamped though no
// file is written for it; PERSON is written but never stamped.

#include <span>
#include <string>
#include <string_view>

#include "exchange/layouts.h"

namespace exchange {

struct FileStep {
    const TableLayout* layout;
    std::string_view statusWord;  // shown as "Выгружается " + statusWord
};

struct StampStep {
    std::string_view table;  // database table, upper case
    std::string_view name;   // names the step in a failure line: "Update AirCompany"
    bool closesRows;         // also sets CLOSED = 1 on the rows it stamps (sales only)
};

struct ExportPlan {
    std::span<const FileStep> files;
    std::span<const StampStep> stamps;
    std::string_view doneStatus;   // status line when everything is done
    std::string_view doneLogLine;  // Error.log line when everything is done
    std::string_view failurePrefix;
    // Whether a failure line names the step (table word or stamp) that failed.
    bool failureNamesStep;
};

// "Экспорт данных": cupon, Sell, BSOOrder, BSOLog, Firm, Passenger, Inkassa,
// trace, taxes.
const ExportPlan& operationalExportPlan();
// "Экспорт справочников": AIRCOMPANY ... USERS, Firm.
const ExportPlan& directoryExportPlan();

// The status once every file is written, before the stamps.
inline constexpr std::string_view kFilesWrittenStatus = "Успешно завершена выгрузка";

// "Выгружается " + the step's status word.
std::string fileStatusText(const FileStep& step);

// The status text and Error.log line of a failed export: the plan's prefix,
// then (for the directory export) the failed step and a blank, then the
// message: "- сбой экспорта справочныx данных, таблица Firm disk full".
std::string failureText(const ExportPlan& plan, std::string_view step, std::string_view message);

}  // namespace exchange
