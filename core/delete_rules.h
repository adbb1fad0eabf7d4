#pragma once
// What a delete of a stored row passes, whichever window or path deletes
// it: a row that other stored rows name is refused (they would name a row
// that is gone), and a row's own parts go with it. One table lists, for each
// table whose rows are named or have parts, who names its key and what its
// parts are; tables it does not list are named by nothing and deleted as
// they are. The data module attaches the rule of a dataset's table to the
// dataset (db::Dataset::setDeleteRule), so the navigator's question and
// every delete of that dataset pass it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/events.h"

namespace core {

// Stored rows of `table` naming the deleted row: those where `condition`
// (SQL over the naming table's columns, the deleted row's key bound as
// :KEY) holds. `words` are those rows as the user knows them, plural.
// `sale`: for rows that stand for a sale without being one, an SQL
// expression over the naming row giving that sale's key, so the box can
// name the sale ("" for none; a naming sale is named as it is).
struct Naming {
    std::string table;
    std::string condition;
    std::string words;
    std::string sale = {};
};

// A statement removing or releasing a part of the deleted row, the row's key
// bound as :KEY. Run in the delete's own step before the row itself goes.
// `keptAmounts`: it removes amounts kept as given, run only where the
// database keeps them.
struct OwnPart {
    std::string sql;
    bool keptAmounts = false;
};

struct DeleteRule {
    std::string table;  // upper case
    std::string key;    // the key column
    // How the box introduces the row: words, and an SQL expression over the
    // row's columns that names it ("" for none); a sale is described by its
    // operation, date and cashier.
    std::string subject;
    std::string name;
    std::vector<Naming> namedBy;
    std::vector<OwnPart> parts;
};

// The rule of `table` (any case); nullptr when nothing names its rows and
// they have no parts.
const DeleteRule* deleteRuleOf(std::string_view table);
// Every rule, one per table.
const std::vector<DeleteRule>& deleteRules();

// A delete refused because stored rows name the row; the text says which.
class RowNamed : public ui::Refusal {
public:
    using ui::Refusal::Refusal;
};

// The rules' reads as committed, each statement prepared once: in a
// read-only read-committed transaction on the connection, started at the
// first read and kept open as long as this object. Each read sees every
// commit, and nothing of work not committed on the connection. Such a
// transaction writes nothing and holds back no other work, nor the server's
// cleanup of old rows: the server counts it committed from its start.
// Preparing a rule's statements costs the server more than running them,
// and a delete asks its rule twice (before its question and as it deletes):
// the data module keeps one of these for its datasets' rules.
class CommittedReads {
public:
    explicit CommittedReads(db::Connection& connection);
    ~CommittedReads();
    CommittedReads(const CommittedReads&) = delete;
    CommittedReads& operator=(const CommittedReads&) = delete;

    // The statement of `sql`, prepared on its first use and the same one
    // every time after. Throws db::Error.
    db::Statement& statement(const std::string& sql);

private:
    db::Transaction m_transaction;
    std::map<std::string, std::unique_ptr<db::Statement>> m_statements;
};

// Throws RowNamed when a stored row names the row `key` of `rule`'s table,
// as committed: read through `reads`. The text: "<the row> не удаляется: на
// эту запись ссылаются <what>, они остались бы без нее." and, where sales
// name it, the first of them. Throws db::Error when a read fails.
void refuseDeletingNamedRow(CommittedReads& reads, const DeleteRule& rule, const db::Value& key);
// The same in a read-only transaction of its own on `connection`.
void refuseDeletingNamedRow(db::Connection& connection, const DeleteRule& rule,
                            const db::Value& key);

// Removes the row's own parts in `transaction`, before the row itself is
// deleted there. Throws db::Error.
void deleteOwnParts(db::Transaction& transaction, const DeleteRule& rule, const db::Value& key);

// The first sale naming the row `key` of `table` as the rule of that table
// lists them, as the office knows it ("продажа от 10.01.2010 (кассир
// Иванов И.И.)"); "" when no sale names it. Throws db::Error.
std::string saleNaming(db::Transaction& transaction, std::string_view table, const db::Value& key);

// How a sale names a blank otherwise than by the blank's mark: by the
// blank's type and number, and its series where the sale records one; a
// К-95 blank by the sale's К-95 number. `sale` qualifies the sale's columns
// ("" for none); `blank` gives an SQL expression of each column of the blank.
std::string saleNamesBlank(const std::string& sale,
                           const std::function<std::string(const char*)>& blank);

// The statement reading the key of a stored sale naming the row bound as
// :KEY of `table`, as the rule of that table lists the sales naming its
// rows; the sale bound as :SALE comes first when it is one of them. "" when
// no sale names rows of `table`.
std::string saleNamingStatement(std::string_view table);

}  // namespace core
