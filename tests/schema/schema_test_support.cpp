#include "tests/schema/schema_test_support.h"
#include "tests/support/db_rows.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/builder.h"

namespace schema_test {

const std::string& templateDatabase() {
    static testing_support::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.file("template.fdb");
        mvschema::BuildOptions options;
        options.adminPassword = kTemplatePassword;
        mvschema::buildDatabase({file}, options);
        return file;
    }();
    return path;
}

std::unique_ptr<db::Connection> openCopy(const testing_support::TempDir& dir) {
    const std::string copy = dir.file("copy.fdb");
    std::filesystem::copy_file(templateDatabase(), copy);
    return std::make_unique<db::Connection>(db::ConnectionParams{copy});
}

std::string readTestFile(const std::string& name) {
    std::ifstream in(std::string(MV_SCHEMA_TEST_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the test file " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Rows query(db::Connection& connection, const std::string& sql) {
    db::Transaction transaction(connection);
    Rows rows = testing_support::fetchRows(transaction, sql);
    transaction.commit();
    return rows;
}

void exec(db::Connection& connection, const std::string& sql) {
    db::Transaction transaction(connection);
    transaction.start();
    {
        db::Statement statement(transaction, sql);
        statement.execute();
    }
    transaction.commit();
}

}  // namespace schema_test
