// A cursor's row read by field names: a name is found by its text in any
// case, also when the string passed holds another name at the same place,
// and a name the result lacks is an error naming it.
#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "reports/common/report_run.h"
#include "reports/common/result_row.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;

class CursorRowTest : public report_test::ReportTest {};

TEST_F(CursorRowTest, ANameIsFoundByItsTextWhateverStringCarriesIt) {
    ReportRun run(connection(), report_test::march(), report_test::officeParams());
    auto statement = run.openCursor({"Select IDSELL, BSONUMBER, IDBSO From SELL Where IDSELL in (101, 102)",
                                     "Order by IDSELL"});
    CursorRow row(*statement);
    const std::string idSell = "IDSELL";
    std::string name;  // one string, one place, holding each name in turn
    for (const auto& [id, number] : {std::pair{101, "1300000001"}, std::pair{102, "1300000002"}}) {
        ASSERT_TRUE(statement->fetch());
        EXPECT_EQ(row.value(idSell), db::Value(id));
        name = "BSONUMBER";
        EXPECT_EQ(row.text(name), number);
        name = "idbso";
        EXPECT_EQ(row.value(name), db::Value(13));
        name = "IDSELL";
        EXPECT_EQ(row.value(name), db::Value(id));
        EXPECT_EQ(row.number("IDSELL"), id);
    }
    name = "CITYCODE";
    try {
        row.value(name);
        FAIL() << "a field the result lacks was read";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("поле 'CITYCODE' не найдено"), std::string::npos) << e.what();
    }
    EXPECT_EQ(row.value(idSell), db::Value(102));
}

}  // namespace
