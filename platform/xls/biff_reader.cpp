/*
 * Turns the record stream of an old Excel workbook into sheets of typed cells. StreamReader takes
 * the version from the first record, then reads either a single-sheet file or a global part
 * followed by the listed sheets. Records cuts the stream into views, Pieces joins a record with
 * its continuations, and SheetReader converts each cell with the Formats, code page and shared
 * strings that StreamReader owns. A cell is converted as soon as its record is met, so the
 * version, date mode, formats and shared strings it needs must have been read by then. Malformed
 * input throws BiffError; an encrypted book returns early with its flag set.
 */
#include "platform/xls/biff_reader.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "platform/text/utf8.h"

namespace xls::detail {

namespace {

// The versions differ in record numbers, field offsets and text storage. V5 and V8 open with the
// same BOF number and are told apart by the version word inside it.
enum class Biff { V2, V3, V4, V5, V8 };

// Records every version names the same.
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kCodePage = 0x0042;
// BIFF5 and BIFF8 workbooks.
constexpr std::uint16_t kWorkbookBof = 0x0809;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kRString = 0x00D6;
// The list of sheets of an Excel 4.0 workbook, which we do not read.
constexpr std::uint16_t kSheetsOffset = 0x008E;

// Compared with the first word of a 0x0809 BOF record; any other value there is refused.
constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kBiff5Version = 0x0500;

// The largest sheet a workbook of these versions can have.
constexpr std::uint32_t kMaxRows = 65536;
constexpr std::uint32_t kMaxColumns = 256;

// The records that differ between versions; -1 where a version has none.
struct RecordIds {
    // These are int and not 16-bit so that -1 can never equal a record type read from the file.
    int bof, dimension, number, integer, rk, label, boolErr, formula, string, format, xf;
};

// The same record can move between versions: a formula is 0x0006 in V2, V5 and V8, but 0x0206 in
// V3 and 0x0406 in V4. Code that tests a type must therefore use the ids of the version being
// read.
RecordIds recordIds(Biff version) {
    switch (version) {
        case Biff::V2: return {0x0009, 0x0000, 0x0003, 0x0002, -1, 0x0004, 0x0005, 0x0006, 0x0007, 0x001E, 0x0043};
        case Biff::V3: return {0x0209, 0x0200, 0x0203, -1, 0x027E, 0x0204, 0x0205, 0x0206, 0x0207, 0x001E, 0x0243};
        case Biff::V4: return {0x0409, 0x0200, 0x0203, -1, 0x027E, 0x0204, 0x0205, 0x0406, 0x0207, 0x041E, 0x0443};
        case Biff::V5:
        case Biff::V8: return {0x0809, 0x0200, 0x0203, -1, 0x027E, 0x0204, 0x0205, 0x0006, 0x0207, 0x041E, 0x00E0};
    }
    return {};
}

// ---- bytes ------------------------------------------------------------------

[[noreturn]] void tooShort() { throw BiffError("запись короче, чем требует её вид"); }

std::uint8_t u8(std::string_view data, std::size_t at) {
    if (at >= data.size()) tooShort();
    return static_cast<std::uint8_t>(data[at]);
}

// Little-endian, whatever the host's byte order. The position is tested before the subtraction,
// which would otherwise wrap for a position past the end and let the read through.
std::uint16_t u16(std::string_view data, std::size_t at) {
    if (at > data.size() || data.size() - at < 2) tooShort();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

// Each half does its own bounds check, so a record that ends between them still throws.
std::uint32_t u32(std::string_view data, std::size_t at) {
    return u16(data, at) | (std::uint32_t{u16(data, at + 2)} << 16);
}

// The low half is stored first. The bits are assembled as an integer and then reinterpreted, so
// neither alignment nor host byte order matters.
double f64(std::string_view data, std::size_t at) {
    const std::uint64_t bits = u32(data, at) | (std::uint64_t{u32(data, at + 4)} << 32);
    return std::bit_cast<double>(bits);
}

// The result points into `data` and is valid only as long as those bytes are.
std::string_view bytesAt(std::string_view data, std::size_t at, std::size_t count) {
    if (at > data.size() || data.size() - at < count) throw BiffError("текст выходит за пределы записи");
    return data.substr(at, count);
}

// ---- records ----------------------------------------------------------------

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
};

// The records of the stream from a position on, up to `end`.
class Records {
public:
    // `end` is clipped to the stream. A position at or past the end is accepted here and simply
    // yields no records.
    Records(std::string_view stream, std::size_t position, std::size_t end = std::string_view::npos)
        : m_stream(stream.substr(0, std::min(end, stream.size()))), m_position(position) {}

    // Moves past the 4-byte header and the data: a record of 10 bytes at position 100 leaves the
    // position at 114.
    std::optional<Record> next() {
        std::optional<Record> record = peek();
        if (record) m_position += 4 + record->data.size();
        return record;
    }

    // Fewer than four bytes left count as a normal end, while a header whose size runs past the
    // end throws. Both words must be zero to mean padding, because type 0x0000 alone is the V2
    // dimension record.
    std::optional<Record> peek() const {
        if (m_position >= m_stream.size() || m_stream.size() - m_position < 4) return std::nullopt;
        const std::uint16_t type = u16(m_stream, m_position);
        const std::uint16_t size = u16(m_stream, m_position + 2);
        // Zeros after the last record: some writers pad the stream so.
        if (type == 0 && size == 0) return std::nullopt;
        // At least four bytes are known to remain here, so the subtraction cannot wrap.
        if (m_stream.size() - m_position - 4 < size) throw BiffError("запись выходит за конец потока");
        return Record{type, m_stream.substr(m_position + 4, size)};
    }

private:
    std::string_view m_stream;
    std::size_t m_position;
};

// A record with the CONTINUE records that follow it.
std::vector<std::string_view> withContinues(const Record& record, Records& records) {
    // `record` must already have been taken from `records`. Peeking before taking leaves the first
    // record of another type for the caller's loop. The parts are views of the stream, not copies.
    std::vector<std::string_view> parts{record.data};
    while (auto following = records.peek()) {
        if (following->type != kContinue) break;
        parts.push_back(records.next()->data);
    }
    return parts;
}

// ---- text -------------------------------------------------------------------

void appendCodeUnits(std::string& out, const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A surrogate pair becomes one character and `++i` consumes its second half. For D83D DE00
        // the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        text::appendUtf8(out, c);
    }
}

// The numbers listed here are those whose iconv name is not simply "CP" and the number; 1251, for
// example, falls through to "CP1251". An unknown number also gets a name, and decode reports it
// when iconv refuses to open it.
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

// Text of the files before Excel 97, stored in the workbook's code page.
class CodePageText {
public:
    CodePageText() = default;
    // The destructor closes the converter, so a copy would close the same handle twice.
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;
    ~CodePageText() { close(); }

    // Only drops the old converter. decode opens the new one on demand, so an unsupported code
    // page is no error as long as the texts are plain ASCII.
    void setCodePage(std::uint16_t codePage) {
        if (codePage == m_codePage) return;
        close();
        m_codePage = codePage;
    }

    std::string decode(std::string_view bytes) {
        // Bytes below 0x80 are returned unchanged without opening a converter. Page 1200 is left
        // out because its characters take two bytes each: "A" is 41 00, both below 0x80, and would
        // come out with a zero byte in it.
        if (m_codePage != 1200 &&
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(bytes);
        if (m_converter == kNoConverter) {
            m_converter = iconv_open("UTF-8", iconvName(m_codePage).c_str());
            if (m_converter == kNoConverter)
                throw BiffError("кодовая страница " + std::to_string(m_codePage) + " не поддерживается");
        }
        // The converter is reused between texts, and one that failed earlier may have stopped in
        // the middle of a sequence.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);  // a fresh start
        // UTF-8 needs at most four bytes for a character. Should the buffer still be too small,
        // iconv returns -1 and the text is refused, not cut short.
        std::string out(bytes.size() * 4 + 16, '\0');
        std::string in(bytes);
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // The second call has no input and makes iconv write out whatever it still holds back for
        // the end of the text. It must come before the resize, which relies on the final
        // `outLeft`.
        if (iconv(m_converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(m_converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            throw BiffError("текст не соответствует кодовой странице " + std::to_string(m_codePage));
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    // The value iconv_open returns on failure also stands for "none open", so a failed open leaves
    // nothing to close and the next decode tries again.
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

    void close() {
        if (m_converter != kNoConverter) iconv_close(m_converter);
        m_converter = kNoConverter;
    }

    // Applies until a code page record sets another, and for the whole file when there is none.
    std::uint16_t m_codePage = 1252;
    iconv_t m_converter = kNoConverter;
};

// The bytes of a record and of the CONTINUE records after it, read as one
// run: numbers and skipped bytes pass from one record into the next as they
// are, while a text's characters go on in the next record behind a new flags
// byte that says whether they are 8- or 16-bit.
class Pieces {
public:
    // `position` is an offset into the first part; each later part is read from its start.
    explicit Pieces(std::vector<std::string_view> parts, std::size_t position = 0)
        : m_parts(std::move(parts)), m_position(position) {}

    // Settling first means that used-up or empty records at the tail count as the end.
    bool atEnd() {
        settle();
        return m_part >= m_parts.size();
    }

    std::uint8_t byte() {
        settle();
        if (m_part >= m_parts.size()) tooShort();
        return static_cast<std::uint8_t>(m_parts[m_part][m_position++]);
    }
    // The low byte is read in a statement of its own, since the order of two calls within one
    // expression is not fixed. The two bytes may come from different records.
    std::uint16_t u16() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | (std::uint32_t{u16()} << 16);
    }

    // Advances by whole stretches of a record, not byte by byte. The count is 64-bit because a
    // phonetic size near the 32-bit limit plus the formatting runs would overflow 32 bits.
    void skip(std::uint64_t count) {
        while (count > 0) {
            settle();
            if (m_part >= m_parts.size()) tooShort();
            const std::size_t step = std::min<std::uint64_t>(count, m_parts[m_part].size() - m_position);
            m_position += step;
            count -= step;
        }
    }

    // `count` characters, the first ones 8- or 16-bit as `sixteenBit` says.
    std::string chars(std::size_t count, bool sixteenBit) {
        // Units are collected before conversion so that a surrogate pair split between two records
        // is still joined.
        std::u16string units;
        while (units.size() < count) {
            // settle() must not be called here: it would step over the record's end unnoticed, and
            // the flags byte behind it would be read as a character. With five characters, three
            // of them in this record, the next record gives one flags byte and then two characters
            // in the width it states. A text that ends exactly with its record leaves the loop
            // first and takes no flags byte.
            if (m_part < m_parts.size() && m_position >= m_parts[m_part].size()) {
                ++m_part;
                m_position = 0;
                if (m_part >= m_parts.size()) throw BiffError("текст выходит за пределы записи");
                sixteenBit = byte() & 0x01;
                continue;
            }
            if (m_part >= m_parts.size()) throw BiffError("текст выходит за пределы записи");
            if (sixteenBit) {
                units.push_back(static_cast<char16_t>(u16()));
            } else {
                // An 8-bit character is the low byte of a UTF-16 unit whose high byte is zero, so
                // 0xE9 is U+00E9. The code page plays no part.
                units.push_back(static_cast<unsigned char>(m_parts[m_part][m_position++]));
            }
        }
        std::string out;
        appendCodeUnits(out, units);
        return out;
    }

private:
    // Steps over the ends of records that are used up.
    void settle() {
        // A loop and not a single step, because a continuation record may be empty.
        while (m_part < m_parts.size() && m_position >= m_parts[m_part].size()) {
            ++m_part;
            m_position = 0;
        }
    }

    std::vector<std::string_view> m_parts;
    std::size_t m_part = 0;
    std::size_t m_position;
};

// A BIFF8 text of `count` characters from its flags byte on: the
// characters, with the formatting runs and phonetic block that may follow
// them skipped.
std::string readUnicodeText(Pieces& in, std::size_t count) {
    // The optional sizes stand between the flags and the characters, while the data they measure
    // comes after the characters. Both must be read even though that data is dropped, or the next
    // shared string would start in the wrong place. Two runs and no phonetic block, for instance,
    // skip 8 bytes.
    const std::uint8_t flags = in.byte();
    std::uint32_t runs = 0;
    std::uint32_t phonetic = 0;
    if (flags & 0x08) runs = in.u16();
    if (flags & 0x04) phonetic = in.u32();
    std::string text = in.chars(count, flags & 0x01);
    in.skip(std::uint64_t{runs} * 4 + phonetic);
    return text;
}

// ---- numbers ----------------------------------------------------------------

double rkValue(std::uint32_t rk) {
    // Bit 1 selects a signed 30-bit integer, otherwise the upper 30 bits are the top of a double
    // whose other bits are zero; bit 0 divides by 100. So 0xC0E7 is 12345 / 100 = 123.45, and
    // 0x3FF00000 is 1.0.
    double value = 0;
    if (rk & 0x02) {
        // The cast to a signed type comes before the shift so that negative numbers keep their
        // sign.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        value = std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFCu} << 32);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// An RK holding a whole number that is no hundredth: an integer cell.
bool rkIsInteger(std::uint32_t rk) { return (rk & 0x03) == 0x02; }

// A code not listed still gives an error cell with a general text; it does not stop the reading.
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

// The serials of the dates a cell can hold end at 31.12.9999, day 2958465
// counted from 30.12.1899.
constexpr double kDayAfterLastDate = 2958466;

// Days since 30.12.1899, the count the office's programs kept dates in.
double daysSinceDayZero(double serial, bool date1904) {
    // Serial 0 of the 1904 system is 01.01.1904, day 1462. In the 1900 system serial 1 becomes day
    // 2, 01.01.1900; serials 59 and 60 both give day 60, 28.02.1900; and from 61, 01.03.1900, the
    // serial is the day itself.
    if (date1904) return serial + 1462;
    // The 1900 system counts a 29 February 1900 that did not exist, so its
    // serials below 60 are one day behind.
    return serial < 60 ? serial + 1 : serial;
}

db::DateTime dayFromDayZero(long long days) {
    using namespace std::chrono;
    constexpr long long kDayZeroFromEpoch = -25569;  // 30.12.1899 counted from 1.1.1970
    // Day 25569 comes to 0 here and gives 01.01.1970.
    const year_month_day day{sys_days{std::chrono::days{days + kDayZeroFromEpoch}}};
    return db::DateTime::date(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                              static_cast<int>(static_cast<unsigned>(day.day())));
}

// Expects 0 to 86399; callers must carry or cut a full 86400 beforehand, or the hour would become
// 24.
void setTimeOfDay(db::DateTime& value, long long seconds) {
    value.hour = static_cast<int>(seconds / 3600);
    value.minute = static_cast<int>(seconds / 60 % 60);
    value.second = static_cast<int>(seconds % 60);
}

// The date-time `days` after day zero (0 <= days < kDayAfterLastDate), to
// the nearest second, and never past 31.12.9999 23:59:59.
db::DateTime dateTimeFromDays(double days) {
    double wholeDays = std::floor(days);
    // Rounding can reach a full day: 10.999999 days leave 86399.9 seconds, which round to 86400
    // and become day 11 at 00:00:00. On the last permitted day there is no next day to carry into,
    // so the time stays at 23:59:59.
    long long seconds = std::llround((days - wholeDays) * 86400);
    if (seconds >= 86400 && wholeDays + 1 >= kDayAfterLastDate) {
        seconds = 86399;
    } else if (seconds >= 86400) {
        wholeDays += 1;
        seconds -= 86400;
    }
    db::DateTime result = dayFromDayZero(static_cast<long long>(wholeDays));
    setTimeOfDay(result, seconds);
    return result;
}

// ---- what the cells need from the workbook ------------------------------------

struct Formats {
    // StreamReader sets this before any format or cell is read; the layouts below and the ids in
    // SheetReader depend on it.
    Biff version = Biff::V8;
    bool date1904 = false;
    std::map<std::uint16_t, NumberShape> customFormats;
    std::vector<std::uint16_t> xfFormats;  // the number format of each cell format, by index
    std::uint16_t nextLegacyFormat = 0;    // before BIFF5 a format's number is its place in the file

    NumberShape shapeOfXf(std::uint16_t xf) const {
        // A cell whose format index has no XF record is read as a plain number. In V5 and V8 a
        // built-in date or time number wins over a FORMAT record with the same number; the custom
        // table decides only when the built-in rule says Number.
        if (xf >= xfFormats.size()) return NumberShape::Number;
        const std::uint16_t format = xfFormats[xf];
        // Before BIFF5 the file lists every format it uses, built-in ones too.
        if (version == Biff::V5 || version == Biff::V8)
            if (NumberShape shape = builtInFormatShape(format); shape != NumberShape::Number) return shape;
        const auto custom = customFormats.find(format);
        return custom == customFormats.end() ? NumberShape::Number : custom->second;
    }

    // Reads a FORMAT or XF record; false for any other.
    bool read(const Record& record, const RecordIds& ids) {
        if (record.type == ids.format) {
            readFormat(record);
            return true;
        }
        if (record.type == ids.xf) {
            // Each XF record adds exactly one entry, because cells refer to formats by their
            // position in this list. Leaving one out would shift the formats of all that follow.
            switch (version) {
                case Biff::V2: xfFormats.push_back(u8(record.data, 2) & 0x3F); break;
                case Biff::V3:
                case Biff::V4: xfFormats.push_back(u8(record.data, 1)); break;
                case Biff::V5:
                case Biff::V8: xfFormats.push_back(u16(record.data, 2)); break;
            }
            return true;
        }
        return false;
    }

private:
    // Only the ASCII letters of a format decide its shape, so the text is
    // taken as it is stored, whatever its code page.
    void readFormat(const Record& record) {
        // V2 and V3 store a length byte and the text, V4 puts two bytes before the length, and V5
        // uses those two bytes for the format's own number. V2 to V4 number their formats by
        // counting, so every FORMAT record must pass through here.
        switch (version) {
            case Biff::V2:
            case Biff::V3: addFormat(nextLegacyFormat++, bytesAt(record.data, 1, u8(record.data, 0))); break;
            case Biff::V4: addFormat(nextLegacyFormat++, bytesAt(record.data, 3, u8(record.data, 2))); break;
            case Biff::V5: addFormat(u16(record.data, 0), bytesAt(record.data, 3, u8(record.data, 2))); break;
            case Biff::V8: {
                const std::uint16_t count = u16(record.data, 2);
                const std::uint8_t flags = u8(record.data, 4);
                // The characters start at 5, or later when the optional sizes are present: 7 with
                // runs, 9 with a phonetic block, 11 with both.
                std::size_t position = 5;
                if (flags & 0x08) position += 2;
                if (flags & 0x04) position += 4;
                const std::size_t width = (flags & 0x01) ? 2 : 1;
                std::string letters;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t at = position + i * width;
                    // A wide character counts as a letter only when its high byte is zero.
                    // Otherwise the Cyrillic U+0444, whose low byte is 0x44, would pass for a "D"
                    // and could turn a number format into a date.
                    const bool ascii = width == 1 || u8(record.data, at + 1) == 0;
                    letters.push_back(ascii ? static_cast<char>(u8(record.data, at)) : '?');
                }
                addFormat(u16(record.data, 0), letters);
                break;
            }
        }
    }

    // The shape is worked out once per format, not once per cell. A later record with the same
    // number replaces the earlier one.
    void addFormat(std::uint16_t index, std::string_view code) { customFormats[index] = customFormatShape(code); }
};

// ---- one sheet ----------------------------------------------------------------

class SheetReader {
public:
    // The version in `formats` must be final, since the record ids are taken from it here. The
    // arguments are kept by reference and must outlive the reader.
    SheetReader(SheetData& sheet, const Formats& formats, CodePageText& codePage,
                const std::vector<std::string>& sharedStrings)
        : m_sheet(sheet), m_formats(formats), m_ids(recordIds(formats.version)), m_codePage(codePage),
          m_sharedStrings(sharedStrings) {}

    // Reads a record of the sheet; false when it is none of the sheet's.
    bool read(const Record& record, Records& records) {
        // Widened to int to compare with the ids, where -1 matches no record.
        const int type = record.type;
        if (type == m_ids.dimension) {
            readDimension(record);
        } else if (type == m_ids.number) {
            const Cell cell = cellOf(record);
            number(cell, f64(record.data, cell.data));
        } else if (type == m_ids.integer) {
            const Cell cell = cellOf(record);
            integer(cell, u16(record.data, cell.data));
        } else if (type == m_ids.rk) {
            const Cell cell = cellOf(record);
            rk(cell, u32(record.data, cell.data));
        } else if (type == kMulRk && modern()) {
            readMulRk(record);
        } else if (type == m_ids.label || (type == kRString && modern())) {
            // An RSTRING is laid out like a LABEL with formatting runs after the text; the text's
            // own length keeps them out.
            const Cell cell = cellOf(record);
            put(cell, CellValue::text(label(record, cell.data)));
        } else if (type == kLabelSst && m_formats.version == Biff::V8) {
            readLabelSst(record);
        } else if (type == m_ids.boolErr) {
            const Cell cell = cellOf(record);
            // The first byte is the value, and the second says whether it is an error code or a
            // boolean.
            const std::uint8_t value = u8(record.data, cell.data);
            put(cell, u8(record.data, cell.data + 1) ? CellValue::error(errorCode(value))
                                                      : CellValue::boolean(value != 0));
        } else if (type == m_ids.formula) {
            // Forgets a formula still waiting for its text, so that a later STRING record cannot
            // land in the wrong cell.
            m_awaitingText.reset();
            readFormula(record);
        } else if (type == m_ids.string) {
            // A STRING record that no formula waits for changes no cell.
            if (m_awaitingText) put(*m_awaitingText, CellValue::text(formulaText(record, records)));
            m_awaitingText.reset();
        } else {
            return false;
        }
        return true;
    }

    // Without a DIMENSION record the used range reaches the last cell.
    void finish() {
        // A stated size is kept even when cells lie outside it. Otherwise positions, which count
        // from zero, become sizes: a last cell at row 0, column 2 gives one row and three columns.
        // Unreadable cells count too.
        if (m_dimensionSeen) return;
        auto extend = [this](const CellPosition& position) {
            m_sheet.rows = std::max(m_sheet.rows, std::min(position.first + 1, kMaxRows));
            m_sheet.columns = std::max(m_sheet.columns, std::min(position.second + 1, kMaxColumns));
        };
        for (const auto& entry : m_sheet.cells) extend(entry.first);
        for (const auto& entry : m_sheet.unreadable) extend(entry.first);
    }

private:
    struct Cell {
        CellPosition position;
        std::uint16_t xf = 0;
        std::size_t data = 0;  // where the value starts in the record
    };

    bool modern() const { return m_formats.version == Biff::V5 || m_formats.version == Biff::V8; }

    // The cell records share this header: row, column, then the format. The value starts at byte 7
    // in V2 and at byte 6 in the later versions.
    Cell cellOf(const Record& record) const {
        Cell cell;
        cell.position = {u16(record.data, 0), u16(record.data, 2)};
        if (m_formats.version == Biff::V2) {
            // Three bytes of cell attributes, the cell format's number in the first.
            cell.xf = u8(record.data, 4) & 0x3F;
            cell.data = 7;
        } else {
            cell.xf = u16(record.data, 4);
            cell.data = 6;
        }
        return cell;
    }

    void put(const Cell& cell, CellValue value) { put(cell.position, std::move(value)); }
    // A position is held either in `cells` or in `unreadable`, never in both, so writing to one
    // erases from the other. When a cell occurs twice, the later record wins.
    void put(const CellPosition& position, CellValue value) {
        m_sheet.unreadable.erase(position);
        m_sheet.cells[position] = std::move(value);
    }
    void unreadable(const CellPosition& position, std::string reason) {
        m_sheet.cells.erase(position);
        m_sheet.unreadable[position] = std::move(reason);
    }

    void readDimension(const Record& record) {
        m_dimensionSeen = true;
        // V8 has 32-bit row numbers, which also moves the column field from byte 6 to byte 10.
        // Both sizes are clipped to the largest sheet.
        const std::uint32_t rows = m_formats.version == Biff::V8 ? u32(record.data, 4) : u16(record.data, 2);
        const std::uint16_t columns = u16(record.data, m_formats.version == Biff::V8 ? 10 : 6);
        m_sheet.rows = std::min(rows, kMaxRows);
        m_sheet.columns = std::min<std::uint32_t>(columns, kMaxColumns);
    }

    void number(const Cell& cell, double value) {
        // Infinities and NaN are caught before the date arithmetic, where converting them to whole
        // days would be undefined.
        if (!std::isfinite(value)) {
            unreadable(cell.position, "в ячейке записано не число");
            return;
        }
        const NumberShape shape = m_formats.shapeOfXf(cell.xf);
        if (shape == NumberShape::Number) {
            put(cell, CellValue::number(value));
            return;
        }
        const bool date1904 = m_formats.date1904;
        const double days = daysSinceDayZero(value, date1904);
        // A date needs a day of the calendar; a time only its time of day.
        const double lowest = shape == NumberShape::Time ? 0 : (date1904 ? 0 : 1);
        if (value < lowest || days >= kDayAfterLastDate) {
            unreadable(cell.position, "число " + db::formatNumber(value) +
                                          " в формате даты не является датой от " +
                                          (date1904 ? "01.01.1904" : "01.01.1900") + " до 31.12.9999");
            return;
        }
        switch (shape) {
            case NumberShape::Date:
                // The day the number falls on, its time of day dropped.
                put(cell, CellValue::date(dayFromDayZero(static_cast<long long>(std::floor(days)))));
                return;
            case NumberShape::DateTime: put(cell, CellValue::dateTime(dateTimeFromDays(days))); return;
            case NumberShape::Time: {
                // The time of day alone, on the spreadsheet's day zero.
                db::DateTime time;
                // The remainder turns a time that rounds up to 86400 seconds into 00:00:00, as a
                // time alone has no day to carry into.
                setTimeOfDay(time, std::llround((days - std::floor(days)) * 86400) % 86400);
                put(cell, CellValue::time(time));
                return;
            }
            case NumberShape::Number: break;
        }
    }

    // A whole number in a date format must become a date, so it goes through number(): 2 in the
    // 1900 system is 02.01.1900.
    void integer(const Cell& cell, std::int32_t value) {
        if (m_formats.shapeOfXf(cell.xf) == NumberShape::Number) put(cell, CellValue::integer(value));
        else number(cell, value);
    }

    // 0x12 has only bit 1 set and is the integer 4. A value stored in hundredths is handled as a
    // floating-point number even when it comes out whole.
    void rk(const Cell& cell, std::uint32_t value) {
        if (rkIsInteger(value)) integer(cell, static_cast<std::int32_t>(value) >> 2);
        else number(cell, rkValue(value));
    }

    void readMulRk(const Record& record) {
        const std::uint32_t row = u16(record.data, 0);
        const std::uint32_t first = u16(record.data, 2);
        if (record.data.size() < 6) tooShort();
        // Row and first column take four bytes, the last column two at the end, and each cell six:
        // two for its format and four for its RK. A record of 18 bytes thus holds two cells. The
        // count comes from the size; the size check above keeps the subtraction from wrapping.
        const std::size_t count = (record.data.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
            Cell cell;
            cell.position = {row, first + static_cast<std::uint32_t>(i)};
            cell.xf = u16(record.data, 4 + 6 * i);
            rk(cell, u32(record.data, 6 + 6 * i));
        }
    }

    void readLabelSst(const Record& record) {
        const Cell cell = cellOf(record);
        const std::uint32_t index = u32(record.data, cell.data);
        // The shared strings come from the global part, which is read in full before any sheet.
        if (index >= m_sharedStrings.size()) throw BiffError("ссылка на текст, которого нет в книге");
        put(cell, CellValue::text(m_sharedStrings[index]));
    }

    // The text of a LABEL or RSTRING cell.
    std::string label(const Record& record, std::size_t at) {
        // V2 has a one-byte length, the others a two-byte one. Before V8 the length counts bytes
        // in the code page; in V8 it counts characters and a flags byte follows.
        switch (m_formats.version) {
            case Biff::V2: return m_codePage.decode(bytesAt(record.data, at + 1, u8(record.data, at)));
            case Biff::V3:
            case Biff::V4:
            case Biff::V5: return m_codePage.decode(bytesAt(record.data, at + 2, u16(record.data, at)));
            case Biff::V8: {
                Pieces in({record.data}, at + 2);
                return readUnicodeText(in, u16(record.data, at));
            }
        }
        return {};
    }

    // The stored result of a FORMULA record; a text result follows in a
    // STRING record.
    void readFormula(const Record& record) {
        const Cell cell = cellOf(record);
        const std::size_t at = cell.data;
        // A number whose top 16 bits are all ones would be a NaN, so no real result is mistaken
        // for this marker. Without it the eight bytes are the number itself.
        if (u16(record.data, at + 6) != 0xFFFF) {
            number(cell, f64(record.data, at));
            return;
        }
        switch (u8(record.data, at)) {
            case 0:
                // The empty text is stored at once, so the cell has a value even if no STRING
                // record follows.
                put(cell, CellValue::text(""));
                m_awaitingText = cell.position;
                return;
            case 1: put(cell, CellValue::boolean(u8(record.data, at + 2) != 0)); return;
            case 2: put(cell, CellValue::error(errorCode(u8(record.data, at + 2)))); return;
            case 3: put(cell, CellValue::text("")); return;
            default: throw BiffError("результат формулы неизвестного вида");
        }
    }

    // The text of a STRING record, with its CONTINUE records.
    std::string formulaText(const Record& record, Records& records) {
        // The continuations are taken from the stream in every version, so the sheet's loop does
        // not meet them again.
        std::vector<std::string_view> parts = withContinues(record, records);
        switch (m_formats.version) {
            case Biff::V2: return m_codePage.decode(bytesAt(record.data, 1, u8(record.data, 0)));
            case Biff::V3:
            case Biff::V4:
            case Biff::V5: {
                // Here continuations carry no flags byte, and the length covers all the parts
                // together. They are joined before decoding so that a character of several bytes
                // split between records is converted whole.
                std::string bytes;
                for (std::string_view part : parts) bytes.append(part);
                return m_codePage.decode(bytesAt(bytes, 2, u16(bytes, 0)));
            }
            case Biff::V8: {
                Pieces in(std::move(parts), 2);
                return readUnicodeText(in, u16(record.data, 0));
            }
        }
        return {};
    }

    SheetData& m_sheet;
    // A reference and not a copy: in V2 to V4 files the formats are still being added while cells
    // are read.
    const Formats& m_formats;
    RecordIds m_ids;
    CodePageText& m_codePage;
    const std::vector<std::string>& m_sharedStrings;
    bool m_dimensionSeen = false;
    // Set between a formula with a text result and its STRING record; records of other kinds
    // between the two leave it set.
    std::optional<CellPosition> m_awaitingText;
};

// ---- the stream -----------------------------------------------------------------

// Reads the shared strings of a BIFF8 workbook.
std::vector<std::string> readSharedStrings(const Record& record, Records& records) {
    // All texts lie in one run over the SST record and its continuations, so each must be read to
    // its last byte before the next can begin.
    Pieces in(withContinues(record, records));
    in.u32();  // how many times texts are used
    const std::uint32_t unique = in.u32();
    // Grows text by text with nothing reserved from the count, so an inflated count costs no
    // memory.
    std::vector<std::string> strings;
    // The count is the file's word: the texts end where the records do.
    for (std::uint32_t i = 0; i < unique && !in.atEnd(); ++i) {
        const std::uint16_t count = in.u16();
        strings.push_back(readUnicodeText(in, count));
    }
    return strings;
}

class StreamReader {
public:
    // Keeps a view only; the stream's bytes must stay in place until read() returns.
    explicit StreamReader(std::string_view stream) : m_stream(stream) {}

    WorkbookData read() {
        Records records(m_stream, 0);
        const std::optional<Record> bof = records.next();
        if (!bof) throw BiffError("поток книги не начинается с записи BOF");
        switch (bof->type) {
            case 0x0009: return readWorksheetFile(Biff::V2, records);
            case 0x0209: return readWorksheetFile(Biff::V3, records);
            case 0x0409: return readWorksheetFile(Biff::V4, records);
            case kWorkbookBof: break;
            default: throw BiffError("поток книги не начинается с записи BOF");
        }
        // The 0x0809 record type does not settle the version, so the first word of its data does.
        // It must be set before readWorkbook picks the record ids.
        const std::uint16_t version = u16(bof->data, 0);
        if (version == kBiff8Version) m_formats.version = Biff::V8;
        else if (version == kBiff5Version) m_formats.version = Biff::V5;
        else throw BiffError("неизвестная версия формата книги (" + std::to_string(version) + ")");
        return readWorkbook(records);
    }

private:
    // The global records every version shares; false for any other.
    bool readShared(const Record& record, const RecordIds& ids) {
        switch (record.type) {
            // Cells are converted on reading, so the date mode and the formats act on the cells
            // that follow, not on those already stored.
            case kDateMode: m_formats.date1904 = u16(record.data, 0) == 1; return true;
            case kCodePage: m_codePage.setCodePage(u16(record.data, 0)); return true;
            default: return m_formats.read(record, ids);
        }
    }

    // Excel 2.x-4.x: one sheet, its formats among its cells.
    WorkbookData readWorksheetFile(Biff version, Records& records) {
        m_formats.version = version;
        const RecordIds ids = recordIds(version);
        WorkbookData book;
        SheetData sheet;
        // The sheet gets this fixed name, as no name is read from the file.
        sheet.name = "Worksheet";
        SheetReader reader(sheet, m_formats, m_codePage, m_sharedStrings);
        // Starts at 1 because read() has already taken the outer BOF. A nested BOF raises it to 2
        // and its records are passed over until the matching EOF brings it back to 1.
        int depth = 1;
        while (std::optional<Record> record = records.next()) {
            if (record->type == ids.bof) ++depth;
            if (record->type == kEof && --depth == 0) break;
            if (depth != 1) continue;
            if (record->type == kFilePass) {
                // Returns before the sheet is added, so an encrypted book has the flag and no
                // sheets.
                book.encrypted = true;
                return book;
            }
            if (record->type == kSheetsOffset)
                throw BiffError("книга Excel 4.0 из нескольких листов не поддерживается: сохраните её "
                                "как книгу Excel 97-2003");
            if (!readShared(*record, ids)) reader.read(*record, records);
        }
        // The end of the stream without an EOF record is accepted here, and the cells read so far
        // are kept.
        reader.finish();
        book.sheets.push_back(std::move(sheet));
        return book;
    }

    struct SheetEntry {
        std::uint32_t offset = 0;
        std::string name;
    };

    WorkbookData readWorkbook(Records& records) {
        const RecordIds ids = recordIds(m_formats.version);
        WorkbookData book;
        std::vector<SheetEntry> entries;
        std::vector<std::string> rawNames;  // BIFF5 names, in the code page that may come later
        bool ended = false;
        while (std::optional<Record> record = records.next()) {
            if (record->type == kEof) {
                ended = true;
                break;
            }
            if (record->type == kFilePass) {
                book.encrypted = true;
                return book;
            }
            if (record->type == kBoundSheet) {
                entries.push_back(sheetEntry(*record));
            } else if (record->type == kSst && m_formats.version == Biff::V8) {
                m_sharedStrings = readSharedStrings(*record, records);
            } else {
                readShared(*record, ids);
            }
        }
        // Without the EOF the list of sheets or the shared strings might be incomplete, so the
        // book is refused.
        if (!ended) throw BiffError("у общей части книги нет конца");
        // Only now is the code page final, since its record may follow the sheet list. V8 names
        // are already UTF-8 and must not be decoded again.
        if (m_formats.version == Biff::V5)
            for (SheetEntry& entry : entries) entry.name = m_codePage.decode(entry.name);
        readSheets(entries, book);
        return book;
    }

    SheetEntry sheetEntry(const Record& record) const {
        SheetEntry entry;
        // The offset counts from the start of the stream. The name's length is at byte 6; in V5
        // its bytes follow at once, while V8 has a flags byte at 7 and the characters from 8 on.
        entry.offset = u32(record.data, 0);
        const std::uint8_t count = u8(record.data, 6);
        if (m_formats.version == Biff::V5) {
            entry.name = std::string(bytesAt(record.data, 7, count));  // decoded once the code page is known
        } else {
            Pieces in({record.data}, 8);
            entry.name = in.chars(count, u8(record.data, 7) & 0x01);
        }
        return entry;
    }

    // Each sheet is read from its offset up to its EOF, and never beyond the
    // start of the sheet that follows it in the stream: a damaged list of
    // sheets costs no more than one pass over the stream.
    void readSheets(const std::vector<SheetEntry>& entries, WorkbookData& book) {
        std::set<std::uint32_t> starts;
        for (const SheetEntry& entry : entries)
            if (!starts.insert(entry.offset).second) throw BiffError("два листа начинаются в одном месте потока");
        const RecordIds ids = recordIds(m_formats.version);
        for (const SheetEntry& entry : entries) {
            // The set is sorted, so the limit does not depend on the order of the list. With
            // sheets listed at 900 and 300, the one at 300 ends at 900 at the latest and the one
            // at 900 at the end of the stream. The book keeps the order of the list.
            const auto following = starts.upper_bound(entry.offset);
            const std::size_t end = following == starts.end() ? m_stream.size() : *following;
            SheetData sheet;
            sheet.name = entry.name;
            Records records(m_stream, entry.offset, end);
            const std::optional<Record> bof = records.next();
            // Also catches an offset beyond the stream, which gives no record at all.
            if (!bof || bof->type != ids.bof) throw BiffError("лист не начинается там, где указано в списке листов");
            SheetReader reader(sheet, m_formats, m_codePage, m_sharedStrings);
            int depth = 1;  // charts embedded in the sheet have their own BOF..EOF inside it
            while (std::optional<Record> record = records.next()) {
                if (record->type == ids.bof) ++depth;
                if (record->type == kEof && --depth == 0) break;
                // The date mode, formats and code page stay as the global part left them; a
                // sheet's own records go to the cell reader alone.
                if (depth == 1) reader.read(*record, records);
            }
            reader.finish();
            book.sheets.push_back(std::move(sheet));
        }
    }

    std::string_view m_stream;
    Formats m_formats;
    CodePageText m_codePage;
    std::vector<std::string> m_sharedStrings;
};

}  // namespace

// Numbers outside these ranges give Number, which sends shapeOfXf on to the custom formats.
NumberShape builtInFormatShape(std::uint16_t formatId) {
    if (formatId >= 14 && formatId <= 17) return NumberShape::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 45 && formatId <= 47)) return NumberShape::Time;
    if (formatId == 22) return NumberShape::DateTime;
    return NumberShape::Number;
}

// Only which letters occur matters, not their order or number. "dd.mm.yyyy" is a date, "hh:mm" and
// "mm:ss" are times, and "0.00" is a number. A single kind of letter is not enough, so the "d" in
// "[Red]0.00" does not make a date.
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
    // The fullest shape is tested first, or a date with a time would already match as a date.
    // Since "m" can mean months or minutes, it counts only together with another letter.
    if (y && m && d && h) return NumberShape::DateTime;
    if ((y && m) || (m && d)) return NumberShape::Date;
    if ((h && m) || (m && s)) return NumberShape::Time;
    return NumberShape::Number;
}

std::optional<db::DateTime> dateTimeFromSerial(double serial, bool date1904) {
    // Serial 0 of the 1900 system is accepted here and gives 31.12.1899, while a date cell with
    // that value is unreadable. The upper limit is tested on the converted day, so in the 1904
    // system serials from 2957004 on give no date.
    if (!std::isfinite(serial) || serial < 0) return std::nullopt;
    const double days = daysSinceDayZero(serial, date1904);
    if (days >= kDayAfterLastDate) return std::nullopt;
    return dateTimeFromDays(days);
}

// Each call has a reader of its own, so formats, code page and shared strings do not pass from one
// book to the next.
WorkbookData readBiffStream(std::string_view stream) { return StreamReader(stream).read(); }

}  // namespace xls::detail
