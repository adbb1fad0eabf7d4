#include "exchange/importer_db.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "exchange/errors.h"
#include "exchange/file_names.h"
#include "exchange/value_text.h"
#include "platform/db/savepoint.h"
#include "platform/db/text_column.h"
#include "schema/fixed_ids.h"
#include "schema/given_amounts.h"
#include "schema/money_columns.h"
#include "schema/money_sums.h"
#include "schema/password_hash.h"

namespace exchange {

namespace fs = std::filesystem;

namespace {

const TableLayout& layoutOf(std::string_view word) {
    // The plans name only words of the fixed layout tables; a missing one
    // is a mistake in this file, caught by the first test that runs.
    const TableLayout* layout = findLayout(word);
    if (!layout) throw std::logic_error("нет описания файла обмена " + std::string(word));
    return *layout;
}

std::vector<ImportStep> operationalSteps() {
    return {
        {&layoutOf("Sell"), "sell", "Импорт таблицы Sell"},
        {&layoutOf("cupon"), "cupon", "Импорт таблицы Cupon"},
        {&layoutOf("BSOOrder"), "BSOOrder", "Импорт таблицы BSOOrder"},
        {&layoutOf("BSOLog"), "BSOLog", "Импорт таблицы BSOLog"},
        {&layoutOf("Firm"), "firm", "Импорт таблицы Firm"},
        {&layoutOf("Passenger"), "passenger", "Импорт таблицы Passenger"},
        // Cash movements and taxes travel with the day too.
        {&layoutOf("Inkassa"), "inkassa", "Импорт таблицы Inkassa"},
        {&layoutOf("trace"), "trace", "Импорт таблицы Trace"},
        {&layoutOf("taxes"), "taxes", "Импорт таблицы taxes"},
    };
}

std::vector<ImportStep> directorySteps() {
    // The status text names the word as the import received it.
    static const char* const kWords[][2] = {
        {"aircompany", "Импорт таблицы aircompany"},     {"bso", "Импорт таблицы bso"},
        {"carrytype", "Импорт таблицы carrytype"},       {"city", "Импорт таблицы city"},
        {"country", "Импорт таблицы country"},           {"currency", "Импорт таблицы currency"},
        {"documenttype", "Импорт таблицы documenttype"}, {"firm", "Импорт таблицы firm"},
        {"dogovortype", "Импорт таблицы dogovortype"},   {"dogovor", "Импорт таблицы dogovor"},
        {"inkassacode", "Импорт таблицы inkassacode"},   {"paytype", "Импорт таблицы paytype"},
        {"menu", "Импорт таблицы menu"},                 {"operationtype", "Импорт таблицы operationtype"},
        {"persent", "Импорт таблицы persent"},           {"pkp", "Импорт таблицы pkp"},
        {"place", "Импорт таблицы place"},               {"tarifftype", "Импорт таблицы tarifftype"},
        // The tariffs the directory export writes are read as well.
        {"traiff", "Импорт таблицы traiff"},             {"person", "Импорт таблицы person"},
        {"userrole", "Импорт таблицы userrole"},         {"users", "Импорт таблицы users"},
        {"usermenu", "Импорт таблицы usermenu"},
    };
    std::vector<ImportStep> steps;
    for (const auto& [word, status] : kWords) steps.push_back({&layoutOf(word), word, status});
    return steps;
}

bool isOperationalTable(std::string_view table) {
    for (const TableLayout* layout : operationalLayouts())
        if (layout->table == table) return true;
    return false;
}

// Marks `transaction` as the exchange import's (`on`) or takes the mark
// away: while marked, the period lock of the database lets it overwrite
// closed sales and blanks (a peer's rows arrive over rows this office
// exported, and the export closes what it sends). The mark is a variable of
// the transaction, which goes on after the import's step: the import takes
// it away before it keeps or undoes its step. Nothing else in the program
// sets it.
void markAsExchangeImport(db::Transaction& transaction, bool on) {
    db::Statement mark(transaction, std::string("select rdb$set_context('USER_TRANSACTION', "
                                                "'MV_EXCHANGE_IMPORT', ") +
                                        (on ? "'1'" : "null") + ") from rdb$database");
    mark.execute();
    mark.fetch();  // the function runs when its row is fetched
    mark.closeCursor();
}

// How often the progress is told at most.
constexpr std::chrono::milliseconds kProgressInterval{250};

constexpr std::string_view kFailurePrefix = "- Ошибка импорта данных ";

// A failure of one record, with the text of its key for the failure line.
class RecordFailure : public std::runtime_error {
public:
    RecordFailure(const std::string& what, std::string key) : std::runtime_error(what), m_key(std::move(key)) {}
    const std::string& key() const { return m_key; }

private:
    std::string m_key;
};

// The text of the first field of line `lineNumber` (1-based) of `bytes`.
std::string keyOfLine(std::string_view bytes, std::size_t lineNumber) {
    std::size_t start = 0;
    for (std::size_t line = 1; line < lineNumber && start < bytes.size(); ++line) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    const std::size_t stop = bytes.find_first_of("\t\r\n", start);
    return quotedBytes(
        bytes.substr(start, stop == std::string_view::npos ? bytes.size() - start : stop - start));
}

// Whether the bytes hold anything but line ends.
bool holdsRecords(const std::string& bytes) {
    return bytes.find_first_not_of("\r\n") != std::string::npos;
}

// A free name in `folder` for `name`: the name itself, else name.1, name.2 ...
fs::path freeArchiveName(const fs::path& folder, const fs::path& name) {
    fs::path target = folder / name;
    for (int n = 1; fs::exists(fs::symlink_status(target)); ++n)
        target = folder / (name.string() + "." + std::to_string(n));
    return target;
}

class ThrottledProgress {
public:
    explicit ThrottledProgress(ImportReporter& reporter) : m_reporter(reporter) {}
    void start(std::size_t total) {
        m_total = total;
        tell(0);
    }
    void step(std::size_t done) {
        if (std::chrono::steady_clock::now() - m_last >= kProgressInterval) tell(done);
    }
    void finish() { tell(m_total); }

private:
    void tell(std::size_t done) {
        m_reporter.progress(done, m_total);
        m_last = std::chrono::steady_clock::now();
    }
    ImportReporter& m_reporter;
    std::size_t m_total = 0;
    std::chrono::steady_clock::time_point m_last;
};

}  // namespace

const ImportPlan& operationalImportPlan() {
    static const std::vector<ImportStep> steps = operationalSteps();
    static const ImportPlan plan{false, steps};
    return plan;
}

const ImportPlan& directoryImportPlan() {
    static const std::vector<ImportStep> steps = directorySteps();
    static const ImportPlan plan{true, steps};
    return plan;
}

bool isAccessTable(std::string_view table) {
    return table == "USERS" || table == "USERROLE" || table == "USERMENU" || table == "MENU";
}

fs::path archiveFolder(const fs::path& folder) { return folder / kArchiveFolder; }

bool userMayChangeAccess(db::Transaction& transaction, std::int64_t userId) {
    transaction.ensureActive();
    db::Statement select(transaction, "select IDROLE from USERS where IDUSERS = :IDUSERS");
    select.setParam("IDUSERS", db::Value(static_cast<long long>(userId)));
    select.execute();
    const bool administrator = select.fetch() && !select.isNull(0) && select.getInt64(0) == mvschema::urAdministrator;
    select.closeCursor();
    return administrator;
}

// ------------------------------------------------------------------ applier

// The statements of one table: its keys as they stand, an insert and an
// update for each number of fields a record may carry.
class RecordApplier::TableWriter {
public:
    TableWriter(db::Transaction& transaction, const TableLayout& layout)
        : m_transaction(transaction), m_layout(layout) {
        loadKeys();
    }

    const TableLayout& layout() const { return m_layout; }

    // Whether a row with `key` exists (or was written by this run).
    bool exists(std::int64_t key) const { return m_keys.count(key) > 0; }

    void insert(const std::vector<db::Value>& values) {
        requireFits(values);
        db::Statement& statement = statementFor(m_inserts, values.size(), &TableWriter::insertSql);
        for (std::size_t i = 0; i < values.size(); ++i) statement.setParam(i, values[i]);
        statement.execute();
        m_keys.insert(values.front().integer());
    }

    void update(const std::vector<db::Value>& values) {
        requireFits(values);
        db::Statement& statement = statementFor(m_updates, values.size(), &TableWriter::updateSql);
        for (std::size_t i = 1; i < values.size(); ++i) statement.setParam(i - 1, values[i]);
        statement.setParam(values.size() - 1, values.front());
        statement.execute();
    }

private:
    using Statements = std::vector<std::unique_ptr<db::Statement>>;

    void loadKeys() {
        db::Statement select(m_transaction, "select " + column(0) + " from " + std::string(m_layout.table));
        select.execute();
        while (select.fetch()) m_keys.insert(select.getInt64(0));
    }

    const FieldSpec& field(std::size_t index) const {
        const std::size_t fields = m_layout.fields.size();
        return index < fields ? m_layout.fields[index] : m_layout.optionalTail[index - fields];
    }

    std::string column(std::size_t index) const { return std::string(field(index).column); }

    // A text longer than its column is refused with the words an edit gets,
    // naming the column; the server's own refusal names none.
    void requireFits(const std::vector<db::Value>& values) {
        const db::Statement& columns = statementFor(m_descriptions, values.size(), &TableWriter::selectSql);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (field(i).kind != FieldKind::Text || values[i].kind() != db::Value::Kind::Text) continue;
            const unsigned characters = db::textCharacters(columns.column(i));
            if (!db::textFits(values[i].text(), characters))
                throw db::textTooLong(column(i), characters, quotedText(values[i].text()));
        }
    }

    // Prepared, never run: its columns describe the table's.
    std::string selectSql(std::size_t count) const {
        std::string names;
        for (std::size_t i = 0; i < count; ++i) names += (i ? ", " : "") + column(i);
        return "select " + names + " from " + std::string(m_layout.table);
    }

    std::string insertSql(std::size_t count) const {
        std::string names, places;
        for (std::size_t i = 0; i < count; ++i) {
            names += (i ? ", " : "") + column(i);
            places += i ? ", ?" : "?";
        }
        return "insert into " + std::string(m_layout.table) + " (" + names + ") values (" + places + ")";
    }

    // The key is not rewritten. A coupon's sale is kept when the record
    // brings none.
    std::string updateSql(std::size_t count) const {
        std::string sets;
        for (std::size_t i = 1; i < count; ++i) {
            const std::string name = column(i);
            const bool keepWhenEmpty = m_layout.table == "CUPON" && name == "SELLID";
            sets += (i > 1 ? ", " : "") + name + " = " + (keepWhenEmpty ? "coalesce(?, " + name + ")" : "?");
        }
        return "update " + std::string(m_layout.table) + " set " + sets + " where " + column(0) + " = ?";
    }

    db::Statement& statementFor(Statements& statements, std::size_t count,
                                std::string (TableWriter::*sql)(std::size_t) const) {
        if (statements.size() <= count) statements.resize(count + 1);
        if (!statements[count])
            statements[count] = std::make_unique<db::Statement>(m_transaction, (this->*sql)(count));
        return *statements[count];
    }

    db::Transaction& m_transaction;
    const TableLayout& m_layout;
    std::unordered_set<std::int64_t> m_keys;
    Statements m_inserts;
    Statements m_updates;
    Statements m_descriptions;
};

namespace {

void setColumn(const TableLayout& layout, std::vector<db::Value>& values, std::string_view column,
               db::Value value) {
    const std::size_t index = layout.indexOf(column);
    if (index != TableLayout::npos && index < values.size()) values[index] = std::move(value);
}

const db::Value* columnValue(const TableLayout& layout, const std::vector<db::Value>& values,
                             std::string_view column) {
    const std::size_t index = layout.indexOf(column);
    return index != TableLayout::npos && index < values.size() ? &values[index] : nullptr;
}

// The fields of a record by column name.
mvschema::NamedRow namedRow(const TableLayout& layout, const std::vector<db::Value>& values) {
    mvschema::NamedRow row;
    const std::size_t count = std::min(values.size(), layout.fields.size());
    for (std::size_t i = 0; i < count; ++i) row.emplace_back(std::string(layout.fields[i].column), values[i]);
    return row;
}

// Amounts as every writer of this office stores them: in whole kopecks,
// whatever fraction the peer's row carried, a coupon's totals derived from
// its rounded parts and, where its total holds it, its sale's fee
// (money_sums.h). A sale's sums wait for its coupons (RecordApplier::finish).
void roundMoney(const TableLayout& layout, std::vector<db::Value>& values, std::optional<double> saleFee) {
    if (layout.table == "CUPON") {
        mvschema::NamedRow coupon = namedRow(layout, values);
        mvschema::couponInKopecks(coupon, saleFee);
        for (std::size_t i = 0; i < coupon.size(); ++i) values[i] = std::move(coupon[i].second);
        return;
    }
    const std::size_t count = std::min(values.size(), layout.fields.size());
    for (std::size_t i = 0; i < count; ++i)
        values[i] = mvschema::moneyInKopecks(layout.table, layout.fields[i].column, values[i]);
}

// The fields this office fills in itself, whatever the file says.
void applySpecialFields(const TableLayout& layout, std::vector<db::Value>& values) {
    if (layout.table == "SELL") {
        // An imported sale is open for changes here.
        setColumn(layout, values, "CLOSED", db::Value(static_cast<int>(mvschema::cfOpen)));
    } else if (layout.table == "PASSENGER") {
        if (columnValue(layout, values, "IDDOCUMENTTYPE")->isNull())
            setColumn(layout, values, "IDDOCUMENTTYPE", db::Value(static_cast<int>(mvschema::dtDefault)));
        if (columnValue(layout, values, "DOCUMENTNUMBER")->isNull())
            setColumn(layout, values, "DOCUMENTNUMBER", db::Value("1"));
    } else if (layout.table == "USERS") {
        // An office on an old version sends the password itself.
        const db::Value* password = columnValue(layout, values, "PASSWORD1");
        if (password && !password->isNull() && !mvschema::isPasswordHash(password->text()))
            setColumn(layout, values, "PASSWORD1", db::Value(mvschema::hashPassword(password->text())));
    }
}

}  // namespace

// ------------------------------------------------------- amounts as given

namespace {

using mvschema::amountIn;
using mvschema::kGivenAmountTable;

}  // namespace

// The amounts of sales and coupons as their records gave them, kept beside
// the rows where the import stored others; a database made before their
// table keeps none.
class RecordApplier::GivenAmounts {
public:
    explicit GivenAmounts(db::Transaction& transaction) : m_transaction(transaction) {}

    // Each amount of `row`, a row of `table` as stored, as it was given,
    // where the row still holds what was written from it.
    void restore(std::string_view table, std::int64_t key, mvschema::NamedRow& row) {
        if (!kept()) return;
        db::Statement& select = statement(m_select, std::string("select COLUMNNAME, GIVEN, STORED from ") +
                                                        kGivenAmountTable + " where TABLENAME = ? and ROWKEY = ?");
        select.setParam(0, db::Value(std::string(table)));
        select.setParam(1, db::Value(static_cast<long long>(key)));
        select.execute();
        while (select.fetch()) {
            const mvschema::KeptAmount kept{select.getString(0), select.getDouble(1), select.getDouble(2)};
            for (auto& [name, value] : row)
                if (name == kept.column) value = mvschema::asGiven(value, kept);
        }
        select.closeCursor();
    }

    // Keeps the amounts of `given` that the row of `table` holds otherwise
    // (`stored`), in place of any kept before.
    void keep(std::string_view table, std::int64_t key, const mvschema::NamedRow& given,
              const mvschema::NamedRow& stored) {
        if (!kept()) return;
        const db::Value tableName{std::string(table)}, rowKey{static_cast<long long>(key)};
        db::Statement& remove = statement(
            m_delete, std::string("delete from ") + kGivenAmountTable + " where TABLENAME = ? and ROWKEY = ?");
        remove.setParam(0, tableName);
        remove.setParam(1, rowKey);
        remove.execute();
        for (const auto& [column, value] : given) {
            if (!mvschema::isMoneyColumn(table, column)) continue;
            const std::optional<double> givenAmount = amountIn(given, column);
            const std::optional<double> storedAmount = amountIn(stored, column);
            if (!givenAmount || !storedAmount || *givenAmount == *storedAmount) continue;
            db::Statement& insert =
                statement(m_insert, std::string("insert into ") + kGivenAmountTable +
                                        " (TABLENAME, ROWKEY, COLUMNNAME, GIVEN, STORED) values (?, ?, ?, ?, ?)");
            insert.setParam(0, tableName);
            insert.setParam(1, rowKey);
            insert.setParam(2, db::Value(column));
            insert.setParam(3, db::Value(*givenAmount));
            insert.setParam(4, db::Value(*storedAmount));
            insert.execute();
        }
    }

private:
    // Whether the database keeps amounts as given: one made before their
    // table takes every stored amount as given.
    bool kept() {
        if (!m_kept) m_kept = mvschema::keepsGivenAmounts(m_transaction);
        return *m_kept;
    }

    db::Statement& statement(std::unique_ptr<db::Statement>& statement, const std::string& sql) {
        if (!statement) statement = std::make_unique<db::Statement>(m_transaction, sql);
        return *statement;
    }

    db::Transaction& m_transaction;
    std::optional<bool> m_kept;
    std::unique_ptr<db::Statement> m_select, m_delete, m_insert;
};

// ------------------------------------------------------------------ records

RecordApplier::RecordApplier(db::Transaction& transaction, ImportOptions options)
    : m_transaction(transaction), m_options(options), m_givenAmounts(std::make_unique<GivenAmounts>(transaction)),
      m_couponTotals(transaction) {}

RecordApplier::~RecordApplier() = default;

RecordApplier::TableWriter& RecordApplier::writerFor(const TableLayout& layout) {
    for (const auto& writer : m_writers)
        if (&writer->layout() == &layout) return *writer;
    m_writers.push_back(std::make_unique<TableWriter>(m_transaction, layout));
    return *m_writers.back();
}

RecordApplier::Outcome RecordApplier::apply(const Record& record) {
    const TableLayout& layout = *record.layout;
    if (isAccessTable(layout.table) && !m_options.mayChangeAccess)
        throw std::runtime_error("таблица " + std::string(layout.table) +
                                 ": пользователей, роли и права меню загружает только администратор");
    if (record.key().kind() != db::Value::Kind::Integer)
        throw std::logic_error("ключ таблицы " + std::string(layout.table) + " не целое число");

    std::vector<db::Value> values = record.values;
    const std::optional<std::int64_t> couponSale =
        layout.table == "CUPON" ? saleOfCoupon(layout, values) : std::nullopt;
    roundMoney(layout, values, couponSale ? saleFee(*couponSale) : std::nullopt);
    applySpecialFields(layout, values);
    TableWriter& writer = writerFor(layout);
    const bool isSale = layout.table == "SELL";
    const std::int64_t key = record.key().integer();
    if (!writer.exists(key)) {
        writer.insert(values);
        if (isSale) ++m_added;
        rememberAmounts(layout, key, record.values, values, couponSale);
        return Outcome::Inserted;
    }
    const bool overwrite = !isOperationalTable(layout.table) || m_options.allowOverwrite;
    if (!overwrite) return Outcome::Kept;
    writer.update(values);
    if (isSale) ++m_overwritten;
    rememberAmounts(layout, key, record.values, values, couponSale);
    return Outcome::Overwritten;
}

void RecordApplier::rememberAmounts(const TableLayout& layout, std::int64_t key, const std::vector<db::Value>& given,
                                    const std::vector<db::Value>& stored, std::optional<std::int64_t> couponSale) {
    if (layout.table == "SELL") m_sales[key] = {namedRow(layout, given), namedRow(layout, stored)};
    if (layout.table == "CUPON") m_coupons[key] = {namedRow(layout, given), namedRow(layout, stored)};
    if (couponSale) m_couponSales.insert(*couponSale);
}

// The sale of a coupon record: the one it names, else (an empty sale keeps
// the coupon's) the stored coupon's; nothing for a new coupon naming none.
std::optional<std::int64_t> RecordApplier::saleOfCoupon(const TableLayout& layout,
                                                        const std::vector<db::Value>& values) {
    const db::Value* named = columnValue(layout, values, "SELLID");
    if (named && !named->isNull()) return named->integer();
    if (!m_storedCouponSale)
        m_storedCouponSale = std::make_unique<db::Statement>(m_transaction, "select SELLID from CUPON where CUPONID = ?");
    db::Statement& select = *m_storedCouponSale;
    select.setParam(0, values.front());
    select.execute();
    std::optional<std::int64_t> sale;
    if (select.fetch() && !select.isNull(0)) sale = select.getInt64(0);
    select.closeCursor();
    return sale;
}

// A sale's own service fee: as its record in this run gave it, else as
// stored; nothing for a sale not here (yet). finish() settles the coupons of
// a sale that is here with its fee as given.
std::optional<double> RecordApplier::saleFee(std::int64_t saleKey) {
    const auto written = m_sales.find(saleKey);
    if (written != m_sales.end()) return mvschema::saleFeeOf(written->second.given);
    if (!m_storedSaleFee)
        m_storedSaleFee = std::make_unique<db::Statement>(m_transaction, "select AGS from SELL where IDSELL = ?");
    db::Statement& select = *m_storedSaleFee;
    select.setParam(0, db::Value(static_cast<long long>(saleKey)));
    select.execute();
    std::optional<double> fee;
    if (select.fetch() && !select.isNull(0)) fee = select.getDouble(0);
    select.closeCursor();
    return fee;
}

namespace {

// A row stored before this day's files, and changed now, may have gone out
// with an export already: it goes out again with the next, so the office
// after this one hears of the change. A row the day's records wrote keeps
// the stamp its record gave it.
void sendAgain(db::Statement& unstamp, std::int64_t key) {
    unstamp.setParam(0, db::Value(static_cast<long long>(key)));
    unstamp.execute();
}

}  // namespace

// The statements finish() runs for each sale.
struct RecordApplier::SaleStatements {
    explicit SaleStatements(db::Transaction& transaction)
        : sale(transaction, "select * from SELL where IDSELL = ?"),
          coupons(transaction, "select * from CUPON where SELLID = ? order by CUPONID"),
          sums(transaction, sumsSql()),
          saleSent(transaction, "update SELL set DATE_REP = null where IDSELL = ? and DATE_REP is not null"),
          couponSent(transaction, "update CUPON set DATE_REP = null where CUPONID = ? and DATE_REP is not null") {}

    static std::string sumsSql() {
        std::string sets;
        for (const mvschema::SaleSum& sum : mvschema::kSaleSums)
            if (!sum.wholeRoubles) sets += (sets.empty() ? "" : ", ") + std::string(sum.column) + " = ?";
        return "update SELL set " + sets + " where IDSELL = ?";
    }

    db::Statement sale, coupons, sums;
    // Take the export's stamp off a row, so that it goes out again.
    db::Statement saleSent, couponSent;
};

void RecordApplier::finish() {
    // The sales written, and the sales stored before (by an earlier day or
    // by this office) whose coupons came now.
    std::set<std::int64_t> sales = m_couponSales;
    for (const auto& written : m_sales) sales.insert(written.first);
    if (!sales.empty()) {
        SaleStatements statements(m_transaction);
        for (const std::int64_t saleKey : sales) {
            try {
                settleSale(statements, saleKey);
            } catch (const std::exception& e) {
                throw RecordFailure("продажа " + std::to_string(saleKey) + ", суммы по купонам: " + e.what(),
                                    std::to_string(saleKey));
            }
        }
    }
    for (const auto& [key, row] : m_sales) m_givenAmounts->keep("SELL", key, row.given, row.stored);
    for (const auto& [key, row] : m_coupons) m_givenAmounts->keep("CUPON", key, row.given, row.stored);
    m_sales.clear();
    m_coupons.clear();
    m_couponSales.clear();
}

// Decides the sale and its coupons from their amounts as given, as one
// day's files bring them: a coupon stored before its sale came takes the
// sale's fee where its total holds it, and the sale is its coupons' sums or
// its own amounts. Rows it rewrites join those whose amounts as given are
// kept.
void RecordApplier::settleSale(SaleStatements& statements, std::int64_t saleKey) {
    std::optional<RowAmounts> sale = saleAsGiven(statements.sale, saleKey);
    if (!sale) return;  // coupons of a sale not here
    const std::optional<double> fee = mvschema::saleFeeOf(sale->given);
    std::vector<mvschema::NamedRow> givenCoupons;
    for (auto& [key, coupon] : couponsAsGiven(statements.coupons, saleKey)) {
        mvschema::NamedRow written = coupon.given;
        mvschema::couponInKopecks(written, fee);
        bool changed = false;
        for (std::string_view total : mvschema::kCouponTotalColumns)
            changed = changed || amountIn(written, total) != amountIn(coupon.stored, total);
        const bool writtenNow = m_coupons.count(key) > 0;
        if (changed) {
            storeCouponTotals(written);
            coupon.stored = written;
            if (!writtenNow) sendAgain(statements.couponSent, key);
        }
        if (changed || writtenNow) m_coupons[key] = coupon;
        givenCoupons.push_back(std::move(coupon.given));
    }
    mvschema::NamedRow written = sale->given;
    mvschema::saleInKopecks(written, givenCoupons);
    const bool changed = storeSaleSums(statements, saleKey, written, sale->stored);
    const bool writtenNow = m_sales.count(saleKey) > 0;
    if (changed) {
        sale->stored = std::move(written);
        if (!writtenNow) sendAgain(statements.saleSent, saleKey);
    }
    if (changed || writtenNow) m_sales[saleKey] = std::move(*sale);
}

void RecordApplier::storeCouponTotals(const mvschema::NamedRow& coupon) { m_couponTotals.write(coupon); }

namespace {

// The row `select` is on, by column name.
mvschema::NamedRow fetchedRow(const db::Statement& select) {
    mvschema::NamedRow row;
    for (std::size_t i = 0; i < select.columnCount(); ++i) row.emplace_back(select.column(i).name, select.value(i));
    return row;
}

// `row` with the columns of `record` as it gives them.
void overlay(mvschema::NamedRow& row, const mvschema::NamedRow& record) {
    for (const auto& [column, value] : record)
        for (auto& [name, stored] : row)
            if (name == column) stored = value;
}

}  // namespace

// The sale as stored, and as given: as its record in this run gave it, else
// with its amounts kept as given; nothing for a sale not here.
std::optional<RecordApplier::RowAmounts> RecordApplier::saleAsGiven(db::Statement& select, std::int64_t saleKey) {
    select.setParam(0, db::Value(static_cast<long long>(saleKey)));
    select.execute();
    std::optional<RowAmounts> sale;
    if (select.fetch()) sale = RowAmounts{fetchedRow(select), fetchedRow(select)};
    select.closeCursor();
    if (!sale) return sale;
    const auto written = m_sales.find(saleKey);
    if (written != m_sales.end()) {
        overlay(sale->given, written->second.given);
    } else {
        m_givenAmounts->restore("SELL", saleKey, sale->given);
    }
    return sale;
}

// The coupons of a sale by their keys, as stored and as given: as their
// records in this run gave them, else with their amounts kept as given.
std::vector<std::pair<std::int64_t, RecordApplier::RowAmounts>> RecordApplier::couponsAsGiven(
    db::Statement& select, std::int64_t saleKey) {
    select.setParam(0, db::Value(static_cast<long long>(saleKey)));
    select.execute();
    std::vector<std::pair<std::int64_t, RowAmounts>> coupons;
    while (select.fetch()) coupons.emplace_back(select.getInt64(0), RowAmounts{fetchedRow(select), fetchedRow(select)});
    select.closeCursor();
    for (auto& [key, coupon] : coupons) {
        const auto written = m_coupons.find(key);
        if (written != m_coupons.end()) {
            overlay(coupon.given, written->second.given);
        } else {
            m_givenAmounts->restore("CUPON", key, coupon.given);
        }
    }
    return coupons;
}

// Writes the sale's sums as worked out where any differs from what the row
// stores; returns whether it did.
bool RecordApplier::storeSaleSums(SaleStatements& statements, std::int64_t saleKey, const mvschema::NamedRow& sale,
                                  const mvschema::NamedRow& stored) {
    std::vector<db::Value> values;
    bool changed = false;
    for (const mvschema::SaleSum& sum : mvschema::kSaleSums) {
        if (sum.wholeRoubles) continue;
        db::Value value;
        for (const auto& [name, worked] : sale)
            if (name == sum.column) value = worked;
        for (const auto& [name, was] : stored)
            if (name == sum.column) changed = changed || value != was;
        values.push_back(std::move(value));
    }
    if (!changed) return false;
    for (std::size_t i = 0; i < values.size(); ++i) statements.sums.setParam(i, values[i]);
    statements.sums.setParam(values.size(), db::Value(static_cast<long long>(saleKey)));
    statements.sums.execute();
    return true;
}

// ---------------------------------------------------------------- the run

namespace {

struct FoundFile {
    const ImportStep* step;
    fs::path path;
};

class ImportRun {
public:
    ImportRun(const ImportPlan& plan, db::Transaction& transaction, fs::path folder, const ImportOptions& options,
              ImportReporter& reporter)
        : m_plan(plan), m_transaction(transaction), m_folder(std::move(folder)), m_options(options),
          m_reporter(reporter), m_progress(reporter) {}

    ImportResult run(std::string_view suffix) {
        ImportResult result;
        if (!findFiles(suffix, result)) return result;
        if (!checkAccess(result)) return result;
        // The day is a step of the transaction: a failure undoes the day
        // alone, the transaction and what was read in it going on.
        db::Savepoint day(m_transaction);
        try {
            markAsExchangeImport(m_transaction, true);
            applyFiles(result);
            markAsExchangeImport(m_transaction, false);
            keep(day);
        } catch (const RecordFailure& e) {
            fail(result, day, e.what(), e.key());
            return result;
        } catch (const std::exception& e) {
            fail(result, day, e.what(), m_key);
            return result;
        }
        result.outcome = ImportResult::Outcome::Applied;
        if (!m_plan.directories)
            result.summary = "+ Импорт данных. добавлено: " + std::to_string(result.added) +
                             ", перезаписано: " + std::to_string(result.overwritten);
        archive(result);
        return result;
    }

private:
    bool findFiles(std::string_view suffix, ImportResult& result) {
        if (!parseDaySuffix(suffix)) {
            result.message =
                "День файлов обмена \"" + quotedText(suffix) + "\" должен быть числом от 1 до 31";
            return false;
        }
        try {
            for (const ImportStep& step : m_plan.steps)
                if (auto path = findExchangeFile(m_folder, step.layout->word, suffix))
                    m_files.push_back({&step, *path});
        } catch (const std::exception& e) {
            result.message = e.what();
            return false;
        }
        return true;
    }

    // Users, roles and rights come in only with the right to change them;
    // without it the day is refused before anything is applied.
    bool checkAccess(ImportResult& result) {
        if (m_options.mayChangeAccess) return true;
        for (const FoundFile& file : m_files) {
            if (!isAccessTable(file.step->layout->table)) continue;
            std::string bytes;
            try {
                bytes = readWholeFile(file.path);
            } catch (const std::exception&) {
                continue;  // read and reported with the rest of the day
            }
            if (holdsRecords(bytes)) {
                result.message = "Файл " + file.path.filename().string() +
                                 " меняет пользователей, роли или права меню: такие файлы загружает только "
                                 "пользователь с ролью администратора";
                return false;
            }
        }
        return true;
    }

    void applyFiles(ImportResult& result) {
        RecordApplier applier(m_transaction, m_options);
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const FoundFile& file = m_files[i];
            m_word = file.step->word;
            m_key.clear();
            m_reporter.fileStarted(i, m_files.size());
            m_reporter.showStatus(std::string(file.step->statusText));
            applyFile(applier, file);
            result.applied.push_back(file.path);
        }
        m_word = "sell";
        applier.finish();
        result.added = applier.added();
        result.overwritten = applier.overwritten();
    }

    void applyFile(RecordApplier& applier, const FoundFile& file) {
        const std::string bytes = readWholeFile(file.path);
        const std::string name = file.path.filename().string();
        m_progress.start(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
        try {
            forEachRecord(bytes, *file.step->layout, name, [&](const Record& record) {
                m_key = valueText(record.key());
                try {
                    applier.apply(record);
                } catch (const std::exception& e) {
                    throw RecordFailure("файл " + name + ", строка " + std::to_string(record.line) + ", ключ " +
                                            m_key + ": " + e.what(),
                                        m_key);
                }
                m_progress.step(record.line);
            });
        } catch (const FormatError& e) {
            throw RecordFailure(e.what(), keyOfLine(bytes, e.record()));
        }
        m_progress.finish();
    }

    void keep(db::Savepoint& day) {
        if (m_options.commitStep) {
            m_options.commitStep(day);
        } else {
            day.commitRetaining();
        }
    }

    void fail(ImportResult& result, db::Savepoint& day, const std::string& why, const std::string& key) {
        result.outcome = ImportResult::Outcome::Failed;
        result.added = result.overwritten = 0;
        result.applied.clear();
        result.message = std::string(kFailurePrefix) + why +
                         (m_plan.directories ? " ID=" + key : ", " + std::string(m_word) + ", ID = " + key);
        try {
            day.rollback();
            markAsExchangeImport(m_transaction, false);
        } catch (const std::exception& e) {
            // The mark must not outlive the import: the transaction ends
            // with it (over a lost connection the server has ended it).
            result.message += "; отмена импорта: " + std::string(e.what());
            if (m_transaction.active()) m_transaction.rollback();
            m_transaction.start();
        }
    }

    void archive(ImportResult& result) {
        const fs::path folder = archiveFolder(m_folder);
        for (const fs::path& file : result.applied) {
            try {
                fs::create_directories(folder);
                const fs::path target = freeArchiveName(folder, file.filename());
                fs::rename(file, target);
                result.archived.push_back(target);
            } catch (const std::exception& e) {
                result.archiveFailures.push_back("- сбой переноса файла в архив " + file.string() + " " + e.what());
            }
        }
    }

    const ImportPlan& m_plan;
    db::Transaction& m_transaction;
    fs::path m_folder;
    ImportOptions m_options;
    ImportReporter& m_reporter;
    ThrottledProgress m_progress;
    std::vector<FoundFile> m_files;
    std::string_view m_word;  // the word of the file being read
    std::string m_key;        // the key of the record being applied
};

}  // namespace

ImportResult runImport(const ImportPlan& plan, db::Transaction& transaction, const fs::path& folder,
                       std::string_view suffix, const ImportOptions& options, ImportReporter& reporter) {
    return ImportRun(plan, transaction, folder, options, reporter).run(suffix);
}

}  // namespace exchange
