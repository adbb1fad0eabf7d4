/*
 * Gets a plan by preparing the statement without executing it. The text first goes through the
 * parameter parser, the transaction is started if needed, and a Firebird exception on the way is
 * turned into an Error that carries the caller's original SQL.
 */
#include "platform/db/plan.h"

#include <firebird/Interface.h>

#include "platform/db/sql_params.h"

namespace db {

namespace {
constexpr unsigned kDialect = 1;  // every connection's dialect

std::string messageOf(const Firebird::FbException& e) {
    char text[1024] = {};
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text - 1, e.getStatus());
    return text;
}
}  // namespace

std::string statementPlan(Transaction& transaction, const std::string& sql) {
    const std::string text = parseSqlParams(sql).text;
    transaction.ensureActive();
    Firebird::IStatus* raw = Firebird::fb_get_master_interface()->getStatus();
    // The wrapper turns a failed call into an FbException but does not own raw, so both ways out
    // dispose of it.
    Firebird::ThrowStatusWrapper status(raw);
    Firebird::IStatement* statement = nullptr;
    std::string plan;
    try {
        statement = transaction.connection().attachment()->prepare(&status, transaction.handle(),
                                                                   static_cast<unsigned>(text.size()), text.c_str(),
                                                                   kDialect, 0);
        const char* words = statement->getPlan(&status, false);
        // Copied before the statement that owns the words is freed.
        plan = words ? words : "";
        statement->free(&status);
        // Cleared so that the handler releases only a statement that free did not already take.
        statement = nullptr;
    } catch (const Firebird::FbException& e) {
        if (statement) statement->release();
        std::string message = messageOf(e);
        raw->dispose();
        throw Error(Error::Category::Syntax, message, 0, 0, sql);
    }
    raw->dispose();
    return plan;
}

}  // namespace db
