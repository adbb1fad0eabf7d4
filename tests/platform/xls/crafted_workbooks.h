#pragma once
// Crafted and damaged .xls files, built record by record: the fixtures of the
// reader's error tests, and the seeds of its fuzz target
// (scripts/fuzz.sh xls).

#include <string>
#include <vector>

namespace xls_test {

struct CraftedWorkbook {
    std::string name;   // a file name, "<what>.xls"
    std::string bytes;
    // What opening it says (a fragment of the XlsError), "" when it opens.
    std::string openError;
    // For a workbook that opens: the cell "A2" of its first sheet cannot be
    // read, and says this (a fragment), "" when it reads.
    std::string cellError;
};

std::vector<CraftedWorkbook> craftedWorkbooks();

}  // namespace xls_test
