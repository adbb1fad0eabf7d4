/*
 * Hashes, checks and generates passwords through libsodium. Each of those three jobs starts the
 * library first, while the check of a text's form reads only its length and prefix.
 */
#include "schema/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace mvschema {
namespace {

void ensureSodium() {
    // sodium_init is safe to call more than once and from several threads.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hashPassword(std::string_view password) {
    ensureSodium();
    char hash[crypto_pwhash_STRBYTES];
    // The salt and the cost limits are written into the resulting text, so verifyPassword needs
    // nothing stored beside it.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("not enough memory to hash a password");
    }
    return std::string(hash);
}

bool verifyPassword(std::string_view hash, std::string_view password) {
    ensureSodium();
    if (!isPasswordHash(hash)) return false;
    const std::string terminated(hash);  // the library reads a NUL-terminated text
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool isPasswordHash(std::string_view text) {
    // The constant counts the closing NUL, so a text of that many characters is already too long.
    return text.size() < crypto_pwhash_STRBYTES &&
           (text.starts_with("$argon2id$") || text.starts_with("$argon2i$"));
}

std::string generatePassword() {
    ensureSodium();
    static constexpr std::string_view kAlphabet =
        "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (int i = 0; i < 16; ++i) {
        // A plain remainder would favour some characters, as the 57 here do not divide a 32-bit
        // range evenly.
        password += kAlphabet[randombytes_uniform(static_cast<uint32_t>(kAlphabet.size()))];
    }
    return password;
}

}  // namespace mvschema
