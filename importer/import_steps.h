#pragma once
// The importer's steps, each on its own over a connection: Load stores the
// rows of an Amadeus sales workbook in AMADEUS, Check resolves their codes
// to directory ids, Transmite turns the resolved rows into sales.
//
// Every step runs in one transaction of its own: it commits at its end, and
// on any failure it rolls back everything it did, so a failed step leaves
// the database as it was (no half-loaded workbook, no sale without its
// coupon). Every value travels as a bound parameter.
//
// Each step reports its status texts through `progress`, in the words the
// office knows them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/xls/workbook.h"

namespace pelmora {

using Progress = std::function<void(const std::string& status)>;

inline constexpr const char* kStatusOpening = "открываем файл загрузки";
inline constexpr const char* kStatusLoading = "Загружаем данные в таблицу импорта";
inline constexpr const char* kStatusChecking = "Подставляем ссылки на справочники";
inline constexpr const char* kStatusTransferring = "Импортируем данные";
// "Загружено корректно <count> записей"
std::string transferredStatus(int count);

// A workbook row whose cell the table cannot take (a text where a date or a
// number belongs, a text longer than its column). what() names the sheet
// row, the column and the value.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens an Amadeus sales workbook with its first sheet active. Throws
// xls::XlsError naming the file when it is missing, not an Excel 97-2003
// workbook, protected or damaged, or has no sheet.
xls::Workbook openWorkbook(const std::filesystem::path& path);

// Load: empties IMPORT and appends one AMADEUS row per workbook row from
// row 2 up to the first row whose first cell is empty, with the blank name,
// number and route codes derived. A row equal in every workbook column to a
// row still waiting for its transfer (IMPORT_FLAG NULL, this load's rows
// included) is not stored again, so a workbook loaded twice before its
// transfer gives each sale once; how many were left out is reported through
// `progress` after the load. Returns the rows stored. Throws LoadError
// for a cell the table cannot take, xls::XlsError for a cell that cannot be
// read, db::Error from the database; nothing is stored or deleted then.
int load(db::Connection& connection, const xls::Workbook& workbook, const Progress& progress);
// The same after openWorkbook(path): a file that is no workbook fails
// before anything is touched.
int load(db::Connection& connection, const std::filesystem::path& workbook, const Progress& progress);

// Check: for every AMADEUS row not yet imported, sets IDAIR, IDOPER,
// IDPAYTYPE and IDCITY1..7 (where the route has that city) to the ids of the
// directory rows with those codes, 0 where a directory has none, and
// IDBSOORDER / IDSELL to the blank (of any blank type) and the sale that
// already carry the ticket number (for a refund row, the refund; for a sale
// row, a sale that is no refund or penalty), 0 when none. Returns the rows
// resolved. Throws db::Error; nothing is changed then.
int check(db::Connection& connection, const Progress& progress);

// A row Transmite made no sale of, and why.
struct SkippedRow {
    std::int64_t idAmadeus = 0;
    std::string ticketNumber;  // TICKETNO as loaded
    std::string reason;
    // "Запись <id>, билет <ticket>: <reason>"
    std::string text() const;
};

struct TransferResult {
    int sales = 0;                          // sales created
    std::vector<SkippedRow> skipped;        // rows left waiting for a later run, in key order
    std::vector<SkippedRow> alreadyStored;  // rows whose document is stored: done with, in key order
};

// Transmite: for every AMADEUS row not yet imported, in key order, creates
// the sale with its coupon, its passenger (when the row names one), its
// route points, and marks the row imported. A sale takes its ticket's blank
// by the one rule of a sale's blank (sale/blank_check.h): a blank row is
// added for a number the stock lacks, and one a refund of the ticket brought
// in is taken over; a refund brings in the blank of a ticket whose sale is
// not here. Whatever order its rows and workbooks come in, a ticket is a
// sale and its refund once each on one blank marked by the sale.
// Listed in the result with why:
// - left untransferred and unmarked, for a later run: a row with a code that
//   resolves to no directory row (or that Check has not resolved), with a
//   text too long for the sale or an amount beyond kopecks, a sale row whose
//   blank another cashier holds or the stock holds as another blank type;
// - marked, as done with: a sale row whose ticket is sold, a refund row whose
//   refund is stored (the same document loaded again).
// A row without a ticket number is marked and makes no sale. Refund amounts
// are stored negative whatever sign the workbook gives. Throws db::Error;
// nothing is created or marked then.
TransferResult transmite(db::Connection& connection, const Progress& progress);

}  // namespace pelmora
