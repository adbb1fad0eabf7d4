#pragma once
// Numbers as the office types them into a number's edit or a grid's cell:
// digits, blanks between groups of digits (a pasted no-break blank too), one
// decimal comma or point, and a sign in front. What is typed otherwise
// ("1e300", "NaN", "2x000") is never changed into a number it does not say:
// it is refused whole, in the words of the field's caption, and stays for
// the user to mend.

#include <QString>
#include <optional>
#include <string>

namespace ui {

// The most digits a typed number may have before its decimal separator: a
// number is kept to 15 significant digits (the program shows no more), and
// a longer one may be stored as another number than the one typed
// (9999999999999999 as 1E16).
inline constexpr int kMostWholeDigits = 15;

// The number `typed` as its field takes it: the blanks between digit groups
// and a '+' in front dropped, nothing else changed ("1 300,50" ->
// "1300,50"); "" for a text of blanks. Throws db::Error (Conversion) naming the field by `caption` (its
// caption in the window, else its name) when `typed` is no number as the
// office types one, or holds more than kMostWholeDigits whole digits.
std::string typedNumber(const QString& typed, const QString& caption);

// The number an edit's text says while it is being typed: nothing for a text
// of blanks, or one that is no such number (yet: "-", "1e"). Its writing
// refuses the latter (typedNumber).
std::optional<double> typedNumberValue(const QString& typed);

}  // namespace ui
