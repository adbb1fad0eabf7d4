/*
 * Splits a formula into literal text and cell references, so that references can be moved while
 * everything else is written back character for character. parse() produces the list of pieces in
 * their original order, insertRows() and translated() change only the reference pieces, and text()
 * joins the list again. A reference pushed off the sheet is marked invalid and printed as #REF!;
 * later changes skip it. insertRows() edits the formula in place, whereas translated() returns a
 * changed copy.
 */
#include "platform/workbook/formula.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/text/text_rules.h"
#include "platform/workbook/cell_ref.h"

namespace workbook {
namespace {

// Bytes from 0x80 up belong to UTF-8 letters. Counting them, the dot and the backslash as word
// characters keeps a name in one piece, so its tail is not mistaken for a cell.
bool isWordChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '.' || c == '$' || c == '\\' || u >= 0x80;
}

// One side of a reference: "$B$5", "5", "$C".
struct Part {
    enum class Kind { Cell, Row, Column } kind = Kind::Cell;
    std::int32_t row = 0, column = 0;
    bool rowAbsolute = false, columnAbsolute = false;
};

// Reads a whole word as an optional '$', letters, an optional '$' and digits; anything left over
// means it is no reference. "1E5" and "1.5" fail this way. Letters count in base 26 without a
// zero: "AB" is 1 * 26 + 2 = 28.
std::optional<Part> classify(std::string_view word) {
    Part p;
    std::size_t i = 0;
    bool firstDollar = false;
    if (i < word.size() && word[i] == '$') {
        firstDollar = true;
        ++i;
    }
    std::size_t letters = 0;
    std::int32_t column = 0;
    while (i < word.size() && std::isalpha(static_cast<unsigned char>(word[i]))) {
        if (++letters > 3) return std::nullopt;
        column = column * 26 + (std::toupper(static_cast<unsigned char>(word[i])) - 'A' + 1);
        ++i;
    }
    bool secondDollar = false;
    if (letters > 0 && i < word.size() && word[i] == '$') {
        secondDollar = true;
        ++i;
    }
    std::size_t digits = 0;
    std::int32_t row = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
        // Seven digits cover the last row, 1048576, and keep the sum well inside 32 bits.
        if (++digits > 7) return std::nullopt;
        row = row * 10 + (word[i] - '0');
        ++i;
    }
    if (i != word.size()) return std::nullopt;
    if (letters > 0 && digits > 0) {
        if (!isValidAddress(row, column)) return std::nullopt;
        // With letters present, the second '$' belongs to the row and the first to the column.
        p = Part{Part::Kind::Cell, row, column, secondDollar, firstDollar};
    } else if (letters > 0) {
        if (secondDollar || column > kMaxColumns) return std::nullopt;
        p = Part{Part::Kind::Column, 0, column, false, firstDollar};
    } else if (digits > 0) {
        if (row < 1 || row > kMaxRows) return std::nullopt;
        // Without letters, the leading '$' belongs to the row, as in "$5".
        p = Part{Part::Kind::Row, row, 0, firstDollar, false};
    } else {
        return std::nullopt;
    }
    return p;
}

// Returns `pos` itself when no word starts there, which gives classify() an empty word to reject.
std::size_t wordEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isWordChar(text[pos])) ++pos;
    return pos;
}

void appendPart(std::string& out, std::int32_t row, std::int32_t column, bool rowAbs, bool colAbs,
                bool withRow, bool withColumn) {
    if (withColumn) {
        if (colAbs) out.push_back('$');
        appendColumnName(out, column);
    }
    if (withRow) {
        if (rowAbs) out.push_back('$');
        out += std::to_string(row);
    }
}
}  // namespace

bool shiftRowSpan(std::int32_t& first, std::int32_t& last, std::int32_t row, std::int32_t count,
                  GrowRule rule) {
    // For rows 3 to 5 and two rows inserted at 3, the Reference rule moves the span to 5 to 7,
    // while the other rule keeps the start and grows it to 3 to 7. Both grow it when the insertion
    // falls inside, and leave it alone when it falls below.
    bool movesWhole = rule == GrowRule::Reference ? first >= row : first > row;
    if (movesWhole) {
        first += count;
        last += count;
    } else if (last >= row) {
        last += count;
    }
    // A span whose start leaves the sheet is lost; one that only ends past it is cut at the last
    // row. On false the caller's values have already been changed and must not be used.
    if (first > kMaxRows) return false;
    last = std::min(last, kMaxRows);
    return true;
}

// Walks the text once and takes one token per round: a string, a bracketed part, an error value, a
// quoted sheet name, a word or a single other character. Tokens that are not references collect in
// `literal`, which is flushed before each reference so the pieces keep their order.
Formula Formula::parse(std::string_view text) {
    Formula f;
    std::string literal;
    auto flushLiteral = [&] {
        if (!literal.empty()) f.m_pieces.push_back(Piece{std::move(literal), false, {}});
        literal.clear();
    };
    // Tries a reference (with its sheet already read) at `pos`; on success
    // appends it and moves `pos` past it.
    auto tryReference = [&](std::size_t& pos, std::string prefix, std::string sheet,
                            bool external) -> bool {
        std::size_t end1 = wordEnd(text, pos);
        auto a = classify(text.substr(pos, end1 - pos));
        if (!a) return false;
        Reference ref;
        ref.sheetPrefix = std::move(prefix);
        ref.sheet = std::move(sheet);
        ref.external = external;
        std::size_t end = end1;
        std::optional<Part> b;
        if (end1 < text.size() && text[end1] == ':') {
            std::size_t end2 = wordEnd(text, end1 + 1);
            b = classify(text.substr(end1 + 1, end2 - end1 - 1));
            // Both sides must be of one kind. In "A1:INDEX(" the second word is no reference, so
            // A1 is taken alone and the colon stays literal text.
            if (b && b->kind == a->kind) end = end2;
            else b.reset();
        }
        if (!b) {
            if (a->kind != Part::Kind::Cell) return false;  // a number or a name
            if (end < text.size() && text[end] == '(') return false;  // a function: LOG10(
            // A single cell fills both corners, so code that works on two corners needs no special
            // case for reading it.
            b = a;
            ref.kind = Reference::Kind::Cell;
        } else {
            ref.kind = a->kind == Part::Kind::Cell  ? Reference::Kind::Area
                       : a->kind == Part::Kind::Row ? Reference::Kind::Rows
                                                    : Reference::Kind::Columns;
        }
        ref.row1 = a->row;
        ref.column1 = a->column;
        ref.row1Absolute = a->rowAbsolute;
        ref.column1Absolute = a->columnAbsolute;
        ref.row2 = b->row;
        ref.column2 = b->column;
        ref.row2Absolute = b->rowAbsolute;
        ref.column2Absolute = b->columnAbsolute;
        flushLiteral();
        f.m_pieces.push_back(Piece{{}, true, std::move(ref)});
        ++f.m_references;
        pos = end;
        return true;
    };

    bool afterBracket = false;  // "[1]Sheet!A1" names another workbook
    std::size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        // The flag holds for just the token right after the bracket; it is cleared each round, so
        // a later reference is not taken as external.
        bool external = afterBracket;
        afterBracket = false;
        if (c == '"') {
            std::size_t i = pos + 1;
            for (; i < text.size(); ++i) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote inside the string and does not end it.
                    // Cell names within the string therefore stay literal.
                    if (i + 1 < text.size() && text[i + 1] == '"') ++i;
                    else break;
                }
            }
            i = std::min(i + 1, text.size());
            literal.append(text.substr(pos, i - pos));
            pos = i;
        } else if (c == '[') {
            // Brackets can nest, as in Table1[[#All],[Sum]], so the part ends only when the depth
            // is back at zero, or at the end of the text when a bracket is left open.
            int depth = 0;
            std::size_t i = pos;
            for (; i < text.size(); ++i) {
                if (text[i] == '[') ++depth;
                else if (text[i] == ']' && --depth == 0) break;
            }
            i = std::min(i + 1, text.size());
            literal.append(text.substr(pos, i - pos));
            pos = i;
            afterBracket = true;
        } else if (c == '#') {
            // Takes error values such as #DIV/0! or #NAME? whole, so that their letters are not
            // read as a word or a sheet name.
            std::size_t i = pos + 1;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                       text[i] == '/' || text[i] == '_'))
                ++i;
            if (i < text.size() && (text[i] == '!' || text[i] == '?')) ++i;
            literal.append(text.substr(pos, i - pos));
            pos = i;
        } else if (c == '\'') {
            std::size_t i = pos + 1;
            // `name` holds the sheet name with doubled apostrophes reduced to one, for comparing;
            // the prefix keeps the quoted spelling and the '!' for writing back.
            std::string name;
            for (; i < text.size(); ++i) {
                if (text[i] == '\'') {
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        name.push_back('\'');
                        ++i;
                    } else {
                        break;
                    }
                } else {
                    name.push_back(text[i]);
                }
            }
            std::size_t afterName = std::min(i + 1, text.size());
            if (afterName < text.size() && text[afterName] == '!') {
                std::size_t refPos = afterName + 1;
                std::string prefix(text.substr(pos, refPos - pos));
                if (tryReference(refPos, prefix, name, external)) {
                    pos = refPos;
                    continue;
                }
                // The sheet name is followed by something else, such as a defined name. The text
                // up to and including '!' becomes literal, and the rest is read as the next token.
                afterName = refPos;
            }
            literal.append(text.substr(pos, afterName - pos));
            pos = afterName;
        } else if (isWordChar(c)) {
            std::size_t end = wordEnd(text, pos);
            if (end < text.size() && text[end] == '!') {
                std::size_t refPos = end + 1;
                if (tryReference(refPos, std::string(text.substr(pos, refPos - pos)),
                                 std::string(text.substr(pos, end - pos)), external)) {
                    pos = refPos;
                    continue;
                }
                // As for a quoted name, '!' goes into the literal together with the sheet name.
                end = refPos;
            } else if (tryReference(pos, {}, {}, false)) {
                continue;
            }
            literal.append(text.substr(pos, end - pos));
            pos = end;
        } else {
            literal.push_back(c);
            ++pos;
        }
    }
    flushLiteral();
    return f;
}

void Formula::appendReference(std::string& out, const Reference& r) {
    out += r.sheetPrefix;
    if (r.invalid) {
        out += "#REF!";
        return;
    }
    // A whole-column reference has no row part and a whole-row reference no column part; their
    // unused fields are zero and must not be printed.
    bool rows = r.kind != Reference::Kind::Columns;
    bool columns = r.kind != Reference::Kind::Rows;
    appendPart(out, r.row1, r.column1, r.row1Absolute, r.column1Absolute, rows, columns);
    if (r.kind == Reference::Kind::Cell) return;
    out.push_back(':');
    appendPart(out, r.row2, r.column2, r.row2Absolute, r.column2Absolute, rows, columns);
}

std::string Formula::text() const {
    std::string out;
    for (const Piece& p : m_pieces) {
        if (p.isReference) appendReference(out, p.reference);
        else out += p.literal;
    }
    return out;
}

// Decides whether a change to `sheet` concerns this reference. One without a sheet prefix means
// the sheet the formula stands on, so `ownSheet` settles it.
bool Formula::targets(const Reference& ref, std::string_view sheet, bool ownSheet) const {
    if (ref.external || ref.invalid) return false;
    if (ref.sheetPrefix.empty()) return ownSheet;
    return text::equalsNoCase(ref.sheet, sheet);
}

// Moves references to the rows at or below the insertion, with or without '$', since the cells
// themselves move. Returns true when at least one reference changed or became invalid.
bool Formula::insertRows(std::string_view sheet, bool ownSheet, std::int32_t row,
                         std::int32_t count) {
    bool changed = false;
    for (Piece& p : m_pieces) {
        if (!p.isReference) continue;
        Reference& r = p.reference;
        if (!targets(r, sheet, ownSheet) || r.kind == Reference::Kind::Columns) continue;
        // The corners may be written in reverse, so the span is put in order for the shift and the
        // written order is restored afterwards. Two rows inserted at row 4 turn A5:A3 into A7:A3.
        std::int32_t first = std::min(r.row1, r.row2);
        std::int32_t last = std::max(r.row1, r.row2);
        std::int32_t oldFirst = first, oldLast = last;
        if (r.kind == Reference::Kind::Cell) {
            if (first >= row) first = last = first + count;
            if (first > kMaxRows) r.invalid = true;
        } else if (!shiftRowSpan(first, last, row, count, GrowRule::Reference)) {
            r.invalid = true;
        }
        if (r.invalid) {
            changed = true;
            continue;
        }
        if (first == oldFirst && last == oldLast) continue;
        bool ordered = r.row1 <= r.row2;
        r.row1 = ordered ? first : last;
        r.row2 = ordered ? last : first;
        changed = true;
    }
    return changed;
}

// Gives the formula as it reads when copied by this offset: only parts without '$' move. "A$1+B2"
// moved by two rows and one column becomes "B$1+C4".
Formula Formula::translated(std::int32_t rows, std::int32_t columns) const {
    Formula f = *this;
    for (Piece& p : f.m_pieces) {
        if (!p.isReference || p.reference.external || p.reference.invalid) continue;
        Reference& r = p.reference;
        bool hasRows = r.kind != Reference::Kind::Columns;
        bool hasColumns = r.kind != Reference::Kind::Rows;
        if (hasRows && !r.row1Absolute) r.row1 += rows;
        if (hasRows && !r.row2Absolute) r.row2 += rows;
        if (hasColumns && !r.column1Absolute) r.column1 += columns;
        if (hasColumns && !r.column2Absolute) r.column2 += columns;
        // Only the parts the reference has are checked: the zero rows of a whole-column reference
        // would otherwise make it invalid.
        bool rowsOk = !hasRows || (r.row1 >= 1 && r.row1 <= kMaxRows && r.row2 >= 1 && r.row2 <= kMaxRows);
        bool columnsOk = !hasColumns || (r.column1 >= 1 && r.column1 <= kMaxColumns &&
                                         r.column2 >= 1 && r.column2 <= kMaxColumns);
        if (!rowsOk || !columnsOk) r.invalid = true;
    }
    return f;
}

}  // namespace workbook
