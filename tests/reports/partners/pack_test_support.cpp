/*
 * Runs the pack office's SQL script on a test's database and supplies the calendar-month periods
 * that reports are run for.
 */
#include "tests/reports/partners/pack_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/script_runner.h"

namespace pack_test {

void addPackOffice(db::Connection& connection) {
    // The file is read on the first call and its text kept for later ones; a throw leaves the
    // static unset, so the next call tries again.
    static const std::string script = [] {
        std::ifstream in(MV_PACK_FIXTURE_SQL, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " MV_PACK_FIXTURE_SQL);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    mvschema::runScript(connection, script);
}

reports::Period may() { return {db::DateTime::date(2025, 5, 1), db::DateTime::date(2025, 5, 31)}; }
reports::Period april() { return {db::DateTime::date(2025, 4, 1), db::DateTime::date(2025, 4, 30)}; }
reports::Period january() { return {db::DateTime::date(2025, 1, 1), db::DateTime::date(2025, 1, 31)}; }

}  // namespace pack_test
