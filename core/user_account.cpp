/*
 * Adds a user to the database, or gives an existing one a new password, for the --set-user
 * command. setUserCommand parses the arguments, connects, checks the request in a read-only
 * transaction, and only then obtains the password and passes it to setUser. setUser hashes it,
 * repeats the same check in its own writing transaction, and inserts or updates there. Failures
 * travel as exceptions, which setUserCommand turns into a message on err and an exit code.
 */
#include "core/user_account.h"

#include <charconv>
#include <ostream>

#include "schema/fixed_ids.h"
#include "schema/password_hash.h"

namespace core {
namespace {

// USERS.LOGIN is varchar(31): characters, not bytes, in a UTF8 database.
constexpr size_t kLoginCharacters = 31;

// Skips UTF-8 continuation bytes, whose top two bits are 10, and counts the rest: "Иван" takes 8
// bytes but counts as 4. The text must be valid UTF-8 for the count to be right.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void checkLogin(const std::string& login) {
    // A leading "--" means an option stands where the login belongs, as in "--role 2", so no login
    // may begin that way.
    if (login.empty() || login.rfind("--", 0) == 0) throw UserArgumentsError("Не указан логин.");
    if (characterCount(login) > kLoginCharacters)
        throw UserArgumentsError("Логин длиннее " + std::to_string(kLoginCharacters) + " знака.");
}

int parseId(const std::string& option, const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and reports a number too large for int as an
    // error. Comparing stop with end refuses trailing text: "12x" yields 12 but stops at the x. A
    // negative number passes here and is left to the row lookups of checkRequest.
    if (text.empty() || error != std::errc() || stop != end)
        throw UserArgumentsError("После " + option + " нужен номер, а не \"" + text + "\".");
    return value;
}

// The SQL must name its one parameter :KEY. Only the first row is fetched, so several rows with
// the same key count as found just like one.
bool rowExists(db::Transaction& transaction, const std::string& sql, const db::Value& key) {
    db::Statement select(transaction, sql);
    select.setParam("KEY", key);
    select.execute();
    const bool found = select.fetch();
    if (found) select.closeCursor();
    return found;
}

// "1 Администратор, 2 Бухгалтер, 3 Кассир": what the user may choose from.
std::string roleList(db::Transaction& transaction) {
    db::Statement select(transaction, "select IDROLE, ROLENAME from USERROLE order by IDROLE");
    select.execute();
    std::string list;
    while (select.fetch())
        list += (list.empty() ? "" : ", ") + select.getString(0) + " " + select.getString(1);
    return list;
}

bool loginExists(db::Transaction& transaction, const std::string& login) {
    return rowExists(transaction, "select IDUSERS from USERS where LOGIN = :KEY", db::Value(login));
}

// Refuses what the database cannot take, before anything is written.
void checkRequest(db::Transaction& transaction, const UserRequest& request) {
    if (request.roleId &&
        !rowExists(transaction, "select IDROLE from USERROLE where IDROLE = :KEY", *request.roleId))
        throw UserRefused("Нет роли с номером " + std::to_string(*request.roleId) +
                          ". Роли базы: " + roleList(transaction) + ".");
    if (request.personId &&
        !rowExists(transaction, "select IDPERSON from PERSON where IDPERSON = :KEY", *request.personId))
        throw UserRefused("Нет сотрудника с номером " + std::to_string(*request.personId) +
                          ". Номера сотрудников показывает окно \"Справочники > Сотрудники\".");
    // An existing login needs neither role nor person, because changeUser leaves alone what is not
    // given; the rules below concern new logins only.
    if (loginExists(transaction, request.login)) return;
    // Has to precede the cashier test below and addUser, which both dereference roleId without
    // looking.
    if (!request.roleId)
        throw UserRefused("Пользователя " + request.login +
                          " еще нет: для нового пользователя укажите --role.");
    // The cashier's lists are cut down to his own person: without one he
    // would see nothing at all.
    if (*request.roleId == mvschema::urCashier && !request.personId)
        throw UserRefused("Кассиру нужен сотрудник: укажите --person.");
}

void addUser(db::Transaction& transaction, const UserRequest& request, const std::string& hash) {
    // The aggregate gives one row even for an empty table, so the fetch result is not tested. An
    // empty table gives 1; a highest id of 7 gives 8.
    db::Statement next(transaction, "select coalesce(max(IDUSERS), 0) + 1 from USERS");
    next.execute();
    next.fetch();
    const std::int64_t id = next.getInt64(0);
    next.closeCursor();
    db::Statement insert(transaction,
                         "insert into USERS (IDUSERS, LOGIN, IDPERSON, IDROLE, PASSWORD1) "
                         "values (:ID, :LOGIN, :PERSON, :ROLE, :HASH)");
    insert.setParam("ID", static_cast<long long>(id));
    insert.setParam("LOGIN", request.login);
    insert.setParam("PERSON", request.personId ? db::Value(*request.personId) : db::Value());
    insert.setParam("ROLE", *request.roleId);
    insert.setParam("HASH", hash);
    insert.execute();
}

// Every row of the login: the check at login reads whichever comes last.
void changeUser(db::Transaction& transaction, const UserRequest& request, const std::string& hash) {
    // Each optional column joins the text under the same condition that later sets its parameter,
    // so the two must change together. With only a role given, the statement sets PASSWORD1 and
    // IDROLE and keeps IDPERSON.
    std::string sql = "update USERS set PASSWORD1 = :HASH";
    if (request.personId) sql += ", IDPERSON = :PERSON";
    if (request.roleId) sql += ", IDROLE = :ROLE";
    db::Statement update(transaction, sql + " where LOGIN = :LOGIN");
    update.setParam("HASH", hash);
    if (request.personId) update.setParam("PERSON", *request.personId);
    if (request.roleId) update.setParam("ROLE", *request.roleId);
    update.setParam("LOGIN", request.login);
    update.execute();
}

}  // namespace

UserCommandStopped::UserCommandStopped(int signal)
    : std::runtime_error("остановлено сигналом " + std::to_string(signal)), m_signal(signal) {}

UserRequest parseUserArguments(const std::vector<std::string>& arguments) {
    // An empty list is passed on as an empty login, so checkLogin throws before arguments[0] is
    // read below.
    checkLogin(arguments.empty() ? std::string() : arguments[0]);
    UserRequest request;
    request.login = arguments[0];
    // Options and values go in pairs after the login: the option at 1, its value at 2, the next
    // option at 3.
    for (size_t at = 1; at < arguments.size(); at += 2) {
        const std::string& option = arguments[at];
        std::optional<int>* target = option == "--person" ? &request.personId
                                     : option == "--role" ? &request.roleId
                                                          : nullptr;
        if (!target) throw UserArgumentsError("Неизвестный параметр \"" + option + "\".");
        // A value already held means the option came earlier, so a repeat is refused rather than
        // the last one winning.
        if (*target) throw UserArgumentsError("Параметр " + option + " указан дважды.");
        // Guards the read of the value below: for a login followed by a bare "--role", at is 1 and
        // the size is 2.
        if (at + 1 == arguments.size()) throw UserArgumentsError("После " + option + " нужен номер.");
        *target = parseId(option, arguments[at + 1]);
    }
    return request;
}

void checkUserRequest(db::Connection& connection, const UserRequest& request) {
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    reading.start();
    // A refusal is thrown past the commit, leaving the transaction to its destructor.
    checkRequest(reading, request);
    reading.commit();
}

UserOutcome setUser(db::Connection& connection, const UserRequest& request, const std::string& password) {
    if (password.empty()) throw std::invalid_argument("Пароль не может быть пустым.");
    // Repeated here because a request can be filled in without parseUserArguments.
    checkLogin(request.login);
    // Hashed before the transaction: a hashing failure leaves nothing half-done.
    const std::string hash = mvschema::hashPassword(password);
    db::Transaction transaction(connection);
    transaction.start();
    // Checked again although the command has done so already: rows may have changed while the
    // password was being typed.
    checkRequest(transaction, request);
    const bool exists = loginExists(transaction, request.login);
    if (exists)
        changeUser(transaction, request, hash);
    else
        addUser(transaction, request, hash);
    transaction.commit();
    return exists ? UserOutcome::Changed : UserOutcome::Added;
}

std::string setUserUsage(const std::string& program) {
    return "Использование: " + program + " --set-user ЛОГИН [--person НОМЕР] [--role НОМЕР]\n"
           "Пароль берется из переменной " + std::string(kUserPasswordVariable) +
           " или спрашивается в терминале.\n";
}

int setUserCommand(const std::vector<std::string>& arguments, const UserCommandInput& input,
                   std::ostream& out, std::ostream& err) {
    // Declared outside both try blocks so that the handlers below can name the login.
    UserRequest request;
    try {
        request = parseUserArguments(arguments);
    } catch (const UserArgumentsError& error) {
        err << error.what() << "\n";
        return ucUsage;
    }
    try {
        std::unique_ptr<db::Connection> connection = input.connect();
        // Refused before the password is asked: nobody types it for nothing.
        checkUserRequest(*connection, request);
        const std::optional<std::string> password = input.password();
        // A missing and an empty password end alike as ucRefused, before setUser could throw
        // invalid_argument for the empty one and turn it into ucUsage.
        if (!password || password->empty()) {
            err << "Пароль не задан: укажите его в переменной " << kUserPasswordVariable
                << " или введите в терминале.\n";
            return ucRefused;
        }
        const UserOutcome outcome = setUser(*connection, request, *password);
        connection->close();
        out << (outcome == UserOutcome::Added ? "Добавлен пользователь " : "Изменен пароль пользователя ")
            << request.login << ".\n";
        return ucDone;
    } catch (const UserRefused& refusal) {
        err << refusal.what() << "\n";
        return ucRefused;
    } catch (const UserCommandStopped& stop) {
        // The password is obtained before setUser runs, so a stop during the asking has no write
        // to undo.
        err << "Прервано: пользователь " << request.login << " не записан.\n";
        return stop.exitCode();
    } catch (const std::invalid_argument& error) {
        err << error.what() << "\n";
        return ucUsage;
    } catch (const std::exception& error) {
        // The more specific handlers must stay above this one, since their types all derive from
        // std::exception. Connection, database and hashing failures end here.
        err << "Не удалось записать пользователя " << request.login << ": " << error.what() << "\n";
        return ucFailed;
    }
}

}  // namespace core
