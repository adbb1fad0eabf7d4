#include "platform/xls/biff_scan.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/text/utf8.h"

namespace xls::detail {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kBoolErr = 0x0205;

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;

std::uint16_t u16(std::string_view data, std::size_t at) {
    if (at + 2 > data.size()) throw BiffError("запись короче, чем требует её вид");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

std::uint32_t u32(std::string_view data, std::size_t at) {
    return u16(data, at) | (std::uint32_t{u16(data, at + 2)} << 16);
}

std::uint8_t u8(std::string_view data, std::size_t at) {
    if (at >= data.size()) throw BiffError("запись короче, чем требует её вид");
    return static_cast<std::uint8_t>(data[at]);
}

double f64(std::string_view data, std::size_t at) {
    const std::uint64_t bits = u32(data, at) | (std::uint64_t{u32(data, at + 4)} << 32);
    return std::bit_cast<double>(bits);
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
};

// The records of the stream from a position on.
class Records {
public:
    Records(std::string_view stream, std::size_t position) : m_stream(stream), m_position(position) {}

    std::optional<Record> next() {
        std::optional<Record> record = peek();
        if (record) m_position += 4 + record->data.size();
        return record;
    }

    std::optional<Record> peek() const {
        if (m_position + 4 > m_stream.size()) return std::nullopt;
        const std::uint16_t size = u16(m_stream, m_position + 2);
        if (m_position + 4 + size > m_stream.size()) throw BiffError("запись выходит за конец потока");
        return Record{u16(m_stream, m_position), m_stream.substr(m_position + 4, size)};
    }

private:
    std::string_view m_stream;
    std::size_t m_position;
};

// What the sheets need from the workbook's global part.
struct Globals {
    bool biff8 = true;
    bool date1904 = false;
    std::uint16_t codePage = 1252;
    std::map<std::uint16_t, NumberShape> customFormats;
    std::vector<std::uint16_t> xfFormats;  // the number format of each cell format, by index
    std::vector<std::uint32_t> sheetOffsets;

    NumberShape shapeOfXf(std::uint16_t xf) const {
        if (xf >= xfFormats.size()) return NumberShape::Number;
        const std::uint16_t format = xfFormats[xf];
        if (NumberShape shape = builtInFormatShape(format); shape != NumberShape::Number) return shape;
        const auto custom = customFormats.find(format);
        return custom == customFormats.end() ? NumberShape::Number : custom->second;
    }
};

void appendCodeUnits(std::string& out, const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        text::appendUtf8(out, c);
    }
}

std::string iconvName(std::uint16_t codePage) {
    switch (codePage) {
        case 367: return "ASCII";
        case 1200: return "UTF-16LE";
        case 10000:
        case 32768: return "MACINTOSH";
        case 32769: return "CP1252";
        default: return "CP" + std::to_string(codePage);
    }
}

// Text of an Excel 5/95 file, stored in the workbook's code page.
std::string decodeCodePage(std::string_view bytes, std::uint16_t codePage) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    iconv_t converter = iconv_open("UTF-8", iconvName(codePage).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw BiffError("кодовая страница " + std::to_string(codePage) + " не поддерживается");
    std::unique_ptr<void, int (*)(iconv_t)> closer(converter, iconv_close);
    std::string out(bytes.size() * 4, '\0');
    std::string in(bytes);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        throw BiffError("текст не соответствует кодовой странице " + std::to_string(codePage));
    out.resize(out.size() - outLeft);
    return out;
}

// The characters of a BIFF8 string whose bytes may go on in CONTINUE
// records; each continuation starts with a new flags byte (8- or 16-bit).
class ContinuedChars {
public:
    ContinuedChars(std::vector<std::string_view> parts, std::size_t position)
        : m_parts(std::move(parts)), m_position(position) {}

    std::string read(std::size_t count, bool sixteenBit) {
        std::u16string units;
        while (units.size() < count) {
            if (m_position >= m_parts[m_part].size()) {
                if (++m_part >= m_parts.size()) throw BiffError("текст выходит за пределы записи");
                sixteenBit = u8(m_parts[m_part], 0) & 0x01;
                m_position = 1;
                continue;
            }
            const std::string_view part = m_parts[m_part];
            if (sixteenBit) {
                units.push_back(static_cast<char16_t>(u16(part, m_position)));
                m_position += 2;
            } else {
                units.push_back(static_cast<unsigned char>(part[m_position]));
                m_position += 1;
            }
        }
        std::string out;
        appendCodeUnits(out, units);
        return out;
    }

private:
    std::vector<std::string_view> m_parts;
    std::size_t m_part = 0;
    std::size_t m_position;
};

// The text of a STRING record (a formula's text result) with its CONTINUE records.
std::string readStringRecord(const Record& record, Records& records, const Globals& globals) {
    std::vector<std::string_view> parts{record.data};
    while (auto following = records.peek()) {
        if (following->type != kContinue) break;
        parts.push_back(records.next()->data);
    }
    const std::uint16_t count = u16(record.data, 0);
    if (!globals.biff8) {
        std::string bytes;
        for (std::string_view part : parts) bytes.append(part);
        if (bytes.size() < 2u + count) throw BiffError("текст выходит за пределы записи");
        return decodeCodePage(std::string_view(bytes).substr(2, count), globals.codePage);
    }
    const std::uint8_t flags = u8(record.data, 2);
    std::size_t position = 3;
    if (flags & 0x08) position += 2;  // count of formatting runs
    if (flags & 0x04) position += 4;  // size of the phonetic block
    return ContinuedChars(std::move(parts), position).read(count, flags & 0x01);
}

std::string errorCode(std::uint8_t code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        case 0x2A: return "#N/A";
        default: return "#ERROR";
    }
}

CellValue numberCell(double number, NumberShape shape, bool date1904) {
    switch (shape) {
        case NumberShape::Number: return CellValue::number(number);
        case NumberShape::Date: return CellValue::date(dateTimeFromSerial(number, date1904).dateOnly());
        case NumberShape::DateTime: return CellValue::dateTime(dateTimeFromSerial(number, date1904));
        case NumberShape::Time: {
            // The time of day alone, on the spreadsheet's day zero.
            db::DateTime time = dateTimeFromSerial(number, date1904);
            time.year = 1899;
            time.month = 12;
            time.day = 30;
            return CellValue::time(time);
        }
    }
    return CellValue::number(number);
}

CellPosition positionOf(const Record& record) { return {u16(record.data, 0), u16(record.data, 2)}; }

// The stored result of a FORMULA record. Returns true when the result is a
// text that follows in a STRING record.
bool readFormula(const Record& record, const Globals& globals, std::map<CellPosition, CellValue>& cells) {
    const CellPosition position = positionOf(record);
    const std::uint16_t xf = u16(record.data, 4);
    if (u16(record.data, 12) != 0xFFFF) {
        cells[position] = numberCell(f64(record.data, 6), globals.shapeOfXf(xf), globals.date1904);
        return false;
    }
    switch (u8(record.data, 6)) {
        case 0:  // text, in the STRING record that follows
            cells[position] = CellValue::text("");
            return true;
        case 1: cells[position] = CellValue::boolean(u8(record.data, 8) != 0); return false;
        case 2: cells[position] = CellValue::error(errorCode(u8(record.data, 8))); return false;
        case 3: cells[position] = CellValue::text(""); return false;
        default: throw BiffError("результат формулы неизвестного вида");
    }
}

void readBoolErr(const Record& record, std::map<CellPosition, CellValue>& cells) {
    const std::uint8_t value = u8(record.data, 6);
    cells[positionOf(record)] =
        u8(record.data, 7) ? CellValue::error(errorCode(value)) : CellValue::boolean(value != 0);
}

std::map<CellPosition, CellValue> scanSheet(std::string_view stream, std::uint32_t offset,
                                            const Globals& globals) {
    std::map<CellPosition, CellValue> cells;
    Records records(stream, offset);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof) throw BiffError("лист не начинается там, где указано в списке листов");
    int depth = 1;  // charts embedded in the sheet have their own BOF..EOF inside it
    std::optional<CellPosition> awaitingText;
    while (std::optional<Record> record = records.next()) {
        if (record->type == kBof) ++depth;
        if (record->type == kEof && --depth == 0) break;
        if (depth != 1) continue;
        if (record->type == kFormula) {
            awaitingText.reset();
            if (readFormula(*record, globals, cells)) awaitingText = positionOf(*record);
        } else if (record->type == kString && awaitingText) {
            cells[*awaitingText] = CellValue::text(readStringRecord(*record, records, globals));
            awaitingText.reset();
        } else if (record->type == kBoolErr) {
            readBoolErr(*record, cells);
        }
    }
    return cells;
}

NumberShape formatRecordShape(const Record& record, const Globals& globals) {
    if (!globals.biff8) {
        const std::uint8_t length = u8(record.data, 2);
        return customFormatShape(record.data.substr(3, length));
    }
    const std::uint16_t count = u16(record.data, 2);
    const std::uint8_t flags = u8(record.data, 4);
    std::size_t position = 5;
    if (flags & 0x08) position += 2;
    if (flags & 0x04) position += 4;
    // Only ASCII letters matter to the shape, so the high bytes of
    // 16-bit characters can be left out.
    const std::size_t width = (flags & 0x01) ? 2 : 1;
    std::string letters;
    for (std::size_t i = 0; i < count && position + i * width < record.data.size(); ++i) {
        const std::size_t at = position + i * width;
        const bool ascii = width == 1 || u8(record.data, at + 1) == 0;
        letters.push_back(ascii ? record.data[at] : '?');
    }
    return customFormatShape(letters);
}

// Reads the global part; returns nothing when the stream is encrypted.
std::optional<Globals> readGlobals(std::string_view stream) {
    Globals globals;
    Records records(stream, 0);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof) throw BiffError("поток книги не начинается с записи BOF");
    globals.biff8 = u16(bof->data, 0) == kBiff8;
    while (std::optional<Record> record = records.next()) {
        switch (record->type) {
            case kEof: return globals;
            case kFilePass: return std::nullopt;
            case kDateMode: globals.date1904 = u16(record->data, 0) == 1; break;
            case kCodePage: globals.codePage = u16(record->data, 0); break;
            case kFormat: globals.customFormats[u16(record->data, 0)] = formatRecordShape(*record, globals); break;
            case kXf: globals.xfFormats.push_back(u16(record->data, 2)); break;
            case kBoundSheet: globals.sheetOffsets.push_back(u32(record->data, 0)); break;
            default: break;
        }
    }
    throw BiffError("у общей части книги нет конца");
}

}  // namespace

NumberShape builtInFormatShape(std::uint16_t formatId) {
    if (formatId >= 14 && formatId <= 17) return NumberShape::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 45 && formatId <= 47)) return NumberShape::Time;
    if (formatId == 22) return NumberShape::DateTime;
    return NumberShape::Number;
}

NumberShape customFormatShape(std::string_view formatCode) {
    bool y = false, m = false, d = false, h = false, s = false;
    for (char c : formatCode) {
        switch (c) {
            case 'y': case 'Y': y = true; break;
            case 'm': case 'M': m = true; break;
            case 'd': case 'D': d = true; break;
            case 'h': case 'H': h = true; break;
            case 's': case 'S': s = true; break;
            default: break;
        }
    }
    if (y && m && d && h) return NumberShape::DateTime;
    if ((y && m) || (m && d)) return NumberShape::Date;
    if ((h && m) || (m && s)) return NumberShape::Time;
    return NumberShape::Number;
}

db::DateTime dateTimeFromSerial(double serial, bool date1904) {
    using namespace std::chrono;
    // Day numbers of the date-time type the office's programs used: days
    // since 30.12.1899. The 1900 system counts a 29 February 1900 that did
    // not exist, so its serials below 60 are one day behind.
    if (date1904) serial += 1462;
    else if (serial < 60) serial += 1;
    double wholeDays = std::floor(serial);
    long long millis = std::llround((serial - wholeDays) * 86400000.0);
    if (millis >= 86400000) {
        wholeDays += 1;
        millis -= 86400000;
    }
    constexpr long long kDayZeroFromEpoch = -25569;  // 30.12.1899 counted from 1.1.1970
    const year_month_day day{sys_days{days{static_cast<long long>(wholeDays) + kDayZeroFromEpoch}}};
    db::DateTime result;
    result.year = static_cast<int>(day.year());
    result.month = static_cast<int>(static_cast<unsigned>(day.month()));
    result.day = static_cast<int>(static_cast<unsigned>(day.day()));
    result.hour = static_cast<int>(millis / 3600000);
    result.minute = static_cast<int>(millis / 60000 % 60);
    result.second = static_cast<int>(millis / 1000 % 60);
    result.fraction = static_cast<int>(millis % 1000 * 10);
    return result;
}

WorkbookScan scanWorkbookStream(std::string_view stream) {
    WorkbookScan scan;
    {
        Records records(stream, 0);
        const std::optional<Record> bof = records.peek();
        if (!bof || bof->type != kBof) throw BiffError("поток книги не начинается с записи BOF");
        const std::uint16_t version = u16(bof->data, 0);
        if (version != kBiff8 && version != kBiff5) return scan;
    }
    const std::optional<Globals> globals = readGlobals(stream);
    if (!globals) {
        scan.encrypted = true;
        return scan;
    }
    for (std::uint32_t offset : globals->sheetOffsets) scan.sheetCells.push_back(scanSheet(stream, offset, *globals));
    return scan;
}

}  // namespace xls::detail
