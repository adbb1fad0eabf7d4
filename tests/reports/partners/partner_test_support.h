#pragma once
// The partner packs' tests: the report harness with the office of
// partner_fixture.sql added to each test's copy of the fixture database.

#include "tests/reports/common/report_test_support.h"

namespace partner_test {

// The partner office's rows, run on the test's own copy.
void addPartnerOffice(db::Connection& connection);

// Days of June 2024, the month of the 7J documents; of May 2024, the
// clearing-house month.
reports::Period june(int firstDay = 1, int lastDay = 30);
reports::Period may(int firstDay = 1, int lastDay = 31);

class PartnerReportTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        addOffice(testing_support::kEarlierKopecks, addPartnerOffice);
    }
};

}  // namespace partner_test
