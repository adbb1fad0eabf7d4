#pragma once
// Where exchange files lie and how they are named: "export_" + table word +
// day suffix + ".txt" in the folder Export below the current folder. The day
// suffix is the day of the month of the export, "1" to "31", without a
// leading zero. Writers keep the table word's exact case; readers find names
// without regard to case, as a peer office on Windows may write them in any.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

inline constexpr std::string_view kExportFolder = "Export";      // below the current folder
inline constexpr std::string_view kArchiveFolder = "Arc";        // below Export
inline constexpr std::string_view kTicketFileName = "tickets.txt";  // the 1C file, in Export

// The day suffix of `day`: "5", "23". Throws std::invalid_argument unless
// 1 <= day <= 31.
std::string daySuffix(int day);

// The day a suffix stands for: one or two decimal digits, no leading zero,
// 1 to 31. Nothing for anything else ("05", "0", "32", "", "..\x").
std::optional<int> parseDaySuffix(std::string_view suffix);

// "export_" + word + daySuffix(day) + ".txt". Throws std::invalid_argument
// for a day outside 1..31.
std::string exchangeFileName(std::string_view word, int day);

// The entries of `folder` whose names equal `name` without regard to ASCII
// letter case, sorted by name; empty when the folder does not exist.
// Throws std::filesystem::filesystem_error when the folder cannot be listed.
std::vector<std::filesystem::path> entriesNamedIgnoringCase(const std::filesystem::path& folder,
                                                            std::string_view name);

// The exchange file of table word `word` and day suffix `suffix` in `folder`,
// found without regard to case ("sell" finds export_Sell5.txt). A name in the
// exact case wins when several differ only in case; nothing when none exists.
// Throws std::invalid_argument when `suffix` is no valid day suffix, and
// std::runtime_error naming the files when several match and none exactly.
std::optional<std::filesystem::path> findExchangeFile(const std::filesystem::path& folder,
                                                      std::string_view word, std::string_view suffix);

}  // namespace exchange
