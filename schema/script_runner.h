#pragma once
// Runs SQL scripts written for isql: statements end with the current
// terminator (';' at first); "SET TERM <new> <old>" changes it around
// trigger bodies. Comments (-- and /* */) and quoted text are skipped when
// looking for terminators.

#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace mvschema {

// The statements of a script, without terminators, comments kept, blank
// statements dropped. SET TERM lines are applied, not returned.
// Throws std::invalid_argument when the script ends inside quoted text or a
// comment, when a SET TERM has no terminator, or when text follows the last
// terminator.
std::vector<std::string> splitStatements(std::string_view script);

// `statement` from its first word on: leading comments and blanks dropped.
std::string_view skipLeadingComments(std::string_view statement);

// Runs every statement of the script in a transaction of its own, committed
// after it (isql's AUTODDL): a table created by one statement is there for
// the next. Throws std::invalid_argument as splitStatements, and db::Error
// from the first statement the server refuses, with that statement's text.
void runScript(db::Connection& connection, std::string_view script);

}  // namespace mvschema
