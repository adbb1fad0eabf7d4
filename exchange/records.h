#pragma once
// Records of an exchange file, both ways. On disk a record of N fields is
// field 1, TAB, ..., field N, TAB, LF in Windows-1251: every field, the last
// included, is followed by a TAB; nothing is quoted or escaped.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/layouts.h"
#include "platform/db/value.h"

namespace exchange {

// One row as the database gave it, read by column name. The export reads
// every column of its layout from it; the database side implements it over
// a dataset's current record.
class SourceRow {
public:
    virtual ~SourceRow() = default;
    // The value of `column` (upper case, as the layouts name it). Throws when
    // the row has no such column; the export then stops with that message.
    virtual db::Value value(std::string_view column) const = 0;
};

// The Windows-1251 bytes of one record of `layout` holding `row`.
// Throws UnwritableValueError naming the table, the key and the column when a
// value's text holds a TAB, an LF or a CR, or a character Windows-1251 cannot
// hold; std::invalid_argument (from valueText) for a number that is not finite
// is reported the same way. Whatever row.value() throws passes through.
std::string encodeRecord(const TableLayout& layout, const SourceRow& row);

// One record read from a file, its values of the kinds of the layout's fields.
struct Record {
    const TableLayout* layout = nullptr;
    std::size_t line = 0;           // 1-based line of the file
    std::vector<db::Value> values;  // the layout's fields in order, then the optional
                                    // tail fields this record carries

    const db::Value& key() const { return values.front(); }
    // Whether the record carries `column` (false for an optional field it lacks).
    bool has(std::string_view column) const;
    // The value of `column`. Throws std::out_of_range when the record does not
    // carry it (see has()).
    const db::Value& value(std::string_view column) const;
};

// Calls `visit` with each record of `bytes`, the content of an exchange file
// of `layout`, in file order, as decodeRecords reads them; the record passed
// is valid only during its call. Stops at the first record that cannot be
// read and throws FormatError as decodeRecords does (the records before it
// have been visited); whatever `visit` throws passes through.
void forEachRecord(std::string_view bytes, const TableLayout& layout, const std::string& fileName,
                   const std::function<void(const Record&)>& visit);

// The records in `bytes`, the content of an exchange file of `layout`.
// Reading follows the format's own reader: a record ends at LF; a field ends
// at its TAB; whatever follows the last TAB of a line is dropped (so CR LF line
// ends read as LF); a last line without its LF still counts; empty lines are
// skipped; fields beyond the layout (and its optional tail) are ignored.
// Throws FormatError naming `fileName`, the line and the column for a record
// with fewer fields than the layout (naming its key too), an empty key, a text that is no value of
// its field's kind, or a byte Windows-1251 does not define. A file in another encoding is refused
// before any record, with a FormatError naming the encoding at the line of its first sign: one
// holding a NUL byte (UTF-16), starting with UTF-8's byte order mark, or with any line of UTF-8
// text among its lines (a line valid as UTF-8 with a byte above 0x7F, or holding three Russian
// letters of UTF-8 in a row), whatever the other lines are.
std::vector<Record> decodeRecords(std::string_view bytes, const TableLayout& layout,
                                  const std::string& fileName);

// The whole content of `file`. Throws std::runtime_error naming the file
// when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// decodeRecords over the whole content of `file`. Throws std::runtime_error
// naming the file when it cannot be read, and FormatError as decodeRecords.
std::vector<Record> readExchangeFile(const std::filesystem::path& file, const TableLayout& layout);

}  // namespace exchange
