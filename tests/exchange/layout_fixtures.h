#pragma once
// One record per exchange layout, as a peer office sees it: the row the
// database holds (columns in the order of the file) and the exact bytes of
// its record, written by hand from the format's rules (Windows-1251, a TAB
// after every field, LF, the fixed Russian text forms).

#include <string>
#include <vector>

#include "tests/exchange/test_rows.h"

namespace exchange_test {

struct LayoutFixture {
    std::string word;  // the table word of the file, exact case
    Columns row;       // every field of the layout, in file order
    std::string bytes; // the record on disk
};

const std::vector<LayoutFixture>& layoutFixtures();

}  // namespace exchange_test
