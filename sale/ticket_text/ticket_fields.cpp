/*
 * Ties each ticket field to its text name, and a segment number to the field, departure date or
 * stopover mark that belongs to it. The lookups rest on the order of TicketField, and a segment
 * number out of range throws.
 */
#include <stdexcept>

#include "sale/ticket_text/ticket_text.h"

namespace sale {
namespace {

// Indexed by enumerator value, so the order must follow TicketField. TicketReader also uses these
// names as placeholders: a field whose text equals its name counts as unfilled.
constexpr std::array<std::string_view, kTicketFieldCount> kFieldNames = {
    "bso", "number", "bron", "selldate", "validator", "pass", "passport", "paytype", "firm", "notes",
    "morvel", "place", "electron",
    "ak1", "ak2", "ak3", "ak4",
    "flight1", "flight2", "flight3", "flight4",
    "depdate1", "depdate2", "depdate3", "depdate4",
    "time1", "time2", "time3", "time4",
    "class1", "class2", "class3", "class4",
    "city1", "city2", "city21", "city22", "city31", "city32", "city41", "city42",
    "tarif", "tarifval", "valute", "taxru", "ags", "fuel", "cks", "taxcode", "total", "VPDNumber",
};

void checkSegment(int segment, int last) {
    if (segment < 1 || segment > last)
        throw std::out_of_range("no segment " + std::to_string(segment) + " on a ticket");
}

}  // namespace

std::string_view ticketFieldName(TicketField field) {
    return kFieldNames.at(static_cast<std::size_t>(field));
}

TicketField segmentField(TicketField first, int segment) {
    if (first != TicketField::ak1 && first != TicketField::flight1 && first != TicketField::depdate1 &&
        first != TicketField::time1 && first != TicketField::class1)
        throw std::out_of_range(std::string(ticketFieldName(first)) + " has no segments");
    checkSegment(segment, 4);
    // Needs the enumerators of a group to be consecutive: flight1 with segment 3 is flight1 + 2,
    // flight3.
    return static_cast<TicketField>(static_cast<int>(first) + segment - 1);
}

std::optional<db::DateTime>& TicketText::departurePicker(int segment) {
    checkSegment(segment, 4);
    switch (segment) {
        case 1: return DateTimePicker1;
        case 2: return DateTimePicker2;
        case 3: return DateTimePicker3;
        default: return DateTimePicker4;
    }
}

const std::optional<db::DateTime>& TicketText::departurePicker(int segment) const {
    // The cast only reuses the switch above; the reference goes out as const again.
    return const_cast<TicketText*>(this)->departurePicker(segment);
}

bool TicketText::stopover(int coupon) const {
    // Coupon 4 has no mark and throws, so callers must check the number first.
    checkSegment(coupon, 3);
    return coupon == 1 ? cbSto1 : coupon == 2 ? cbSto2 : cbSto3;
}

}  // namespace sale
