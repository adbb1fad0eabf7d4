#pragma once
// The one exception of the .xls reader.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace xls {

// A workbook that cannot be opened or read: missing file, not an Excel
// 97-2003 workbook, password-protected, damaged, or a sheet or cell that
// does not exist. what() is written for the user and names the file.
class XlsError : public std::runtime_error {
public:
    XlsError(const std::filesystem::path& path, const std::string& message)
        : std::runtime_error(message), m_path(path) {}

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace xls
