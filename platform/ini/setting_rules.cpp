/*
 * Each rule fetches its key with a marker as the default, then decides by comparing the text with
 * that marker or with a literal. The rules that must tell an absent key from an empty value go
 * through present(), while the others compare or return the raw text. Numbers pass through one
 * strict parser, which gets the section and key as a label for its error message.
 */
#include "platform/ini/setting_rules.h"

#include <charconv>
#include <optional>

namespace ini {
namespace {

std::string raw(const IniFile& file, std::string_view section, std::string_view key) {
    return file.readString(section, key, kAbsent);
}

std::optional<std::string> present(const IniFile& file, std::string_view section,
                                   std::string_view key) {
    std::string value = raw(file, section, key);
    // An empty string differs from the marker, so it comes back as a present value.
    if (value == kAbsent) return std::nullopt;
    return value;
}

std::string settingName(std::string_view section, std::string_view key) {
    return "[" + std::string(section) + "] " + std::string(key);
}

}  // namespace

int parseInteger(std::string_view text, std::string_view what) {
    // Only this copy loses its plus sign, so the error still quotes the text as given. "+7" is
    // parsed as "7", while "+-7" and "++7" still reach from_chars with a leading '+' and fail.
    std::string_view digits = text;
    // from_chars takes a '-' but not a '+'; a '+' before a sign is still an error.
    if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses "12a", of which from_chars reads 12 without an error; 2147483648 is
    // refused through the range error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw NumberFormatError(std::string(what) + ": '" + std::string(text) +
                                "' is not a valid integer value");
    return value;
}

std::string readText(const IniFile& file, std::string_view section, std::string_view key) {
    return raw(file, section, key);
}

std::string readTextOr(const IniFile& file, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    return present(file, section, key).value_or(std::string(defaultValue));
}

void readTextIfPresent(const IniFile& file, std::string_view section, std::string_view key,
                       std::string& field) {
    if (auto value = present(file, section, key)) field = std::move(*value);
}

int readNumberOr(const IniFile& file, std::string_view section, std::string_view key,
                 int defaultValue) {
    const auto value = present(file, section, key);
    // An empty value is present, so it goes to the parser and throws rather than giving the
    // default.
    return value ? parseInteger(*value, settingName(section, key)) : defaultValue;
}

void readNumberIfPresent(const IniFile& file, std::string_view section, std::string_view key,
                         int& field) {
    // The parser throws before the assignment, so a bad number leaves the field as it was.
    if (const auto value = present(file, section, key))
        field = parseInteger(*value, settingName(section, key));
}

bool readOnAtOne(const IniFile& file, std::string_view section, std::string_view key) {
    // An absent key arrives as the marker, which is not "1", and so reads as off.
    return raw(file, section, key) == "1";
}

bool readOnWhenPresent(const IniFile& file, std::string_view section, std::string_view key) {
    return present(file, section, key).has_value();
}

bool readOnUnlessZero(const IniFile& file, std::string_view section, std::string_view key) {
    return raw(file, section, key) != "0";
}

bool readOnAtZero(const IniFile& file, std::string_view section, std::string_view key) {
    // The exact opposite of readOnUnlessZero: an absent key gives false here and true there.
    return raw(file, section, key) == "0";
}

}  // namespace ini
