// The electronic ticket display ("421" on one of the first three lines) with
// its fare calculation line, and the single lines that come with it: taxes,
// form of payment, fare and total.

#include "sale/ticket_text/ticket_reader.h"

namespace sale::ticket_text {
namespace {

using F = TicketField;

constexpr SegmentColumns kElectronicSegment{21, 24, 31, 37, 45};

Column firstBlank(const Line& line) { return position(line, U" "); }

// A city code read from the fare calculation; blank means there was none.
bool isBlank(const Line& text) { return trimmed(text).empty(); }

}  // namespace

void TicketReader::readElectronicDisplay() {
    const Index first = m_index;
    const Line& issue = m_current;
    const Column mark = position(issue, U"421");
    set(F::validator, field(issue, mark, 9));
    set(F::selldate, field(issue, mark + 8, 7));
    convertDate(F::selldate, m_result.DateTimePicker);

    const Line& remark = lineAt(first + 1);
    set(F::notes, field(remark, 1, 45));
    set(F::electron, field(remark, 46, 1));
    set(F::bron, field(remark, 49, 5));
    set(F::morvel, field(remark, 58, 20));

    const Line& office = lineAt(first + 2);
    set(F::notes, trimmed(text(F::notes)) + field(office, 1, position(office, U"/")));
    set(F::passport, field(office, position(office, U"PS") + 2, 12));
    set(F::place, field(office, 58, 20));

    const Line& place = lineAt(first + 3);
    set(F::place, trimmed(text(F::place)) + U"," + field(place, 58, 20));
    if (contains(place, U"PS")) set(F::passport, field(place, position(place, U"PS") + 3, 11));

    set(F::pass, field(lineAt(first + 4), 1, 30));

    // A segment line counts unless columns 21..22 are two blanks, so a line too
    // short to reach them is a segment with empty fields.
    for (int segment = 1; segment <= 4; ++segment) {
        const Line& line = lineAt(first + 5 + segment);
        if (field(line, 21, 2) != U"  ") readSegment(segment, line, kElectronicSegment);
    }

    Line fareCalculation = lineAt(first + 11);
    readFareCalculation(fareCalculation);
    m_index = first + 11;
    m_current = std::move(fareCalculation);
}

// "USD 123.45 ..." or "RUB ... 5000 ...": the currency, the fare, then the
// route. The line is cut from the front as it is read; the walk goes on with
// what is left of it.
void TicketReader::readFareCalculation(Line& line) {
    set(F::valute, field(line, 1, 3));
    removeCharacters(line, 1, firstBlank(line) + 1);
    if (text(F::valute) != U"RUB") {
        // The fare in its own currency, written with a decimal comma.
        const Line amount = field(line, 1, firstBlank(line));
        const Column point = position(amount, U".");
        set(F::tarifval, field(amount, 1, point - 1) + U"," + field(amount, point + 1, 3));
    } else {
        removeCharacters(line, 1, firstBlank(line));
        set(F::tarif, field(line, 1, firstBlank(line)));
    }
    removeCharacters(line, 1, firstBlank(line));
    readRouteFromFareCalculation(line);
}

void TicketReader::readRouteFromFareCalculation(Line& line) {
    set(F::city1, field(line, firstBlank(line) - 3, 3));
    removeCharacters(line, 1, position(line, text(F::city1)) + 6);

    if (beginsWith(line, U"X/")) {
        m_result.cbSto1 = true;
        set(F::city2, field(line, 3, 3));
        removeCharacters(line, 1, 6);
    } else {
        set(F::city2, field(line, 1, 3));
        removeCharacters(line, 1, 3);
    }
    if (isFilled(F::ak2)) copy(F::city21, F::city2);

    set(F::city22, field(line, firstBlank(line) + 1, 3));
    if (isBlank(text(F::city22))) reset(F::city22);
    removeCharacters(line, firstBlank(line), 3);

    if (isFilled(F::ak3)) {
        copy(F::city31, F::city22);
        set(F::city32, field(line, firstBlank(line) + 1, 3));
        if (isBlank(text(F::city32))) reset(F::city32);
        removeCharacters(line, firstBlank(line), 3);
    }
    if (isFilled(F::ak4)) {
        copy(F::city41, F::city32);
        set(F::city42, field(line, firstBlank(line) + 1, 3));
        // The carrier of the last segment may stand where the city is looked
        // for; the city is then the three characters after the carrier and
        // its blank. (Taken one column earlier, the field would always begin
        // with that blank and never hold a whole city code.)
        if (trimmed(text(F::city42)) == trimmed(text(F::ak4)))
            set(F::city42, field(line, firstBlank(line) + 4, 3));
        if (isBlank(text(F::city42))) reset(F::city42);
    }
}

// "RU 150.00": the RU tax; the line after it, unless it is another RU or YR
// line, holds the other taxes under their two-letter code. The walk goes on
// from that next line.
void TicketReader::readTaxRuLine() {
    set(F::taxru, field(m_current, firstBlank(m_current) + 2, 8));
    moveTo(m_index + 1);
    if (!beginsWith(m_current, U"YR") && !beginsWith(m_current, U"RU ")) {
        set(F::cks, field(m_current, firstBlank(m_current) + 2, 8));
        set(F::taxcode, field(m_current, 1, 2));
    }
}

// "RUB ...": the rouble fare (when the fare was in another currency), the
// total, and the ticket number further along. The line is cut as it is read.
void TicketReader::readFareTotalLine() {
    Line& line = m_current;
    if (isFilled(F::tarifval) && !isFilled(F::tarif)) {
        Line fare = trimmed(field(line, firstBlank(line) + 2, 10));
        removeCharacters(fare, firstBlank(fare), 5);
        set(F::tarif, fare);
    }
    set(F::total, field(line, firstBlank(line) + 2, 10));
    removeCharacters(line, 1, firstBlank(line) + 14);
    Line ticket = trimmed(field(line, 1, 20));
    removeCharacters(ticket, 5, 1);
    removeCharacters(ticket, 11, 2);
    set(F::number, ticket);
}

// "FORM ...//CASH/FIRM NAME": the payment word and the paying firm.
void TicketReader::readFormOfPaymentLine() {
    const Column slashes = position(m_current, U"//");
    Line payment = field(m_current, slashes + 2, 4);
    removeCharacters(payment, position(payment, U"/"), 4);
    set(F::paytype, payment);
    set(F::firm, field(m_current, slashes + 5, 20));
}

}  // namespace sale::ticket_text
