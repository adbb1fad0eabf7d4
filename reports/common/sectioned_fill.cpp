#include "reports/common/sectioned_fill.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/db/query.h"
#include "reports/common/letter_engine.h"
#include "reports/common/money.h"

namespace reports {

namespace {

double numberOf(const workbook::CellValue& v) {
    switch (v.kind()) {
    case workbook::CellValue::Kind::Int32: return v.int32();
    case workbook::CellValue::Kind::Double: return v.number();
    case workbook::CellValue::Kind::Currency: return v.currency().toDouble();
    default: return 0.0;
    }
}

const std::string& first(const FillColumn& column) {
    if (column.fields.empty())
        throw std::logic_error("Столбец " + std::to_string(column.column) + " отчета без поля");
    return column.fields.front();
}

std::optional<workbook::CellValue> cellValue(const FillColumn& column, const FillRow& row) {
    switch (column.rule) {
    case CellRule::AsRead: {
        db::Value value = row.row().value(first(column));
        if (value.isNull()) return std::nullopt;
        return asReadCell(value);
    }
    case CellRule::Text: return workbook::CellValue(row.row().text(first(column)));
    case CellRule::Sum: {
        double sum = row.row().sum(column.fields);
        if (column.signedFields) sum *= row.sign();
        return numberCell(sum + row.row().sum(column.unsignedFields), column.kind);
    }
    case CellRule::Label: {
        if (!column.labels) throw std::logic_error("Столбец отчета без таблицы надписей");
        std::optional<std::string> text = column.labels->find(row.row());
        if (!text) return std::nullopt;
        return workbook::CellValue(*text);
    }
    case CellRule::Lookup: {
        const std::vector<db::Value>* values = row.lookup(first(column));
        if (!values || column.lookupValue < 0 || static_cast<size_t>(column.lookupValue) >= values->size())
            return std::nullopt;
        return asReadCell((*values)[static_cast<size_t>(column.lookupValue)]);
    }
    case CellRule::Custom:
        if (!column.custom) throw std::logic_error("Столбец отчета без правила");
        return column.custom(row);
    }
    return std::nullopt;
}

// Writes the row's columns at `at`; the numbers written are added into `sums`.
void writeRow(const FillSection& section, const FillRow& row, std::int32_t at, const Params& params,
              std::map<int, double>& sums, workbook::Workbook& book) {
    for (const FillColumn& column : section.columns) {
        if (!column.when.holds(params) || !holds(column.onlyIf, row.row())) continue;
        std::optional<workbook::CellValue> value = cellValue(column, row);
        if (!value) continue;
        book.setCell(at, column.column, *value);
        sums[column.column] += numberOf(*value);
    }
}

// A totals column is left out while the section writes it only under param
// conditions that are all off (a column the settings turn off).
bool totalsColumnOn(const FillSection& section, int column, const Params& params) {
    bool written = false;
    for (const FillColumn& c : section.columns) {
        if (c.column != column) continue;
        if (c.when.holds(params)) return true;
        written = true;
    }
    return !written;
}

void writeTotals(const SectionTotals& totals, std::int32_t at, const std::map<int, double>& sums,
                 const FillSection& section, const Params& params, workbook::Workbook& book) {
    book.setCell(at, totals.labelColumn, workbook::CellValue(totals.label));
    for (int column : totals.columns) {
        if (!totalsColumnOn(section, column, params)) continue;
        auto it = sums.find(column);
        book.setCell(at, column, numberCell(it == sums.end() ? 0.0 : it->second, totals.kind));
    }
}

void addInto(std::map<int, double>& sums, const std::map<int, double>& row) {
    for (const auto& [column, value] : row) sums[column] += value;
}

}  // namespace

std::optional<std::string> KeyedLabels::find(const ResultRow& row) const {
    db::Value value = row.value(field);
    if (value.isNull()) return std::nullopt;
    auto it = texts.find(value.toInt64());
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

const std::vector<db::Value>* FillRow::lookup(const std::string& name) const {
    auto it = m_lookups.find(name);
    if (it == m_lookups.end()) throw std::out_of_range("Отчет не читает " + name);
    const auto& [lookup, values] = it->second;
    return values.find(lookupKey(m_row, lookup->keyFields));
}

void fillSectioned(const SectionedLayout& layout, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);

    std::vector<const FillSection*> sections;
    std::vector<std::unique_ptr<db::Query>> results;
    for (const FillSection& section : layout.sections) {
        if (!section.when.holds(run.params())) continue;
        auto query = std::make_unique<db::Query>(&run.transaction());
        addLines(query->sql(), section.lines, run.params());
        query->open();
        query->fetchAll();
        sections.push_back(&section);
        results.push_back(std::move(query));
    }

    std::vector<const db::Dataset*> held;
    for (const auto& result : results) held.push_back(result.get());
    LookupTable lookups;
    for (const KeyLookup& lookup : layout.lookups)
        if (lookup.when.holds(run.params())) lookups[lookup.name] = {&lookup, readKeyLookup(lookup, held, run)};
    std::vector<KeyLookup> ruleKeys;
    ruleKeys.reserve(layout.rules.size());
    for (const RuleLookup& rule : layout.rules) {
        if (!rule.when.holds(run.params())) continue;
        ruleKeys.push_back(rule.asKeyLookup());
        lookups[rule.name] = {&ruleKeys.back(), readRuleLookup(rule, held, run)};
    }

    std::int64_t at = layout.firstRow;
    std::int64_t number = 1;
    auto sheetRow = [](std::int64_t row) {
        if (row > INT32_MAX) throw std::out_of_range("Отчет не помещается на лист");
        return static_cast<std::int32_t>(row);
    };
    std::map<int, double> grandSums;
    for (size_t s = 0; s < sections.size(); ++s) {
        const FillSection& section = *sections[s];
        const db::Dataset& rows = *results[s];
        for (const HeaderCell& cell : section.heading)
            if (cell.when.holds(run.params()))
                book.setCell(sheetRow(at), cell.column,
                                             headerText(cell.text, run.params(), run.period()));
        if (!section.heading.empty()) ++at;
        if (layout.numberRestarts) number = 1;
        std::map<int, double> sums;
        std::map<int, double> groupSums;
        std::map<int, double> written;
        HeldRow current(rows);
        HeldRow next(rows);
        JoinedRow joined(current, section.joined, lookups);
        const ResultRow& row = section.joined.empty() ? static_cast<const ResultRow&>(current) : joined;
        for (size_t i = 0; i < rows.rowCount(); ++i, ++at, ++number) {
            current.moveTo(i);
            if (layout.numberColumn > 0)
                book.setCell(
                    sheetRow(at), layout.numberColumn,
                    money::wholeCell(layout.numberIsRowMinus ? at - *layout.numberIsRowMinus : number));
            written.clear();
            writeRow(section, FillRow(row, section.sign, lookups), sheetRow(at), run.params(), written, book);
            addInto(sums, written);
            addInto(groupSums, written);
            addInto(grandSums, written);
            if (!section.groups) continue;
            const bool last = i + 1 == rows.rowCount();
            if (!last) {
                next.moveTo(i + 1);
                if (next.text(section.groups->keyField) == row.text(section.groups->keyField)) continue;
            }
            writeTotals(section.groups->totals, sheetRow(++at), groupSums, section, run.params(), book);
            groupSums.clear();
            if (!last) at += section.groups->gap;
        }
        if (section.groups && rows.rowCount() == 0)
            writeTotals(section.groups->totals, sheetRow(at++), groupSums, section, run.params(), book);
        if (section.totals) writeTotals(*section.totals, sheetRow(at++), sums, section, run.params(), book);
        if (layout.grandTotals) {
            at += layout.grandTotals->offset - 1;
            writeTotals(layout.grandTotals->totals, sheetRow(at), grandSums, section, run.params(), book);
            at += layout.grandTotals->nextSectionGap;
        }
    }
}

ReportJob sectionedJob(SectionedLayout layout) {
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillSectioned(layout, run, book);
                     }};
}

}  // namespace reports
