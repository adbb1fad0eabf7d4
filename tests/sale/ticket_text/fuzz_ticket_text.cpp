// Fuzz target for the clipboard ticket reader: any bytes may be what a cashier
// pastes. The reader must return for every text, read nothing outside it, and
// hand back only well-formed fields; the sale worked out from them may refuse
// an amount, and nothing else.
//
// Built by scripts/fuzz.sh ticket-text with -fsanitize=fuzzer; the unit tests
// also run it over the fixtures.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/cp1251.h"
#include "sale/ticket_text/ticket_sale.h"
#include "sale/ticket_text/ticket_text.h"

namespace {

constexpr int kYear = 2024;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkFields(const sale::TicketText& ticket) {
    for (std::size_t i = 0; i < sale::kTicketFieldCount; ++i) {
        const auto field = static_cast<sale::TicketField>(i);
        const auto& value = ticket[field];
        if (!value) continue;
        require(text::isValidUtf8(*value));
        require(*value != sale::ticketFieldName(field));  // a placeholder is never a value
    }
}

void checkDates(const sale::TicketText& ticket) {
    require(!ticket.DateTimePicker || (ticket.DateTimePicker->isValid() && ticket.DateTimePicker->year == kYear));
    for (int segment = 1; segment <= 4; ++segment) {
        const auto& date = ticket.departurePicker(segment);
        require(!date || (date->isValid() && date->year == kYear));
    }
    require(!ticket.cbSto2 && !ticket.cbSto3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const sale::TicketText ticket = sale::readTicketText(input, kYear);
    checkFields(ticket);
    checkDates(ticket);
    require(text::isValidUtf8(sale::readDayMonth(input)));
    try {
        const sale::TicketSale sale = sale::planTicketSale(ticket);
        require(!sale.coupons.empty() && sale.coupons.size() <= 4);
        require(sale.route.size() <= 5);
    } catch (const sale::TicketAmountError&) {
        // An amount that is no number is refused: the cashier corrects it.
    }
    return 0;
}
