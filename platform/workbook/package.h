#pragma once
// The zip container of a workbook: every entry read into memory in the
// order of the archive, and written back the same way.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/deflate.h"

namespace workbook {

struct PackageEntry {
    std::string name;  // "xl/workbook.xml"
    std::string data;  // uncompressed bytes
};

// Reads every entry of the archive. Throws WorkbookError when the file is
// missing, unreadable or not a zip archive.
std::vector<PackageEntry> readPackage(const std::filesystem::path& path);

struct OutputEntry {
    std::string name;
    std::string_view data;  // must stay alive until writePackage returns
    // Rows already compressed (a finished, joinable piece of raw deflate)
    // that stand at data[spliceAt] in the entry's text; null for none.
    const detail::DeflatePiece* splice = nullptr;
    std::size_t spliceAt = 0;
};

// Writes the entries, deflated, in the given order. The archive is written
// under a temporary name in the target's folder (temporaryPathFor) and
// renamed to `path` once complete and flushed, so a save that fails or is
// killed never leaves a file under the final name. Throws WorkbookError on
// failure (the temporary file is removed). Without `replace` an existing
// file keeps its place: FileExistsError.
void writePackage(const std::filesystem::path& path, const std::vector<OutputEntry>& entries, bool replace = true);

// The temporary name a save of `target` writes under: ".~<file name>.<process id>.part"
// beside it.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

}  // namespace workbook
