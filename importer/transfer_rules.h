#pragma once
// How one Amadeus row becomes the amounts and texts of a sale: the rules of
// Transmite that need no database.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The fixed directory rows every imported sale and blank refers to.
inline constexpr int kImportPerson = 1;     // PERSON 1 "Amadeus": seller and blank holder
inline constexpr int kImportBlankType = 0;  // BSO.IDBSO of imported sales and blanks
inline constexpr int kImportPlace = 0;      // PLACE of imported sales
inline constexpr int kImportFirm = 0;       // FIRM of imported passengers
inline constexpr const char* kImportDocumentNumber = "000000";

// The workbook's amounts of one row. COMMISION of the workbook is a
// percentage of the fare.
struct RowAmounts {
    double fare = 0;        // FAREEQ
    double taxes = 0;       // TAXES
    double serviceFee = 0;  // SERVICEFEEMAIN
    double total = 0;       // TOTAL
    double percent = 0;     // COMMISION
};

// What the sale and its coupon store.
struct SaleAmounts {
    double price = 0;                 // PRICE: the fare, or total less taxes when the fare is 0
    double total = 0;                 // ITOGO: TOTAL (price + taxes, or with the service fee)
    double taxes = 0;                 // CKS
    double serviceFee = 0;            // AGS
    double percent = 0;               // PERSENT
    std::optional<double> commission; // COMMISION: price x percent / 100; none when price is 0
    double net = 0;                   // VSEGO: total less commission
};

// The amounts of a sale, each in whole kopecks (half away from zero): the
// workbook's fare, taxes and service fee rounded as they are taken; the
// price the fare, or the total less the taxes when the fare is 0; the total
// the price plus the taxes where the workbook's total is their sum to the
// kopeck, the price, the taxes and the service fee where it is the sum of
// the three (else the workbook's total, an amount of its own); the commission
// worked out from the price and rounded; the net the total less the
// commission. For a refund every amount (and the percentage) is taken as
// positive and the resulting amounts are stored negative, as the system
// stores every refund; the percentage stays positive.
SaleAmounts saleAmounts(const RowAmounts& row, bool refund);

// TTariffType of a booking class: "F" first, "C" business, anything else
// (compared exactly: "f" too) other.
int tariffType(std::string_view flightClass);

// LASTNAME + " " + FIRSTNAME + " " + TITLE, cut to `width` characters.
std::string passengerName(std::string_view lastName, std::string_view firstName,
                          std::string_view title, std::size_t width);

}  // namespace pelmora
