#include "schema/upgrade.h"

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "schema/builder.h"
#include "schema/script_runner.h"

namespace mvschema {
namespace {

enum class Kind { Table, Generator, Exception, Index, View, Trigger };

struct KindOfObject {
    Kind kind;
    const char* words;  // in the log line: "таблица GIVENAMOUNT добавлена"
    // The names the database holds, and the text of each where the kind has one.
    const char* held;
};

const KindOfObject kKinds[] = {
    {Kind::Table, "таблица",
     "select rdb$relation_name, null from rdb$relations where rdb$view_blr is null"},
    {Kind::Generator, "генератор", "select rdb$generator_name, null from rdb$generators"},
    {Kind::Exception, "исключение", "select rdb$exception_name, null from rdb$exceptions"},
    {Kind::Index, "индекс", "select rdb$index_name, null from rdb$indices"},
    {Kind::View, "представление",
     "select rdb$relation_name, rdb$view_source from rdb$relations where rdb$view_blr is not null"},
    {Kind::Trigger, "триггер", "select rdb$trigger_name, rdb$trigger_source from rdb$triggers"},
};

const KindOfObject& kindOf(Kind kind) {
    for (const KindOfObject& k : kKinds)
        if (k.kind == kind) return k;
    throw std::logic_error("неизвестный вид объекта схемы");
}

// Constraints earlier versions made and the schema no longer has.
struct DroppedConstraint {
    const char* table;
    const char* name;
};
const DroppedConstraint kDroppedConstraints[] = {
    // A peer's old directory may hold a pay kind under a key other than its
    // code, and the exchange stores it as sent.
    {"PAYTYPE", "CK_PAYTYPE_CODE_IS_KEY"},
};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The text with every run of blanks one space, none at the ends: how a
// view's or trigger's text is compared with the server's copy.
std::string collapsed(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// An object a statement of the schema scripts makes.
struct SchemaObject {
    Kind kind;
    std::string name;
    std::string statement;  // from "create" on
    // A view's or trigger's text as the server keeps it ("select ...",
    // "as begin ... end"), collapsed; empty for the other kinds.
    std::string text;
};

// Reads a statement word by word.
class Words {
public:
    explicit Words(std::string_view text) : m_rest(text) {}

    // The next word (letters, digits, '_', '$'), upper case; "" when none.
    std::string next() {
        skipBlanks();
        std::size_t end = 0;
        while (end < m_rest.size() && isWordCharacter(m_rest[end])) ++end;
        std::string word = upper(std::string(m_rest.substr(0, end)));
        m_rest.remove_prefix(end);
        return word;
    }

    // Takes the next word when it is `word`.
    bool take(std::string_view word) {
        Words ahead = *this;
        if (ahead.next() != word) return false;
        *this = ahead;
        return true;
    }

    // Skips a list in parentheses, when one comes next.
    void skipList() {
        skipBlanks();
        if (m_rest.empty() || m_rest.front() != '(') return;
        const std::size_t end = m_rest.find(')');
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    }

    // Skips up to the word `word`, leaving it next; false when it never comes.
    bool skipTo(std::string_view word) {
        while (!m_rest.empty()) {
            if (!isWordCharacter(m_rest.front())) {
                m_rest.remove_prefix(1);
                continue;
            }
            Words ahead = *this;
            if (ahead.next() == word) return true;
            *this = ahead;
        }
        return false;
    }

    std::string_view rest() const { return m_rest; }

private:
    static bool isWordCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    }
    void skipBlanks() {
        while (!m_rest.empty() && std::isspace(static_cast<unsigned char>(m_rest.front()))) m_rest.remove_prefix(1);
    }

    std::string_view m_rest;
};

std::optional<SchemaObject> schemaObject(std::string_view statement) {
    const std::string_view text = skipLeadingComments(statement);
    Words words(text);
    if (!words.take("CREATE")) return std::nullopt;
    words.take("UNIQUE");
    for (const char* order : {"ASC", "ASCENDING", "DESC", "DESCENDING"})
        if (words.take(order)) break;
    const std::string word = words.next();
    static const std::map<std::string, Kind> kinds = {
        {"TABLE", Kind::Table},         {"GENERATOR", Kind::Generator}, {"SEQUENCE", Kind::Generator},
        {"EXCEPTION", Kind::Exception}, {"INDEX", Kind::Index},         {"VIEW", Kind::View},
        {"TRIGGER", Kind::Trigger}};
    const auto kind = kinds.find(word);
    if (kind == kinds.end()) return std::nullopt;
    SchemaObject object{kind->second, words.next(), std::string(text), {}};
    if (object.kind == Kind::View) {
        // "create view V (columns) as select ...": the server keeps "select ...".
        words.skipList();
        if (!words.take("AS")) throw std::invalid_argument("не найден текст представления " + object.name);
        object.text = collapsed(words.rest());
    } else if (object.kind == Kind::Trigger) {
        // "create trigger T for TABLE ... as begin ... end": the server keeps "as begin ... end".
        if (!words.skipTo("AS")) throw std::invalid_argument("не найден текст триггера " + object.name);
        object.text = collapsed(words.rest());
    }
    return object;
}

// What the database holds of the schema: the names of each kind, with a
// view's or trigger's text collapsed, and the constraints' names.
class HeldSchema {
public:
    explicit HeldSchema(db::Transaction& transaction) {
        for (const KindOfObject& kind : kKinds) {
            std::map<std::string, std::string>& held = m_objects[kind.kind];
            db::Statement select(transaction, kind.held);
            select.execute();
            while (select.fetch())
                held[trimmed(select.getString(0))] = select.isNull(1) ? std::string() : collapsed(select.getString(1));
        }
        db::Statement constraints(transaction, "select rdb$constraint_name from rdb$relation_constraints");
        constraints.execute();
        while (constraints.fetch()) m_constraints.insert(trimmed(constraints.getString(0)));
    }

    // Whether `object` is missing ("добавлен") or held otherwise
    // ("заменен"); nothing when the database holds it as the script makes it.
    std::optional<std::string> changeFor(const SchemaObject& object) const {
        const auto& held = m_objects.at(object.kind);
        const auto found = held.find(object.name);
        if (found == held.end()) return std::string("добавлен");
        if (!object.text.empty() && found->second != object.text) return std::string("заменен");
        return std::nullopt;
    }

    bool holdsConstraint(const std::string& name) const { return m_constraints.count(name) > 0; }

private:
    // The system tables pad names with blanks.
    static std::string trimmed(std::string name) {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return name;
    }

    std::map<Kind, std::map<std::string, std::string>> m_objects;
    std::set<std::string> m_constraints;
};

// The statement that brings `object` to the script's form: the script's own;
// a view's or trigger's "create or alter", for one held otherwise.
std::string statementFor(const SchemaObject& object) {
    if (object.kind != Kind::View && object.kind != Kind::Trigger) return object.statement;
    return "create or alter" + object.statement.substr(std::string_view("create").size());
}

// "таблица GIVENAMOUNT добавлена": the words agree with the kind's gender.
std::string doneLine(const SchemaObject& object, const std::string& change) {
    const KindOfObject& kind = kindOf(object.kind);
    const bool feminine = object.kind == Kind::Table;
    const bool neuter = object.kind == Kind::Exception || object.kind == Kind::View;
    return std::string(kind.words) + " " + object.name + " " + change + (feminine ? "а" : neuter ? "о" : "");
}

// One change of the schema, committed at once, in a transaction that first
// reads whether the database still lacks it. Another desk making the same
// change meanwhile holds it until its commit; ours then fails, or finds it
// made. The server's lock wait may end first (an index over many rows takes
// long), and the change is tried again as long as the database lacks it.
class Change {
public:
    Change(db::Connection& connection, UpgradeResult& result) : m_connection(connection), m_result(result) {}

    // Runs `sql` where `needed` says the database lacks what it makes.
    void run(const std::string& sql, const std::string& done, const std::string& what,
             const std::function<bool(const HeldSchema&)>& needed) {
        constexpr int kAttempts = 20;
        for (int attempt = 1;; ++attempt) {
            try {
                if (execute(sql, needed)) m_result.done.push_back(done);
                return;
            } catch (const db::Error& e) {
                if (e.category() == db::Error::Category::LockConflict && attempt < kAttempts) continue;
                if (!stillNeeded(needed)) return;  // another desk made it
                m_result.refusedForRights =
                    m_result.refusedForRights || e.category() == db::Error::Category::Permission;
                m_result.lacking.push_back(what + ": " + e.message());
                return;
            }
        }
    }

private:
    // Whether it ran: not when the database holds what it makes.
    bool execute(const std::string& sql, const std::function<bool(const HeldSchema&)>& needed) {
        db::Transaction transaction(m_connection);
        transaction.start();
        if (!needed(HeldSchema(transaction))) {
            transaction.commit();
            return false;
        }
        {
            // A trigger's ":name" is PSQL, not a parameter.
            db::Statement statement(transaction, sql, false);
            statement.execute();
        }
        transaction.commit();
        return true;
    }

    bool stillNeeded(const std::function<bool(const HeldSchema&)>& needed) {
        db::Transaction transaction(m_connection, db::Isolation::ReadCommittedReadOnly);
        transaction.start();
        const bool lacking = needed(HeldSchema(transaction));
        transaction.commit();
        return lacking;
    }

    db::Connection& m_connection;
    UpgradeResult& m_result;
};

}  // namespace

UpgradeResult upgradeDatabase(db::Connection& connection) {
    UpgradeResult result;
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    reading.start();
    const HeldSchema held(reading);
    reading.commit();
    Change change(connection, result);
    for (const DroppedConstraint& dropped : kDroppedConstraints) {
        if (!held.holdsConstraint(dropped.name)) continue;
        const std::string name = dropped.name;
        change.run(std::string("alter table ") + dropped.table + " drop constraint " + name,
                   "ограничение " + name + " снято", "ограничение " + name,
                   [&](const HeldSchema& again) { return again.holdsConstraint(name); });
    }
    for (const SchemaScript& script : schemaScripts()) {
        for (const std::string& statement : splitStatements(script.text)) {
            const std::optional<SchemaObject> object = schemaObject(statement);
            if (!object) continue;  // a fixed row or a generator's value: the office's own
            const std::optional<std::string> needed = held.changeFor(*object);
            if (!needed) continue;
            change.run(statementFor(*object), doneLine(*object, *needed),
                       std::string(kindOf(object->kind).words) + " " + object->name,
                       [&](const HeldSchema& again) { return again.changeFor(*object).has_value(); });
        }
    }
    return result;
}

}  // namespace mvschema
