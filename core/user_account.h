#pragma once
// A user's login made or changed from the command line:
//
//     Morvel --set-user LOGIN [--person ID] [--role ID]
//
// Passwords are kept only as salted hashes, so an office cannot add a user
// with SQL; this is the program's own way. A new login needs its role, and
// a cashier's login also the person he is; an existing login gets the new
// password (and the person and role when given). The password is taken as
// given, never printed, logged or stored in clear.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace core {

// The environment variable that may hold the password of --set-user.
inline constexpr const char* kUserPasswordVariable = "MORVEL_USER_PASSWORD";

// What --set-user asks for.
struct UserRequest {
    std::string login;
    std::optional<int> personId;  // PERSON.IDPERSON
    std::optional<int> roleId;    // USERROLE.IDROLE
};

// The arguments cannot be understood; the text says what is wrong.
class UserArgumentsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The database refuses the request (an unknown person or role, a new login
// without a role); the text says why in the office's words.
class UserRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after "--set-user": the login, then "--person ID" and
// "--role ID" in either order. Throws UserArgumentsError, also for a login
// longer than USERS.LOGIN holds (31 characters).
UserRequest parseUserArguments(const std::vector<std::string>& arguments);

// The system asked the command to stop (Ctrl-C, SIGTERM, SIGHUP) while it
// waited for the password: nothing has been written. The command then ends
// with 128 + the signal's number, as a shell tells a command a signal ended
// (130 for Ctrl-C).
class UserCommandStopped : public std::runtime_error {
public:
    explicit UserCommandStopped(int signal);
    int exitCode() const { return 128 + m_signal; }

private:
    int m_signal;
};

// Refuses, with UserRefused, what setUser would refuse for the database's
// rows as they are now, reading in a transaction of its own; nothing is
// written. Throws db::Error when the database fails.
void checkUserRequest(db::Connection& connection, const UserRequest& request);

enum class UserOutcome {
    Added,    // a new USERS row
    Changed,  // every row of the login has the new password
};

// Adds the login with a salted hash of `password`, or sets the password of
// every row of an existing login (and the person and role given), in one
// committed transaction of its own on `connection`. Throws UserRefused (the
// database unchanged), std::invalid_argument for an empty password and
// UserArgumentsError for a login parseUserArguments refuses (nothing
// written), db::Error when the database fails, std::runtime_error when the
// hashing fails.
UserOutcome setUser(db::Connection& connection, const UserRequest& request, const std::string& password);

// Exit codes of the command.
enum UserCommandCode : int {
    ucDone = 0,
    ucFailed = 1,      // the database could not be opened or written
    ucUsage = 2,       // the arguments are wrong
    ucRefused = 4,     // unknown person or role, a new login without a role, no password
    // and 128 + the signal's number when a stop signal ends it (UserCommandStopped)
};

// Where the command gets what it needs; each may throw (std::exception).
struct UserCommandInput {
    // The connection to the office's database.
    std::function<std::unique_ptr<db::Connection>()> connect;
    // The password: MORVEL_USER_PASSWORD, else asked once; nothing when
    // neither gives one. Throws UserCommandStopped when a stop signal ends
    // the asking.
    std::function<std::optional<std::string>()> password;
};

// The whole command: parses `arguments`, gets the password before touching
// the database, sets the user and says on `out` what was done; a failure is
// described on `err`. Returns a UserCommandCode, or the exit code of a
// UserCommandStopped (nothing written).
int setUserCommand(const std::vector<std::string>& arguments, const UserCommandInput& input,
                   std::ostream& out, std::ostream& err);

// The usage line of the command for the program `program`.
std::string setUserUsage(const std::string& program);

}  // namespace core
