#pragma once
// One row of a report query's result, read by field name as the reports
// read them: names compared without regard to case; unaliased aggregates
// are "Count", "Sum", "Sum1"..., the second of two like-named columns of a
// join has "1" appended ("Fine1"), as the database layer names them.

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/fetch_ahead.h"
#include "platform/workbook/cell_value.h"

namespace reports {

class ResultRow {
public:
    virtual ~ResultRow() = default;
    // The field's value, NULL as NULL. Throws db::Error (Usage) naming a
    // field the result does not have.
    virtual db::Value value(const std::string& field) const = 0;

    bool isNull(const std::string& field) const { return value(field).isNull(); }
    // As a floating-point number; NULL reads as 0.
    double number(const std::string& field) const;
    // The fields as numbers (NULL as 0), added left to right.
    double sum(const std::vector<std::string>& fields) const;
    // As text in the fixed Russian forms; NULL reads as "".
    std::string text(const std::string& field) const { return value(field).toString(); }
};

// The current row of an open dataset (a letter's block). A dataset without
// rows reads every field it has as NULL.
class CurrentRow final : public ResultRow {
public:
    explicit CurrentRow(const db::Dataset& dataset) : m_dataset(dataset) {}
    db::Value value(const std::string& field) const override;

private:
    const db::Dataset& m_dataset;
};

// No row of a dataset: every field it has reads as NULL (a group that a
// grouped query did not return).
class NoRow final : public ResultRow {
public:
    explicit NoRow(const db::Dataset& dataset) : m_dataset(dataset) {}
    db::Value value(const std::string& field) const override;

private:
    const db::Dataset& m_dataset;
};

// Any held row of a dataset, its fields looked up once (a register's rows).
class HeldRow final : public ResultRow {
public:
    explicit HeldRow(const db::Dataset& dataset) : m_dataset(dataset) {}
    void moveTo(size_t row) { m_row = row; }
    db::Value value(const std::string& field) const override;

private:
    const db::Dataset& m_dataset;
    size_t m_row = 0;
    mutable std::unordered_map<std::string, const db::Field*> m_fields;
};

// The current row of a statement's cursor (rows read as they come, none
// held), its columns looked up once. A caller names a field by the same
// string on every row (a layout's), so the column is found again by the
// string's address, no hashing of its text; a name passed in a string of
// its own each time is still found, by its text.
class CursorRow final : public ResultRow {
public:
    explicit CursorRow(const db::Statement& statement) : m_statement(statement) {}
    db::Value value(const std::string& field) const override;
    // The statement's column of the field. Throws db::Error (Usage) naming
    // a field the result does not have.
    size_t columnOf(const std::string& field) const;

private:
    struct Named {
        std::string name;
        size_t column = 0;
    };

    const db::Statement& m_statement;
    mutable std::unordered_map<std::string, size_t> m_columns;
    // By the address of the string last met there, with its text then.
    mutable std::unordered_map<const std::string*, Named> m_byAddress;
};

// The current row of rows fetched ahead of their use (db::FetchAhead), read
// by its statement's column names as a CursorRow reads them.
class FetchedRow final : public ResultRow {
public:
    FetchedRow(const db::Statement& statement, const db::FetchAhead& rows) : m_names(statement), m_rows(rows) {}
    db::Value value(const std::string& field) const override { return m_rows.value(m_names.columnOf(field)); }
    // The statement's column of the field. Throws db::Error (Usage) naming
    // a field the result does not have.
    size_t columnOf(const std::string& field) const { return m_names.columnOf(field); }

private:
    CursorRow m_names;
    const db::FetchAhead& m_rows;
};

// Fetched rows kept one after another, as they were packed, until the
// caller is done with them (a run to reorder, records waiting for their
// lookups), each found again by its place; read by the statement's column
// names.
class PackedRows final : public ResultRow {
public:
    PackedRows(const db::FetchAhead& rows, const FetchedRow& names) : m_rows(rows), m_names(names) {}

    // Keeps the current fetched row; gives its place.
    std::size_t add() {
        const std::span<const unsigned char> row = m_rows.row();
        m_starts.push_back(m_bytes.size());
        m_bytes.insert(m_bytes.end(), row.begin(), row.end());
        return m_starts.size() - 1;
    }
    void moveTo(std::size_t place) { m_at = m_starts.at(place); }
    void clear() {
        m_bytes.clear();
        m_starts.clear();
    }
    std::size_t size() const { return m_starts.size(); }
    std::size_t bytes() const { return m_bytes.size(); }
    db::Value value(const std::string& field) const override {
        return m_rows.format().value(m_bytes.data() + m_at, m_names.columnOf(field));
    }

private:
    const db::FetchAhead& m_rows;
    const FetchedRow& m_names;
    std::vector<unsigned char> m_bytes;
    std::vector<std::size_t> m_starts;
    std::size_t m_at = 0;
};

// A value as the field gives it, for a cell: text stays text, integers and
// floating and fixed-point numbers become numbers, dates dates; NULL gives
// an empty cell value. Throws std::out_of_range for a date the sheet cannot hold.
workbook::CellValue asReadCell(const db::Value& value);

}  // namespace reports
