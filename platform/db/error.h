#pragma once
// The one exception of the database layer.

#include <stdexcept>
#include <string>
#include <vector>

namespace db {

class Error : public std::runtime_error {
public:
    enum class Category {
        Connection,    // the database cannot be reached or opened
        LockConflict,  // another desk holds the row (update conflict, deadlock)
        Constraint,    // a key, unique or check constraint refused the row
        Syntax,        // the statement is not valid SQL for this database
        Usage,         // the program used the layer wrongly (unknown parameter...)
        Conversion,    // a text or value that does not fit a field (not a number, not a date)
        Permission,    // the login has no right to the object or the operation
        Rule,          // a rule the database keeps (a trigger's exception) refused the row
        Other,
    };

    // `message` is Firebird's own text and what() returns it; `sql` is the
    // failing statement (values travel beside it, so it holds no user data).
    Error(Category category, std::string message, int sqlCode = 0, long gdsCode = 0,
          std::string sql = {});

    Category category() const { return m_category; }
    // The SQLCODE of the failure (negative), 0 when it did not come from the server.
    int sqlCode() const { return m_sqlCode; }
    // The server's primary error code (isc_... number), 0 when none.
    long gdsCode() const { return m_gdsCode; }
    const std::string& sql() const { return m_sql; }
    // Firebird's own text, without the SQL.
    const std::string& message() const { return m_message; }

    // Words for the user, where the failure has them: a rule's own message
    // (Rule), or the layer's own sentence for a refused post; "" otherwise.
    const std::string& userText() const { return m_userText; }
    Error withUserText(std::string text) const;
    // A write the database refused for a reason the user can act on:
    // another desk's work on the same rows (LockConflict), a key or check of
    // the stored rows (Constraint), a rule of the database (Rule).
    bool refusal() const {
        return m_category == Category::LockConflict || m_category == Category::Constraint ||
               m_category == Category::Rule;
    }

    Error withSql(const std::string& sql) const;
    // The network request to the server could not be completed: met while
    // connecting, the server is down or cannot be reached at its address.
    bool networkFailure() const;
    // A primary or unique key refused a row because another row holds its
    // value, perhaps one another transaction has not yet committed (two
    // desks making the same change at the same moment); the server may say
    // so under another failure ("unsuccessful metadata update").
    bool duplicateKey() const;
    // Every code the server's status names, the primary one first.
    Error withCodes(std::vector<long> codes) const;

private:
    Category m_category;
    std::string m_message;
    int m_sqlCode;
    long m_gdsCode;
    std::string m_sql;
    std::string m_userText;
    std::vector<long> m_codes;
};

}  // namespace db
