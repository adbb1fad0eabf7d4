/*
 * Holds the column tables of the sales sheet and of AMADEUS, and cuts codes out of fixed character
 * positions. sheetColumns() is the single source of the sheet's names, which amadeusColumns()
 * reuses. Both the ticket number and the route are cut by characterRange, which counts UTF-8
 * characters and not bytes, so a non-Latin letter does not shift the positions after it.
 */
#include "importer/amadeus_layout.h"

#include "platform/text/utf8.h"

namespace pelmora {
namespace {

// Moves `pos` past one character; a byte that starts no well-formed
// sequence counts as a character of its own.
void skipCharacter(std::string_view utf8, std::size_t& pos) {
    // The extra step guarantees progress on a malformed byte; without it the loops below could
    // stand still.
    if (!text::decodeUtf8(utf8, pos)) ++pos;
}

bool allBlanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

const std::array<SheetColumn, kSheetColumns>& sheetColumns() {
    using K = ColumnKind;
    // Position carries the meaning, so an entry inserted or moved redirects the values of its
    // neighbours. The kind does not follow from the name: VOIDDATE and REISSUEDATE are kept as
    // text.
    static const std::array<SheetColumn, kSheetColumns> columns = {{
        {"TKDATE", K::Date},        {"RECLOC", K::Text},         {"OFFICEIDBK", K::Text},
        {"OFFICEIDTR", K::Text},    {"OFFICEIDTK", K::Text},     {"LASTNAME", K::Text},
        {"FIRSTNAME", K::Text},     {"TITLE", K::Text},          {"TICKETNO", K::Text},
        {"STATUS", K::Text},        {"DEPDATE", K::Date},        {"TYPE", K::Text},
        {"VALIDCAR", K::Text},      {"ROUTE", K::Text},          {"COMMISION", K::Number},
        {"TAXES", K::Number},       {"FAREEQ", K::Number},       {"SERVICEFEEMAIN", K::Number},
        {"SERVICEFEEVAT", K::Text}, {"TOTAL", K::Number},        {"REMARK1", K::Text},
        {"REMARK2", K::Text},       {"REMARK3", K::Text},        {"REMARK", K::Text},
        {"VOIDDATE", K::Text},      {"REFUNDDATE", K::Date},     {"REISSUEDATE", K::Text},
        {"HF", K::Text},            {"SIGNINBOOKING", K::Text},  {"SIGNINTICKETING", K::Text},
        {"ETKTDIR", K::Text},       {"FORMATPAYMENT", K::Text},  {"FARE", K::Text},
        {"INTERLINE", K::Text},     {"FLIGHTCLASS", K::Text},    {"REFUND", K::Text},
        {"BALANCE", K::Text},
    }};
    return columns;
}

const std::array<std::string_view, 60>& amadeusColumns() {
    static const std::array<std::string_view, 60> columns = [] {
        // The size must match what is filled in below, 1 key + 37 sheet columns + 22 further names
        // = 60, as the writes through i are not checked.
        std::array<std::string_view, 60> all{};
        std::size_t i = 0;
        all[i++] = "IDAMADEUS";
        for (const SheetColumn& column : sheetColumns()) all[i++] = column.name;
        for (std::string_view name :
             {"CITY1", "CITY2", "CITY3", "CITY4", "CITY5", "CITY6", "CITY7", "BSONAME", "NUMBER",
              "IDPAYTYPE", "IDAIR", "IDOPER", "IDCITY1", "IDCITY2", "IDCITY3", "IDCITY4",
              "IDCITY5", "IDCITY6", "IDCITY7", "IDBSOORDER", "IDSELL", "IMPORT_FLAG"})
            all[i++] = name;
        return all;
    }();
    return columns;
}

TicketParts splitTicketNumber(std::string_view ticketNumber) {
    // The fourth character is skipped whatever it is: "555-12" gives "555" and "12".
    return {characterRange(ticketNumber, 0, 3), characterRange(ticketNumber, 4, 10)};
}

std::array<std::string, kRouteCities> routeCities(std::string_view route) {
    // Positions count from 1, hence the - 1 below. In "MOW LED" the start 5 reads offset 4, "LED",
    // and the starts from 14 on find nothing.
    static constexpr std::array<std::size_t, kRouteCities> kStarts = {1, 5, 14, 28, 32, 41, 50};
    std::array<std::string, kRouteCities> cities;
    for (std::size_t n = 0; n < kRouteCities; ++n) {
        std::string code = characterRange(route, kStarts[n] - 1, 3);
        // Only a wholly blank code is dropped; a partly blank one keeps its blanks.
        if (!allBlanks(code)) cities[n] = std::move(code);
    }
    return cities;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) skipCharacter(utf8, pos);
    return count;
}

std::string characterRange(std::string_view utf8, std::size_t first, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t skipped = 0; skipped < first && pos < utf8.size(); ++skipped)
        skipCharacter(utf8, pos);
    // When the text ends before `first`, this equals its size and substr gives an empty string
    // without throwing.
    const std::size_t begin = pos;
    for (std::size_t taken = 0; taken < count && pos < utf8.size(); ++taken)
        skipCharacter(utf8, pos);
    return std::string(utf8.substr(begin, pos - begin));
}

}  // namespace pelmora
