#pragma once
// The partner reports' tests: the report harness with the office of
// pack_fixture.sql added to each test's copy of the database.

#include "tests/reports/common/report_test_support.h"

namespace pack_test {

// The partner office's rows, run on the test's own copy.
void addPackOffice(db::Connection& connection);

// May 2025 (the fixture's month), April 2025, or January 2025 (empty).
reports::Period may();
reports::Period april();
reports::Period january();

class PackReportTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        addOffice(testing_support::kEarlierKopecks, addPackOffice);
    }
};

}  // namespace pack_test
