#pragma once
// One worksheet in memory.
//
// The cells live in a row structure, not in a DOM: rows in a gap buffer
// whose gap follows the place being worked on, so inserting a row where the
// last one went, and writing its cells, costs O(1) however many rows there
// are. Rows below the gap keep their numbers relative to a shift that an
// insertion raises once, instead of renumbering each row.
//
// Everything else of the sheet's XML is kept as written; at save only the
// children that changed are written anew (xml::PartEditor).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/workbook/cell_ref.h"
#include "platform/workbook/deflate.h"
#include "platform/workbook/deflate_worker.h"
#include "platform/workbook/formula.h"
#include "platform/workbook/xml_text.h"

namespace workbook::detail {

class XmlPieces;  // sheet.cpp

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;

enum class CellType : std::uint8_t {
    Blank,         // no value (a format only, or a formula without a result)
    Number,        // `number`
    SharedString,  // `index` into the workbook's shared strings
    Text,          // `index` into the sheet's texts
    Raw,           // `index` into the sheet's raw cells: kept as written
};

struct Cell {
    std::uint16_t column = 0;
    CellType type = CellType::Blank;
    std::uint32_t style = 0;
    std::uint32_t formula = kNone;  // index into the sheet's formulas
    union {
        double number;
        std::uint32_t index;
    };
    Cell() : number(0) {}
};

struct MergeSpan {
    std::uint16_t first;
    std::uint16_t last;
};

struct Row {
    std::int32_t number = 0;  // absolute before the gap, relative after it
    std::uint32_t attributes = 0;  // index into the sheet's row attributes; 0: none
    std::vector<Cell> cells;       // by column
    std::vector<MergeSpan> merges;  // merged ranges lying within this row
};

// A cell kept as written: its type attribute, its other attributes and
// its children after the formula.
struct RawCell {
    std::string type;
    std::string attributes;
    std::string content;
};

struct FormulaEntry {
    Formula formula;
    std::string attributes;  // of <f>, as written, without t/ref/si
    bool array = false;
    CellRange arrayRange{};
    bool opaque = false;     // a data table: kept as written in `raw`
    std::string raw;
    bool live = true;
};

// The rows of a sheet. See the header comment.
class RowStore {
public:
    Row* find(std::int32_t number);
    Row& findOrCreate(std::int32_t number);
    // Shifts every row from `number` down by `count`; the new rows take the
    // format (row attributes, cell styles, merges) of the row at `number`.
    void insert(std::int32_t number, std::int32_t count);
    // The highest row number held, or 0.
    std::int32_t lastNumber() const;
    // The rows held from `first` to `last`, in order, left last before the
    // gap (for dropLastBeforeGap).
    std::span<Row> rowsFrom(std::int32_t first, std::int32_t last);
    // The gap placed so that rows below `number` come before it: rows
    // appended with load() then go in before the rows from `number` on.
    void placeGapAt(std::int32_t number) { moveGapTo(number); }
    // The highest-numbered row before the gap (nullptr when none), and the
    // removal of the last `count` rows before it.
    Row* lastBeforeGap() { return m_before.empty() ? nullptr : &m_before.back(); }
    void dropLastBeforeGap(std::size_t count = 1) { m_before.resize(m_before.size() - count); }
    // Appends a row while loading (any order); call finishLoading() after.
    void load(Row row) { m_before.push_back(std::move(row)); }
    void finishLoading();

    // Calls f(number, row) for every row in ascending order.
    template <typename F>
    void forEach(F f) const {
        for (const Row& r : m_before) f(r.number, r);
        for (auto it = m_after.rbegin(); it != m_after.rend(); ++it) f(it->number + m_shift, *it);
    }

private:
    void moveGapTo(std::int32_t number);  // rows < number before the gap

    std::vector<Row> m_before;  // ascending, absolute numbers
    std::vector<Row> m_after;   // descending: back() is the lowest
    std::int32_t m_shift = 0;   // absolute number = stored number + m_shift
};

class Sheet {
public:
    // Reads a worksheet part. Throws WorkbookError when it is not one.
    Sheet(std::string name, std::string xml);

    const std::string& name() const { return m_name; }

    // The cell, or nullptr when it holds nothing.
    const Cell* cell(std::int32_t row, std::int32_t column);
    // The cell, created with the style the sheet shows there when absent.
    Cell& cellForWrite(std::int32_t row, std::int32_t column);
    // Drops the cell's value and formula, keeping its style.
    void clearValue(Cell& cell);
    void setText(Cell& cell, std::string_view text);
    void setNumber(Cell& cell, double number);
    const std::string& text(const Cell& cell) const { return m_texts[cell.index]; }
    const RawCell& raw(const Cell& cell) const { return m_rawCells[cell.index]; }

    // Inserts entire rows. Formulas are moved by the workbook (they may
    // point here from other sheets). Throws WorkbookError when data would
    // be pushed off the sheet, or the sheet holds tables.
    void insertRows(std::int32_t row, std::int32_t count);
    // Moves this sheet's formulas that point into `sheet`.
    void insertRowsInFormulas(std::string_view sheet, bool ownSheet, std::int32_t row,
                              std::int32_t count);

    // The selection of the active pane (A1 when none is stored).
    CellAddress activeCell() const;
    std::vector<CellRange> selection() const;
    void select(CellAddress cell);
    bool tabSelected() const;
    void setTabSelected(bool selected);

    bool modified() const;
    // The sheet's XML with the changes made. When rows were streamed, the
    // text leaves them out: `streamed` gets their compressed piece and
    // `spliceAt` the place in the text where they stand.
    std::string xml(const DeflatePiece** streamed = nullptr, std::size_t* spliceAt = nullptr) const;
    bool hasFormulas() const { return !m_formulas.empty(); }

private:
    void loadColumns();
    void loadSheetData(std::string_view data);
    void loadCell(Row& row, std::string_view data, const xml::Tag& open, std::int32_t rowNumber,
                  std::int32_t& lastColumn, xml::Scanner& scanner);
    void loadMerges();
    void loadViews();
    // The format a new cell takes: its row's, else its column's, else none.
    std::uint32_t styleAt(const Row& row, std::int32_t column) const;
    pugi::xml_node activeSelection(bool create);

    // Streaming: rows inserted one below the other (a register filled in
    // its order) are finished once the next row goes in below them, and so
    // are rows written one below the other under every row the sheet holds
    // once a cell of a later row is written; such a row is written to the
    // sheet's XML at once, handed to a thread that compresses it while the
    // report goes on, and leaves the row store, so memory does not grow
    // with the rows. Rows the run passes over (a
    // template's rows between two lists) are finished with the next; a row
    // with a formula or a cell kept as written ends the run (its XML could
    // change). Touching a streamed row again (a cell read or written, rows
    // inserted above it) reads the run back first.
    void streamFinishedRow(std::int32_t number);
    void readStreamBack();
    bool isStreamed(std::int32_t row) const {
        return m_stream && row >= m_stream->first && row < m_stream->next;
    }
    void releaseText(std::uint32_t index);

    void writeSheetData(std::string& out, std::size_t* spliceAt) const;
    void writeRow(std::string& out, std::int32_t number, const Row& row) const;
    // The row as a record the compressing thread writes out as writeRow() would.
    void recordRow(std::string& out, std::int32_t number, const Row& row) const;
    void writeCell(XmlPieces& x, std::string_view rowDigits, const Cell& cell) const;
    std::string mergeCellsXml() const;
    std::string dimensionXml() const;
    std::string shiftedChild(std::string_view child) const;

    std::string m_name;
    xml::PartEditor m_part;
    std::string m_prefix;  // of element names: "" or "x:"

    RowStore m_rows;
    std::vector<std::string> m_rowAttributes{std::string()};
    std::vector<std::uint32_t> m_rowStyles{kNone};  // per attribute entry: its s when customFormat
    struct ColumnStyle {
        std::int32_t first, last;
        std::uint32_t style;
    };
    std::vector<ColumnStyle> m_columnStyles;
    std::vector<std::string> m_texts;
    std::vector<RawCell> m_rawCells;
    std::vector<FormulaEntry> m_formulas;
    std::vector<CellRange> m_tallMerges;  // merges over more than one row
    bool m_hasMerges = false;
    struct SharedMaster {
        Formula formula;
        std::int32_t row, column;
    };
    std::map<std::string, SharedMaster> m_sharedMasters;  // while loading

    pugi::xml_document m_views;
    bool m_hasViews = false;

    struct RowShift {
        std::int32_t row, count;
    };
    std::vector<RowShift> m_shifts;  // applied at save to conditional formats and the like

    struct Stream {
        explicit Stream(const std::string& prefix);  // of the sheet's element names
        std::int32_t first = 0, next = 0;  // rows first..next-1 are in `deflate`
        bool ended = false;  // by a row that could not be streamed
        std::int32_t firstColumn = 0, lastColumn = 0;  // of their cells; 0: none
        std::vector<std::pair<std::int32_t, MergeSpan>> merges;
        mutable DeflateWorker deflate;  // of the rows' records; its piece finished when the sheet is saved
    };
    std::unique_ptr<Stream> m_stream;
    std::int32_t m_lastInsertedRow = 0;  // a one-row insertion's row, 0 after any other
    std::int32_t m_lastWrittenRow = 0;   // the row of the last cell written, 0 after an insertion
    std::vector<std::uint32_t> m_freeTexts;  // entries of m_texts no cell uses
    bool m_hasTables = false;
    bool m_dataChanged = false;
    bool m_mergesChanged = false;
    bool m_viewsChanged = false;
};

}  // namespace workbook::detail
