#pragma once
// The .xls workbooks of these tests, made from the flat OpenDocument sources
// in fixtures/ by fixtures/make_fixture.sh (LibreOffice) on first use and
// kept in the build folder until their source or the script changes. No
// binary workbook is kept in the repository.

#include <filesystem>
#include <optional>
#include <string>

namespace xls_test {

// The workbook made from fixtures/<name>.fods. Returns nothing when
// LibreOffice is not installed (the caller skips). Throws std::runtime_error
// when LibreOffice is there but fails to make the workbook. Safe to call from
// several test processes at once.
std::optional<std::filesystem::path> fixtureWorkbook(const std::string& name);

}  // namespace xls_test
