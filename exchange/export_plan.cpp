/*
 * Holds the two exports as constant data and builds the texts that go with them. Each plan joins a
 * list of files, a list of stamps and its closing and failure wording; runExport walks the files
 * first and the stamps afterwards, both in the order given here. The plans are function-local
 * statics, built on the first call and handed out by reference after that. A plan holds spans, not
 * copies, so the lists behind it must live as long as it does.
 */
#include "exchange/export_plan.h"

#include <vector>

namespace exchange {
namespace {

const TableLayout& layoutOf(std::string_view word) {
    // Plans are built once from the fixed layout tables; a missing word is a
    // mistake in this file, caught by the first test that runs.
    return *findLayout(word);
}

// Built on first use, after the layout tables exist.
std::vector<FileStep> operationalFiles() {
    // The layout's word goes into the file name and the second string into the status line, so the
    // two may differ in case: "trace" names the file while the user sees "Выгружается Trace".
    return {
        {&layoutOf("cupon"), "Cupon"},         {&layoutOf("Sell"), "Sell"},
        {&layoutOf("BSOOrder"), "BSOOrder"},   {&layoutOf("BSOLog"), "BSOLog"},
        {&layoutOf("Firm"), "Firm"},           {&layoutOf("Passenger"), "Passenger"},
        {&layoutOf("Inkassa"), "Inkassa"},     {&layoutOf("trace"), "Trace"},
        {&layoutOf("taxes"), "Taxes"},
    };
}

// SELL is the one entry with closesRows set, so its update also writes CLOSED = 1. The step names
// do not reach a failure line from this list, because the operational plan leaves failureNamesStep
// false.
const StampStep kOperationalStamps[] = {
    {"CUPON", "Update Cupon", false},         {"SELL", "Update Sell", true},
    {"BSOORDER", "Update BSOOrder", false},   {"BSOLOG", "Update BSOLog", false},
    {"FIRM", "Update Firm", false},           {"PASSENGER", "Update Passenger", false},
    {"INKASSA", "Update Inkassa", false},     {"TRACE", "Update Trace", false},
    {"TAXES", "Update Taxes", false},
};

// The directory files take their status word from the table word.
std::vector<FileStep> directoryFiles() {
    std::vector<FileStep> steps;
    for (const TableLayout* layout : directoryLayouts()) steps.push_back({layout, layout->word});
    return steps;
}

// No entry here closes rows. These names do show up in failures: an error while stamping CITY
// reads "таблица Update City" and then the message.
const StampStep kDirectoryStamps[] = {
    {"AIRCOMPANY", "Update AirCompany", false},     {"BSO", "Update BSO", false},
    {"CARRYTYPE", "Update CarryType", false},       {"CITY", "Update City", false},
    {"COUNTRY", "Update Country", false},           {"CURRENCY", "Update Currency", false},
    {"DOCUMENTTYPE", "Update DocumentType", false}, {"DOGOVOR", "Update Dogovor", false},
    {"DOGOVORTYPE", "Update DogovorType", false},   {"INKASSACODE", "Update InkassaCode", false},
    {"MENU", "Update Menu", false},                 {"OPERATIONTYPE", "Update OperationType", false},
    {"PAYTYPE", "Update PayType", false},           {"PERSENT", "Update Persent", false},
    {"PKP", "Update PKP", false},                   {"PLACE", "Update Place", false},
    {"TARIFFTYPE", "Update TariffType", false},     {"TRAIFF", "Update Traiff", false},
    {"USERMENU", "Update UserMenu", false},         {"USERROLE", "Update UserRole", false},
    {"USERS", "Update Users", false},               {"FIRM", "Update Firm", false},
};

}  // namespace

const ExportPlan& operationalExportPlan() {
    // Declared before the plan because the plan's span points into this vector; as a static that
    // is not changed again, it keeps the span valid between calls.
    static const std::vector<FileStep> files = operationalFiles();
    static const ExportPlan plan{files, kOperationalStamps, "Данные обновлены",
                                 "- экспорта данных кассира завершен", "- сбой экспорта данных кассира ",
                                 false};
    return plan;
}

const ExportPlan& directoryExportPlan() {
    static const std::vector<FileStep> files = directoryFiles();
    // The x of "справочныx" is the Latin letter, as the office's log has always had it.
    static const ExportPlan plan{files, kDirectoryStamps, "Экспорт справочных данных завершен",
                                 "Экспорт справочных данных завершен",
                                 "- сбой экспорта справочныx данных, таблица ", true};
    return plan;
}

std::string fileStatusText(const FileStep& step) { return "Выгружается " + std::string(step.statusWord); }

std::string failureText(const ExportPlan& plan, std::string_view step, std::string_view message) {
    std::string text(plan.failurePrefix);
    // The prefixes end in a blank, so whatever follows joins on directly. The operational plan
    // drops the step: "Firm" and "disk full" give "- сбой экспорта данных кассира disk full".
    if (plan.failureNamesStep) text += std::string(step) + " ";
    return text + std::string(message);
}

}  // namespace exchange
