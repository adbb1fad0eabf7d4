#pragma once
// The clipboard ticket reader: the text of a ticket that a cashier copied
// (the reservation system's ticket display, an itinerary receipt, an
// electronic ticket display) read column by column into the fields of the
// sale window's "ClipBoard" page.
//
// Columns count characters, 1-based, whatever the script: the text arrives as
// UTF-8 and is read as a sequence of code points.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/value.h"

namespace sale {

// The text fields of the page, named as its edits are. Each edit shows its own
// name as a placeholder until a read fills it. The segment fields of one kind
// are consecutive (ak1..ak4, flight1..flight4, ...).
enum class TicketField {
    bso, number, bron, selldate, validator, pass, passport, paytype, firm, notes,
    morvel, place, electron,
    ak1, ak2, ak3, ak4,
    flight1, flight2, flight3, flight4,
    depdate1, depdate2, depdate3, depdate4,
    time1, time2, time3, time4,
    class1, class2, class3, class4,
    city1, city2, city21, city22, city31, city32, city41, city42,
    tarif, tarifval, valute, taxru, ags, fuel, cks, taxcode, total, VPDNumber,
};
inline constexpr std::size_t kTicketFieldCount = static_cast<std::size_t>(TicketField::VPDNumber) + 1;

// The edit's name, which is also its placeholder text ("bso", "class3", "VPDNumber").
std::string_view ticketFieldName(TicketField field);

// The field of kind `first` (ak1, flight1, depdate1, time1 or class1) for
// segment 1..4. Throws std::out_of_range for another segment number.
TicketField segmentField(TicketField first, int segment);

// What one read of a ticket text yields: the contents of the page.
struct TicketText {
    // A field the text filled; absent when the read left it unfilled (the page
    // then shows the placeholder; VPDNumber alone keeps what the page held).
    // A filled field may be empty: a segment line too short to hold its
    // columns is still a segment.
    std::array<std::optional<std::string>, kTicketFieldCount> fields;

    // The dates read as day and month into the current year. Absent when the
    // read gave no valid date: the page's picker then keeps what it holds.
    std::optional<db::DateTime> DateTimePicker;   // issue (sale) date
    std::optional<db::DateTime> DateTimePicker1;  // departure of segment 1
    std::optional<db::DateTime> DateTimePicker2;
    std::optional<db::DateTime> DateTimePicker3;
    std::optional<db::DateTime> DateTimePicker4;

    // Stopover marks of coupons 1..3. The reader only ever ticks cbSto1; a
    // mark it leaves false does not clear the page's box.
    bool cbSto1 = false;
    bool cbSto2 = false;
    bool cbSto3 = false;

    std::optional<std::string>& operator[](TicketField field) {
        return fields[static_cast<std::size_t>(field)];
    }
    const std::optional<std::string>& operator[](TicketField field) const {
        return fields[static_cast<std::size_t>(field)];
    }
    // Whether the field was filled (it may be filled with an empty text).
    bool has(TicketField field) const { return (*this)[field].has_value(); }

    // The departure-date picker of segment 1..4. Throws std::out_of_range otherwise.
    std::optional<db::DateTime>& departurePicker(int segment);
    const std::optional<db::DateTime>& departurePicker(int segment) const;
    // The stopover mark of coupon 1..3. Throws std::out_of_range otherwise.
    bool stopover(int coupon) const;

    // Whether a ticket number was read, which is what enables "Ввести".
    bool enablesEnter() const { return has(TicketField::number); }
};

// Reads a ticket text. `currentYear` is the year the read dates fall in (the
// texts carry day and month only; a year in the text is not used). Every
// text is accepted: a layout the reader does not know, broken UTF-8 (each bad
// byte reads as U+FFFD) or binary junk gives the fields it happens to match,
// never an error, and every field comes back as valid UTF-8. A day and month
// that make no valid date in `currentYear` leave that picker absent and the
// read goes on. Throws nothing but std::bad_alloc.
TicketText readTicketText(const std::string& utf8Text, int currentYear);

// The same, in the current year of the local calendar.
TicketText readTicketText(const std::string& utf8Text);

// Day and month as "DD.MM" from a text that begins with a DDMMM date (English
// or Russian month abbreviation, upper case: "05MAR" gives "05.03", "05ОКТ"
// gives "05.10"); empty when characters 3..5 are no month. The day is not
// checked. Throws nothing but std::bad_alloc.
std::string readDayMonth(std::string_view utf8Text);

}  // namespace sale
