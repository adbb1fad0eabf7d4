#pragma once
// An amount of money in Russian words for the printed documents: the
// roubles spelled by Number, then "руб. ", the kopecks in figures and
// " коп.": 2 500 000.05 reads "Два миллиона  пятьсот  руб. 5 коп." (the
// blanks as Number places them).

#include <string>

namespace mvExcel {

// The amount (roubles with kopecks) in words. The amount is first rounded
// to millionths, so a value whose double lies just below its kopecks
// (999.99) keeps them; kopecks beyond the second decimal are cut off. The
// first letter is made upper case and the text cut to 255 characters.
// Throws std::out_of_range for a negative amount or one of a billion
// roubles or more.
std::string AmountInWords(double amount);

}  // namespace mvExcel
