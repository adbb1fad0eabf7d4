/*
 * Runs the ini setting readers over one small INI text and compares the results with tables of
 * expected values. The fixture writes the text to a new folder before a test body starts, and the
 * body opens an IniFile on it. A table row names a key, and that key is printed on failure, so the
 * message points at the setting. Flags, texts, good numbers, malformed numbers and a file that
 * does not exist are taken in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ini/setting_rules.h"
#include "temp_folder.h"

namespace {

// Several tests share these keys: "spaced", for one, has a row in the flag, text and number
// tables, so a changed value must be followed through all of them. "max" and "min" are the last
// values a 32-bit int holds; "tooBig" and "tooSmall" lie one beyond.
const char* const kSettings =
    "[S]\n"
    "one=1\n"
    "zero=0\n"
    "leadingZero=01\n"
    "spaced= 1\n"
    "empty=\n"
    "word=yes\n"
    "null=*Null*\n"
    "num=42\n"
    "neg=-7\n"
    "plus=+3\n"
    "max=2147483647\n"
    "min=-2147483648\n"
    "fraction=1.5\n"
    "tooBig=2147483648\n"
    "tooSmall=-2147483649\n"
    "trailing=12a\n"
    "inner=1 2\n"
    "hex=0x10\n"
    "signs=+-1\n"
    "sign=-\n";

class SettingRulesTest : public TempFolderTest {
protected:
    // Initialized after the base class, so m_dir exists by the time put() writes into it.
    const std::filesystem::path m_path = put("Morvel.ini", kSettings);
};

TEST_F(SettingRulesTest, FlagRules) {
    const ini::IniFile file(m_path);
    struct Case {
        const char* key;
        bool onAtOne, onWhenPresent, onUnlessZero, onAtZero;
    };
    // "leadingZero" shows that texts are compared, not numbers: "01" is neither on at one nor off
    // as a zero.
    const Case cases[] = {
        {"absent", false, false, true, false},
        {"one", true, true, true, false},
        {"zero", false, true, false, true},  // present "0" is still "present"
        {"leadingZero", false, true, true, false},
        {"spaced", true, true, true, false},  // blanks around a value are trimmed
        {"empty", false, true, true, false},
        {"word", false, true, true, false},
        {"null", false, false, true, false},  // "*Null*" counts as absent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::readOnAtOne(file, "S", c.key), c.onAtOne) << c.key;
        EXPECT_EQ(ini::readOnWhenPresent(file, "S", c.key), c.onWhenPresent) << c.key;
        EXPECT_EQ(ini::readOnUnlessZero(file, "S", c.key), c.onUnlessZero) << c.key;
        EXPECT_EQ(ini::readOnAtZero(file, "S", c.key), c.onAtZero) << c.key;
    }
}

TEST_F(SettingRulesTest, TextRules) {
    const ini::IniFile file(m_path);
    struct Case {
        const char* key;
        std::string text, textOr13, textIfPresent;
    };
    const Case cases[] = {
        {"absent", "*Null*", "13", "initial"},
        {"empty", "", "", ""},  // only absence gives the default
        {"word", "yes", "yes", "yes"},
        {"null", "*Null*", "13", "initial"},
        {"spaced", "1", "1", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::readText(file, "S", c.key), c.text) << c.key;
        EXPECT_EQ(ini::readTextOr(file, "S", c.key, "13"), c.textOr13) << c.key;
        // A text no setting holds, so a field left alone differs from one overwritten with the
        // empty value of "empty".
        std::string field = "initial";
        ini::readTextIfPresent(file, "S", c.key, field);
        EXPECT_EQ(field, c.textIfPresent) << c.key;
    }
}

TEST_F(SettingRulesTest, NumberRules) {
    const ini::IniFile file(m_path);
    struct Case {
        const char* key;
        int numberOr44, numberIfPresent;
    };
    // "min" is spelled as a subtraction because 2147483648 does not fit an int, while both
    // operands here do.
    const Case cases[] = {
        {"absent", 44, 5},        {"null", 44, 5},  {"num", 42, 42},
        {"neg", -7, -7},          {"plus", 3, 3},   {"leadingZero", 1, 1},
        {"spaced", 1, 1},         {"max", 2147483647, 2147483647},
        {"min", -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::readNumberOr(file, "S", c.key, 44), c.numberOr44) << c.key;
        int field = 5;
        ini::readNumberIfPresent(file, "S", c.key, field);
        EXPECT_EQ(field, c.numberIfPresent) << c.key;
    }
}

TEST_F(SettingRulesTest, BadNumberNamesSettingAndText) {
    const ini::IniFile file(m_path);
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},          {"word", "yes"},        {"fraction", "1.5"},
        {"tooBig", "2147483648"}, {"tooSmall", "-2147483649"}, {"trailing", "12a"},
        {"inner", "1 2"},       {"hex", "0x10"},        {"signs", "+-1"},
        {"sign", "-"},
    };
    for (const Case& c : cases) {
        // For "trailing" this gives: [S] trailing: '12a' is not a valid integer value.
        const std::string expected =
            "[S] " + std::string(c.key) + ": '" + c.text + "' is not a valid integer value";
        try {
            // A malformed value must throw rather than fall back to the default given here.
            ini::readNumberOr(file, "S", c.key, 0);
            ADD_FAILURE() << c.key << ": no error";
        } catch (const ini::NumberFormatError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // The throw must come before anything is stored: keeping the leading 12 of "12a" would
        // fail the check below.
        int field = 5;
        EXPECT_THROW(ini::readNumberIfPresent(file, "S", c.key, field), ini::NumberFormatError)
            << c.key;
        EXPECT_EQ(field, 5) << c.key;
    }
}

TEST_F(SettingRulesTest, MissingFileGivesEveryDefault) {
    // Nothing writes this file; opening it must not throw, and the readers then act as for an
    // absent key.
    const ini::IniFile file(m_dir / "absent.ini");
    EXPECT_EQ(ini::readText(file, "Date", "DateBegin"), "*Null*");
    EXPECT_EQ(ini::readTextOr(file, "Database", "VA", "13"), "13");
    EXPECT_EQ(ini::readNumberOr(file, "Report", "ReportOP", 44), 44);
    EXPECT_TRUE(ini::readOnUnlessZero(file, "Report", "ReportFine"));
    EXPECT_FALSE(ini::readOnWhenPresent(file, "Report", "ReportDNS"));
    EXPECT_FALSE(ini::readOnAtZero(file, "Database", "NoUpdate"));
}

}  // namespace
