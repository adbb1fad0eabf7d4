/*
 * Builds a table of small .xls files in memory, each paired with the message the reader must give
 * for it. The good files are composed from records and mostly wrapped in a compound document; the
 * damaged ones either contain bad records or are a finished good file with a few bytes overwritten
 * at known offsets. Those offsets hold only while compoundFile() keeps its layout. The workbook
 * tests write each file to disk and open it, and also feed its bytes to the fuzz target.
 */
#include "tests/platform/xls/crafted_workbooks.h"

#include <limits>

#include "tests/platform/xls/biff_builder.h"

namespace xls_test {

namespace {

// The compound documents of compoundFile() for a stream of up to 4096 bytes:
// the FAT in sector 0, the directory in sector 1, the stream in sectors 2-9.
constexpr std::size_t kSector = 512;
// The header fills the first 512 bytes, so sector n starts at (n + 1) * 512.
constexpr std::size_t kFatAt = kSector;              // sector 0
constexpr std::size_t kDirectoryAt = 2 * kSector;    // sector 1
constexpr std::uint32_t kFirstStreamSector = 2;
constexpr std::uint32_t kLastStreamSector = 9;

// Overwrites four bytes in place, which keeps every later offset valid; four bytes must exist at
// that position, or the string would grow.
void patch32(std::string& bytes, std::size_t at, std::uint32_t value) { bytes.replace(at, 4, le32(value)); }

// Cell formats 0 (General) and 1 (a date).
const std::string kFormats = xf(0) + xf(14);

// A2 holds 45356 with cell format 1 and so reads as 05.03.2024, which the tests expect of each
// good file.
std::string goodBiff8() {
    return compoundFile(biff8Workbook(kFormats + sst({"TKDATE", "5KXQ2L"}),
                                      labelSst(0, 0, 0, 0) + labelSst(0, 1, 0, 1) + number(1, 0, 1, 45356) +
                                          rk(1, 1, 0, (1350u << 2) | 2),
                                      2, 2));
}

// There is no DIMENSION record here, so the two used rows follow from the last cell.
std::string goodBiff5() {
    const std::string sheet = bof(0x0500, 0x0010) + number(1, 0, 1, 45356) +
                              record(0x0204, le16(1) + le16(1) + le16(0) + le16(4) + "\xCA\xE0\xF1\xF1") + eof();
    return compoundFile(workbookStream(0x0500, record(0x0042, le16(1251)) + kFormats, {sheet}), "Book");
}

std::string goodBiff2() {
    // The literal is split after \x0A because a hex escape takes every hex digit that follows, and
    // the d of "dd" is one. This file has a single format, so index 0 is the date format here, and
    // no compound document surrounds the records.
    return record(0x0009, le16(0) + le16(0x0010)) + record(0x001E, "\x0A" "dd.mm.yyyy") +
           record(0x0043, std::string("\0\0\0\0", 4)) +
           record(0x0003, le16(1) + le16(0) + std::string("\0\0\0", 3) + f64(45356)) +
           record(0x0004, le16(1) + le16(1) + std::string("\0\0\0", 3) + "\x02ok") + eof();
}

// Callers place their cell in A2; A1 stays empty, which lets a test see that the sheet still reads
// around a bad cell.
std::string oneCellBiff8(const std::string& cell) { return compoundFile(biff8Workbook(kFormats, cell, 2, 1)); }

std::string sectorLoop() {
    std::string bytes = goodBiff8();
    // The last sector's FAT entry, at 512 + 4 * 9 = 548, now leads back to sector 2, so the chain
    // never ends.
    patch32(bytes, kFatAt + 4 * kLastStreamSector, kFirstStreamSector);
    return bytes;
}

std::string sectorSize() {
    std::string bytes = goodBiff8();
    // The header stores the sector size as a power of two: 9 stands for 512 bytes, 7 for 128.
    bytes[0x1E] = 7;
    return bytes;
}

std::string directoryLoop() {
    std::string bytes = goodBiff8();
    // Directory entries take 128 bytes and the root is entry 0, so this is the left sibling field
    // of entry 1, at 1024 + 128 + 68 = 1220.
    patch32(bytes, kDirectoryAt + 128 + 0x44, 1);  // the stream is its own left sibling
    return bytes;
}

std::string recordOverrun() {
    std::string cells;
    for (std::uint16_t row = 0; row < 300; ++row) cells += number(row, 0, 0, row);
    // The last header claims 65535 bytes, far more than the stream has left after it.
    return compoundFile(biff8Workbook(kFormats, cells + le16(0x0203) + le16(0xFFFF) + "cut", 300, 1));
}

std::string sameSheetTwice() {
    const std::string sheet = bof(0x0600, 0x0010) + eof();
    std::string stream = workbookStream(0x0600, kFormats, {sheet, sheet});
    // 0x0085 is the type of a sheet entry. The explicit length keeps the zero byte in the search
    // string.
    const std::size_t first = stream.find(std::string("\x85\x00", 2));
    const std::size_t second = stream.find(std::string("\x85\x00", 2), first + 1);
    // Past the 4-byte record header lies the sheet's stream position; the second entry takes over
    // the first one's.
    stream.replace(second + 4, 4, stream.substr(first + 4, 4));
    return compoundFile(stream);
}

}  // namespace

// An entry that opens must have two used rows, and with no cell error its A2 must read 05.03.2024;
// the test that walks this table relies on both.
std::vector<CraftedWorkbook> craftedWorkbooks() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"good-biff8.xls", goodBiff8(), "", ""},
        {"good-biff5.xls", goodBiff5(), "", ""},
        {"good-biff2.xls", goodBiff2(), "", ""},
        {"date-1e20.xls", oneCellBiff8(number(1, 0, 1, 1e20)), "",
         "ячейка A2 листа \"S1\" книги"},
        {"date-before-1900.xls", oneCellBiff8(rk(1, 0, 1, static_cast<std::uint32_t>(-5 * 4) | 2)), "",
         "число -5 в формате даты не является датой от 01.01.1900 до 31.12.9999"},
        {"not-a-number.xls", oneCellBiff8(number(1, 0, 0, nan)), "", "в ячейке записано не число"},
        {"no-workbook-stream.xls", compoundFile(biff8Workbook(kFormats, "", 0, 0), "Other"),
         "не является книгой Excel 97-2003", ""},
        {"sector-loop.xls", sectorLoop(), "повреждена и не может быть прочитана (разрушена цепочка секторов)", ""},
        {"sector-size.xls", sectorSize(), "неподдерживаемый размер сектора", ""},
        {"directory-loop.xls", directoryLoop(), "разрушен каталог контейнера", ""},
        {"record-overrun.xls", recordOverrun(), "запись выходит за конец потока", ""},
        {"shared-text-missing.xls", oneCellBiff8(labelSst(1, 0, 0, 7)), "ссылка на текст, которого нет в книге", ""},
        {"text-overrun.xls",
         compoundFile(biff8Workbook(record(0x00FC, le32(1) + le32(1) + le16(200) + '\0' + "ab"), "", 1, 1)),
         "текст выходит за пределы записи", ""},
        {"encrypted.xls", compoundFile(workbookStream(0x0600, record(0x002F, le16(0) + le32(0x1234)), {})),
         "защищена паролем", ""},
        {"excel4-workbook.xls", record(0x0409, le16(0) + le16(0x0100)) + record(0x008E, le32(0)) + eof(),
         "книга Excel 4.0 из нескольких листов не поддерживается", ""},
        {"same-sheet-twice.xls", sameSheetTwice(), "два листа начинаются в одном месте потока", ""},
        {"unknown-code-page.xls",
         compoundFile(workbookStream(0x0500, record(0x0042, le16(4242)),
                                     {bof(0x0500, 0x0010) +
                                      record(0x0204, le16(1) + le16(0) + le16(0) + le16(1) + "\xC0") + eof()}),
                      "Book"),
         "кодовая страница 4242 не поддерживается", ""},
    };
}

}  // namespace xls_test
