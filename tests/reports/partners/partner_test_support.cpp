/*
 * Runs the partner office's SQL script on a test's database and builds periods within May or June
 * from a first and a last day.
 */
#include "tests/reports/partners/partner_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/script_runner.h"

namespace partner_test {

void addPartnerOffice(db::Connection& connection) {
    // Read on the first call and kept for later ones; a failed read throws and leaves it unset.
    static const std::string script = [] {
        std::ifstream in(MV_PARTNER_FIXTURE_SQL, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " MV_PARTNER_FIXTURE_SQL);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    mvschema::runScript(connection, script);
}

reports::Period june(int firstDay, int lastDay) { return report_test::days(firstDay, lastDay, 6); }
reports::Period may(int firstDay, int lastDay) { return report_test::days(firstDay, lastDay, 5); }

}  // namespace partner_test
