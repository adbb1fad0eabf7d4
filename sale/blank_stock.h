#pragma once
// The blank stock check a sale's blank passes: the blank (blank type and
// number) is looked up in BSOORDER; a blank held by another cashier or
// already used by another sale is refused; a free one is marked as used by
// the sale; a blank the stock does not know may be added on the spot (held
// by the sale's cashier, received and issued on the sale date, with its
// custody row). Everything is written in the caller's transaction and is
// made permanent by its commit.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/value.h"

namespace db {
class Transaction;
}

namespace sale {

// The blank a sale is recorded on, and the sale.
struct SaleBlank {
    db::Value blankType;  // SELL.IDBSO
    std::string number;   // SELL.BSONUMBER, the blank's number as stored (digits as text)
    db::Value saleId;     // SELL.IDSELL
    db::Value person;     // SELL.IDPERSON, the cashier
    db::Value sellDate;   // SELL.SELLDATE
};

enum class BlankVerdict {
    Marked,         // found free (or already this sale's): marked with the sale
    Added,          // not in stock, added as used by the sale
    HeldByAnother,  // refused: another cashier holds it
    AlreadySold,    // refused: another sale used it
    NotInStock,     // refused: not in stock and not to be added
};

// Looks the blank up by blank type and number (the number compared as
// stored text, so its leading zeros count) and decides as above. When the
// stock has no such blank, `addUnknown` is asked whether to add it. A
// refused blank is left as it is. Throws db::Error when the database
// refuses a read or write; what was written before stays in the transaction.
BlankVerdict checkAndMarkBlank(db::Transaction& transaction, const SaleBlank& blank,
                               const std::function<bool()>& addUnknown);

// The message a sale shows for a refused verdict ("" for the others).
std::string blankRefusalText(BlankVerdict verdict);

// The question asked before an unknown blank is added.
inline constexpr const char* kAddUnknownBlankQuestion = "Данного БСО нет в существующей базе. Внести? ";

// `number` plus `step`, as the digits of a blank number: leading zeros are
// kept (the width grows only when the digits run out: "0099" + 1 = "0100",
// "999" + 1 = "1000"). Throws std::invalid_argument naming the text when it
// is empty or holds anything but the digits 0-9.
std::string blankNumberPlus(const std::string& number, std::int64_t step);

}  // namespace sale
