#pragma once
// Reads a workbook with openpyxl (python3), a reader independent of ours:
// every workbook the tests produce must load there too.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace workbook_test {

struct OpenpyxlView {
    std::map<std::string, std::string> facts;  // see openpyxl_dump.py for the keys

    // The fact, or "<none>" when openpyxl reported nothing under that key.
    std::string operator[](const std::string& key) const;
    // The merged ranges of a sheet.
    std::set<std::string> merges(const std::string& sheet) const;
    // The number a cell holds ("Лист!B18"); nullopt when it is empty or no number.
    std::optional<double> number(const std::string& cell) const;
};

// Throws std::runtime_error with openpyxl's own message when it cannot
// load the file (or python3 with openpyxl is missing).
OpenpyxlView readWithOpenpyxl(const std::filesystem::path& file);

// The workbook as LibreOffice computes it (every formula's result in its
// cell), read with openpyxl; nullopt when LibreOffice is not installed.
// Throws std::runtime_error when either fails on the file.
std::optional<OpenpyxlView> computedWithLibreOffice(const std::filesystem::path& file);

}  // namespace workbook_test
