#pragma once
// Ticket texts of the fixtures folder, and the fields of a read as a map that
// a test compares in one piece (so a field filled by mistake shows up too).

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "sale/ticket_text/ticket_text.h"

namespace ticket_text_test {

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TICKET_TEXT_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every filled field by its name.
inline std::map<std::string, std::string> filled(const sale::TicketText& ticket) {
    std::map<std::string, std::string> fields;
    for (std::size_t i = 0; i < sale::kTicketFieldCount; ++i) {
        const auto field = static_cast<sale::TicketField>(i);
        if (ticket[field]) fields.emplace(sale::ticketFieldName(field), *ticket[field]);
    }
    return fields;
}

// Every picker that received a date, by its name, as "dd.mm.yyyy".
inline std::map<std::string, std::string> dates(const sale::TicketText& ticket) {
    std::map<std::string, std::string> out;
    if (ticket.DateTimePicker) out.emplace("DateTimePicker", ticket.DateTimePicker->dateText());
    for (int segment = 1; segment <= 4; ++segment)
        if (const auto& date = ticket.departurePicker(segment))
            out.emplace("DateTimePicker" + std::to_string(segment), date->dateText());
    return out;
}

}  // namespace ticket_text_test
