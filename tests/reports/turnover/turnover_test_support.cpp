/*
 * Runs a SQL script of office rows over the caller's connection; its text is read from disk once
 * per process.
 */
#include "tests/reports/turnover/turnover_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/script_runner.h"

namespace turnover_test {

void addTurnoverOffice(db::Connection& connection) {
    // A throw while reading leaves the static unset, so the next call reads again.
    static const std::string script = [] {
        std::ifstream in(MV_TURNOVER_FIXTURE_SQL, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " MV_TURNOVER_FIXTURE_SQL);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    mvschema::runScript(connection, script);
}

}  // namespace turnover_test
