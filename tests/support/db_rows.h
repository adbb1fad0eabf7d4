#pragma once
// The rows of a query as text, for tests that compare what the database holds.

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace testing_support {

// Every row, each value as its text and NULL as "<null>".
using Rows = std::vector<std::vector<std::string>>;

// Runs `sql` in `transaction` (started if needed) and reads every row.
Rows fetchRows(db::Transaction& transaction, const std::string& sql);

// Runs `sql` on a connection of its own to `databaseFile` and commits.
Rows queryRows(const std::string& databaseFile, const std::string& sql);

}  // namespace testing_support
