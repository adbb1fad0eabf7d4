#include "sale/ticket_text/ticket_sale.h"

#include <array>
#include <utility>

namespace sale {
namespace {

using F = TicketField;

bool isBlank(const std::string& text) {
    for (unsigned char c : text)
        if (c > ' ') return false;
    return true;
}

// The field's text, or nothing when it is unfilled or blank (stored as NULL).
std::optional<std::string> value(const TicketText& page, F field) {
    const auto& text = page[field];
    if (!text || isBlank(*text)) return std::nullopt;
    return text;
}

std::optional<double> amount(const TicketText& page, F field) {
    const auto text = value(page, field);
    if (!text) return std::nullopt;
    const auto number = db::parseNumber(*text);
    if (!number) throw TicketAmountError(field, *text);
    return number;
}

TicketAmounts amountsOf(const TicketText& page) {
    TicketAmounts amounts;
    amounts.price = amount(page, F::tarif);
    amounts.taxRu = amount(page, F::taxru);
    // YR and YQ both go to FUEL; the YQ amount wins when both are there.
    const auto yr = amount(page, F::ags);
    const auto yq = amount(page, F::fuel);
    amounts.fuel = yq ? yq : yr;
    amounts.cks = amount(page, F::cks);
    amounts.total = amount(page, F::total);
    return amounts;
}

TicketCoupon couponOf(const TicketText& page, int segment) {
    TicketCoupon coupon;
    coupon.number = segment;
    coupon.hasSegment = page.has(segmentField(F::depdate1, segment));
    if (!coupon.hasSegment) return coupon;
    coupon.departure = page.departurePicker(segment);
    if (coupon.departure) coupon.departure = coupon.departure->dateOnly();
    coupon.flight = value(page, segmentField(F::flight1, segment));
    coupon.fareCode = value(page, segmentField(F::class1, segment));
    coupon.airlineCode = value(page, segmentField(F::ak1, segment));
    coupon.stopover = segment <= 3 && page.stopover(segment);
    return coupon;
}

// Coupon 1 always (the sale's amounts live there); the others for each
// segment whose departure date text was read, even an empty one.
std::vector<TicketCoupon> couponsOf(const TicketText& page) {
    std::vector<TicketCoupon> coupons{couponOf(page, 1)};
    for (int segment = 2; segment <= 4; ++segment)
        if (page.has(segmentField(F::depdate1, segment))) coupons.push_back(couponOf(page, segment));
    return coupons;
}

std::optional<std::string> cpuiOf(const std::vector<TicketCoupon>& coupons) {
    static const std::array<const char*, 4> kMarks = {"FV", "FF", "FFV", "FFFF"};
    std::optional<std::string> cpui;
    for (const TicketCoupon& coupon : coupons)
        if (coupon.hasSegment) cpui = kMarks.at(static_cast<std::size_t>(coupon.number - 1));
    return cpui;
}

// The form of payment as the reservation system printed it. The reader
// writes three of its words in the office's own ("FP CASH" as "НАЛ"); any
// other text is the system's word as it stood.
std::optional<std::string> paymentWordOf(const std::optional<std::string>& text) {
    static const std::pair<const char*, const char*> kReaderWords[] = {
        {"НАЛ", "CASH"}, {"ПП", "PP"}, {"ВПД", "VPD"}};
    if (!text) return std::nullopt;
    for (const auto& [readerWord, systemWord] : kReaderWords)
        if (*text == readerWord) return std::string(systemWord);
    return text;
}

std::vector<TicketRoutePoint> routeOf(const TicketText& page) {
    std::vector<TicketRoutePoint> route;
    if (auto first = value(page, F::city1)) route.push_back({*first, true});
    for (F point : {F::city2, F::city22, F::city32, F::city42})
        if (auto city = value(page, point)) route.push_back({*city, false});
    return route;
}

}  // namespace

TicketAmountError::TicketAmountError(TicketField field, const std::string& text)
    : std::invalid_argument("В поле " + std::string(ticketFieldName(field)) + " не число: \"" + text + "\""),
      m_field(field) {}

TicketSale planTicketSale(const TicketText& page) {
    TicketSale sale;
    if (page.DateTimePicker) sale.sellDate = page.DateTimePicker->dateOnly();
    sale.blankTypeName = value(page, F::bso);
    sale.bookingNumber = value(page, F::bron);
    sale.blankNumber = value(page, F::number);
    sale.notes = value(page, F::notes);
    sale.validator = value(page, F::validator);
    sale.payTypeName = value(page, F::paytype);
    sale.paymentWord = paymentWordOf(sale.payTypeName);

    sale.amounts = amountsOf(page);
    sale.curs = amount(page, F::tarifval);
    if (sale.curs) sale.currencyCode = value(page, F::valute);
    if (sale.amounts.cks) sale.tax = TicketTax{*sale.amounts.cks, value(page, F::taxcode)};

    sale.passenger.name = value(page, F::pass);
    sale.passenger.documentNumber = value(page, F::passport);
    sale.passenger.vpdNumber = value(page, F::VPDNumber);
    sale.passenger.firmName = value(page, F::firm);

    sale.coupons = couponsOf(page);
    sale.cpui = cpuiOf(sale.coupons);
    sale.route = routeOf(page);
    return sale;
}

}  // namespace sale
