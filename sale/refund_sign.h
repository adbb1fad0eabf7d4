#pragma once
// A refund gives back what its ticket took: its coupons hold the ticket's
// fare and taxes negative, the amounts that make up a coupon's "Итого", in
// the cash and the payment-order parts alike. What the office keeps of a
// refund stays positive: the penalty ("Штраф") and the refund fee ("За
// возврат"), which the cash counts as taken. The other fees (ИВУ, booking,
// baggage) are given back or kept as the office decides, so their sign is
// the cashier's.

#include <string>

namespace db {
class Dataset;
}

namespace sale {

// The positive fares and taxes among the coupons `coupons` holds (a dataset
// over CUPON, every coupon of one refund; the one being entered counts with
// its values as they stand), one line per such coupon in the order held:
// "Купон 1: Тариф, ТаксаRU". Empty when there are none. Fetches the rows not
// yet fetched; moves nothing and posts nothing. Throws db::Error (Usage)
// naming a column the dataset lacks.
std::string positiveRefundAmounts(db::Dataset& coupons);

}  // namespace sale
