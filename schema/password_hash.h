#pragma once
// Passwords of USERS.PASSWORD1: kept as salted hashes in libsodium's
// crypto_pwhash_str form ("$argon2id$..."), never as the password itself.

#include <string>
#include <string_view>

namespace mvschema {

// A salted hash of the password, at most 127 characters (PASSWORD1 holds
// 128). Throws std::runtime_error when libsodium cannot start or runs out
// of memory for the hash.
std::string hashPassword(std::string_view password);

// True when `hash` is a hash made by hashPassword and the password matches
// it. A text that is not such a hash (an empty column, a password in clear)
// never matches. Throws std::runtime_error when libsodium cannot start.
bool verifyPassword(std::string_view hash, std::string_view password);

// True when the text has the form of a hash made by hashPassword; the data
// import uses it to tell a hash from a password in clear.
bool isPasswordHash(std::string_view text);

// A new random password of 16 letters and digits, without the look-alikes
// 0, O, 1, l and I. Throws std::runtime_error when libsodium cannot start.
std::string generatePassword();

}  // namespace mvschema
