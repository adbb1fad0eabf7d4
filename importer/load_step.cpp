// Load: the rows of the workbook's first sheet into AMADEUS, in one
// transaction with the emptying of IMPORT.

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "importer/amadeus_layout.h"
#include "importer/import_steps.h"
#include "importer/step_support.h"

namespace pelmora {
namespace {

using detail::textOrNull;

constexpr int kTicketColumn = 9;  // TICKETNO
constexpr int kRouteColumn = 14;  // ROUTE

std::string where(int row, int column) {
    return "Строка " + std::to_string(row) + " листа, столбец " + std::to_string(column) + " (" +
           std::string(sheetColumns()[static_cast<std::size_t>(column - 1)].name) + ")";
}

std::string cellText(const xls::Workbook& workbook, int row, int column) {
    try {
        return workbook.cellText(row, column);
    } catch (const xls::XlsError& e) {
        throw LoadError(where(row, column) + ": " + e.what());
    }
}

// The cell's text as the column stores it: NULL when empty, else a text, a
// number or a date read in the fixed Russian forms.
db::Value columnValue(const std::string& text, int row, int column) {
    if (text.empty()) return {};
    switch (sheetColumns()[static_cast<std::size_t>(column - 1)].kind) {
        case ColumnKind::Number:
            if (const auto number = db::parseNumber(text)) return *number;
            throw LoadError(where(row, column) + ": \"" + text + "\" не является числом");
        case ColumnKind::Date:
            if (const auto date = db::DateTime::parse(text); date && date->isValid()) return *date;
            throw LoadError(where(row, column) + ": \"" + text + "\" не является датой");
        case ColumnKind::Text:
            break;
    }
    if (characterCount(text) > kTextColumnWidth)
        throw LoadError(where(row, column) + ": текст длиннее " + std::to_string(kTextColumnWidth) +
                        " знаков");
    return text;
}

// "insert into AMADEUS (the 37 sheet columns, CITY1..7, BSONAME, NUMBER, IDAMADEUS)"
// with the key drawn by the statement itself.
std::string insertSql() {
    std::string columns;
    std::string places;
    const auto& all = amadeusColumns();
    for (std::size_t i = 1; i <= kSheetColumns + kRouteCities + 2; ++i) {
        columns += std::string(all[i]) + ", ";
        places += "?, ";
    }
    return "insert into AMADEUS (" + columns + "IDAMADEUS) values (" + places +
           "gen_id(GEN_AMADEUS_ID, 1))";
}

// The values of one sheet row in the order of insertSql(); nothing when the
// row's first cell is empty (the end of the data).
std::optional<std::vector<db::Value>> readRow(const xls::Workbook& workbook, int row) {
    if (cellText(workbook, row, 1).empty()) return std::nullopt;
    std::vector<db::Value> values;
    values.reserve(kSheetColumns + kRouteCities + 2);
    std::string ticket, route;
    for (int column = 1; column <= kSheetColumns; ++column) {
        const std::string text = cellText(workbook, row, column);
        values.push_back(columnValue(text, row, column));
        if (column == kTicketColumn) ticket = text;
        if (column == kRouteColumn) route = text;
    }
    for (const std::string& city : routeCities(route)) values.push_back(textOrNull(city));
    const TicketParts parts = splitTicketNumber(ticket);
    values.push_back(textOrNull(parts.bsoName));
    values.push_back(textOrNull(parts.number));
    return values;
}

// The sheet columns of the rows still waiting for their transfer. A workbook
// row equal to one of them in every sheet column is the same ticket document
// loaded before (Load pressed twice, or a run stopped between its load and
// its transfer): stored again, it would become a second sale of the blank.
// A refund differs from its sale (status, refund date, amounts), so both go.
class WaitingRows {
public:
    explicit WaitingRows(db::Transaction& transaction) {
        std::string columns;
        for (const SheetColumn& column : sheetColumns())
            columns += (columns.empty() ? "" : ", ") + std::string(column.name);
        db::Statement rows(transaction, "select " + columns + " from AMADEUS where IMPORT_FLAG is null");
        rows.execute();
        while (rows.fetch()) {
            std::vector<db::Value> values;
            values.reserve(kSheetColumns);
            for (std::size_t i = 0; i < kSheetColumns; ++i) values.push_back(rows.value(i));
            add(values);
        }
    }

    // `values` starts with the row's sheet columns.
    bool contains(const std::vector<db::Value>& values) const {
        const auto [first, last] = m_rows.equal_range(ticketOf(values));
        return std::any_of(first, last, [&values](const auto& row) {
            return std::equal(row.second.begin(), row.second.end(), values.begin());
        });
    }

    void add(const std::vector<db::Value>& values) {
        m_rows.emplace(ticketOf(values), std::vector<db::Value>(values.begin(), values.begin() + kSheetColumns));
    }

private:
    static std::string ticketOf(const std::vector<db::Value>& values) {
        return values[kTicketColumn - 1].toString();
    }

    // By ticket number, so a row is compared with the few of its own ticket.
    std::unordered_multimap<std::string, std::vector<db::Value>> m_rows;
};

std::string alreadyWaitingStatus(int count) {
    return "Не загружено повторно записей, уже ожидающих переноса: " + std::to_string(count);
}

}  // namespace

xls::Workbook openWorkbook(const std::filesystem::path& path) {
    xls::Workbook workbook = xls::Workbook::open(path);
    workbook.selectSheet(1);
    return workbook;
}

int load(db::Connection& connection, const xls::Workbook& workbook, const Progress& progress) {
    progress(kStatusLoading);
    // Destroyed before the transaction, which rolls back unless committed.
    db::Transaction transaction(connection);
    transaction.start();
    db::Statement(transaction, "delete from IMPORT").execute();
    db::Statement insert(transaction, insertSql());
    WaitingRows waiting(transaction);
    int stored = 0;
    int repeated = 0;
    for (int row = kFirstDataRow;; ++row) {
        const std::optional<std::vector<db::Value>> values = readRow(workbook, row);
        if (!values) break;
        if (waiting.contains(*values)) {
            ++repeated;
            continue;
        }
        for (std::size_t i = 0; i < values->size(); ++i) insert.setParam(i, (*values)[i]);
        try {
            insert.execute();
        } catch (const db::Error& e) {
            throw LoadError("Строка " + std::to_string(row) + " листа: " + e.what());
        }
        waiting.add(*values);
        ++stored;
    }
    transaction.commit();
    if (repeated > 0) progress(alreadyWaitingStatus(repeated));
    return stored;
}

int load(db::Connection& connection, const std::filesystem::path& workbook, const Progress& progress) {
    const xls::Workbook book = openWorkbook(workbook);
    return load(connection, book, progress);
}

}  // namespace pelmora
