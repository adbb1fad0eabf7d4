#pragma once
// The cashier reports' tests: the report harness with the cashier office of
// cashier_fixture.sql added to each test's copy of the fixture database,
// and the cashier's day window's params with nothing chosen.

#include <string>

#include "reports/common/params.h"
#include "tests/reports/common/report_test_support.h"

namespace cashier_test {

// The cashier office's rows, run on the test's own copy.
void addCashierOffice(db::Connection& connection);

// The params of the cashier's day window with no box set, "Общая", no
// departure range.
reports::Params nothingChosen();

// A box's choice: "<name>Chosen" set, its key and shown text.
void choose(reports::Params& params, const std::string& name, const std::string& keyParam, db::Value key,
            const std::string& textParam, const std::string& text);

class CashierReportTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        report_test::ReportTest::SetUp();
        addOffice(addCashierOffice);
    }
};

}  // namespace cashier_test
