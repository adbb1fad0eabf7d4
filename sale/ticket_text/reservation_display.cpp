// The reservation system's ticket display: a line with "TKT", the issue line,
// the passenger, the segment lines, the fare lines down to "FC" and the
// payment lines after it.

#include "sale/ticket_text/ticket_reader.h"

namespace sale::ticket_text {
namespace {

using F = TicketField;

constexpr SegmentColumns kDisplaySegment{9, 12, 19, 25, 32};

Line cityAt(const Line& line) { return field(line, 5, 3); }

bool isSegmentLine(const Line& line, int segment) {
    return field(line, 2, 1) == Line(1, static_cast<char32_t>(U'0' + segment));
}

// The lines between the segments and "FC": each sets every amount whose
// code it holds.
struct FareLineAmount {
    std::u32string_view code;
    F field;
};
constexpr FareLineAmount kFareLineAmounts[] = {
    {U"XT", F::cks}, {U"YR", F::ags}, {U"RU", F::taxru}, {U"EQUIV", F::tarif},
    {U"TOTAL", F::total}, {U"YQ", F::fuel},
};

// The currency word "RUB" of a rouble fare, tax or total line holds "RU"
// without being the RU tax's code.
bool holdsCode(std::u32string_view line, std::u32string_view code) {
    for (auto at = line.find(code); at != std::u32string_view::npos; at = line.find(code, at + 1))
        if (line.substr(at, 3) != U"RUB") return true;
    return false;
}

}  // namespace

void TicketReader::readReservationDisplay() {
    const Index ticketLine = m_index;
    const Line& ticket = m_current;
    const Column tkt = position(ticket, U"TKT");
    set(F::bso, field(ticket, tkt + 4, 3));
    set(F::number, field(ticket, tkt + 7, 10));
    set(F::bron, field(ticket, position(ticket, U"LOC") + 4, 10));

    const Line& issue = lineAt(ticketLine + 1);
    set(F::selldate, field(issue, position(issue, U"DOI") + 4, 7));
    convertDate(F::selldate, m_result.DateTimePicker);
    set(F::validator, field(issue, position(issue, U"IOI") + 4, 8));

    const Line& passenger = lineAt(ticketLine + 2);
    set(F::pass, field(passenger, position(passenger, U"1.") + 2, 30));

    const Line& first = lineAt(ticketLine + 3);
    readSegment(1, first, kDisplaySegment);
    set(F::city1, cityAt(first));

    Index next = ticketLine + 4;
    readDisplayRoute(next);

    // The fare lines end at "FC". Without one the text ends first, and then
    // there is no payment line to read either.
    for (; next < lineCount() && !contains(lineAt(next), U"FC"); ++next) readFareLine(lineAt(next));
    if (next >= lineCount()) {
        moveTo(next);
        return;
    }
    readPaymentLines(next);
}

// Segments 2..4 follow segment 1 while their number stands in column 2; the
// line after the last segment gives the last arrival city.
void TicketReader::readDisplayRoute(Index& next) {
    const Line& second = lineAt(next);
    if (isSegmentLine(second, 2)) {
        readSegment(2, second, kDisplaySegment);
        set(F::city21, cityAt(second));
        copy(F::city2, F::city21);
        ++next;
    } else {
        set(F::city2, cityAt(second));
    }

    const Line& third = lineAt(next);
    if (isSegmentLine(third, 3)) {
        readSegment(3, third, kDisplaySegment);
        set(F::city31, cityAt(third));
        copy(F::city22, F::city31);
        ++next;
    } else if (isFilled(F::city21)) {
        set(F::city22, cityAt(third));
    }

    const Line& fourth = lineAt(next);
    if (isSegmentLine(fourth, 4)) {
        readSegment(4, fourth, kDisplaySegment);
        set(F::city41, cityAt(fourth));
        copy(F::city32, F::city41);
        ++next;
        set(F::city42, cityAt(lineAt(next)));
    } else if (isFilled(F::city31)) {
        set(F::city32, cityAt(fourth));
    }
}

void TicketReader::readFareLine(const Line& line) {
    for (const FareLineAmount& amount : kFareLineAmounts)
        if (holdsCode(line, amount.code)) set(amount.field, field(line, 20, 6));
    if (contains(line, U"FARE")) {
        set(F::valute, field(line, 10, 3));
        set(F::tarifval, field(line, 20, 6));
        // A rouble fare is the fare in roubles itself: no "EQUIV" line follows.
        if (text(F::valute) == U"RUB") set(F::tarif, field(line, 20, 6));
    }
}

// The "FC" line and at most three after it; "FP" ends the scan on its line.
// The walk goes on from the line after the last one scanned.
void TicketReader::readPaymentLines(Index from) {
    Index next = from;
    for (int scanned = 0; scanned < 4; ++scanned) {
        const Line& line = lineAt(next++);
        if (contains(line, U"PS")) set(F::passport, field(line, position(line, U"PS") + 3, 10));
        if (contains(line, U"FP")) {
            set(F::paytype, field(line, position(line, U"FP") + 3, 10));
            break;
        }
    }
    moveTo(next);
}

}  // namespace sale::ticket_text
