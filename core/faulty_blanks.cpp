/*
 * Runs three queries over the blank stock, one after another through the same query object, and
 * writes each result downwards into report cells. One row counter carries across the sections, so
 * where a heading lands depends on how many blanks were written before it. The first two sections
 * filter in SQL; the third reads the whole stock in order and finds repeats by comparing each
 * blank with the one before.
 */
#include "core/faulty_blanks.h"

#include <string>

#include "core/report_cells.h"
#include "platform/db/query.h"
#include "schema/fixed_ids.h"
#include "spreadsheet/report.h"

namespace core {
namespace {

enum class Section { ShortNumber, NoReceiptDate, Repeated };

void put(std::int32_t row, std::int32_t column, const workbook::CellValue& value) {
    if (!value.isNull()) Uopenoffice::SetCellStrValue(row, column, value);
}

// The blanks of one section in blank type and number order; the sale that
// used a blank gives its date.
void openSection(db::Query& blanks, Section section) {
    db::SqlText& sql = blanks.sql();
    sql.clear();
    sql.add("select o.IDBSOORDER, o.IDBSO, b.BSONAME, o.SERIA, o.NUMBER, o.BSODATAIN, "
            "o.BSODATAOUT, p.PERSONNAME, s.SELLDATE as DATASELL");
    // Left joins keep a blank listed when it has no holder, type or sale; inner joins would drop
    // it.
    sql.add("from BSOORDER o");
    sql.add("left join person p on (o.idperson = p.idperson)");
    sql.add("left join bso b on (o.idbso = b.idbso)");
    sql.add("left join sell s on (s.idsell = o.idsell)");
    // A null NUMBER makes both tests null, so such a blank is not listed in this section.
    if (section == Section::ShortNumber) {
        // Counted in characters, not compared as a number: a number that is
        // not all digits is listed instead of failing the list, and leading
        // zeros count as the digits they are.
        sql.add("where (char_length(trim(o.NUMBER)) < 10 or trim(o.NUMBER) not similar to '[0-9]+')");
        sql.add("and o.IDBSO <> ", static_cast<int>(mvschema::btAP), " and o.IDBSO <> ",
                static_cast<int>(mvschema::btK95));
    } else if (section == Section::NoReceiptDate) {
        sql.add("where o.BSODATAIN is null");
    }
    // The repeat search has no condition and relies on this order: it puts equal type and number
    // side by side, lower key first.
    sql.add("order by o.IDBSO, o.NUMBER, o.IDBSOORDER");
    blanks.open();
}

void writeBlank(const db::Query& blank, std::int32_t row, Section section) {
    put(row, 1, textCell(blank.fieldByName("BsoName")));
    put(row, 2, textCell(blank.fieldByName("Seria")));
    put(row, 3, textCell(blank.fieldByName("Number")));
    if (section != Section::NoReceiptDate) put(row, 4, dateCell(blank.fieldByName("BSODataIn")));
    put(row, 5, dateCell(blank.fieldByName("BSODataOut")));
    put(row, 7, textCell(blank.fieldByName("PersonName")));
}

// Blanks are the same when their type and number text are; neighbours in
// the section's order, so each extra occurrence is listed once.
struct BlankKey {
    // Stays false for the start value and for a null number, so neither matches anything.
    bool valid = false;
    std::int64_t type = 0;
    std::string number;
    std::int64_t id = 0;
    bool sameBlankAs(const BlankKey& other) const {
        return valid && other.valid && type == other.type && number == other.number;
    }
};

BlankKey keyOf(const db::Query& blank) {
    const db::Field& number = blank.fieldByName("NUMBER");
    if (number.isNull()) return {};
    // Spaces are cut at both ends, so " 123 " equals "123"; a number of spaces alone becomes an
    // empty but valid text.
    std::string text = number.asString();
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    const size_t begin = text.find_first_not_of(' ');
    text.erase(0, begin == std::string::npos ? text.size() : begin);
    return {true, blank.fieldByName("IDBSO").asInteger(), text,
            blank.fieldByName("IDBsoOrder").asInteger()};
}

}  // namespace

void runFaultyBlankList(db::Connection& connection) {
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    db::Query blanks(&reading);
    blanks.setName("qryCommand");
    report::runReport(kFaultyBlanksTemplate, [&] {
        // Shared row counter. With two short numbers they take rows 4 and 5 and k ends at 3, so
        // the next heading goes to row 7, leaving row 6 empty, and its first blank to row 8.
        std::int32_t k = 1;

        openSection(blanks, Section::ShortNumber);
        Uopenoffice::SetCellStrValue(2, 1, "   Неверный номер БСО");
        for (; !blanks.eof(); blanks.next()) writeBlank(blanks, 3 + k++, Section::ShortNumber);

        openSection(blanks, Section::NoReceiptDate);
        Uopenoffice::SetCellStrValue(k + 4, 1, "   Нет даты прихода БСО");
        ++k;
        for (; !blanks.eof(); blanks.next()) writeBlank(blanks, 4 + k++, Section::NoReceiptDate);

        openSection(blanks, Section::Repeated);
        Uopenoffice::SetCellStrValue(k + 4, 1, "   Повторный номер БСО");
        ++k;
        BlankKey previous;
        for (; !blanks.eof(); blanks.next()) {
            const BlankKey current = keyOf(blanks);
            if (current.sameBlankAs(previous)) {
                const std::int32_t row = 4 + k++;
                writeBlank(blanks, row, Section::Repeated);
                put(row, 6, dateCell(blanks.fieldByName("DataSell")));
                put(row, 8, blanks.fieldByName("IDBsoOrder").asString());
                put(row, 9, static_cast<std::int32_t>(previous.id));
            }
            // Moves on after repeats too: equal blanks with keys 5, 8 and 9 give two rows, 8 with
            // twin 5 and 9 with twin 8.
            previous = current;
        }
    });
}

}  // namespace core
