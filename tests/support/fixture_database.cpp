#include "tests/support/fixture_database.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>

#include "schema/builder.h"
#include "schema/password_hash.h"
#include "tests/support/file_lock.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

const char kSharedPrefix[] = "morvel-fixtures-";

// ctest starts each test as a process of its own, so a database built once
// per process would be built again for every test: the processes of one
// ctest run share it through a folder named after the run's process, which
// goes when a later run finds that process gone. A binary started by hand
// builds its own, so an edited fixture file is always read.
bool startedByCtest() {
    std::ifstream comm("/proc/" + std::to_string(::getppid()) + "/comm");
    std::string parent;
    std::getline(comm, parent);
    return parent == "ctest";
}

fs::path sharedFolder() {
    const fs::path base = fs::temp_directory_path();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSharedPrefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + sizeof(kSharedPrefix) - 1, nullptr, 10);
        if (pid > 1 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    const fs::path folder = base / (kSharedPrefix + std::to_string(::getppid()));
    fs::create_directories(folder);
    return folder;
}

// This binary as built: a rebuilt one has other fixture rows and schema.
std::string binaryStamp() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const auto written = fs::last_write_time(self).time_since_epoch().count();
    return self.filename().string() + "-" + std::to_string(written);
}

void build(const std::string& file, const std::string& adminPassword,
           const std::function<void(db::Connection&)>& addRows) {
    mvschema::BuildOptions options;
    options.adminPassword = adminPassword;
    mvschema::buildDatabase({file}, options);
    if (addRows) {
        db::Connection connection({file});
        addRows(connection);
        connection.close();
    }
}

}  // namespace

const std::string& builtOnce(const std::string& name, const std::string& adminPassword,
                             const std::function<void(db::Connection&)>& addRows) {
    static TempDir dir;
    static std::map<std::string, std::string> built;
    auto found = built.find(name);
    if (found != built.end()) return found->second;
    const std::string file = dir.file(name);
    if (!startedByCtest()) {
        build(file, adminPassword, addRows);
        return built.emplace(name, file).first->second;
    }
    const fs::path shared = sharedFolder() / (binaryStamp() + "-" + name);
    {
        FileLock lock(shared.string() + ".lock");
        if (!fs::exists(shared)) {
            const std::string fresh = shared.string() + ".building";
            fs::remove(fresh);
            build(fresh, adminPassword, addRows);
            fs::rename(fresh, shared);
        }
    }
    // Each process writes to a copy of its own.
    fs::copy_file(shared, file);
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
