#pragma once
// The column rules every ticket layout is read by. Columns are 1-based and
// count characters; the position of a text that does not occur is 0, so a
// field taken "at the position of X plus k" comes from column k when X is
// missing. Nothing here reads outside a line: a field past its end is empty
// or cut short, a removal past its end removes nothing or less.

#include <string>
#include <string_view>
#include <vector>

namespace sale::ticket_text {

using Line = std::u32string;
using Column = long long;  // wide enough for any sum of a position and an offset

// The 1-based column where `what` first occurs in `line`, exact and
// case-sensitive; 0 when it does not occur or is empty.
Column position(std::u32string_view line, std::u32string_view what);

bool contains(std::u32string_view line, std::u32string_view what);
bool beginsWith(std::u32string_view line, std::u32string_view what);

// The `count` characters from `column`: a column below 1 counts as 1; empty
// when the line is shorter than the column or count is not positive; cut
// short where the line ends.
Line field(std::u32string_view line, Column column, Column count);

// Takes `count` characters out of `text` from `column`: nothing when the
// column is below 1 or past the end or count is not positive; fewer when the
// text ends first.
void removeCharacters(Line& text, Column column, Column count);

// Without leading and trailing blanks and control characters (U+0000..U+0020).
Line trimmed(std::u32string_view text);

// UTF-8 to characters; each byte that does not start a well-formed sequence
// reads as one U+FFFD, so junk can never shift the columns of what follows.
Line decodeUtf8(std::string_view utf8);
// Characters to UTF-8. Every character the decoder yields is encodable.
std::string encodeUtf8(std::u32string_view text);

// The lines of a text: CR LF, LF and CR each end a line, and the text after
// the last break is the last line. An empty text has no lines.
std::vector<Line> splitLines(std::u32string_view text);

}  // namespace sale::ticket_text
