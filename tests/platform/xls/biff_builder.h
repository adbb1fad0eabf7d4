#pragma once
// Workbooks built record by record, for the cases a spreadsheet program
// cannot be made to write (flag and error cells, Excel 5 text in a code page,
// a text split over records, old BIFF versions) and for damaged and crafted
// files. `compoundFile` wraps a stream into the container Excel 97-2003 uses.

#include <cstdint>
#include <string>
#include <vector>

namespace xls_test {

std::string le16(std::uint16_t v);
std::string le32(std::uint32_t v);
std::string f64(double v);

// One record: type, size, data.
std::string record(std::uint16_t type, const std::string& data);
// A BIFF5/BIFF8 BOF (0x0809) of `substream` (5 globals, 0x10 sheet, 0x20 chart).
std::string bof(std::uint16_t version, std::uint16_t substream);
std::string eof();

// BIFF8 records of the workbook globals.
std::string xf(std::uint16_t format);
std::string format8(std::uint16_t index, const std::string& code);
// The shared strings, 8-bit texts, one record (see the tests for split ones).
std::string sst(const std::vector<std::string>& texts);

// BIFF8 cell records.
std::string dimension8(std::uint32_t rows, std::uint16_t columns);
std::string number(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, double value);
std::string rk(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, std::uint32_t value);
std::string labelSst(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, std::uint32_t index);
// A FORMULA record with the given 8 result bytes and a one-token formula.
std::string formula(std::uint16_t row, std::uint16_t column, std::uint16_t xfIndex, const std::string& result);
std::string numberResult(double value);
std::string specialResult(std::uint8_t kind, std::uint8_t value);
std::string boolErr(std::uint16_t row, std::uint16_t column, std::uint8_t value, bool isError);

// The workbook stream: BOF, `globalRecords`, one BOUNDSHEET per sheet (named
// "S1", "S2"...), EOF, then the sheets (each from its BOF to its EOF).
std::string workbookStream(std::uint16_t version, const std::string& globalRecords,
                           const std::vector<std::string>& sheets);
// A BIFF8 workbook of one sheet holding `cellRecords` (after a DIMENSION of
// `rows` x `columns`), with the cell formats of `globalRecords`.
std::string biff8Workbook(const std::string& globalRecords, const std::string& cellRecords, std::uint32_t rows,
                          std::uint16_t columns);

// A compound document (version 3, 512-byte sectors) holding `stream` under
// the root as `name`; the stream is padded to 4096 bytes so that it lies in
// ordinary sectors.
std::string compoundFile(std::string stream, const std::string& name = "Workbook");

}  // namespace xls_test
