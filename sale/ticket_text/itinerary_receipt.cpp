// The Russian itinerary receipts: the receipt with an issue line
// ("ВЫПИСАН" ... "PNR"), the receipt with a city line ("ZORIDAV AZ"), and the
// labelled lines that other receipts carry.

#include "sale/ticket_text/ticket_reader.h"

namespace sale::ticket_text {
namespace {

using F = TicketField;

constexpr SegmentColumns kReceiptSegment{5, 8, 15, 23, 40};
constexpr SegmentColumns kLabelledSegment{20, 23, 30, 36, 44};
constexpr Column kReceiptFrom = 28;
constexpr Column kReceiptTo = 32;

// Departure and arrival fields of receipt segments 1..4.
struct SegmentCities {
    F from;
    F to;
};
constexpr SegmentCities kReceiptCities[] = {
    {F::city1, F::city2}, {F::city21, F::city22}, {F::city31, F::city32}, {F::city41, F::city42},
};

// The tax codes of the "СБОРЫ" line, in the order they are looked for.
struct TaxCode {
    std::u32string_view code;
    F field;
};
constexpr TaxCode kReceiptTaxes[] = {
    {U"ZZ", F::cks}, {U"YR", F::ags}, {U"RU", F::taxru}, {U"YQ", F::fuel},
};

bool isSegmentLine(const Line& line, int segment) {
    return field(line, 2, 1) == Line(1, static_cast<char32_t>(U'0' + segment));
}

// An amount with its currency word "РУБ" taken out.
Line withoutRoubles(Line amount) {
    removeCharacters(amount, position(amount, U"РУБ"), 3);
    return amount;
}

}  // namespace

void TicketReader::readIssueReceipt() {
    const Index issueLine = m_index;
    const Line& issue = m_current;
    set(F::selldate, field(issue, position(issue, U"ВЫПИСАН") + 8, 7));
    convertDate(F::selldate, m_result.DateTimePicker);
    set(F::bron, field(issue, position(issue, U"PNR") + 17, 10));

    const Line& office = lineAt(issueLine + 1);
    set(F::validator, field(office, position(office, U"ППР") + 4, 8));
    set(F::pass, field(lineAt(issueLine + 3), 1, 30));

    const Line& ticket = lineAt(issueLine + 5);
    const Column mark = position(ticket, U"== ");
    set(F::bso, field(ticket, mark + 3, 3));
    set(F::number, field(ticket, mark + 6, 10));

    Index next = issueLine + 6;
    readReceiptSegments(next);
    readReceiptAmounts(next);
}

// Segment 1 always; then each of segments 2..4 when its number stands in
// column 2 of the next unread line. A segment not there leaves its fields
// unfilled, and the next one is looked for on the same line.
void TicketReader::readReceiptSegments(Index& next) {
    for (int segment = 1; segment <= 4; ++segment) {
        const Line& line = lineAt(next);
        if (segment > 1 && !isSegmentLine(line, segment)) continue;
        readSegment(segment, line, kReceiptSegment);
        set(kReceiptCities[segment - 1].from, field(line, kReceiptFrom, 3));
        set(kReceiptCities[segment - 1].to, field(line, kReceiptTo, 3));
        ++next;
    }
}

// Two lines after the segments are passed over; then the fare, the taxes and
// the total, each only on a line that begins with its label. The walk goes on
// from the total's line.
void TicketReader::readReceiptAmounts(Index afterSegments) {
    const Line& fare = lineAt(afterSegments + 3);
    if (beginsWith(fare, U"ТАРИФ"))
        set(F::tarif, withoutRoubles(field(fare, position(fare, U":") + 3, 10)));

    const Line& taxes = lineAt(afterSegments + 4);
    if (beginsWith(taxes, U"СБОРЫ")) readReceiptTaxes(taxes);

    const Line& total = lineAt(afterSegments + 5);
    if (beginsWith(total, U"ВСЕГО"))
        set(F::total, withoutRoubles(field(total, position(total, U":") + 1, 10)));

    moveTo(afterSegments + 5);
}

// "СБОРЫ: ZZ150 YR300 ...": each code found gives the four characters after
// it, and the line loses as many characters from the code as the column of
// its first blank, whether or not the code was found.
void TicketReader::readReceiptTaxes(Line line) {
    removeCharacters(line, 1, position(line, U":"));
    for (const TaxCode& tax : kReceiptTaxes) {
        const Column code = position(line, tax.code);
        if (code > 0) set(tax.field, field(line, code + 2, 4));
        removeCharacters(line, code, position(line, U" "));
    }
}

void TicketReader::readCityReceipt() {
    const Index cityLine = m_index;
    set(F::pass, field(lineAt(cityLine - 1), 1, 30));
    set(F::passport, field(m_current, 46, 11));
    const Line& route = lineAt(cityLine + 1);
    set(F::validator, field(route, 1, 9));
    set(F::city1, field(route, position(route, U":") + 2, 3));
    set(F::city2, field(route, position(route, U":") + 5, 3));
    moveTo(cityLine + 2);
}

// Labelled lines are read where they stand; one line may carry several labels.
void TicketReader::readLabelledLines() {
    const Line& line = m_current;
    if (contains(line, U"НОМЕР БИЛЕТА/TICKET NUMBER")) {
        set(F::bso, field(line, 31, 3));
        set(F::number, field(line, 35, 10));
    }
    if (contains(line, U"НОМЕР БИЛЕТА  :")) {
        set(F::bso, field(line, 17, 3));
        set(F::number, field(line, 21, 10));
    }
    if (contains(line, U"ДАННЫЕ БРОН/BOOKING REF     :")) set(F::bron, field(line, 31, 10));
    if (contains(line, U"ДАННЫЕ БРОН:")) set(F::bron, field(line, 58, 10));
    if (contains(line, U"20K")) readSegment(1, line, kLabelledSegment);
}

}  // namespace sale::ticket_text
