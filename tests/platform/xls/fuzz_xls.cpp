// Fuzz target for the .xls reader: any bytes may be what an office hands
// Pelmora as its sales workbook. Opening must end in a workbook or one
// XlsError; every cell of every sheet must then read as a value or one
// XlsError, with valid UTF-8 texts and valid dates, and nothing read outside
// the input.
//
// Built by scripts/fuzz.sh xls with -fsanitize=fuzzer; the unit tests also run
// it over the crafted workbooks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/cp1251.h"
#include "platform/xls/workbook.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkValue(const xls::CellValue& value) {
    switch (value.kind()) {
        case xls::CellValue::Kind::Text:
        case xls::CellValue::Kind::Error: require(text::isValidUtf8(value.textValue())); break;
        case xls::CellValue::Kind::Date:
        case xls::CellValue::Kind::DateTime:
        case xls::CellValue::Kind::Time: {
            const db::DateTime& date = value.dateTimeValue();
            require(date.isValid() && date.year >= 1899 && date.year <= 9999);
            break;
        }
        default: break;
    }
    require(text::isValidUtf8(value.toText()));
}

// The cells of the active sheet, up to a corner that keeps one run short.
void readSheet(const xls::Workbook& book) {
    const xls::UsedRange range = book.usedRange();
    require(range.rows >= 0 && range.rows <= 65536 && range.columns >= 0 && range.columns <= 256);
    for (int row = 1; row <= std::min(range.rows + 1, 200); ++row)
        for (int column = 1; column <= std::min(range.columns + 1, 40); ++column) {
            try {
                checkValue(book.cell(row, column));
                book.cellText(row, column);
            } catch (const xls::XlsError&) {
                // A cell that cannot be read says so.
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        xls::Workbook book = xls::Workbook::open("fuzz.xls", bytes);
        require(book.sheetCount() >= 1);
        for (int sheet = 1; sheet <= std::min(book.sheetCount(), 8); ++sheet) {
            book.selectSheet(sheet);
            require(text::isValidUtf8(book.sheetNames()[static_cast<std::size_t>(sheet - 1)]));
            readSheet(book);
        }
    } catch (const xls::XlsError& e) {
        require(std::string_view(e.what()).find("fuzz.xls") != std::string_view::npos);
    }
    return 0;
}
