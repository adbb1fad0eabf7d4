#include "tests/support/fixture_database.h"

#include <map>

#include "schema/builder.h"
#include "schema/password_hash.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

const std::string& builtOnce(const std::string& name, const std::string& adminPassword,
                             const std::function<void(db::Connection&)>& addRows) {
    static TempDir dir;
    static std::map<std::string, std::string> built;
    auto found = built.find(name);
    if (found != built.end()) return found->second;
    const std::string file = dir.file(name);
    mvschema::BuildOptions options;
    options.adminPassword = adminPassword;
    mvschema::buildDatabase({file}, options);
    if (addRows) {
        db::Connection connection({file});
        addRows(connection);
        connection.close();
    }
    return built.emplace(name, file).first->second;
}

void execIn(db::Connection& connection, const std::string& sql) {
    db::Transaction transaction(connection);
    transaction.start();
    {
        db::Statement statement(transaction, sql);
        statement.execute();
    }
    transaction.commit();
}

void execInFile(const std::string& databaseFile, const std::string& sql) {
    db::Connection connection({databaseFile});
    execIn(connection, sql);
    connection.close();
}

void addUser(db::Connection& connection, int id, const std::string& login, const std::string& password,
             int role, const std::string& person) {
    db::Transaction transaction(connection);
    transaction.start();
    {
        db::Statement insert(transaction, "insert into USERS (IDUSERS, LOGIN, IDPERSON, IDROLE, PASSWORD1) "
                                          "values (:ID, :LOGIN, " + person + ", :ROLE, :HASH)");
        insert.setParam("ID", id);
        insert.setParam("LOGIN", login);
        insert.setParam("ROLE", role);
        insert.setParam("HASH", mvschema::hashPassword(password));
        insert.execute();
    }
    transaction.commit();
}

}  // namespace testing_support
