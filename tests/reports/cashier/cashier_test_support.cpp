/*
 * Prepares the two things a cashier report's test starts from: database rows run from a SQL
 * fixture file, and the report's params. The flags, keys and texts of the boxes are first put in
 * their unset state, and a test then turns on single boxes over that, so a param has a defined
 * value even when its box is not chosen.
 */
#include "tests/reports/cashier/cashier_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/script_runner.h"

namespace cashier_test {

void addCashierOffice(db::Connection& connection) {
    // A static local reads the file once per process, and later calls reuse the text. A throw
    // leaves it uninitialised, so the next call tries the file again.
    static const std::string script = [] {
        std::ifstream in(MV_CASHIER_FIXTURE_SQL, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " MV_CASHIER_FIXTURE_SQL);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    mvschema::runScript(connection, script);
}

reports::Params nothingChosen() {
    reports::Params params = report_test::officeParams();
    for (const char* name : {"Person", "Airline", "Blank", "Operation", "CarryType", "Pay"})
        params.setFlag(std::string(name) + "Chosen", false);
    for (const char* name : {"Person", "AirlineId", reports::param::kBlank, "Operation", "CarryType", "PayType"})
        params.set(name, db::Value());
    for (const char* name : {"PersonName", "Airline", "BlankName", "OperationName", "CarryTypeName", "PayTypeName"})
        params.set(name, "");
    for (const char* name : {"BlankIsK95", "BlankById", "OperationIsSale", "OperationIsOther", "OnlyCashiers", "Afes",
                             "DepartureChosen", "DepartureEndChosen"})
        params.setFlag(name, false);
    params.set("DepartureBegin", db::Value());
    params.set("DepartureDayAfter", db::Value());
    return params;
}

void choose(reports::Params& params, const std::string& name, const std::string& keyParam, db::Value key,
            const std::string& textParam, const std::string& text) {
    params.setFlag(name + "Chosen", true);
    params.set(keyParam, std::move(key));
    params.set(textParam, text);
}

}  // namespace cashier_test
