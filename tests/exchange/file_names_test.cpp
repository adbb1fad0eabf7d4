// File names of the exchange: the day suffix and finding a peer's file.

#include <gtest/gtest.h>

#include <fstream>

#include "exchange/file_names.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The parent folder must exist: a stream that cannot open its file reports nothing here, and the
// test would fail later at the lookup.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(ExchangeFileNames, DaySuffixHasNoLeadingZero) {
    EXPECT_EQ(exchange::exchangeFileName("Sell", 5), "export_Sell5.txt");
    EXPECT_EQ(exchange::exchangeFileName("AIRCOMPANY", 23), "export_AIRCOMPANY23.txt");
    EXPECT_EQ(exchange::daySuffix(1), "1");
    EXPECT_EQ(exchange::daySuffix(31), "31");
    // The valid days are 1 to 31. A number outside them throws, and building a whole name applies
    // the same check.
    EXPECT_THROW(exchange::daySuffix(0), std::invalid_argument);
    EXPECT_THROW(exchange::exchangeFileName("Sell", 32), std::invalid_argument);
}

TEST(ExchangeFileNames, OnlyDayNumbersAreSuffixes) {
    EXPECT_EQ(exchange::parseDaySuffix("5"), 5);
    EXPECT_EQ(exchange::parseDaySuffix("19"), 19);
    EXPECT_EQ(exchange::parseDaySuffix("31"), 31);
    // Text that is no day gives an empty optional, not an exception. "05" is refused because names
    // are written without a leading zero, and path pieces because the suffix becomes part of a
    // file name.
    for (const char* bad : {"", "0", "05", "32", "99", "123", "5 ", "-5", "l5", "NY", "\\..\\x", "../1"})
        EXPECT_FALSE(exchange::parseDaySuffix(bad).has_value()) << bad;
}

TEST(ExchangeFileNames, FindsAPeersFileInAnyCase) {
    testing_support::TempDir dir;
    touch(dir.path() / "EXPORT_SELL5.TXT");
    touch(dir.path() / "export_aircompany17.txt");
    touch(dir.path() / "export_Sell15.txt");

    // The whole name is compared without regard to case, extension included, so day 5 does not
    // pick up export_Sell15.txt.
    EXPECT_EQ(exchange::findExchangeFile(dir.path(), "sell", "5"), dir.path() / "EXPORT_SELL5.TXT");
    EXPECT_EQ(exchange::findExchangeFile(dir.path(), "AIRCOMPANY", "17"),
              dir.path() / "export_aircompany17.txt");
    EXPECT_EQ(exchange::findExchangeFile(dir.path(), "Sell", "15"), dir.path() / "export_Sell15.txt");
    EXPECT_EQ(exchange::findExchangeFile(dir.path(), "cupon", "5"), std::nullopt);
    // A missing folder counts as no file, while a malformed suffix below throws.
    EXPECT_EQ(exchange::findExchangeFile(dir.path() / "missing", "sell", "5"), std::nullopt);
    EXPECT_THROW(exchange::findExchangeFile(dir.path(), "sell", "05"), std::invalid_argument);
    EXPECT_THROW(exchange::findExchangeFile(dir.path(), "sell", "/../../etc/x"), std::invalid_argument);
}

// Needs a file system that tells case apart; elsewhere both touches write the same file.
TEST(ExchangeFileNames, NamesThatDifferOnlyInCase) {
    testing_support::TempDir dir;
    touch(dir.path() / "export_Sell5.txt");
    touch(dir.path() / "EXPORT_SELL5.TXT");
    // The name in the asked case wins; otherwise there is no telling which is meant.
    EXPECT_EQ(exchange::findExchangeFile(dir.path(), "Sell", "5"), dir.path() / "export_Sell5.txt");
    // "sell" matches neither name exactly, so both are equal candidates and the lookup throws.
    EXPECT_THROW(exchange::findExchangeFile(dir.path(), "sell", "5"), std::runtime_error);
}

}  // namespace
