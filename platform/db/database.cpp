#include "platform/db/database.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/db/embedded_engine.h"
#include "platform/db/name_rules.h"
#include "platform/db/sql_params.h"
#include "platform/text/text_rules.h"

namespace db {
namespace {

using Firebird::FbException;
using Firebird::ThrowStatusWrapper;

constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kSqlDialect = 1;

Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        prepareClientLibrary();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil* util() { return master()->getUtilInterface(); }

// The status of a call into the client library. Errors are thrown at once
// (FbException keeps its own copy), so one status per thread serves every call.
class Status : public ThrowStatusWrapper {
public:
    Status() : ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

// A connection held by an object of static storage closes after the thread's
// own objects are gone, so the status is reached through a plain pointer that
// outlives them: the owner frees it at thread exit, and a call after that
// makes a new one that lives to the end of the process.
thread_local Status* t_status = nullptr;

struct StatusOwner {
    ~StatusOwner() {
        delete t_status;
        t_status = nullptr;
    }
};

ThrowStatusWrapper* status() {
    if (!t_status) {
        t_status = new Status;
        thread_local StatusOwner owner;
        (void)owner;
    }
    t_status->clearException();
    clearInterruptedCall();
    return t_status;
}

// A desk waits this long for a row another desk's unfinished work holds;
// then the statement fails, the program says so, and nobody hangs.
constexpr unsigned char kLockWaitSeconds = 3;

Error::Category categorize(long gds) {
    switch (gds) {
        case isc_lock_conflict:
        case isc_deadlock:
        case isc_update_conflict:
        case isc_lock_timeout:
            return Error::Category::LockConflict;
        case isc_unique_key_violation:
        case isc_no_dup:
        case isc_foreign_key:
        case isc_check_constraint:
        case isc_not_valid:
        case isc_primary_key_ref:
            return Error::Category::Constraint;
        case isc_no_priv:
        case isc_dyn_no_priv:
            return Error::Category::Permission;
        case isc_dsql_error:
        case isc_sqlerr:
        case isc_dsql_command_err:
        case isc_dsql_field_err:
        case isc_dsql_relation_err:
        case isc_dsql_procedure_err:
            return Error::Category::Syntax;
        case isc_io_error:
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_login:
        case isc_bad_db_format:
        case isc_unavailable:
        case isc_conn_lost:
        case isc_shutdown:
        case isc_att_shutdown:
            return Error::Category::Connection;
        default:
            return Error::Category::Other;
    }
}

// The words a trigger's exception gives: the status names the exception
// (isc_except and its number), then its name and its message, each after
// isc_random, then where it was raised. Nothing for any other error.
std::optional<std::string> ruleWords(const intptr_t* v) {
    const intptr_t* p = v;
    for (; p && *p != isc_arg_end; p += *p == isc_arg_cstring ? 3 : 2)
        if (p[0] == isc_arg_gds && p[1] == isc_except) break;
    if (!p || *p == isc_arg_end) return std::nullopt;
    std::vector<std::string> texts;  // the name, then the message
    for (p += 2; *p != isc_arg_end; p += *p == isc_arg_cstring ? 3 : 2) {
        if (p[0] == isc_arg_gds && p[1] != isc_random) break;
        if (p[0] == isc_arg_string) texts.emplace_back(reinterpret_cast<const char*>(p[1]));
    }
    if (texts.size() < 2 || texts[1].empty()) return std::nullopt;
    return texts[1];
}

// Turns a Firebird exception into ours.
Error toError(const FbException& e, const std::string& sql = {},
              std::optional<Error::Category> force = std::nullopt) {
    Firebird::IStatus* st = e.getStatus();
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, st);
    std::string message(buf);
    // Firebird separates the lines of one error with "\n-"; keep them on lines.
    const intptr_t* v = st->getErrors();
    long gds = (v && v[0] == isc_arg_gds) ? static_cast<long>(v[1]) : 0;
    // The most telling code may come second (a lock conflict is reported
    // under a generic "update conflict" or the reverse).
    Error::Category cat = categorize(gds);
    std::vector<long> codes;
    for (const intptr_t* p = v; p && *p != isc_arg_end; p += *p == isc_arg_cstring ? 3 : 2) {
        if (p[0] != isc_arg_gds) continue;
        codes.push_back(static_cast<long>(p[1]));
        if (cat == Error::Category::Other) cat = categorize(codes.back());
    }
    int sqlcode = v ? static_cast<int>(isc_sqlcode(v)) : 0;
    const std::optional<std::string> rule = ruleWords(v);
    if (rule && !force)
        return Error(Error::Category::Rule, message, sqlcode, gds, sql)
            .withUserText(*rule)
            .withCodes(std::move(codes));
    return Error(force.value_or(cat), message, sqlcode, gds, sql).withCodes(std::move(codes));
}

// The error names `code` anywhere among its lines.
bool hasCode(const FbException& e, ISC_STATUS code) {
    for (const intptr_t* p = e.getStatus()->getErrors(); p && *p != isc_arg_end; p += 2)
        if (p[0] == isc_arg_gds && p[1] == code) return true;
    return false;
}

std::vector<unsigned char> buildDpb(const ConnectionParams& p, bool creating) {
    auto* st = status();
    Firebird::IXpbBuilder* dpb = util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, p.user.c_str());
    if (!p.password.empty()) dpb->insertString(st, isc_dpb_password, p.password.c_str());
    if (!p.role.empty()) dpb->insertString(st, isc_dpb_sql_role_name, p.role.c_str());
    dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(st, isc_dpb_sql_dialect, kSqlDialect);
    if (isServerName(p.database)) dpb->insertString(st, isc_dpb_config, kServerOnly);
    if (creating) {
        dpb->insertString(st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(st, isc_dpb_page_size, 8192);
    }
    std::vector<unsigned char> bytes(dpb->getBuffer(st), dpb->getBuffer(st) + dpb->getBufferLength(st));
    dpb->dispose();
    return bytes;
}

// A CHAR value read through a UTF8 connection is trimmed to its declared
// number of characters: the server pads to 4 bytes a character, a desk
// program sees the column's own width. The bytes kept of the value, and the
// blanks that make up its width.
struct FixedChar {
    size_t kept = 0;
    size_t blanks = 0;
};

FixedChar fixedCharShape(const char* data, unsigned bytes, unsigned charset) {
    if (charset != kCharsetUtf8) return {bytes, 0};
    const unsigned chars = bytes / 4;
    size_t end = bytes;
    // The server pads to four bytes a character: most of a short code is blanks.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    for (std::uint64_t word; end >= 8; end -= 8) {
        std::memcpy(&word, data + end - 8, sizeof word);
        if (word != kBlanks) break;
    }
    while (end > 0 && data[end - 1] == ' ') --end;
    unsigned count = 0;
    for (size_t i = 0; i < end; ++i) count += (static_cast<unsigned char>(data[i]) & 0xC0) != 0x80;
    return {end, count < chars ? chars - count : 0};
}

std::string fixedCharText(const char* data, unsigned bytes, unsigned charset) {
    const FixedChar shape = fixedCharShape(data, bytes, charset);
    std::string s(data, shape.kept);
    s.append(shape.blanks, ' ');
    return s;
}

ISC_TIMESTAMP encodeTimestamp(const DateTime& d) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = util()->encodeDate(d.year, d.month, d.day);
    ts.timestamp_time = util()->encodeTime(d.hour, d.minute, d.second, d.fraction);
    return ts;
}

// Dates and times are read with plain arithmetic, not through the client
// library's calls: a report reads one or two of them in every row. The
// server counts days from 17.11.1858; the days are turned into a date of
// the Gregorian calendar by eras of 400 years from 1 March of year 0.
DateTime decodeDate(ISC_DATE date) {
    constexpr long kDaysFrom0000March1 = 678881;  // to 17.11.1858
    const long days = static_cast<long>(date) + kDaysFrom0000March1;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const long month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return DateTime::date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

// The time of day in 1/10000 s.
void decodeTime(ISC_TIME time, DateTime& dt) {
    dt.hour = static_cast<int>(time / 36000000u);
    dt.minute = static_cast<int>(time / 600000u % 60u);
    dt.second = static_cast<int>(time / 10000u % 60u);
    dt.fraction = static_cast<int>(time % 10000u);
}

// A FLOAT column holds about seven digits; read it as the value that was
// stored, not as float's nearest binary neighbour (0.29f is not 0.28999999165).
double floatToDouble(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(x));
    return std::strtod(buf, nullptr);
}

}  // namespace

bool isServerName(const std::string& database) {
    // "host:path" or "host/port:path"; a path of its own has no colon in
    // its first element.
    size_t colon = database.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string host = database.substr(0, colon);
    size_t slash = host.find('/');
    if (slash == std::string::npos) return true;
    const std::string port = host.substr(slash + 1);
    return slash > 0 && !port.empty() &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---------------------------------------------------------------- Connection

Connection::Connection(const ConnectionParams& params) : m_params(params) { attach(); }

void Connection::attach() {
    if (!isServerName(m_params.database)) prepareEmbeddedAccess(m_params.database);
    auto dpb = buildDpb(m_params, false);
    auto* st = status();
    EngineThreadsShielded shielded;
    try {
        Firebird::IProvider* provider = master()->getDispatcher();
        try {
            m_attachment = provider->attachDatabase(st, m_params.database.c_str(),
                                                    static_cast<unsigned>(dpb.size()), dpb.data());
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    } catch (const FbException& e) {
        throw toError(e, {}, Error::Category::Connection);
    }
}

Connection::Connection(const ConnectionParams& params, Firebird::IAttachment* attachment)
    : m_params(params), m_attachment(attachment) {}

std::unique_ptr<Connection> Connection::create(const ConnectionParams& params) {
    if (!isServerName(params.database)) prepareEmbeddedAccess(params.database);
    auto dpb = buildDpb(params, true);
    auto* st = status();
    EngineThreadsShielded shielded;
    try {
        Firebird::IProvider* provider = master()->getDispatcher();
        Firebird::IAttachment* att = nullptr;
        try {
            att = provider->createDatabase(st, params.database.c_str(),
                                           static_cast<unsigned>(dpb.size()), dpb.data());
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
        return std::unique_ptr<Connection>(new Connection(params, att));
    } catch (const FbException& e) {
        throw toError(e, {}, Error::Category::Connection);
    }
}

Connection::~Connection() {
    if (lost()) abandon();
    for (Transaction* t : m_transactions) {
        if (t->active()) {
            try {
                t->rollback();
            } catch (const Error&) {
                // The attachment is going away; the server rolls back what is left.
            }
        }
        t->forgetConnection();
    }
    m_transactions.clear();
    detach();
}

// A lost link has nothing left to commit: the server rolled it all back,
// and the user was told when the loss was found.
void Connection::close() {
    if (lost()) {
        abandon();
        return;
    }
    for (Transaction* t : m_transactions)
        if (t->active()) t->commit();
    detach();
}

void Connection::dropDatabase() {
    for (Transaction* t : m_transactions)
        if (t->active()) t->rollback();
    auto* st = status();
    try {
        attachment()->dropDatabase(st);
    } catch (const FbException& e) {
        throw toError(e);
    }
    m_attachment = nullptr;  // dropDatabase releases the attachment
}

void Connection::detach() {
    if (!m_attachment) return;
    if (lost()) {
        // The server ended it already; a call over the broken link would only fail.
        m_attachment->release();
        m_attachment = nullptr;
        return;
    }
    auto* st = status();
    try {
        m_attachment->detach(st);
    } catch (const FbException&) {
        // A broken link cannot be detached politely; release it all the same.
        m_attachment->release();
    }
    m_attachment = nullptr;
}

Firebird::IAttachment* Connection::attachment() const {
    if (lost()) throw lostError();
    if (!m_attachment) throw Error(Error::Category::Connection, "Нет соединения с базой данных");
    return m_attachment;
}

// ------------------------------------------------------------ a lost link

std::string Connection::lostReason() const {
    std::lock_guard lock(m_lostMutex);
    return m_lostReason;
}

void Connection::setLostHandler(std::function<void()> handler) { m_lostHandler = std::move(handler); }

Error Connection::lostError() const {
    return Error(Error::Category::Connection, "Связь с базой данных потеряна: " + lostReason(), -902);
}

// An input/output error of an embedded file (a disk failing, a lock file
// refused) is the machine's trouble, not a broken link: reattaching cures nothing.
Error Connection::failed(Error error) {
    if (error.category() != Error::Category::Connection || error.gdsCode() == isc_io_error ||
        !m_attachment)
        return error;
    if (!m_lost.load()) {
        {
            std::lock_guard lock(m_lostMutex);
            m_lostReason = error.message();
        }
        if (!m_lost.exchange(true) && m_lostHandler) m_lostHandler();
    }
    return lostError().withSql(error.sql());
}

bool Connection::holdsWork() const {
    return std::any_of(m_transactions.begin(), m_transactions.end(),
                       [](const Transaction* t) { return t->holdsWork(); });
}

void Connection::abandon() {
    closeClientSide();
    for (Transaction* t : m_transactions) t->dropLostHandle();
    if (m_attachment) m_attachment->release();
    m_attachment = nullptr;
}

// Letting go of a handle may still speak over a network link (a transaction
// not ended is rolled back there) and wait for the answer; a server that no
// longer answers over the lost link would hold the desk for ever. The client's
// side of that link is closed first, so nothing more waits on it; the server
// rolls back whatever the link still held.
void Connection::closeClientSide() {
    if (!m_attachment || !isServerName(m_params.database)) return;
    auto* st = status();
    try {
        m_attachment->cancelOperation(st, fb_cancel_abort);
    } catch (const FbException&) {
        // A link already closed has nothing left to close.
    }
}

void Connection::reconnect() {
    m_lost.store(true);  // nothing goes over the old link any more
    abandon();
    attach();
    ++m_generation;
    m_lost.store(false);
}

std::int64_t Connection::nextGeneratorValue(const std::string& generator, std::int64_t step) {
    if (!detail::isIdentifier(generator))
        throw Error(Error::Category::Usage, "Недопустимое имя генератора: " + generator);
    Transaction t(*this, Isolation::ReadCommittedReadOnly);
    // A read-only transaction may still draw from a generator: gen_id is not
    // transactional.
    Statement s(t, "select gen_id(" + generator + ", " + std::to_string(step) + ") from rdb$database");
    s.execute();
    if (!s.fetch()) throw Error(Error::Category::Other, "генератор " + generator + " не ответил");
    std::int64_t v = s.getInt64(0);
    s.closeCursor();
    t.commit();
    return v;
}

// --------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& connection, Isolation isolation)
    : m_connection(connection), m_isolation(isolation) {
    m_connection.m_transactions.push_back(this);
}

Transaction::~Transaction() {
    if (m_handle && m_connection.lost()) {
        m_handle->release();
        m_handle = nullptr;
    }
    if (m_handle) {
        auto* st = status();
        try {
            m_handle->rollback(st);
        } catch (const FbException&) {
            m_handle->release();
        }
        m_handle = nullptr;
    }
    auto& list = m_connection.m_transactions;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transaction::forgetConnection() {
    m_handle = nullptr;
    ++m_ends;
    m_work = false;
}

void Transaction::dropLostHandle() {
    if (!m_handle) return;
    m_handle->release();
    m_handle = nullptr;
    notify(Event::RolledBack);
}

void Transaction::start() {
    if (m_handle) throw Error(Error::Category::Usage, "Транзакция уже активна");
    std::vector<unsigned char> tpb;
    switch (m_isolation) {
        case Isolation::Concurrency:
            tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                   isc_tpb_lock_timeout, 4, kLockWaitSeconds, 0, 0, 0};
            break;
        case Isolation::ReadCommitted:
            // The record version's latest committed value; a row another
            // desk's open work holds is waited for as in a snapshot.
            tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                   isc_tpb_wait, isc_tpb_lock_timeout, 4, kLockWaitSeconds, 0, 0, 0};
            break;
        case Isolation::ReadCommittedReadOnly:
            tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                   isc_tpb_wait};
            break;
        case Isolation::SnapshotReadOnly:
            tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
            break;
    }
    m_work = false;
    auto* st = status();
    try {
        m_handle = m_connection.attachment()->startTransaction(st, static_cast<unsigned>(tpb.size()),
                                                               tpb.data());
    } catch (const FbException& e) {
        throw m_connection.failed(toError(e));
    }
}

void Transaction::ensureActive() {
    if (!m_handle) start();
}

void Transaction::commit() {
    if (!m_handle) throw Error(Error::Category::Usage, "Транзакция не активна");
    if (m_connection.lost()) throw m_connection.lostError();
    auto* st = status();
    try {
        m_handle->commit(st);
    } catch (const FbException& e) {
        throw m_connection.failed(toError(e));
    }
    m_handle = nullptr;
    notify(Event::Committed);
}

void Transaction::commitRetaining() {
    if (!m_handle) throw Error(Error::Category::Usage, "Транзакция не активна");
    if (m_connection.lost()) throw m_connection.lostError();
    auto* st = status();
    try {
        m_handle->commitRetaining(st);
    } catch (const FbException& e) {
        throw m_connection.failed(toError(e));
    }
    ++m_ends;
    m_work = false;
}

void Transaction::rollbackRetaining() {
    if (!m_handle) throw Error(Error::Category::Usage, "Транзакция не активна");
    if (m_connection.lost()) throw m_connection.lostError();
    auto* st = status();
    try {
        m_handle->rollbackRetaining(st);
    } catch (const FbException& e) {
        throw m_connection.failed(toError(e));
    }
    ++m_ends;
    m_work = false;
}

// Over a lost link the server has rolled back already: the rollback holds.
void Transaction::rollback() {
    if (!m_handle) throw Error(Error::Category::Usage, "Транзакция не активна");
    if (m_connection.lost()) {
        dropLostHandle();
        return;
    }
    auto* st = status();
    try {
        m_handle->rollback(st);
    } catch (const FbException& e) {
        Error error = m_connection.failed(toError(e));
        if (m_connection.lost()) {
            dropLostHandle();
            return;
        }
        throw error;
    }
    m_handle = nullptr;
    notify(Event::RolledBack);
}

int Transaction::subscribe(Listener listener) {
    m_listeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void Transaction::unsubscribe(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void Transaction::notify(Event event) {
    ++m_ends;
    m_work = false;
    // A listener may unsubscribe itself while we walk the list.
    auto copy = m_listeners;
    for (auto& [id, fn] : copy) fn(event);
}

// ----------------------------------------------------------------- Statement

Statement::Statement(Transaction& transaction, const std::string& sql, bool scanNames)
    : m_transaction(transaction), m_sql(sql) {
    ParsedSql parsed = parseSqlParams(sql, scanNames);
    for (const std::string& name : parsed.params) {
        size_t index = m_paramNames.size();
        if (!name.empty()) {
            auto it = std::find(m_paramNames.begin(), m_paramNames.end(), name);
            if (it != m_paramNames.end()) {
                m_placeToParam.push_back(static_cast<size_t>(it - m_paramNames.begin()));
                continue;
            }
        }
        m_paramNames.push_back(name);
        m_placeToParam.push_back(index);
    }
    m_values.resize(m_paramNames.size());
    m_parsedText = std::move(parsed.text);
    prepare();
}

void Statement::prepare() {
    m_transaction.ensureActive();
    Connection& connection = m_transaction.connection();
    auto* st = status();
    try {
        m_statement = connection.attachment()->prepare(
            st, m_transaction.handle(), static_cast<unsigned>(m_parsedText.size()),
            m_parsedText.c_str(), kSqlDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_generation = connection.generation();
        m_type = m_statement->getType(st);
        m_inMeta = m_statement->getInputMetadata(st);
        m_outMeta = m_statement->getOutputMetadata(st);
        if (m_inMeta->getCount(st) != m_placeToParam.size())
            throw Error(Error::Category::Usage, "число параметров не совпадает с текстом запроса", 0,
                        0, m_sql);
        describeOutput();
    } catch (const FbException& e) {
        release();
        throw connection.failed(toError(e, m_sql));
    } catch (...) {
        release();
        throw;
    }
}

// A statement lives on over a reconnection (a dataset keeps its select and
// its update statements for the whole run): the old attachment's statement
// is let go and the same text prepared under the new one.
void Statement::prepareForThisAttachment() {
    const Connection& connection = m_transaction.connection();
    if (connection.lost()) throw connection.lostError().withSql(m_sql);
    if (m_statement && m_generation == connection.generation()) return;
    release();
    prepare();
}

Statement::~Statement() { release(); }

void Statement::release() {
    // What was prepared over a link that is gone is only let go: a call over
    // it would fail, and the server has forgotten it.
    const Connection& connection = m_transaction.connection();
    if (connection.lost() || m_generation != connection.generation()) {
        if (m_cursor) m_cursor->release();
        if (m_statement) m_statement->release();
        m_cursor = nullptr;
        m_statement = nullptr;
    }
    auto* st = status();
    try {
        if (m_cursor) m_cursor->close(st);
    } catch (const FbException&) {
        m_cursor->release();
    }
    m_cursor = nullptr;
    try {
        if (m_statement) m_statement->free(st);
    } catch (const FbException&) {
        m_statement->release();
    }
    m_statement = nullptr;
    for (auto** meta : {&m_inMeta, &m_sendMeta, &m_outMeta}) {
        if (*meta) (*meta)->release();
        *meta = nullptr;
    }
}

bool Statement::isSelect() const {
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

void Statement::describeOutput() {
    auto* st = status();
    const unsigned count = m_outMeta->getCount(st);
    m_outBuffer.assign(m_outMeta->getMessageLength(st), 0);
    m_columns.clear();
    for (auto* list : {&m_offsets, &m_nullOffsets, &m_charsets, &m_byteLengths}) list->clear();
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = m_outMeta->getAlias(st, i);
        if (c.name.empty()) c.name = m_outMeta->getField(st, i);
        if (c.name.empty()) c.name = "F_" + std::to_string(i + 1);
        // A repeated name gets the first free suffix: SUM, SUM1, SUM2.
        std::string base = c.name;
        for (int n = 1; columnIndex(c.name) >= 0; ++n) c.name = base + std::to_string(n);
        c.relation = m_outMeta->getRelation(st, i);
        c.field = m_outMeta->getField(st, i);
        c.type = m_outMeta->getType(st, i) & ~1u;
        c.scale = -m_outMeta->getScale(st, i);
        c.length = m_outMeta->getLength(st, i);
        m_byteLengths.push_back(c.length);
        unsigned charset = m_outMeta->getCharSet(st, i);
        if ((c.type == SQL_TEXT || c.type == SQL_VARYING) && charset == kCharsetUtf8) c.length /= 4;
        c.nullable = m_outMeta->isNullable(st, i);
        m_columns.push_back(c);
        m_offsets.push_back(m_outMeta->getOffset(st, i));
        m_nullOffsets.push_back(m_outMeta->getNullOffset(st, i));
        m_charsets.push_back(charset);
    }
}

int Statement::columnIndex(const std::string& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (text::equalsNoCase(m_columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

void Statement::setParam(size_t index, const Value& value) {
    if (index >= m_values.size())
        throw Error(Error::Category::Usage, "нет параметра с номером " + std::to_string(index), 0, 0,
                    m_sql);
    m_values[index] = value;
}

void Statement::setParam(const std::string& name, const Value& value) {
    const std::string key = text::upperAscii(name);
    auto it = std::find(m_paramNames.begin(), m_paramNames.end(), key);
    if (key.empty() || it == m_paramNames.end())
        throw Error(Error::Category::Usage, "нет параметра " + name, 0, 0, m_sql);
    m_values[static_cast<size_t>(it - m_paramNames.begin())] = value;
}

bool Statement::hasParam(const std::string& name) const {
    const std::string key = text::upperAscii(name);
    return !key.empty() && std::find(m_paramNames.begin(), m_paramNames.end(), key) != m_paramNames.end();
}

void Statement::clearParams() {
    for (Value& v : m_values) v = Value();
}

// Describes what we send for each place and fills the input buffer. The
// server converts our types to the parameter's own, as it would a literal.
void Statement::buildInput() {
    auto* st = status();
    const size_t places = m_placeToParam.size();
    std::string signature;
    signature.reserve(places * 4);
    for (size_t i = 0; i < places; ++i) {
        const Value& v = m_values[m_placeToParam[i]];
        signature.push_back(static_cast<char>('0' + static_cast<int>(v.kind())));
        if (v.kind() == Value::Kind::Text) {
            // Lengths in steps of 64 bytes keep the description reusable.
            signature += std::to_string(v.text().size() / 64);
        } else if (v.kind() == Value::Kind::Numeric) {
            signature += std::to_string(v.numericValue().scale);
        }
        signature.push_back(',');
    }
    if (!m_sendMeta || signature != m_sendSignature) {
        Firebird::IMetadataBuilder* b = m_inMeta->getBuilder(st);
        try {
            for (unsigned i = 0; i < places; ++i) {
                const Value& v = m_values[m_placeToParam[i]];
                const unsigned serverType = m_inMeta->getType(st, i) & ~1u;
                switch (v.kind()) {
                    case Value::Kind::Null:
                        break;  // the server's own description, with the NULL flag set
                    case Value::Kind::Integer:
                        b->setType(st, i, SQL_INT64 | 1);
                        b->setScale(st, i, 0);
                        b->setLength(st, i, sizeof(ISC_INT64));
                        break;
                    case Value::Kind::Numeric:
                        b->setType(st, i, SQL_INT64 | 1);
                        b->setScale(st, i, -v.numericValue().scale);
                        b->setLength(st, i, sizeof(ISC_INT64));
                        break;
                    case Value::Kind::Double:
                        b->setType(st, i, SQL_DOUBLE | 1);
                        b->setScale(st, i, 0);
                        b->setLength(st, i, sizeof(double));
                        break;
                    case Value::Kind::Text:
                        if (serverType == SQL_BLOB) {
                            b->setType(st, i, SQL_BLOB | 1);
                            b->setLength(st, i, sizeof(ISC_QUAD));
                        } else {
                            b->setType(st, i, SQL_VARYING | 1);
                            b->setCharSet(st, i, kCharsetUtf8);
                            b->setSubType(st, i, 0);
                            b->setScale(st, i, 0);
                            unsigned len = static_cast<unsigned>((v.text().size() / 64 + 1) * 64);
                            b->setLength(st, i, std::min(len, 32765u));
                        }
                        break;
                    case Value::Kind::DateTime:
                        b->setType(st, i, SQL_TIMESTAMP | 1);
                        b->setScale(st, i, 0);
                        b->setLength(st, i, sizeof(ISC_TIMESTAMP));
                        break;
                }
            }
            Firebird::IMessageMetadata* meta = b->getMetadata(st);
            b->release();
            if (m_sendMeta) m_sendMeta->release();
            m_sendMeta = meta;
        } catch (...) {
            b->release();
            throw;
        }
        m_sendSignature = signature;
        m_inBuffer.assign(m_sendMeta->getMessageLength(st), 0);
    }

    unsigned char* buf = m_inBuffer.data();
    for (unsigned i = 0; i < places; ++i) {
        const Value& v = m_values[m_placeToParam[i]];
        unsigned char* data = buf + m_sendMeta->getOffset(st, i);
        auto* null = reinterpret_cast<short*>(buf + m_sendMeta->getNullOffset(st, i));
        *null = v.isNull() ? -1 : 0;
        switch (v.kind()) {
            case Value::Kind::Null:
                break;
            case Value::Kind::Integer: {
                ISC_INT64 x = v.integer();
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case Value::Kind::Numeric: {
                ISC_INT64 x = v.numericValue().scaled;
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case Value::Kind::Double: {
                double x = v.doubleValue();
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case Value::Kind::Text: {
                const std::string& t = v.text();
                if ((m_sendMeta->getType(st, i) & ~1u) == SQL_BLOB) {
                    ISC_QUAD id;
                    Firebird::IBlob* blob = m_transaction.connection().attachment()->createBlob(
                        st, m_transaction.handle(), &id, 0, nullptr);
                    for (size_t pos = 0; pos < t.size(); pos += 32768) {
                        size_t n = std::min<size_t>(32768, t.size() - pos);
                        blob->putSegment(st, static_cast<unsigned>(n), t.data() + pos);
                    }
                    blob->close(st);
                    std::memcpy(data, &id, sizeof id);
                } else {
                    if (t.size() > 32765)
                        throw Error(Error::Category::Usage, "слишком длинный текст параметра", 0, 0,
                                    m_sql);
                    auto len = static_cast<ISC_USHORT>(t.size());
                    std::memcpy(data, &len, sizeof len);
                    std::memcpy(data + sizeof len, t.data(), t.size());
                }
                break;
            }
            case Value::Kind::DateTime: {
                ISC_TIMESTAMP ts = encodeTimestamp(v.dateTime());
                std::memcpy(data, &ts, sizeof ts);
                break;
            }
        }
    }
}

void Statement::execute() {
    closeCursor();
    m_transaction.ensureActive();
    prepareForThisAttachment();
    // Sent, it may have written: held as work until the transaction ends.
    if (!isSelect() && m_type != isc_info_sql_stmt_savepoint) m_transaction.m_work = true;
    auto* st = status();
    try {
        buildInput();
        if (isSelect()) {
            m_cursor = m_statement->openCursor(st, m_transaction.handle(), m_sendMeta,
                                               m_inBuffer.data(), m_outMeta, 0);
        } else {
            m_statement->execute(st, m_transaction.handle(), m_sendMeta, m_inBuffer.data(),
                                 m_outMeta, m_outBuffer.data());
            // "insert ... returning" and "execute procedure" give one row.
            m_hasRow = !m_columns.empty();
        }
    } catch (const FbException& e) {
        throw failed(e);
    }
}

Error Statement::failed(const FbException& e) {
    Error error = toError(e, m_sql);
    if (hasCode(e, isc_dsql_cursor_open_err)) error = cursorLeftOpen(std::move(error));
    return m_transaction.connection().failed(std::move(error));
}

// The server still holds open a cursor of the statement that this side
// closed: the close travels with the next call, and on an attachment the
// server has shut down it failed unseen, the server then answering the open
// (or the first fetch the open travels with) with the cursor rather than
// with the loss. The link itself tells: a lost
// one is found here; over a live one the statement is let go and prepared
// again at its next execute, which then starts clean.
Error Statement::cursorLeftOpen(Error error) {
    Connection& connection = m_transaction.connection();
    auto* st = status();
    try {
        connection.attachment()->ping(st);
    } catch (const FbException& e) {
        Error pinged = connection.failed(toError(e, m_sql));
        if (connection.lost()) return pinged;
    }
    release();
    return error;
}

bool Statement::fetch() {
    if (!m_cursor) {
        // The single row of an execute with output is read once.
        bool had = m_hasRow && !isSelect();
        m_hasRow = false;
        return had;
    }
    const Connection& connection = m_transaction.connection();
    if (connection.lost()) throw connection.lostError().withSql(m_sql);
    auto* st = status();
    try {
        if (m_cursor->fetchNext(st, m_outBuffer.data()) == Firebird::IStatus::RESULT_OK) {
            m_hasRow = true;
            return true;
        }
    } catch (const FbException& e) {
        // The cursor's open may travel with its first fetch.
        throw failed(e);
    }
    closeCursor();
    return false;
}

void Statement::closeCursor() {
    m_hasRow = false;
    if (!m_cursor) return;
    if (m_transaction.connection().lost()) {
        m_cursor->release();
        m_cursor = nullptr;
        return;
    }
    auto* st = status();
    try {
        m_cursor->close(st);
    } catch (const FbException& e) {
        // The transaction ended under the cursor, or the link did: a loss is
        // found here as at any call, or the client library, which still
        // counts the cursor open, would refuse the statement's next one
        // ("Attempt to reopen an open cursor") before anything told of it.
        (void)m_transaction.connection().failed(toError(e, m_sql));
        m_cursor->release();
    }
    m_cursor = nullptr;
}

std::int64_t Statement::rowsAffected() const {
    auto* st = status();
    try {
        return static_cast<std::int64_t>(m_statement->getAffectedRecords(st));
    } catch (const FbException& e) {
        throw m_transaction.connection().failed(toError(e, m_sql));
    }
}

bool Statement::isNull(size_t column) const {
    return *reinterpret_cast<const short*>(m_outBuffer.data() + m_nullOffsets.at(column)) != 0;
}

namespace {

// Bytes of a type the server sends in a fixed size; 0 for text, blobs and
// types the layer does not read.
unsigned fixedSize(unsigned type) {
    switch (type) {
        case SQL_SHORT: return sizeof(ISC_SHORT);
        case SQL_LONG: return sizeof(ISC_LONG);
        case SQL_INT64: return sizeof(ISC_INT64);
        case SQL_FLOAT: return sizeof(float);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return sizeof(double);
        case SQL_TIMESTAMP: return sizeof(ISC_TIMESTAMP);
        case SQL_TYPE_DATE: return sizeof(ISC_DATE);
        case SQL_TYPE_TIME: return sizeof(ISC_TIME);
        case SQL_BOOLEAN: return 1;
        default: return 0;
    }
}

// A value of a type of fixed size (fixedSize() not 0) from its bytes.
Value fixedValue(const Column& c, const unsigned char* data) {
    auto scaled = [&](std::int64_t raw) {
        return c.scale > 0 ? Value::numeric(raw, c.scale) : Value(static_cast<long long>(raw));
    };
    switch (c.type) {
        case SQL_SHORT: {
            ISC_SHORT x;
            std::memcpy(&x, data, sizeof x);
            return scaled(x);
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, data, sizeof x);
            return scaled(x);
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, data, sizeof x);
            return scaled(x);
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, data, sizeof x);
            // The value the user typed, not float's nearest binary neighbour.
            return Value(floatToDouble(x));
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, data, sizeof x);
            return Value(x);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            DateTime dt = decodeDate(ts.timestamp_date);
            decodeTime(ts.timestamp_time, dt);
            return Value(dt);
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            return Value(decodeDate(d));
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            DateTime dt;
            decodeTime(t, dt);
            return Value(dt);
        }
        case SQL_BOOLEAN:
            return Value(static_cast<long long>(*data ? 1 : 0));
        default:
            return Value();
    }
}

std::string readBlobText(Transaction& transaction, const unsigned char* data, const std::string& sql) {
    ISC_QUAD id;
    std::memcpy(&id, data, sizeof id);
    auto* st = status();
    try {
        Firebird::IBlob* blob = transaction.connection().attachment()->openBlob(
            st, transaction.handle(), &id, 0, nullptr);
        std::string out;
        char chunk[16384];
        for (;;) {
            unsigned got = 0;
            int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
            if (rc == Firebird::IStatus::RESULT_NO_DATA) break;
            out.append(chunk, got);
        }
        blob->close(st);
        return out;
    } catch (const FbException& e) {
        throw transaction.connection().failed(toError(e, sql));
    }
}

Error unsupportedType(const Column& c, const std::string& sql) {
    return Error(Error::Category::Usage,
                 "неподдерживаемый тип поля " + c.name + ": " + std::to_string(c.type), 0, 0, sql);
}

}  // namespace

Value Statement::value(size_t i) const {
    if (isNull(i)) return Value();
    const unsigned char* data = m_outBuffer.data() + m_offsets[i];
    const Column& c = m_columns[i];
    if (fixedSize(c.type)) return fixedValue(c, data);
    switch (c.type) {
        case SQL_TEXT:
            return Value(fixedCharText(reinterpret_cast<const char*>(data), m_byteLengths[i],
                                       m_charsets[i]));
        case SQL_VARYING: {
            ISC_USHORT len;
            std::memcpy(&len, data, sizeof len);
            return Value(std::string(reinterpret_cast<const char*>(data + sizeof len), len));
        }
        case SQL_BLOB:
            return Value(readBlobText(m_transaction, data, m_sql));
        default:
            throw unsupportedType(c, m_sql);
    }
}

std::int64_t Statement::getInt64(size_t column) const {
    if (isNull(column)) return 0;
    const unsigned char* data = m_outBuffer.data() + m_offsets[column];
    const Column& c = m_columns[column];
    if (c.scale == 0) {
        switch (c.type) {
            case SQL_SHORT: { ISC_SHORT x; std::memcpy(&x, data, sizeof x); return x; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof x); return x; }
            case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, data, sizeof x); return x; }
            default: break;
        }
    }
    return value(column).toInt64();
}

double Statement::getDouble(size_t column) const {
    if (isNull(column)) return 0;
    const Column& c = m_columns[column];
    if (c.type == SQL_DOUBLE) {
        double x;
        std::memcpy(&x, m_outBuffer.data() + m_offsets[column], sizeof x);
        return x;
    }
    return value(column).toDouble();
}

std::string Statement::getString(size_t column) const {
    if (isNull(column)) return {};
    const Column& c = m_columns[column];
    if (c.type == SQL_VARYING) {
        const unsigned char* data = m_outBuffer.data() + m_offsets[column];
        ISC_USHORT len;
        std::memcpy(&len, data, sizeof len);
        return std::string(reinterpret_cast<const char*>(data + sizeof len), len);
    }
    return value(column).toString();
}

DateTime Statement::getDateTime(size_t column) const {
    if (isNull(column)) return DateTime();
    return value(column).toDateTime();
}

// ----------------------------------------------------------------- RowFormat

namespace {

bool isNullAt(const unsigned char* row, size_t nullAt) {
    short flag;
    std::memcpy(&flag, row + nullAt, sizeof flag);
    return flag != 0;
}

}  // namespace

// A packed row: a bit per slot set for NULL; then each value of fixed size
// as the server sent it, and for each text the offset in the row where it
// ends; then the texts one after another.
RowFormat::RowFormat(const Statement& select, std::vector<size_t> columns) {
    m_flagBytes = (columns.size() + 7) / 8;
    size_t offset = m_flagBytes;
    size_t textBytes = 0;
    bool bounded = !columns.empty();
    long lastText = -1;
    for (size_t column : columns) {
        Slot s;
        s.at = select.m_offsets[column];
        s.nullAt = select.m_nullOffsets[column];
        s.described = select.column(column);
        s.type = s.described.type;
        s.size = fixedSize(s.type);
        s.byteLength = select.m_byteLengths[column];
        s.utf8 = select.m_charsets[column] == kCharsetUtf8;
        s.offset = offset;
        if (s.size == 0) {
            s.previousText = lastText;
            lastText = static_cast<long>(m_slots.size());
            m_textSlots.push_back(m_slots.size());
            const unsigned type = s.type;
            bounded = bounded && (type == SQL_VARYING || type == SQL_TEXT);
            // A CHAR's blanks are counted in characters, never more than a
            // quarter of its bytes.
            textBytes += s.byteLength + (type == SQL_TEXT && s.utf8 ? s.byteLength / 4 : 0);
        } else {
            // fixedSize() gives 1, 2, 4 or 8 bytes.
            m_copies[std::countr_zero(s.size)].push_back(
                {static_cast<std::uint32_t>(s.at), static_cast<std::uint32_t>(offset)});
        }
        m_nullAt.push_back(static_cast<std::uint32_t>(s.nullAt));
        offset += s.size ? s.size : sizeof(std::uint32_t);
        m_slots.push_back(std::move(s));
    }
    m_headBytes = offset;
    m_maxBytes = bounded ? m_headBytes + textBytes : 0;
}

namespace {

// Values of one size, each copied in a single move.
template <size_t Bytes, typename Copies>
void copyValues(const Copies& copies, const unsigned char* row, unsigned char* out) {
    for (const auto& c : copies) std::memcpy(out + c.to, row + c.from, Bytes);
}

}  // namespace

// The NULL flags and the values of fixed size. A NULL value's bytes are
// copied as they stand: its flag keeps them from being read.
void RowFormat::writeHead(const unsigned char* row, unsigned char* out) const {
    for (size_t first = 0; first < m_nullAt.size(); first += 8) {
        unsigned flags = 0;
        const size_t last = std::min(first + 8, m_nullAt.size());
        for (size_t slot = first; slot < last; ++slot)
            flags |= unsigned{isNullAt(row, m_nullAt[slot])} << (slot - first);
        out[first / 8] = static_cast<unsigned char>(flags);
    }
    copyValues<1>(m_copies[0], row, out);
    copyValues<2>(m_copies[1], row, out);
    copyValues<4>(m_copies[2], row, out);
    copyValues<8>(m_copies[3], row, out);
}

void RowFormat::throwTooLong(const Statement& select, const Slot& s) {
    throw Error(Error::Category::Other, "текст поля " + s.described.name + " длиннее самого поля", 0, 0,
                select.m_sql);
}

// A VARCHAR of the select's current row, not NULL: the common text, read
// where it is packed with no call.
RowFormat::Piece RowFormat::varyingPiece(const Statement& select, const Slot& s) {
    const unsigned char* data = select.m_outBuffer.data() + s.at;
    ISC_USHORT len;
    std::memcpy(&len, data, sizeof len);
    if (len > s.byteLength) throwTooLong(select, s);
    return {reinterpret_cast<const char*>(data + sizeof len), len, 0};
}

// A text of the select's current row, not NULL; a blob is read into `blob`
// (nullptr: a blob is not expected here).
RowFormat::Piece RowFormat::textPiece(const Statement& select, const Slot& s, std::string* blob) const {
    const unsigned char* data = select.m_outBuffer.data() + s.at;
    switch (s.type) {
        case SQL_VARYING:
            return varyingPiece(select, s);
        case SQL_TEXT: {
            const FixedChar shape = fixedCharShape(reinterpret_cast<const char*>(data), s.byteLength,
                                                   s.utf8 ? kCharsetUtf8 : 0);
            return {reinterpret_cast<const char*>(data), shape.kept, shape.blanks};
        }
        case SQL_BLOB:
            if (blob) {
                *blob = readBlobText(select.m_transaction, data, select.m_sql);
                return {blob->data(), blob->size(), 0};
            }
            break;
        default:
            break;
    }
    throw unsupportedType(s.described, select.m_sql);
}

// Puts a text at `at` and its end where the slot keeps it; returns the end.
size_t RowFormat::putText(unsigned char* out, size_t at, const Slot& slot, const Piece& piece) {
    if (piece.bytes) std::memcpy(out + at, piece.data, piece.bytes);
    at += piece.bytes;
    if (piece.blanks) std::memset(out + at, ' ', piece.blanks);
    at += piece.blanks;
    const auto end = static_cast<std::uint32_t>(at);
    std::memcpy(out + slot.offset, &end, sizeof end);
    return at;
}

size_t RowFormat::pack(const Statement& select, unsigned char* out) const {
    const unsigned char* row = select.m_outBuffer.data();
    writeHead(row, out);
    size_t at = m_headBytes;
    for (size_t slot : m_textSlots) {
        const Slot& s = m_slots[slot];
        Piece piece;
        if (!isNullAt(row, s.nullAt))
            piece = s.type == SQL_VARYING ? varyingPiece(select, s) : textPiece(select, s, nullptr);
        at = putText(out, at, s, piece);
    }
    return at;
}

size_t RowFormat::measure(const Statement& select, Texts& texts) const {
    texts.m_pieces.resize(m_textSlots.size());
    size_t bytes = m_headBytes;
    const unsigned char* row = select.m_outBuffer.data();
    for (size_t i = 0; i < m_textSlots.size(); ++i) {
        const Slot& s = m_slots[m_textSlots[i]];
        Piece& piece = texts.m_pieces[i];
        piece = {};
        if (isNullAt(row, s.nullAt)) continue;
        if (s.type == SQL_BLOB) texts.m_blobs.resize(m_textSlots.size());
        piece = textPiece(select, s, s.type == SQL_BLOB ? &texts.m_blobs[i] : nullptr);
        bytes += piece.bytes + piece.blanks;
    }
    return bytes;
}

void RowFormat::write(const Statement& select, const Texts& texts, unsigned char* out) const {
    writeHead(select.m_outBuffer.data(), out);
    size_t at = m_headBytes;
    for (size_t i = 0; i < m_textSlots.size(); ++i) at = putText(out, at, m_slots[m_textSlots[i]], texts.m_pieces[i]);
}

Value RowFormat::value(const unsigned char* row, size_t slot) const {
    if (row[slot / 8] & (1u << (slot % 8))) return Value();
    const Slot& s = m_slots[slot];
    if (s.size) return fixedValue(s.described, row + s.offset);
    std::uint32_t begin = static_cast<std::uint32_t>(m_headBytes), end;
    if (s.previousText >= 0)
        std::memcpy(&begin, row + m_slots[static_cast<size_t>(s.previousText)].offset, sizeof begin);
    std::memcpy(&end, row + s.offset, sizeof end);
    return Value(std::string(reinterpret_cast<const char*>(row + begin), end - begin));
}

}  // namespace db
