#pragma once
// The sale journal: a text file per sale date, Export/Sell_<date>.txt in
// the current folder, one line per saved sale, appended in the order of the
// saves. Nothing reads it back; it is a trail kept outside the database.
//
// A line holds the 63 stored columns of the sale, in the order the sale is
// inserted, each followed by a TAB; the line ends with the TAB after the
// last value and a line feed (no carriage return). Values are the fields'
// fixed text forms: NULL empty, integers in decimal, numbers in the general
// form with a decimal comma, dates dd.mm.yyyy with " h:mm:ss" only when they
// carry a time of day, texts as stored. UTF-8, no byte-order mark.

#include <array>
#include <filesystem>
#include <string>

namespace db {
class Dataset;
}

namespace sale {

// The 63 columns of a journal line, in the order of the sale's insert statement.
extern const std::array<const char*, 63> kJournalColumns;

// The line of the current row of `sale` (a dataset over SELL with those 63
// fields). A TAB, carriage return or line feed inside a text becomes a blank,
// so every line keeps its 63 fields. Throws db::Error (Usage) naming a
// column the dataset lacks.
std::string journalLine(const db::Dataset& sale);

// "Export/Sell_" + the date's text + ".txt" under `folder`; the date text is
// the sale's SELLDATE as its field shows it.
std::filesystem::path journalFile(const std::filesystem::path& folder,
                                  const std::string& sellDateText);

// Appends `line` to `file`, creating the file and its folder when missing.
// Throws std::runtime_error naming the file and the reason when it cannot
// be opened or written.
void appendJournalLine(const std::filesystem::path& file, const std::string& line);

}  // namespace sale
