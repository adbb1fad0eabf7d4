/*
 * Cuts an amount to whole kopecks, splits those as integers and joins Number's words for millions,
 * thousands and the rest. capitalisedAndCut finishes the text.
 */
#include "spreadsheet/amount_words.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/text/utf8.h"
#include "platform/value/rounding.h"
#include "spreadsheet/mv_excel.h"

namespace mvExcel {

namespace {

// The first letter upper case (Number's words are lower-case Cyrillic) and
// at most `limit` characters.
std::string capitalisedAndCut(const std::string& words, std::size_t limit) {
    std::string out;
    std::size_t pos = 0, count = 0;
    while (pos < words.size() && count < limit) {
        std::optional<char32_t> c = text::decodeUtf8(words, pos);
        if (!c) throw std::logic_error("Сумма прописью: не UTF-8");
        // The letter ё lies outside the run а to я, so it needs its own line.
        if (count == 0 && *c >= U'а' && *c <= U'я') *c -= 0x20;
        if (count == 0 && *c == U'ё') *c = U'Ё';
        text::appendUtf8(out, *c);
        ++count;
    }
    return out;
}

}  // namespace

std::string AmountInWords(double amount) {
    const double kopecksCut = rounding::wholeUnits(amount, 2, rounding::Rule::TowardZero);
    // The sign is read from the millionths because -0.001 cut to kopecks would pass as zero. The
    // upper limit keeps roubles within int32.
    if (!(rounding::toMillionths(amount) >= 0) || !(kopecksCut < 1e11))
        throw std::out_of_range("Сумма прописью вне пределов: " + std::to_string(amount));
    const auto kopecksTotal = static_cast<std::int64_t>(kopecksCut);
    const auto roubles = static_cast<std::int32_t>(kopecksTotal / 100);
    const auto kopecks = static_cast<int>(kopecksTotal % 100);

    std::string words;
    std::int32_t below = roubles;
    // 1234567 gives its million here and leaves 234567, spelled below as thousands and 567.
    // Exactly 1000000 skips this step and gets its million from the group call below.
    if (roubles > 1000000) {
        words = Number(roubles, true);
        below = roubles % 1000000;
    }
    if (below >= 1000)
        words += Number(below, true) + Number(below % 1000, false);
    else
        words += Number(below, false);
    words += "руб. " + std::to_string(kopecks) + " коп.";
    return capitalisedAndCut(words, 255);
}

}  // namespace mvExcel
