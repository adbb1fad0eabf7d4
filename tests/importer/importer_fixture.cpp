/*
 * Builds what the importer tests run against: an office database, two workbooks and a settings
 * file. The schema's template database is copied once per process and given the office's rows, and
 * each test then works on its own copy of that result. Workbook rows all start from one plain
 * ticket, which the code varies a field at a time before makeWorkbook turns them into an .xls
 * file. The database copies live in the caller's TempDir, while the workbooks stay in a shared
 * folder so that they can be reused.
 */
#include "tests/importer/importer_fixture.h"

#include <fstream>
#include <vector>

#include "tests/importer/sales_workbook.h"
#include "tests/support/books_check.h"

namespace importer_test {
namespace {

using D = db::DateTime;

// officeTemplate runs these one by one, in this order. The updates only rename rows the schema
// builder already seeded, so they rely on its ids 1 to 3. The id 900 leaves room below it: the
// shared-database test counts transferred sales with IDSELL < 900.
const char* const kOfficeRows[] = {
    "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (201, 'Красноярск', 'KJA')",
    "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (202, 'Новосибирск', 'OVB')",
    "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (203, 'Москва', 'DME')",
    "update OPERATIONTYPE set ENGNAME = 'TKTT' where IDOPERATIONTYPE = 1",
    "update OPERATIONTYPE set ENGNAME = 'RFND' where IDOPERATIONTYPE = 2",
    "update OPERATIONTYPE set ENGNAME = 'CANX' where IDOPERATIONTYPE = 3",
    "update PAYTYPE set ENGNAME = 'CASH' where IDPAYTYPE = 1",
    "update PAYTYPE set ENGNAME = 'INVOICE' where IDPAYTYPE = 2",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (900, 1, '8888888888', 10)",
    "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE) values (900, 1, '9999999999', 1, 1)",
    "insert into IMPORT (IDIMPORT) values (1)",
};

// Both statics are set up on the first call and kept for the whole process. The folder must be
// declared before the path, because the lambda that fills the path creates its file there.
const std::string& officeTemplate() {
    static testing_support::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.file("office.fdb");
        std::filesystem::copy_file(schema_test::templateDatabase(), file);
        db::Connection connection({file});
        for (const char* sql : kOfficeRows) exec(connection, sql);
        // The connection is closed before the path is handed out, since copyOfficeDatabase copies
        // the file as plain bytes and it must not be open here by then.
        connection.close();
        return file;
    }();
    return path;
}

// The base ticket, whose amounts add up: fare 1000 + taxes 200 + service fee 150 = total 1350. Its
// codes match the directory rows, so a variant differs from a good sale only in the fields it
// changes. A change here reaches nearly every row of both workbooks.
Ticket sale() {
    Ticket t;
    t.ticketDate = D::date(2024, 3, 12);
    t.bookingReference = "5KXQ2L";
    t.lastName = "ИВАНОВ";
    t.firstName = "ИВАН";
    t.title = "MR";
    t.ticketNumber = "555-1234567890";
    t.status = "TKTT";
    t.departureDate = D::date(2024, 3, 20);
    t.airline = "SU";
    t.route = "KJA OVB";
    t.commissionPercent = 5;
    t.taxes = 200;
    t.fare = 1000;
    t.serviceFee = 150;
    t.total = 1350;
    t.payment = "CASH";
    t.flightClass = "Y";
    t.remark = "Командировка";
    return t;
}

// The rows of the sales workbook, top to bottom. Ten tickets stand between the headings and the
// totals line, which is the 10 that the child test expects Load to return, so adding a ticket
// changes that number too.
std::vector<SheetRow> salesRows() {
    std::vector<SheetRow> rows{headingRow()};
    rows.push_back(sale().row());  // A1: a sale

    Ticket longName = sale();  // A2: no fare, first class, a name over 30 characters, 3 cities
    // With the first name this makes 19 + 1 + 10 = 30 characters, so a cut at 30 drops exactly the
    // blank and the title.
    longName.lastName = "КОНСТАНТИНОПОЛЬСКИЙ";
    longName.firstName = "АЛЕКСАНДРА";
    longName.title = "MRS";
    longName.ticketNumber = "421-2222222222";
    longName.airline = "S7";
    // The filler puts DME at character 14, where routeCities looks for the third city.
    longName.route = "KJA OVB ZZZZZDME";
    // An absent fare leaves the FAREEQ cell empty, unlike the 0 of the void below. The price then
    // has to come from total less taxes: 1200 - 200 = 1000.
    longName.fare.reset();
    longName.serviceFee = 0;
    longName.total = 1200;
    longName.payment = "INVOICE";
    longName.flightClass = "F";
    rows.push_back(longName.row());

    Ticket refund = sale();  // A3: a refund with positive amounts, business class
    refund.ticketDate = D::date(2024, 3, 6);
    refund.refundDate = D::date(2024, 3, 15);
    refund.lastName = "ПЕТРОВА";
    refund.firstName = "АННА";
    refund.title = "MRS";
    refund.ticketNumber = "421-3333333333";
    refund.status = "RFND";
    refund.airline = "S7";
    refund.route = "OVB KJA";
    refund.taxes = 350.5;
    refund.fare = 4000;
    refund.serviceFee = 0;
    refund.total = 4350.5;
    refund.flightClass = "C";
    rows.push_back(refund.row());

    Ticket negativeRefund = sale();  // A4: a refund the sheet gives negative
    negativeRefund.refundDate = D::date(2024, 3, 14);
    negativeRefund.ticketNumber = "555-4444444444";
    negativeRefund.status = "RFND";
    negativeRefund.taxes = -200;
    negativeRefund.fare = -1000;
    negativeRefund.serviceFee = -150;
    negativeRefund.total = -1350;
    rows.push_back(negativeRefund.row());

    Ticket voided = sale();  // A5: a void, amounts 0
    voided.lastName = "СИДОРОВ";
    voided.firstName = "ПЕТР";
    voided.ticketNumber = "555-5555555555";
    voided.status = "CANX";
    voided.departureDate.reset();
    voided.taxes = voided.serviceFee = voided.total = 0;
    voided.fare = 0;
    rows.push_back(voided.row());

    Ticket unknown = sale();  // A6: codes no directory holds
    unknown.ticketNumber = "555-6666666666";
    unknown.airline = "ZZ";
    unknown.payment = "CHEQUE";
    unknown.route = "KJA XXX";
    rows.push_back(unknown.row());

    Ticket noName = sale();  // A7: no last name, one city
    noName.lastName.clear();
    noName.firstName = "ОЛЕГ";
    noName.ticketNumber = "555-7777777777";
    noName.route = "KJA";
    rows.push_back(noName.row());

    Ticket inStock = sale();  // A8: the number of a blank in stock
    inStock.ticketNumber = "555-8888888888";
    rows.push_back(inStock.row());

    Ticket sold = sale();  // A9: the number of a sale
    sold.ticketNumber = "555-9999999999";
    rows.push_back(sold.row());

    Ticket noNumber = sale();  // A10: a ticket number too short for a number
    // The number part starts at the fifth character, and this text ends at the third.
    noNumber.ticketNumber = "555";
    rows.push_back(noNumber.row());

    // Indexes here count from 0, so 19 is column 20 (TOTAL) and 8 is column 9 (TICKETNO).
    SheetRow totals(37);  // a totals line: first cell empty, others filled
    totals[19] = Cell::of(99999.0);
    totals[8] = Cell::of(std::string("ИТОГО"));
    rows.push_back(totals);

    // A good ticket under the totals line: if reading went on past that line, Load would count 11
    // rows instead of 10.
    Ticket below = sale();  // never read
    below.ticketNumber = "555-0000000013";
    rows.push_back(below.row());
    return rows;
}

}  // namespace

// Call it once per folder, because copy_file throws when the target already exists. The folder
// takes ownership of the books check, which compares against the untouched template.
std::string copyOfficeDatabase(testing_support::TempDir& dir) {
    const std::string copy = dir.file("Morvel.fdb");
    std::filesystem::copy_file(officeTemplate(), copy);
    dir.keep(std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{copy},
                                                             officeTemplate()));
    return copy;
}

// The connection uses a file inside `dir`, so declare the folder before the connection; locals are
// destroyed in reverse order and the connection then goes first.
std::unique_ptr<db::Connection> openOfficeDatabase(testing_support::TempDir& dir) {
    return std::make_unique<db::Connection>(db::ConnectionParams{copyOfficeDatabase(dir)});
}

std::filesystem::path workbookFolder() {
    return MV_IMPORTER_WORKBOOKS;
}

std::optional<std::filesystem::path> salesWorkbook() {
    return makeWorkbook(workbookFolder(), "sales", salesRows());
}

std::optional<std::filesystem::path> brokenWorkbook() {
    Ticket good = sale();
    Ticket bad = sale();
    bad.ticketNumber = "555-1111111112";
    SheetRow badRow = bad.row();
    // Index 10 is column 11. The cell is replaced after row() has run because Ticket can hold only
    // a real date or none.
    badRow[10] = Cell::of(std::string("завтра"));  // DEPDATE
    return makeWorkbook(workbookFolder(), "broken", {headingRow(), good.row(), badRow});
}

// Each call replaces the whole file, so one folder can serve several settings in turn. The lines
// passed in bring their own line ends.
std::filesystem::path writeSettings(const testing_support::TempDir& dir, const std::string& databaseLines) {
    const std::filesystem::path file = dir.path() / "Morvel.ini";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[Date]\nDateBegin=01.01.2024\nDateEnd=31.12.2024\n";
    if (!databaseLines.empty()) out << "[Database]\n" << databaseLines;
    return file;
}

}  // namespace importer_test
