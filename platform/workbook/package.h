#pragma once
// The zip container of a workbook: every entry read into memory in the
// order of the archive, and written back the same way.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
};

// Writes the entries, deflated, in the given order. The archive is written
// to a temporary file beside `path` and renamed over it, so a failed save
// leaves no half-written workbook. Throws WorkbookError on failure.
void writePackage(const std::filesystem::path& path, const std::vector<OutputEntry>& entries);

}  // namespace workbook
