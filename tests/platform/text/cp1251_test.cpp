/*
 * Checks the conversion between Windows-1251 bytes and UTF-8 in both directions, and the UTF-8
 * validity check. The round trip covers the whole byte range, while the table of known characters
 * ties single bytes to their characters; two swapped entries would pass the first and fail only
 * the second. Input that cannot be converted must raise EncodingError, whose offset counts bytes
 * of the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp1251.h"

namespace {

using text::EncodingError;

// Every byte but 0x98 comes back unchanged through UTF-8, and no two bytes
// share a character.
TEST(Cp1251, EveryMappedByteRoundTrips) {
    std::string allMapped;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != 0x98) allMapped.push_back(static_cast<char>(byte));
    }
    const std::string utf8 = text::toUtf8(allMapped);
    EXPECT_TRUE(text::isValidUtf8(utf8));
    EXPECT_EQ(text::fromUtf8(utf8), allMapped);

    // Repeats the upper half byte by byte so that a failure names the byte at fault.
    for (int byte = 0x80; byte < 256; ++byte) {
        if (byte == 0x98) continue;
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(text::fromUtf8(text::toUtf8(one)), one) << "byte " << byte;
    }
}

TEST(Cp1251, KnownCharacters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, "A"},  {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"}, {0xA8, "Ё"},
        {0xB8, "ё"},  {0x88, "€"}, {0xB9, "№"}, {0x96, "–"}, {0xAB, "«"}, {0xBB, "»"},
        {0xA0, "\u00A0"}, {0x80, "Ђ"}, {0xA5, "Ґ"}, {0xB4, "ґ"},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        const std::string utf8 = c.utf8;
        EXPECT_EQ(text::toUtf8(byte), utf8) << "byte " << int(c.byte);
        EXPECT_EQ(text::fromUtf8(utf8), byte) << c.utf8;
    }
    // The hex escape \xCF ends at "=", which is no hex digit.
    EXPECT_EQ(text::fromUtf8("РГП=1\r\n"), "\xD0\xC3\xCF=1\r\n");
    // Built by count, as a string made from the literal "\0" would be empty.
    const std::string nul(1, '\0');
    EXPECT_EQ(text::toUtf8(nul), nul);
    EXPECT_EQ(text::fromUtf8(nul), nul);
}

TEST(Cp1251, UndefinedByteIsAnError) {
    try {
        text::toUtf8("ab\x98");
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.offset(), 2u);
        EXPECT_NE(std::string(e.what()).find("0x98"), std::string::npos) << e.what();
    }
}

TEST(Cp1251, CharacterItCannotHoldIsNamed) {
    struct Case {
        std::string utf8;
        std::string named;
        std::size_t offset;
    };
    // Offsets are in bytes, not characters: the four letters of "Цена" take 8, then blank, 5 and
    // blank take 3, which puts the yen sign at 11.
    const Case cases[] = {
        {"Müller", "'ü' (U+00FC)", 1},
        {"Цена 5 ¥", "'¥' (U+00A5)", 11},
        {"ok 😀", "'😀' (U+1F600)", 3},
        {"Ελλάδα", "'Ε' (U+0395)", 0},
    };
    for (const Case& c : cases) {
        try {
            text::fromUtf8(c.utf8);
            ADD_FAILURE() << c.utf8 << ": no error";
        } catch (const EncodingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << c.utf8;
        }
    }
}

TEST(Cp1251, InvalidUtf8InputIsAnErrorNotAQuestionMark) {
    EXPECT_THROW(text::fromUtf8("ab\xFF"), EncodingError);
    EXPECT_THROW(text::fromUtf8("\xD0"), EncodingError);  // cut short
}

TEST(Utf8, Validity) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // "\xD0\x41" spells the letter A as an escape because "\xD0A" would be read as one long hex
    // escape. The overlong rows decode to 2F, which has a one-byte form, and F4 90 80 80 would
    // decode to 110000.
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Отчёт №5 €", true},
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
        {"\xCF\xF0\xE8\xE2\xE5\xF2", false}, // "Привет" in Windows-1251
        {"\xC0\xAF", false},                 // overlong '/'
        {"\xE0\x80\xAF", false},             // overlong '/'
        {"\xED\xA0\x80", false},             // surrogate U+D800
        {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
        {"\xD0", false},                     // cut short
        {"\xD0\x41", false},                 // continuation missing
        {"\x80", false},                     // lone continuation
    };
    for (const Case& c : cases) EXPECT_EQ(text::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
