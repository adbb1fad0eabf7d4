// Amounts in words as the invoice and act print them: roubles in words, the
// kopecks in figures, the first letter upper case.

#include <gtest/gtest.h>

#include <stdexcept>

#include "spreadsheet/amount_words.h"

namespace {

TEST(AmountInWords, SpellsRoublesAndGivesKopecksInFigures) {
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0.0, " руб. 0 коп."},
        {0.05, " руб. 5 коп."},
        {1000.0, "Одна тысяча   руб. 0 коп."},
        {2500000.0, "Два миллиона  пятьсот  тысяч  руб. 0 коп."},
        {2000500.0, "Два миллиона  пятьсот   руб. 0 коп."},
        // Doubles just below their kopecks keep them.
        {999.99, "Девятьсот  девяносто девять руб. 99 коп."},
        {1.15, "Один руб. 15 коп."},
        {50.05, "Пятьдесят руб. 5 коп."},
        {12345.67, "Двенадцать тысяч  триста сорок пять руб. 67 коп."},
        // Kopecks beyond the second decimal are cut, not rounded.
        {15.2599, "Пятнадцать руб. 25 коп."},
        {11.0, "Одиннадцать руб. 0 коп."},
        {14.0, "Четырнадцать руб. 0 коп."},
        {19.0, "Девятнадцать руб. 0 коп."},
        {11000.0, "Одиннадцать тысяч   руб. 0 коп."},
    };
    for (const auto& c : cases) EXPECT_EQ(mvExcel::AmountInWords(c.amount), c.words) << c.amount;
}

TEST(AmountInWords, RefusesWhatItCannotSpell) {
    EXPECT_THROW(mvExcel::AmountInWords(-0.01), std::out_of_range);
    EXPECT_THROW(mvExcel::AmountInWords(1e9), std::out_of_range);
    EXPECT_NO_THROW(mvExcel::AmountInWords(999999999.99));
}

}  // namespace
