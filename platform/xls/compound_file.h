#pragma once
// Reading one stream out of a compound document, the container that holds an
// Excel 97-2003 workbook (the "Workbook" stream, "Book" in Excel 5/95 files).
// Only reading, only streams directly under the root storage.

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xls::detail {

// The container is not well-formed (a sector outside the file, a broken or
// looping sector chain, a truncated stream). what() is a short Russian
// phrase for the user's message.
class CompoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when `file` starts with the compound document signature.
bool isCompoundFile(std::string_view file);

// The content of the first of `names` (ASCII, compared case-insensitively)
// that names a stream directly under the root storage; streams of embedded
// objects further down are never taken. Returns nothing when there is none.
// Throws CompoundFileError when the container is malformed.
std::optional<std::string> readRootStream(std::string_view file,
                                          std::initializer_list<std::string_view> names);

}  // namespace xls::detail
