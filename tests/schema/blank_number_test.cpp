// Blank numbers: digits as text, leading zeros kept, never a floating value.
#include <gtest/gtest.h>

#include <stdexcept>

#include "schema/blank_number.h"

namespace {

using mvschema::addToBlankNumber;
using mvschema::blankNumberValue;
using mvschema::isBlankNumber;

// Checks three things about numbers held as digit text: adding an offset, refusing malformed text,
// and reading stored text by value. The addition test walks a table of these rows, while the
// others call the functions directly. Bad input makes the addition throw, whereas reading by value
// answers with an empty optional.
struct AddCase {
    const char* number;
    std::uint64_t offset;
    const char* expected;
};

TEST(BlankNumber, AddingKeepsTheWidthAndCarries) {
    // "0099" + 1 carries into its padding and stays four wide; "999" has no zero to take the carry
    // and grows to "1000".
    const AddCase cases[] = {
        {"0000100", 0, "0000100"},  {"0000100", 4, "0000104"}, {"0099", 1, "0100"},
        {"999", 1, "1000"},         {"0", 9, "9"},             {"12345678901234", 0, "12345678901234"},
        {"09999999999998", 1, "09999999999999"},
    };
    for (const AddCase& c : cases)
        EXPECT_EQ(addToBlankNumber(c.number, c.offset), c.expected) << c.number << " + " << c.offset;
}

TEST(BlankNumber, RefusesWhatIsNotABlankNumber) {
    EXPECT_THROW(addToBlankNumber("", 1), std::invalid_argument);
    EXPECT_THROW(addToBlankNumber("12a", 1), std::invalid_argument);
    EXPECT_THROW(addToBlankNumber("123.0", 1), std::invalid_argument);
    EXPECT_THROW(addToBlankNumber("123456789012345", 0), std::invalid_argument);  // 15 digits
    // Fourteen digits are accepted; only the sum needs a fifteenth, hence the other exception
    // type.
    EXPECT_THROW(addToBlankNumber("99999999999999", 1), std::out_of_range);
    EXPECT_FALSE(isBlankNumber(" 12"));
    EXPECT_TRUE(isBlankNumber("00000000000001"));
}

TEST(BlankNumber, StoredNumbersReadByValue) {
    EXPECT_EQ(blankNumberValue("0000100"), 100u);
    EXPECT_EQ(blankNumberValue("100"), 100u);
    EXPECT_EQ(blankNumberValue("123.000"), 123u);  // stored through a floating value once
    EXPECT_EQ(blankNumberValue("123.05"), std::nullopt);
    EXPECT_EQ(blankNumberValue("A123"), std::nullopt);
    EXPECT_EQ(blankNumberValue(""), std::nullopt);
}

}  // namespace
