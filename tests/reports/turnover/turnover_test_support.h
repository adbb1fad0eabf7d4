#pragma once
// The turnover reports' tests: the report harness with the office of
// turnover_fixture.sql added to each test's copy of the fixture database.

#include "tests/reports/common/report_test_support.h"

namespace turnover_test {

// The turnover office's rows, run on the test's own copy.
void addTurnoverOffice(db::Connection& connection);
// The shape of an office its rows come in (a coupon of airline 99).
inline const std::string kTurnoverShape = "a peer's coupon naming an airline whose row never came";

class TurnoverReportTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        addOffice(kTurnoverShape, addTurnoverOffice);
    }
};

}  // namespace turnover_test
