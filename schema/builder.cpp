/*
 * Builds a database in one pass: look for an existing one, settle and hash the administrator's
 * password, create the database, run the scripts, insert the administrator, close. A failure after
 * the creation drops the database again. The command-line wrapper turns the outcome into messages
 * and an exit code, and tells where the password came from by whether the result carries a
 * generated one.
 */
#include "schema/builder.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <ostream>

#include "schema/fixed_ids.h"
#include "schema/password_hash.h"
#include "schema/script_runner.h"

namespace mvschema {
namespace {

// True when the database is already there. A file is looked at, not opened:
// an attachment would write to its header. A server database is attached to,
// which leaves its data as it was.
bool databaseExists(const db::ConnectionParams& params) {
    if (!db::isServerName(params.database)) {
        std::error_code ignored;
        // exists follows links, so a link whose target is missing counts as absent there; the
        // second test catches it and the name is taken as in use. This form of exists throws on a
        // system error such as a denied folder, which ends the build instead of passing for a free
        // name.
        return std::filesystem::exists(params.database) ||
               std::filesystem::is_symlink(params.database, ignored);
    }
    try {
        db::Connection connection(params);
        connection.close();
        return true;
    } catch (const db::Error& error) {
        // Only a failure of the Connection category is read as no database; any other error leaves
        // the question open and goes up to the caller.
        if (error.category() == db::Error::Category::Connection) return false;
        throw;
    }
}

// The flag travels with the password so that only a generated one is put into the result; one from
// the options or the environment is not handed back.
struct AdminPassword {
    std::string password;
    bool generated = false;
};

AdminPassword chooseAdminPassword(const BuildOptions& options) {
    if (options.adminPassword && !options.adminPassword->empty()) {
        return {*options.adminPassword, false};
    }
    const char* fromEnvironment = std::getenv(kAdminPasswordVariable);
    if (fromEnvironment && *fromEnvironment) return {fromEnvironment, false};
    return {generatePassword(), true};
}

void addAdministrator(db::Connection& connection, const std::string& passwordHash) {
    db::Transaction transaction(connection);
    transaction.start();
    {
        db::Statement insert(transaction,
                             "insert into USERS (IDUSERS, LOGIN, IDPERSON, IDROLE, PASSWORD1) "
                             "values (1, :LOGIN, null, :IDROLE, :PASSWORD1)");
        insert.setParam("LOGIN", db::Value(kAdminLogin));
        insert.setParam("IDROLE", db::Value(static_cast<int>(urAdministrator)));
        insert.setParam("PASSWORD1", db::Value(passwordHash));
        insert.execute();
    }
    transaction.commit();
}

}  // namespace

BuildResult buildDatabase(const db::ConnectionParams& params, const BuildOptions& options) {
    return buildDatabase(params, options, schemaScripts());
}

BuildResult buildDatabase(const db::ConnectionParams& params, const BuildOptions& options,
                          const std::vector<SchemaScript>& scripts) {
    if (databaseExists(params)) return BuildResult{};

    // Hashed before the file exists: a hashing failure leaves nothing behind.
    const AdminPassword admin = chooseAdminPassword(options);
    const std::string passwordHash = hashPassword(admin.password);

    // Stays outside the try: when the creation itself fails, this run has made nothing, and the
    // handler's dropDatabase must not run.
    std::unique_ptr<db::Connection> connection = db::Connection::create(params);
    try {
        for (const SchemaScript& script : scripts) runScript(*connection, script.text);
        addAdministrator(*connection, passwordHash);
        // Closed inside the try, so an error while closing also counts as a failed build.
        connection->close();
    } catch (...) {
        // A half-built database would pass for an existing one next time.
        try {
            connection->dropDatabase();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        throw;
    }

    BuildResult result;
    result.outcome = BuildResult::Outcome::Created;
    result.adminLogin = kAdminLogin;
    if (admin.generated) result.generatedPassword = admin.password;
    return result;
}

int buildDatabaseCommand(const db::ConnectionParams& params, std::ostream& out, std::ostream& err) {
    try {
        const BuildResult result = buildDatabase(params);
        if (result.outcome == BuildResult::Outcome::AlreadyExists) {
            out << "База данных " << params.database << " уже существует, ничего не изменено.\n";
            return 3;
        }
        out << "Создана база данных " << params.database << ".\n";
        // This mode passes default options, so an empty generated password can only mean that the
        // environment variable supplied it.
        if (result.generatedPassword.empty()) {
            out << "Администратор: " << result.adminLogin << ", пароль взят из переменной "
                << kAdminPasswordVariable << ".\n";
        } else {
            out << "Администратор: " << result.adminLogin << ", пароль: " << result.generatedPassword
                << "\nЗапишите пароль: он больше нигде не показывается и не хранится.\n";
        }
        return 0;
    } catch (const std::exception& error) {
        err << "Не удалось создать базу данных " << params.database << ": " << error.what() << "\n";
        return 1;
    }
}

}  // namespace mvschema
