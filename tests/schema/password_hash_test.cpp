// Password hashes of USERS.PASSWORD1.

#include "schema/password_hash.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mvschema;

TEST(PasswordHashTest, HashVerifiesItsPasswordOnlyAndIsSalted) {
    const std::string hash = hashPassword("Секрет-1");
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_LT(hash.size(), 128u) << "fits USERS.PASSWORD1";
    EXPECT_EQ(hash.find("Секрет-1"), std::string::npos);
    EXPECT_TRUE(verifyPassword(hash, "Секрет-1"));
    EXPECT_FALSE(verifyPassword(hash, "секрет-1")) << "case counts";
    EXPECT_FALSE(verifyPassword(hash, "Секрет-1 ")) << "nothing is trimmed";
    // Two hashes of one password differ, so a stored hash can be checked only through
    // verifyPassword, not by hashing again and comparing the texts.
    EXPECT_NE(hashPassword("Секрет-1"), hash) << "a new salt every time";
}

TEST(PasswordHashTest, TextThatIsNoHashNeverMatches) {
    // A password in clear, as an old exchange file brings it, or an empty column.
    EXPECT_FALSE(isPasswordHash("12345"));
    // Both arguments are the same text, so a fallback that compared them directly would wrongly
    // let a clear password in; the empty pair below guards the same rule.
    EXPECT_FALSE(verifyPassword("12345", "12345"));
    EXPECT_FALSE(verifyPassword("", ""));
    EXPECT_FALSE(verifyPassword("$argon2id$garbage", "x"));
}

TEST(PasswordHashTest, GeneratedPasswordsAreLongRandomAndUnambiguous) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string password = generatePassword();
        EXPECT_EQ(password.size(), 16u);
        EXPECT_EQ(password.find_first_of("0O1lI"), std::string::npos) << password;
        seen.insert(password);
    }
    // The set drops repeats, so one password generated twice in the twenty rounds would leave 19.
    EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
