/*
 * Checks the one-way conversion of code page 866 bytes to UTF-8.
 */
#include "platform/text/cp866.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp866Test, ReadsEachRangeOfTheCodePage) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Lowercase letters lie in two runs, A0 to AF and E0 to EF; both have their ends tested.
    const Case cases[] = {
        {"AB 12", "AB 12"},
        {"\x80\x9F\xA0\xAF", "АЯап"},  // А Я а п
        {"\xE0\xEF", "ря"},
        {"\xF0\xF1\xFC", "Ёё№"},
        {"\xB3\xC4\xDB", "│─█"},
        {"\xFF", "\u00A0"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::cp866ToUtf8(c.bytes), c.text) << c.text;
}

}  // namespace
