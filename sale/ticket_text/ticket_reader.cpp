#include "sale/ticket_text/ticket_reader.h"

#include <ctime>

#include "sale/ticket_text/day_month.h"

namespace sale::ticket_text {
namespace {

using F = TicketField;

// Fields that keep their blanks at the end of a read: the blank code and the
// tax code are taken as they stand, and the travel voucher is not the
// reader's to tidy (a read that does not fill it leaves the page's value).
bool keepsBlanks(F field) { return field == F::bso || field == F::taxcode || field == F::VPDNumber; }

}  // namespace

TicketReader::TicketReader(std::vector<Line> lines, int currentYear)
    : m_lines(std::move(lines)), m_currentYear(currentYear) {
    for (std::size_t i = 0; i < kTicketFieldCount; ++i) reset(static_cast<F>(i));
}

TicketText TicketReader::read() {
    // The pass after the last line reads an empty line; blocks move the
    // index forward only, so every pass ends on a later line.
    for (m_index = 0; m_index <= lineCount(); ++m_index) {
        m_current = lineAt(m_index);
        runMarkerTests();
    }
    finish();
    return result();
}

// The markers in the order they are tested on the current line. A block may
// move to a later line; the tests after it then look at that line.
void TicketReader::runMarkerTests() {
    if (contains(m_current, U"TKT")) readReservationDisplay();
    if (contains(m_current, U"ВЫПИСАН")) readIssueReceipt();
    if (contains(m_current, U"ZORIDAV AZ")) readCityReceipt();
    readLabelledLines();
    if (contains(m_current, U"421") && !contains(m_current, U"421 ") && m_index <= 2)
        readElectronicDisplay();
    if (beginsWith(m_current, U"RU ")) readTaxRuLine();
    if (beginsWith(m_current, U"YR")) set(F::ags, field(m_current, position(m_current, U" ") + 2, 8));
    if (contains(m_current, U"CASH")) set(F::paytype, U"НАЛ");
    if (contains(m_current, U"PP")) {
        set(F::paytype, U"ПП");
        set(F::firm, field(m_current, position(m_current, U"PP/") + 3, 20));
    }
    if (contains(m_current, U"VPD")) {
        set(F::paytype, U"ВПД");
        set(F::firm, field(m_current, position(m_current, U"VPD/") + 4, 20));
        set(F::VPDNumber, field(m_current, position(m_current, U"VPD/") + 7, 20));
    }
    if (beginsWith(m_current, U"RUB")) readFareTotalLine();
    if (beginsWith(m_current, U"FORM")) readFormOfPaymentLine();
}

void TicketReader::finish() {
    for (std::size_t i = 0; i < kTicketFieldCount; ++i) {
        const auto field = static_cast<F>(i);
        if (!keepsBlanks(field)) set(field, trimmed(text(field)));
    }
}

TicketText TicketReader::result() {
    for (std::size_t i = 0; i < kTicketFieldCount; ++i) {
        const auto field = static_cast<F>(i);
        if (isFilled(field)) m_result[field] = encodeUtf8(text(field));
    }
    return m_result;
}

const Line& TicketReader::lineAt(Index index) const {
    static const Line kEmpty;
    if (index < 0 || index >= lineCount()) return kEmpty;
    return m_lines[static_cast<std::size_t>(index)];
}

void TicketReader::moveTo(Index index) {
    m_index = index;
    m_current = lineAt(index);
}

void TicketReader::reset(F field) {
    const auto name = ticketFieldName(field);
    set(field, Line(name.begin(), name.end()));
}

bool TicketReader::isFilled(F field) const {
    const auto name = ticketFieldName(field);
    return text(field) != Line(name.begin(), name.end());
}

void TicketReader::copy(F to, F from) {
    if (isFilled(from)) {
        set(to, text(from));
    } else {
        reset(to);
    }
}

void TicketReader::convertDate(F dateField, std::optional<db::DateTime>& picker) {
    if (auto date = dateOfDayMonth(dayMonth(text(dateField)), m_currentYear)) picker = date;
}

void TicketReader::readSegment(int segment, const Line& line, const SegmentColumns& columns) {
    set(segmentField(F::ak1, segment), field(line, columns.airline, 2));
    set(segmentField(F::flight1, segment), field(line, columns.flight, 4));
    set(segmentField(F::depdate1, segment), field(line, columns.date, 5));
    convertDate(segmentField(F::depdate1, segment), m_result.departurePicker(segment));
    set(segmentField(F::time1, segment), field(line, columns.time, 4));
    set(segmentField(F::class1, segment), field(line, columns.fare, 10));
}

}  // namespace sale::ticket_text

namespace sale {

TicketText readTicketText(const std::string& utf8Text, int currentYear) {
    using namespace ticket_text;
    return TicketReader(splitLines(decodeUtf8(utf8Text)), currentYear).read();
}

TicketText readTicketText(const std::string& utf8Text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return readTicketText(utf8Text, local.tm_year + 1900);
}

}  // namespace sale
