#include "schema/upgrade.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/text_rules.h"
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
    // code, and the exchange stores it as sent (a second kind of a code, at
    // times). The pay kinds' window keeps this office's own kinds apart by
    // code (core/row_rules.h); a sale names its kind by the key.
    {"PAYTYPE", "CK_PAYTYPE_CODE_IS_KEY"},
};

// The table of the versions a database reached, and the highest of them.
constexpr const char* kVersionTable = "SCHEMAVERSION";

int recordedVersion(db::Transaction& transaction) {
    db::Statement select(transaction, "select max(VERSION) from SCHEMAVERSION");
    select.execute();
    return select.fetch() && !select.isNull(0) ? static_cast<int>(select.getInt64(0)) : 0;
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
    // The scripts' grants on it: made with it.
    std::vector<std::string> grants;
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
        std::string word = text::upperAscii(m_rest.substr(0, end));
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
    SchemaObject object{kind->second, words.next(), std::string(text), {}, {}};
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

// The table or view a "grant ... on NAME to ..." statement gives rights on;
// "" for any other statement.
std::string grantedObject(std::string_view statement) {
    Words words(skipLeadingComments(statement));
    if (!words.take("GRANT") || !words.skipTo("ON")) return "";
    words.next();
    words.take("TABLE");
    return words.next();
}

// The objects the schema scripts make, in their order, each with the grants
// on it that the scripts give.
std::vector<SchemaObject> scriptObjects() {
    std::vector<SchemaObject> objects;
    for (const SchemaScript& script : schemaScripts()) {
        for (const std::string& statement : splitStatements(script.text)) {
            if (std::optional<SchemaObject> object = schemaObject(statement)) {
                objects.push_back(std::move(*object));
                continue;
            }
            // Anything else is a fixed row or a generator's value: the office's own.
            const std::string granted = grantedObject(statement);
            const auto on = std::find_if(objects.rbegin(), objects.rend(), [&](const SchemaObject& o) {
                return o.name == granted && (o.kind == Kind::Table || o.kind == Kind::View);
            });
            if (!granted.empty() && on != objects.rend())
                on->grants.emplace_back(skipLeadingComments(statement));
        }
    }
    return objects;
}

// The texts earlier versions gave each view and trigger, collapsed.
class EarlierTexts {
public:
    EarlierTexts() {
        for (const SchemaScript& script : earlierSchemaTexts())
            for (const std::string& statement : splitStatements(script.text))
                if (const std::optional<SchemaObject> object = schemaObject(statement))
                    m_texts[{object->kind, object->name}].insert(object->text);
    }

    bool made(const SchemaObject& object, const std::string& text) const {
        const auto found = m_texts.find({object.kind, object.name});
        return found != m_texts.end() && found->second.count(text) > 0;
    }

private:
    std::map<std::pair<Kind, std::string>, std::set<std::string>> m_texts;
};

// What the upgrade does with an object of the scripts.
enum class Need {
    Nothing,  // held as the script makes it
    Add,      // not held
    Replace,  // held as an earlier version made it
    Leave,    // held in a text no version of the program made
};

// What the database holds of the schema: the names of each kind, with a
// view's or trigger's text collapsed, the constraints' names and the
// version it records.
class HeldSchema {
public:
    explicit HeldSchema(db::Transaction& transaction) {
        for (const KindOfObject& kind : kKinds) {
            std::map<std::string, std::string>& held = m_objects[kind.kind];
            db::Statement select(transaction, kind.held);
            select.execute();
            while (select.fetch())
                held[text::trimmed(select.getString(0))] = select.isNull(1) ? std::string() : collapsed(select.getString(1));
        }
        db::Statement constraints(transaction, "select rdb$constraint_name from rdb$relation_constraints");
        constraints.execute();
        while (constraints.fetch()) m_constraints.insert(text::trimmed(constraints.getString(0)));
        if (m_objects.at(Kind::Table).count(kVersionTable))
            m_version = recordedVersion(transaction);
    }

    Need needFor(const SchemaObject& object, const EarlierTexts& earlier) const {
        const auto& held = m_objects.at(object.kind);
        const auto found = held.find(object.name);
        if (found == held.end()) return Need::Add;
        if (object.text.empty() || found->second == object.text) return Need::Nothing;
        return earlier.made(object, found->second) ? Need::Replace : Need::Leave;
    }

    bool holdsConstraint(const std::string& name) const { return m_constraints.count(name) > 0; }
    int version() const { return m_version; }

private:
    std::map<Kind, std::map<std::string, std::string>> m_objects;
    std::set<std::string> m_constraints;
    int m_version = 0;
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

// Whether `e` says that another desk's work holds what a change needs: a
// desk of an earlier version writing in a table the change alters holds the
// table; another desk making the same change holds its new object's name
// until its commit, and the server refuses ours as a duplicate of it once
// the lock wait ends while that desk's commit still waits.
bool heldByOthers(const db::Error& e) {
    return e.category() == db::Error::Category::LockConflict || e.duplicateKey();
}

// One change of the schema, committed at once, in a transaction that first
// reads whether the database still lacks it. While other desks' work holds
// it (heldByOthers), it is tried again as long as the database lacks it, so
// a change another desk made meanwhile is found done; the progress says
// what waits.
class Change {
public:
    Change(db::Connection& connection, UpgradeResult& result, const UpgradeProgress& progress,
           int attempts)
        : m_connection(connection), m_result(result), m_progress(progress), m_attempts(attempts) {}

    // Runs `statements`, in one transaction, where `needed` says the
    // database lacks what they make.
    void run(const std::vector<std::string>& statements, const std::string& done,
             const std::string& what, const std::function<bool(const HeldSchema&)>& needed) {
        tell("Дополнение базы данных: " + what);
        for (int attempt = 1;; ++attempt) {
            try {
                if (execute(statements, needed)) m_result.done.push_back(done);
                return;
            } catch (const db::Error& e) {
                const bool held = heldByOthers(e);
                if (held && attempt < m_attempts) {
                    tell("Дополнение базы данных: " + what +
                         " ждет, пока с базой работают другие рабочие места (попытка " +
                         std::to_string(attempt + 1) + " из " + std::to_string(m_attempts) + ")");
                    continue;
                }
                if (!stillNeeded(needed)) return;  // another desk made it
                m_result.refusedForRights =
                    m_result.refusedForRights || e.category() == db::Error::Category::Permission;
                m_result.lacking.push_back({what, e.message(), held});
                return;
            }
        }
    }

private:
    void tell(const std::string& text) const {
        if (m_progress) m_progress(text);
    }

    // Whether it ran: not when the database holds what it makes.
    bool execute(const std::vector<std::string>& statements,
                 const std::function<bool(const HeldSchema&)>& needed) {
        db::Transaction transaction(m_connection);
        transaction.start();
        if (!needed(HeldSchema(transaction))) {
            transaction.commit();
            return false;
        }
        for (const std::string& sql : statements) {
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
    const UpgradeProgress& m_progress;
    int m_attempts;
};

HeldSchema readHeld(db::Connection& connection) {
    db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
    reading.start();
    HeldSchema held(reading);
    reading.commit();
    return held;
}

}  // namespace

int schemaVersionOf(db::Transaction& transaction) { return HeldSchema(transaction).version(); }

UpgradeResult upgradeDatabase(db::Connection& connection, const UpgradeProgress& progress,
                              int attempts) {
    UpgradeResult result;
    const HeldSchema held = readHeld(connection);
    if (held.version() > kSchemaVersion) result.newerVersion = held.version();
    if (held.version() >= kSchemaVersion) return result;
    const EarlierTexts earlier;
    Change change(connection, result, progress, attempts);
    for (const DroppedConstraint& dropped : kDroppedConstraints) {
        if (!held.holdsConstraint(dropped.name)) continue;
        const std::string name = dropped.name;
        change.run({std::string("alter table ") + dropped.table + " drop constraint " + name},
                   "ограничение " + name + " снято", "ограничение " + name,
                   [&](const HeldSchema& again) { return again.holdsConstraint(name); });
    }
    for (const SchemaObject& object : scriptObjects()) {
        const Need need = held.needFor(object, earlier);
        if (need == Need::Nothing) continue;
        if (need == Need::Leave) {
            result.left.push_back(doneLine(object, "оставлен") + " как есть");
            continue;
        }
        // A view or trigger replaced keeps the rights given on it.
        std::vector<std::string> statements = {statementFor(object)};
        if (need == Need::Add)
            statements.insert(statements.end(), object.grants.begin(), object.grants.end());
        const std::string what = std::string(kindOf(object.kind).words) + " " + object.name;
        change.run(statements, doneLine(object, need == Need::Add ? "добавлен" : "заменен"), what,
                   [&](const HeldSchema& again) {
                       const Need still = again.needFor(object, earlier);
                       return still == Need::Add || still == Need::Replace;
                   });
    }
    // The version says the database holds all of it: recorded only then.
    if (!result.lacking.empty()) return result;
    const std::string version = std::to_string(kSchemaVersion);
    change.run({"insert into SCHEMAVERSION (VERSION) values (" + version + ")"},
               "версия устройства базы " + version + " записана", "версия устройства базы " + version,
               [](const HeldSchema& again) { return again.version() < kSchemaVersion; });
    return result;
}

}  // namespace mvschema
