// Number: one group of an amount in Russian words, built from the word
// table Count exactly as the printed documents expect, blanks included.

#include <stdexcept>

#include "spreadsheet/mv_excel.h"

namespace mvExcel {

// Indices are fixed by the functions below, which address entries by number: 0-12 are whole words,
// 13, 14, 16 and 23 are endings joined to a unit, and 24-29 hold three forms of thousand, then
// three of million. The blank closing entries 24-29 is part of the result.
const std::array<std::string_view, 31> Count = {
    "",           "один",      "два",        "три",       "четыре",      "пять",
    "шесть",      "семь",      "восемь",     "девять",    "десять",      "одиннадцать",
    "двенадцать", "надцать",   "дцать",      "сорок",     "десят",       "девяносто",
    "сто",        "двести",    "триста",     "одна",      "четыреста",   "сот",
    "тысяча ",    "тысячи ",   "тысяч ",     "миллион ",  "миллиона ",   "миллионов ",
    "две"};

namespace {

std::string word(int index) { return std::string(Count[static_cast<std::size_t>(index)]); }

// "тысяча"/"тысячи"/"тысяч" (or the millions) agreeing with v.
std::string groupWord(int v, bool millions) {
    // The last two digits are looked at first because 11-14 end like 1-4 but take the third form:
    // 21 gives form 0, "тысяча ", while 112 has lastTwo 12 and gives form 2, "тысяч ".
    int lastTwo = v % 100, last = v % 10;
    int form = (lastTwo >= 10 && lastTwo <= 19) || last == 0 || last >= 5 ? 2 : last == 1 ? 0 : 1;
    return word((millions ? 27 : 24) + form);
}

// The unit before a group word: thousands are feminine ("одна", "две").
std::string unitWord(int u, bool millions) {
    if (u == 1) return millions ? word(1) : word(21);
    if (u == 2) return millions ? word(2) : word(30);
    return word(u);
}

// 10..19. The teens from 13 up are the unit's stem joined to "надцать";
// the stem drops the unit's soft sign: "пять" -> "пятнадцать".
std::string teenWord(int v) {
    if (v == 10) return word(10);
    if (v == 11) return word(11);
    if (v == 12) return word(12);
    // Spelled out because the stem "четыре" would keep its last vowel before "надцать".
    if (v == 14) return "четырнадцать";
    std::string stem = word(v - 10);
    const std::string softSign = "ь";
    // Lengths are in bytes, and the soft sign may take more than one, so its own size is cut off.
    // "три" has none and goes through whole.
    if (stem.size() >= softSign.size() && stem.compare(stem.size() - softSign.size(), softSign.size(), softSign) == 0)
        stem.resize(stem.size() - softSign.size());
    return stem + word(13);
}

// Takes d from 2 to 9; 9 is what reaches the last return. The soft sign stays here: 5 gives "пять"
// + "десят".
std::string tensWord(int d) {
    if (d == 2 || d == 3) return word(d) + word(14);
    if (d == 4) return word(15);
    if (d >= 5 && d <= 8) return word(d) + word(16);
    return word(17);
}

std::string hundredsWord(int h, bool millions) {
    switch (h) {
        case 1: return word(18);
        case 2: return word(19);
        case 3: return word(20);
        case 4: return word(22);
        case 10: return millions ? word(1) + " " + word(27) : std::string();
        // 500-900 bring their own closing blank, so with the one spell adds two blanks follow
        // "пятьсот".
        default: return h >= 5 && h <= 9 ? word(h) + word(23) + " " : std::string();
    }
}

// Joins head and tail with a blank even when either is empty, so 0 gives a single blank and 5
// without a group gives "пять ".
std::string spell(int v, bool group, bool millions) {
    std::string g = group ? groupWord(v, millions) : std::string();
    std::string head, tail;
    if (v == 0) {
        // nothing
    } else if (v <= 9) {
        head = group ? unitWord(v, millions) + " " + g : word(v);
    } else if (v <= 19) {
        head = group ? teenWord(v) + " " + g : teenWord(v);
    } else if (v <= 99) {
        int d = v / 10, u = v % 10;
        if (!group) head = u == 0 ? tensWord(d) : tensWord(d) + " " + word(u);
        else head = u == 0 ? tensWord(d) + " " + g : tensWord(d) + " " + unitWord(u, millions) + " " + g;
    } else {
        int h = v / 100, r = v % 100;
        if (h > 255) throw std::out_of_range("Number: число " + std::to_string(v) + " вне допустимых пределов");
        head = hundredsWord(h, millions);
        // With r == 0 the recursive call would yield only a blank and lose the group word, so g is
        // used directly: 100 thousands give "сто тысяч ". Otherwise r is below 100, so the
        // recursion goes one level deep.
        tail = group && r == 0 ? g : spell(r, group, millions);
    }
    return head + " " + tail;
}
}  // namespace

std::string Number(std::int32_t value, bool group) {
    if (value < 0) throw std::out_of_range("Number: отрицательное число " + std::to_string(value));
    bool millions = false;
    int v = value;
    // Integer division drops the lower digits: 45678 with group becomes 45, "сорок пять тысяч". A
    // value below 1000 is taken as the count of thousands itself.
    if (group && v >= 1000) v /= 1000;
    if (v >= 1000) {
        millions = true;
        v /= 1000;
    }
    return spell(v, group, millions);
}

}  // namespace mvExcel
