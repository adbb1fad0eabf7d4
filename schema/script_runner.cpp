/*
 * Cuts a script into statements in one pass, then executes them in order. The scan jumps over
 * whole quotes and comments and cuts where the current terminator stands; each piece cut is
 * applied as a new terminator, kept as a statement or dropped as blank. Splitting finishes before
 * the first statement runs, so a malformed script is refused with nothing executed. A statement
 * the server refuses leaves the ones before it committed.
 */
#include "schema/script_runner.h"

#include <cctype>
#include <stdexcept>

#include "platform/db/database.h"

namespace mvschema {
namespace {

bool isBlank(std::string_view text) {
    for (char c : text) {
        // std::isspace is undefined for negative values, which a plain char may give for non-ASCII
        // bytes.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Only `text` is folded, so `words` must be upper case. A blank or the end must follow, so
// "SETTING" is not taken for "SET".
bool startsWithWordsIgnoringCase(std::string_view text, std::string_view words) {
    if (text.size() < words.size()) return false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != words[i]) return false;
    }
    return text.size() == words.size() ||
           std::isspace(static_cast<unsigned char>(text[words.size()]));
}

// "SET TERM <new> <old>": the new terminator is the first word after TERM.
std::string newTerminator(std::string_view statement) {
    // The 3 and 4 are the lengths of SET and TERM, so isSetTerm must have accepted the statement
    // first. With ";" current, "SET TERM ^ ;" arrives here as "SET TERM ^ ", its old terminator
    // already cut off, and gives "^".
    std::string_view rest = trim(skipLeadingComments(statement).substr(3));
    rest = trim(rest.substr(4));
    size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    if (end == 0) throw std::invalid_argument("SET TERM without a new terminator");
    return std::string(rest.substr(0, end));
}

bool isSetTerm(std::string_view statement) {
    std::string_view text = skipLeadingComments(statement);
    if (!startsWithWordsIgnoringCase(text, "SET")) return false;
    return startsWithWordsIgnoringCase(trim(text.substr(3)), "TERM");
}

// Index just past the quoted text or comment starting at `pos`, or `pos`
// when none starts there. Throws when it does not end.
size_t skipQuotedOrComment(std::string_view script, size_t pos) {
    char c = script[pos];
    if (c == '\'' || c == '"') {
        for (size_t i = pos + 1; i < script.size(); ++i) {
            if (script[i] != c) continue;
            if (i + 1 < script.size() && script[i + 1] == c) {
                ++i;  // a doubled quote stands for itself
                continue;
            }
            return i + 1;
        }
        throw std::invalid_argument("the script ends inside quoted text");
    }
    if (script.substr(pos, 2) == "--") {
        size_t end = script.find('\n', pos);
        return end == std::string_view::npos ? script.size() : end + 1;
    }
    if (script.substr(pos, 2) == "/*") {
        size_t end = script.find("*/", pos + 2);
        if (end == std::string_view::npos) {
            throw std::invalid_argument("the script ends inside a comment");
        }
        return end + 2;
    }
    return pos;
}

}  // namespace

// The result is a view into `text`, valid only as long as that is. A comment that never ends
// leaves an empty view here, where skipQuotedOrComment throws.
std::string_view skipLeadingComments(std::string_view text) {
    for (;;) {
        text = trim(text);
        if (text.starts_with("--")) {
            size_t end = text.find('\n');
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        } else if (text.starts_with("/*")) {
            size_t end = text.find("*/", 2);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
        } else {
            return text;
        }
    }
}

std::vector<std::string> splitStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    size_t start = 0;
    size_t pos = 0;
    while (pos < script.size()) {
        // Tested before the terminator, so a ";" inside a quote or comment cuts nothing.
        size_t skipped = skipQuotedOrComment(script, pos);
        if (skipped != pos) {
            pos = skipped;
            continue;
        }
        if (script.substr(pos, terminator.size()) != terminator) {
            ++pos;
            continue;
        }
        std::string_view statement = script.substr(start, pos - start);
        pos += terminator.size();
        start = pos;
        if (isSetTerm(statement)) {
            // Takes effect from the next character scanned, so a trigger body after it may hold
            // ";" freely.
            terminator = newTerminator(statement);
        } else if (!isBlank(skipLeadingComments(statement))) {
            statements.emplace_back(trim(statement));
        }
    }
    // Blanks and comments may follow the last terminator.
    if (!isBlank(skipLeadingComments(script.substr(start)))) {
        throw std::invalid_argument("text after the last terminator of the script");
    }
    return statements;
}

void runScript(db::Connection& connection, std::string_view script) {
    for (const std::string& sql : splitStatements(script)) {
        db::Transaction transaction(connection);
        transaction.start();
        {
            // Names are not scanned: ":name" in a trigger body is PSQL, not a parameter.
            db::Statement statement(transaction, sql, false);
            statement.execute();
        }
        // The inner block has already destroyed the statement, so it is not open during the
        // commit.
        transaction.commit();
    }
}

}  // namespace mvschema
