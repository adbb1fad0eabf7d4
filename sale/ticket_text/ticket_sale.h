#pragma once
// The sale that "Ввести" makes from the fields of the "ClipBoard" page, worked
// out without touching the database: which values go into the sale, its
// coupons, its tax row, its passenger and its route. The sale window looks the
// codes up in its directories and writes the rows.
//
// A value the page does not hold (a field left unfilled, or blank) is absent
// here, so the row stores NULL: never a placeholder such as "firm" or "taxcode".

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/value/value.h"
#include "sale/ticket_text/ticket_text.h"

namespace sale {

// The fixed keys of a sale made from a read ticket: a sale, domestic
// carriage, the "other" tariff type, the default document type.
inline constexpr int kTicketSaleOperationType = 1;
inline constexpr int kTicketSaleCarryType = 2;
inline constexpr int kTicketSaleTariffType = 3;
inline constexpr int kTicketSaleDocumentType = 1;

// An amount field whose text is not a number.
class TicketAmountError : public std::invalid_argument {
public:
    TicketAmountError(TicketField field, const std::string& text);
    TicketField field() const { return m_field; }

private:
    TicketField m_field;
};

// The amounts written into the sale and, the same, into its first coupon.
struct TicketAmounts {
    std::optional<double> price;  // PRICE, from tarif
    std::optional<double> taxRu;  // TAXRU, from taxru
    std::optional<double> fuel;   // FUEL, from fuel, else from ags (YR)
    std::optional<double> cks;    // CKS, from cks
    std::optional<double> total;  // VSEGOSPASS and ITOGO, from total
};

// One CUPON row. Coupon 1 is always made; coupons 2..4 only for a segment read.
struct TicketCoupon {
    int number = 1;                          // CUPONNUMBER
    bool hasSegment = false;                 // false: coupon 1 without its segment's columns
    std::optional<db::DateTime> departure;   // DATEDEPART, date only
    std::optional<std::string> flight;       // FLIGHT
    std::optional<std::string> fareCode;     // TARIF_CODE
    std::optional<std::string> airlineCode;  // an AIRCOMPANY whose AIRCOMPANYCODE begins with it: AIRID
    bool stopover = false;                   // STO = 1
};

// The TAXES row for the other taxes.
struct TicketTax {
    double amount = 0;                // TAXSUMMA, the sale's CKS
    std::optional<std::string> code;  // TAXCODE
};

// The PASSENGER row and its firm.
struct TicketPassenger {
    std::optional<std::string> name;            // PASSENGERNAME
    std::optional<std::string> documentNumber;  // DOCUMENTNUMBER
    std::optional<std::string> vpdNumber;       // VPDNUMBER
    // The FIRM whose FIRMNAME begins with it gives IDFIRM; when none does, a
    // firm of that name is made. Absent: the passenger has no firm.
    std::optional<std::string> firmName;
};

// One TRACE row: the city looked up in CITY (by CITYCODE) gives CITYFROM.
struct TicketRoutePoint {
    std::string cityCode;
    bool exactMatch = false;  // the first point matches the whole code, the others its beginning
};

struct TicketSale {
    std::optional<db::DateTime> sellDate;      // SELLDATE, from the issue-date picker
    std::optional<std::string> blankTypeName;  // a BSO whose BSONAME begins with it: IDBSO
    std::optional<std::string> bookingNumber;  // BRONNUMBER
    std::optional<std::string> blankNumber;    // BSONUMBER (through the number editor)
    std::optional<std::string> notes;          // NOTES
    std::optional<std::string> validator;      // shown in the validator box; stored nowhere
    std::optional<std::string> payTypeName;    // a PAYTYPE whose PAYTYPENAME begins with it
    std::optional<std::string> paymentWord;    // or whose ENGNAME is it: the reservation system's word
    TicketAmounts amounts;                     // the sale's and coupon 1's
    std::optional<double> curs;                // CURS: the fare in its own currency
    std::optional<std::string> currencyCode;   // with curs only: a CURRENCY whose CODECURRENCY begins with it
    std::optional<std::string> cpui;           // CPUI: "FV", "FF", "FFV", "FFFF" by the last coupon with a segment
    std::optional<TicketTax> tax;              // made when the other taxes have an amount
    TicketPassenger passenger;
    std::vector<TicketCoupon> coupons;         // coupon 1 first, in number order
    std::vector<TicketRoutePoint> route;       // in route order
};

// Works out the sale from the page's contents: `page` holds the edits (absent
// where an edit shows its placeholder), the dates of the pickers (absent where
// a picker holds none) and the stopover marks. Amounts are read with a decimal
// comma or point; a blank amount is absent. Throws TicketAmountError naming the
// first amount field (tarif, taxru, ags, fuel, cks, total, tarifval) whose text
// is not a number, before anything could be written.
TicketSale planTicketSale(const TicketText& page);

}  // namespace sale
