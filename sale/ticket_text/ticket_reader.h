#pragma once
// The walk over the lines of a ticket text and the blocks each marker starts.
// Internal to the reader: readTicketText() is the way in.
//
// The fields are held as the page's edits hold them: each starts as its
// placeholder text, and a field is filled when its text differs from the
// placeholder. The blocks test and copy fields by that rule; only the result
// turns placeholders into absent values.

#include <array>
#include <vector>

#include "sale/ticket_text/text_columns.h"
#include "sale/ticket_text/ticket_text.h"

namespace sale::ticket_text {

// Where the five columns of a segment line start in one layout.
struct SegmentColumns {
    Column airline;  // 2 characters
    Column flight;   // 4
    Column date;     // 5, DDMMM
    Column time;     // 4
    Column fare;     // 10, class and fare code
};

class TicketReader {
public:
    TicketReader(std::vector<Line> lines, int currentYear);
    // Walks the lines once and returns what they filled.
    TicketText read();

private:
    using Index = long long;

    void runMarkerTests();
    void finish();
    TicketText result();

    // Lines: the current one is a working copy that blocks may shorten; the
    // others are read as the text has them, empty before the first and past the last.
    const Line& lineAt(Index index) const;
    void moveTo(Index index);
    Index lineCount() const { return static_cast<Index>(m_lines.size()); }

    // Fields, by the placeholder rule.
    const Line& text(TicketField field) const { return m_fields[static_cast<std::size_t>(field)]; }
    void set(TicketField field, Line value) { m_fields[static_cast<std::size_t>(field)] = std::move(value); }
    void reset(TicketField field);
    bool isFilled(TicketField field) const;
    // `to` takes the text of `from`; an unfilled `from` leaves `to` unfilled
    // rather than handing it another field's placeholder.
    void copy(TicketField to, TicketField from);
    // Turns the date text just written into a date for the picker; a text that
    // is no valid day and month leaves the picker as it is.
    void convertDate(TicketField dateField, std::optional<db::DateTime>& picker);
    void readSegment(int segment, const Line& line, const SegmentColumns& columns);

    // Reservation system's ticket display ("TKT").
    void readReservationDisplay();
    void readDisplayRoute(Index& next);
    void readFareLine(const Line& line);
    void readPaymentLines(Index from);

    // Itinerary receipts.
    void readIssueReceipt();
    void readReceiptSegments(Index& next);
    void readReceiptAmounts(Index first);
    void readReceiptTaxes(Line line);
    void readCityReceipt();
    void readLabelledLines();

    // Electronic ticket display ("421") and its single lines.
    void readElectronicDisplay();
    void readFareCalculation(Line& line);
    void readRouteFromFareCalculation(Line& line);
    void readTaxRuLine();
    void readFareTotalLine();
    void readFormOfPaymentLine();

    std::vector<Line> m_lines;
    int m_currentYear;
    std::array<Line, kTicketFieldCount> m_fields;
    TicketText m_result;  // pickers and stopover marks as read; its texts are filled at the end
    Index m_index = 0;
    Line m_current;
};

}  // namespace sale::ticket_text
