#include "tests/support/books_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <tuple>

#include "schema/fixed_ids.h"

namespace testing_support {
namespace {

// A table the rows name, by its key, and the generator that draws this
// office's keys of it ("" where none does, or where another table shares it).
struct Named {
    const char* table;
    const char* key;
    const char* generator;
};

// Worked out from the schema and from how the windows, the views and the
// reports join the rows.
const Named kNamed[] = {
    {"SELL", "IDSELL", "GEN_SELL_ID"},
    {"CUPON", "CUPONID", "GEN_CUPON_ID"},
    {"BSOORDER", "IDBSOORDER", "GEN_BSOORDER_ID"},
    {"PERSON", "IDPERSON", "GEN_PERSON_ID"},
    {"BSO", "IDBSO", "GEN_BSO_ID"},
    {"AIRCOMPANY", "IDAIRCOMPANY", "GEN_AIRCOMPANY_ID"},
    {"TARIFFTYPE", "IDTARIFFTYPE", "GEN_TRAIFF_ID"},
    {"CARRYTYPE", "IDCARRYTYPE", "GEN_CARRYTYPE_ID"},
    {"CITY", "IDCITY", "GEN_CITY_ID"},
    {"PAYTYPE", "IDPAYTYPE", "GEN_PAYTYPE_ID"},
    {"OPERATIONTYPE", "IDOPERATIONTYPE", "GEN_OPERATIONTYPE_ID"},
    {"DOCUMENTTYPE", "IDDOCUMENTTYPE", "GEN_DOCUMENTTYPE_ID"},
    {"CURRENCY", "IDCURRENCY", "GEN_CURRENCY_ID"},
    {"COUNTRY", "ID_AURA", ""},
    {"PKP", "PKPID", ""},
    {"PLACE", "PLACE_ID", ""},  // its generator is the cash movements' too
    {"PASSENGER", "IDPASSENGER", "GEN_PASSENGER_ID"},
    {"FIRM", "IDFIRM", "GEN_FIRM_ID"},
    {"DOGOVORTYPE", "IDDOGTYPE", "GEN_DOGOVORTYPE_ID"},
    {"INKASSACODE", "IDINKASSACODE", "GEN_INKASSACODE_ID"},
    {"USERS", "IDUSERS", ""},
    {"USERROLE", "IDROLE", ""},
    {"MENU", "IDMENU", ""},
};

// A column of a row that names a row of another table by its key. A sale
// names its pay kind by the kind's key (PAYCODE), or by IDPAYTYPE in a row
// that has none, as the views join it: the first of `columns` not NULL.
struct Naming {
    const char* table;
    const char* column;  // as the line names it
    const char* named;
    std::vector<const char*> columns = {};
};

const std::vector<Naming>& namings() {
    static const std::vector<Naming> all = [] {
        std::vector<Naming> list = {
            {"SELL", "IDBSO", "BSO"},
            {"SELL", "IDTARIFF", "TARIFFTYPE"},
            {"SELL", "IDCARRYTYPE", "CARRYTYPE"},
            {"SELL", "PAYCODE/IDPAYTYPE", "PAYTYPE", {"PAYCODE", "IDPAYTYPE"}},
            {"SELL", "IDPERSON", "PERSON"},
            {"SELL", "IDOPERATIONTYPE", "OPERATIONTYPE"},
            {"SELL", "IDAIR", "AIRCOMPANY"},
            {"SELL", "PASSENGER", "PASSENGER"},
            {"SELL", "DOCTYPE", "DOCUMENTTYPE"},
            {"SELL", "IDPLACE", "PLACE"},
            {"SELL", "IDCURRENCY", "CURRENCY"},
            {"SELL", "IDPKP", "PKP"},
            {"SELL", "IDCOUNTRY", "COUNTRY"},
            {"CUPON", "SELLID", "SELL"},
            {"CUPON", "AIRID", "AIRCOMPANY"},
            {"TAXES", "IDSELL", "SELL"},
            {"TRACE", "IDSELL", "SELL"},
            {"TRACE", "CITYFROM", "CITY"},
            {"PASSENGER", "IDFIRM", "FIRM"},
            {"PASSENGER", "IDDOCUMENTTYPE", "DOCUMENTTYPE"},
            {"BSO", "IDAIR", "AIRCOMPANY"},
            {"BSOORDER", "IDBSO", "BSO"},
            {"BSOORDER", "IDPERSON", "PERSON"},
            {"BSOORDER", "IDSELL", "SELL"},
            {"BSOLOG", "IDBSOORDER", "BSOORDER"},
            {"BSOLOG", "IDPERSON", "PERSON"},
            {"BSOPAY", "IDBSO", "BSO"},
            {"BSOPAY", "IDCARRYTYPE", "CARRYTYPE"},
            {"INKASSA", "IDPERSON", "PERSON"},
            {"INKASSA", "TOPERSON", "PERSON"},
            {"INKASSA", "CODE", "INKASSACODE"},
            {"INKASSA", "TOFIRM", "FIRM"},
            {"OSTATOK", "IDPERSON", "PERSON"},
            {"WORKDAYS", "IDPERSON", "PERSON"},
            {"PERSENT", "IDBSO", "BSO"},
            {"PERSENT", "IDAIR", "AIRCOMPANY"},
            {"PERSENT", "IDCARRY", "CARRYTYPE"},
            {"PERSENT", "IDTRACE", "TARIFFTYPE"},
            {"PERSENT", "IDPAY", "PAYTYPE"},
            {"PERSENT", "IDDOGOVOR", "DOGOVORTYPE"},
            {"PERSENT", "IDCITY1", "CITY"},
            {"PERSENT", "IDCITY2", "CITY"},
            {"USERS", "IDPERSON", "PERSON"},
            {"USERS", "IDROLE", "USERROLE"},
            {"USERMENU", "IDMENU", "MENU"},
            {"USERMENU", "IDROLE", "USERROLE"},
            {"MENU", "PARENTMENU", "MENU"},
            {"USERLOG", "IDUSERS", "USERS"},
            {"VALIDATOR", "IDPLACE", "PLACE"},
            {"VALIDATOR", "IDBSO", "BSO"},
            {"DOGOVOR", "IDFIRM", "FIRM"},
            {"DOGOVOR", "DOGTYPE", "DOGOVORTYPE"},
            {"REPORT", "BSOCODE", "BSO"},
            {"REPORT", "PAYCODE", "PAYTYPE"},
            {"REPORT", "CARRYCODE", "CARRYTYPE"},
            {"REPORT", "OPERCODE", "OPERATIONTYPE"},
            {"TRAIFF", "IDAIRCOMPANY", "AIRCOMPANY"},
            {"TRAIFF", "IDTARIFFTYPE", "TARIFFTYPE"},
        };
        for (Naming& naming : list)
            if (naming.columns.empty()) naming.columns.push_back(naming.column);
        return list;
    }();
    return all;
}

// The key of each table a row of which is read.
const std::map<std::string, std::string>& keyColumns() {
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> all = {
            {"TAXES", "IDTAXES"},       {"TRACE", "IDTRACE"},         {"BSOLOG", "IDBSOLOG"},
            {"BSOPAY", "IDBSOPAY"},     {"INKASSA", "IDINKASSA"},     {"OSTATOK", "IDOSTATOK"},
            {"WORKDAYS", "IDWORKDAYS"}, {"PERSENT", "IDPERSENT"},     {"USERMENU", "IDUSERMENU"},
            {"USERLOG", "IDUSERLOG"},   {"VALIDATOR", "IDVALIDATOR"}, {"DOGOVOR", "IDDOGOVOR"},
            {"REPORT", "IDREPORT"},     {"TRAIFF", "IDTARIFF"},
        };
        for (const Named& named : kNamed) all[named.table] = named.key;
        return all;
    }();
    return keys;
}

// The columns holding roubles and kopecks: written in whole kopecks
// wherever they are written. Percentages, rates and computed columns are
// none of them.
const std::vector<const char*> kSaleAndCouponMoney = {
    "COMMISION", "TAXRU", "CKS",   "AGS",   "IVU",     "BACKPAY",    "PRICE",
    "BRON",      "FINE",  "ITOGO", "VSEGO", "SBORVPD", "VSEGOSPASS", "PRICEP",
    "TAXRUP",    "CKSP",  "AGSP",  "ITOGP", "FUEL",    "AFES",       "IVUP"};

const std::map<std::string, std::vector<const char*>>& moneyColumns() {
    static const std::map<std::string, std::vector<const char*>> all = [] {
        std::vector<const char*> sale = kSaleAndCouponMoney;
        sale.push_back("COMMISIONP");
        std::vector<const char*> coupon = kSaleAndCouponMoney;
        coupon.insert(coupon.end(), {"TAXNDS", "FUELP", "BACKPAYP", "SBORVPDP", "BRONP"});
        return std::map<std::string, std::vector<const char*>>{
            {"SELL", sale}, {"CUPON", coupon}, {"TAXES", {"TAXSUMMA"}}, {"INKASSA", {"SUMMA"}}};
    }();
    return all;
}

// How sales and blanks name each other.
const std::map<std::string, std::vector<const char*>> kBlankColumns = {
    {"SELL",
     {"IDBSO", "BSONUMBER", "BSOSERIA", "IDNUMBER", "IDBSOFINE", "K95NUMBER", "IDOPERATIONTYPE"}},
    {"BSOORDER", {"IDBSO", "NUMBER", "SERIA", "IDSELL"}},
};

// Less than this part of a kopeck off a whole one is the double's own
// imprecision (the program's rounding works to a millionth of a rouble).
constexpr double kKopeckTolerance = 1e-4;

// The К-95 accompanying blanks' type.
constexpr long long kK95BlankType = 7;

// The tables and generators the database holds (an earlier version's lacks
// some). A table's columns are those its rows come with.
class Schema {
public:
    explicit Schema(db::Transaction& t) {
        db::Statement read(
            t,
            "select 'T', trim(RDB$RELATION_NAME) from RDB$RELATIONS "
            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null union all "
            "select 'G', trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        read.execute();
        while (read.fetch())
            (read.getString(0) == "T" ? m_tables : m_generators).insert(read.getString(1));
    }
    bool has(const std::string& table) const { return m_tables.count(table) != 0; }
    bool hasGenerator(const std::string& name) const { return m_generators.count(name) != 0; }

private:
    std::set<std::string> m_tables;
    std::set<std::string> m_generators;
};

// A double as its shortest exact text.
std::string numberText(double value) {
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// A value as its text: a double exact, NULL as "<null>".
std::string textOf(const db::Value& value) {
    if (value.isNull()) return "<null>";
    if (value.kind() == db::Value::Kind::Double) return numberText(value.toDouble());
    return value.toString();
}

std::string textOf(const db::Statement& row, size_t column) {
    return textOf(row.value(column));
}

// A reference to a row that is not there: the naming row, the column, the key.
struct Dangling {
    std::string table;
    long long row = 0;
    std::string column;
    std::string named;
    long long key = 0;
    bool operator<(const Dangling& other) const {
        return std::tie(table, row, column, named, key) <
               std::tie(other.table, other.row, other.column, other.named, other.key);
    }
};

// A blank a sale names by its number: its own blank (by type and number,
// and series where the sale records one), or its К-95 companion.
struct BlankNaming {
    long long sale = 0;
    long long type = 0;
    std::string number, series;
    bool k95 = false;
    // A refund and a penalty work on the blanks their sale used (its own
    // and its К-95 companion): they never mark them themselves, yet must not
    // see them freed, and share them with that sale.
    bool marks = true;
    std::string text() const {
        if (k95) return "the К-95 blank № " + number;
        return "the blank of type " + std::to_string(type) +
               (series.empty() ? "" : " series " + series) + " № " + number;
    }
};

// The stock by type and number, each blank's series.
using StockNumbers = std::multimap<std::pair<long long, std::string>, std::string>;

// Whether the stock holds a blank the naming names: a sale that records no
// series names the type and number in any series.
bool holds(const StockNumbers& stock, const BlankNaming& naming) {
    const auto [first, last] = stock.equal_range({naming.type, naming.number});
    return std::any_of(first, last, [&](const auto& blank) {
        return naming.series.empty() || blank.second == naming.series;
    });
}

std::string freeLine(const BlankNaming& naming) {
    return "SELL " + std::to_string(naming.sale) + ": names " + naming.text() + ", which is free";
}

using RowTexts = std::map<std::string, std::map<std::string, std::string>>;

// The rows of one table as read, every column.
class TableRows {
public:
    TableRows() = default;
    TableRows(db::Transaction& t, const std::string& table, const std::string& key) {
        db::Statement read(t, "select * from " + table);
        for (size_t i = 0; i < read.columnCount(); ++i) m_columns.push_back(read.column(i).name);
        m_key = at(key);
        read.execute();
        while (read.fetch()) {
            std::vector<db::Value> row;
            for (size_t i = 0; i < read.columnCount(); ++i) row.push_back(read.value(i));
            m_rows.push_back(std::move(row));
        }
    }
    size_t size() const { return m_rows.size(); }
    bool has(const std::string& column) const { return at(column) < m_columns.size(); }
    long long key(size_t row) const { return m_rows[row][m_key].toInt64(); }
    // NULL where the database lacks the column.
    db::Value value(size_t row, const std::string& column) const {
        const size_t found = at(column);
        return found < m_columns.size() ? m_rows[row][found] : db::Value();
    }
    std::string text(size_t row, const std::string& column) const {
        const db::Value v = value(row, column);
        return v.isNull() ? std::string() : v.toString();
    }

private:
    size_t at(const std::string& column) const {
        return static_cast<size_t>(std::find(m_columns.begin(), m_columns.end(), column) -
                                   m_columns.begin());
    }
    std::vector<std::string> m_columns;
    size_t m_key = 0;
    std::vector<std::vector<db::Value>> m_rows;
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

struct BooksChecked::Reading {
    std::set<std::string> lines;                      // promises broken whatever the start
    std::map<std::string, std::set<long long>> keys;  // the named tables' keys
    std::map<std::string, long long> generators;      // the named tables' generators
    std::set<Dangling> dangling;                      // to be judged against the start
    std::vector<BlankNaming> namedBlanks;             // likewise, the blanks sales name
    StockNumbers stock;
    StockNumbers markedStock;  // the blanks marked used by a sale
};

namespace {

using Reading = BooksChecked::Reading;
using Tables = std::map<std::string, TableRows>;

// Every table the promises look at, once.
Tables readTables(db::Transaction& t, const Schema& schema) {
    Tables tables;
    for (const auto& [table, key] : keyColumns()) {
        if (!schema.has(table)) continue;
        TableRows rows(t, table, key);
        if (rows.has(key)) tables.emplace(table, std::move(rows));
    }
    if (schema.has("GIVENAMOUNT"))
        tables.emplace("GIVENAMOUNT", TableRows(t, "GIVENAMOUNT", "ROWKEY"));
    return tables;
}

void readGenerators(db::Transaction& t, const Schema& schema, Reading& reading) {
    std::string values;
    std::vector<std::string> counted;
    for (const Named& named : kNamed) {
        if (!*named.generator || !schema.hasGenerator(named.generator)) continue;
        values += (values.empty() ? "" : ", ") + std::string("gen_id(") + named.generator + ", 0)";
        counted.push_back(named.table);
    }
    if (values.empty()) return;
    db::Statement read(t, "select " + values + " from RDB$DATABASE");
    read.execute();
    read.fetch();
    for (size_t i = 0; i < counted.size(); ++i) reading.generators[counted[i]] = read.getInt64(i);
    read.closeCursor();
}

void findDangling(const Tables& tables, Reading& reading) {
    for (const Named& named : kNamed) {
        const auto rows = tables.find(named.table);
        if (rows == tables.end()) continue;
        std::set<long long>& keys = reading.keys[named.table];
        for (size_t i = 0; i < rows->second.size(); ++i) keys.insert(rows->second.key(i));
    }
    for (const Naming& naming : namings()) {
        const auto rows = tables.find(naming.table);
        const auto keys = reading.keys.find(naming.named);
        if (rows == tables.end() || keys == reading.keys.end()) continue;
        if (!std::all_of(naming.columns.begin(), naming.columns.end(),
                         [&](const char* column) { return rows->second.has(column); }))
            continue;
        for (size_t i = 0; i < rows->second.size(); ++i) {
            db::Value value;
            for (const char* column : naming.columns)
                if (value.isNull()) value = rows->second.value(i, column);
            if (value.isNull() || keys->second.count(value.toInt64())) continue;
            reading.dangling.insert(
                {naming.table, rows->second.key(i), naming.column, naming.named, value.toInt64()});
        }
    }
    // An amount kept as given names its sale's or coupon's row.
    const auto given = tables.find("GIVENAMOUNT");
    if (given == tables.end()) return;
    for (size_t i = 0; i < given->second.size(); ++i) {
        const std::string table = trimmed(given->second.text(i, "TABLENAME"));
        const auto keys = reading.keys.find(table);
        const long long row = given->second.key(i);
        if (keys == reading.keys.end() || keys->second.count(row)) continue;
        reading.dangling.insert({"GIVENAMOUNT." + trimmed(given->second.text(i, "COLUMNNAME")), row,
                                 "TABLENAME/ROWKEY", table, row});
    }
}

// A blank of the stock as the promises about sales look at it.
struct Blank {
    long long id = 0;
    long long type = 0;
    std::string number, series;
    std::optional<long long> sale;
};

std::optional<long long> integerOf(const db::Value& value) {
    if (value.isNull()) return std::nullopt;
    return value.toInt64();
}

// How a sale names a blank: its own type and number (or its serial number,
// or its continuation blank), or a К-95 blank by its К-95 number.
bool saleNames(const TableRows& sales, size_t sale, const Blank& blank) {
    const std::string number = trimmed(blank.number);
    if (blank.type == kK95BlankType && trimmed(sales.text(sale, "K95NUMBER")) == number)
        return true;
    if (integerOf(sales.value(sale, "IDBSO")) != blank.type) return false;
    for (const char* column : {"BSONUMBER", "IDNUMBER", "IDBSOFINE"})
        if (trimmed(sales.text(sale, column)) == number) return true;
    return false;
}

// Whether two namings of one type and number name one blank: series that
// both record differ, or one records none and the stock holds the number in
// a series other than the one the other records, where that one stands.
bool sameBlank(const StockNumbers& stock, const BlankNaming& a, const BlankNaming& b) {
    if (!a.series.empty() && !b.series.empty()) return a.series == b.series;
    const std::string& recorded = a.series.empty() ? b.series : a.series;
    if (recorded.empty()) return true;
    const auto [first, last] = stock.equal_range({a.type, a.number});
    return std::none_of(first, last, [&](const auto& blank) { return blank.second != recorded; });
}

// A blank is one sale's, with the refunds and penalties of that sale: two
// sales of the other kinds never name one blank, whether the stock holds it
// or not.
void findSharedBlanks(Reading& reading) {
    std::map<std::pair<long long, std::string>, std::vector<const BlankNaming*>> byNumber;
    for (const BlankNaming& naming : reading.namedBlanks)
        if (naming.marks) byNumber[{naming.type, naming.number}].push_back(&naming);
    for (const auto& [blank, namings] : byNumber)
        for (size_t i = 0; i < namings.size(); ++i)
            for (size_t j = i + 1; j < namings.size(); ++j) {
                const BlankNaming& a = *namings[i];
                const BlankNaming& b = *namings[j];
                if (a.sale == b.sale || !sameBlank(reading.stock, a, b)) continue;
                reading.lines.insert("SELL " + std::to_string(std::min(a.sale, b.sale)) +
                                     ", SELL " + std::to_string(std::max(a.sale, b.sale)) +
                                     ": both name " + a.text());
            }
}

void findBlanks(const Tables& tables, Reading& reading) {
    const auto sales = tables.find("SELL");
    const auto stock = tables.find("BSOORDER");
    if (sales == tables.end() || stock == tables.end()) return;
    for (const auto& [table, columns] : kBlankColumns)
        for (const char* column : columns)
            if (!tables.at(table).has(column)) return;
    const TableRows& sell = sales->second;
    std::map<long long, size_t> saleAt;
    for (size_t i = 0; i < sell.size(); ++i) saleAt[sell.key(i)] = i;
    // The stock by type and number, as the sale's checks look a blank up.
    std::multimap<std::pair<long long, std::string>, Blank> byNumber;
    for (size_t i = 0; i < stock->second.size(); ++i) {
        const TableRows& rows = stock->second;
        const Blank blank{rows.key(i),
                          rows.value(i, "IDBSO").isNull() ? -1 : rows.value(i, "IDBSO").toInt64(),
                          rows.text(i, "NUMBER"), trimmed(rows.text(i, "SERIA")),
                          integerOf(rows.value(i, "IDSELL"))};
        byNumber.emplace(std::make_pair(blank.type, blank.number), blank);
        reading.stock.emplace(std::make_pair(blank.type, blank.number), blank.series);
        if (!blank.sale) continue;
        reading.markedStock.emplace(std::make_pair(blank.type, blank.number), blank.series);
        const auto marker = saleAt.find(*blank.sale);
        if (marker != saleAt.end() && !saleNames(sell, marker->second, blank))
            reading.lines.insert("BSOORDER " + std::to_string(blank.id) + ": marked used by SELL " +
                                 std::to_string(*blank.sale) + ", which does not name it");
    }
    // A blank number is stored once per blank type and series.
    for (auto it = byNumber.begin(); it != byNumber.end();) {
        const auto last = byNumber.upper_bound(it->first);
        std::map<std::string, std::vector<long long>> bySeries;
        for (; it != last; ++it) bySeries[it->second.series].push_back(it->second.id);
        for (const auto& [series, ids] : bySeries) {
            if (ids.size() < 2) continue;
            std::string keys;
            for (const long long id : ids) keys += (keys.empty() ? "" : ", ") + std::to_string(id);
            const BlankNaming blank{0, std::prev(last)->first.first, std::prev(last)->first.second,
                                    series, false};
            reading.lines.insert("BSOORDER " + keys + ": " + blank.text() + " stored twice");
        }
    }
    // A blank a stored sale names is not free (see BlankNaming::marks for
    // the refunds and penalties, judged against the start).
    for (size_t i = 0; i < sell.size(); ++i) {
        const auto type = integerOf(sell.value(i, "IDBSO"));
        const std::string number = sell.text(i, "BSONUMBER");
        const auto operation = integerOf(sell.value(i, "IDOPERATIONTYPE"));
        const bool marks = operation != mvschema::otRefund && operation != mvschema::otPenalty;
        if (type && !number.empty())
            reading.namedBlanks.push_back(
                {sell.key(i), *type, number, trimmed(sell.text(i, "BSOSERIA")), false, marks});
        const std::string k95 = sell.text(i, "K95NUMBER");
        if (!k95.empty())
            reading.namedBlanks.push_back({sell.key(i), kK95BlankType, k95, "", true, marks});
    }
    for (const BlankNaming& naming : reading.namedBlanks)
        if (naming.marks && holds(reading.stock, naming) && !holds(reading.markedStock, naming))
            reading.lines.insert(freeLine(naming));
    findSharedBlanks(reading);
}

void findFractions(const Tables& tables, Reading& reading) {
    for (const auto& [table, columns] : moneyColumns()) {
        const auto rows = tables.find(table);
        if (rows == tables.end()) continue;
        for (size_t i = 0; i < rows->second.size(); ++i)
            for (const char* column : columns) {
                const db::Value value = rows->second.value(i, column);
                if (value.isNull()) continue;
                const double kopecks = value.toDouble() * 100;
                if (std::fabs(kopecks - std::round(kopecks)) <= kKopeckTolerance) continue;
                reading.lines.insert(table + " " + std::to_string(rows->second.key(i)) + ": " +
                                     column + " " + numberText(value.toDouble()) +
                                     " is not in whole kopecks");
            }
    }
}

bool fileGone(const db::ConnectionParams& database) {
    if (db::isServerName(database.database)) return false;
    std::error_code ec;
    return !std::filesystem::exists(database.database, ec) && !ec;
}

// Runs `work` in a read-only snapshot of its own: through the open
// connection `through` where given, else on a connection of its own.
template <class Work>
auto inSnapshot(const db::ConnectionParams& database, Work work,
                db::Connection* through = nullptr) {
    std::unique_ptr<db::Connection> own;
    if (!through) own = std::make_unique<db::Connection>(database);
    db::Transaction t(through ? *through : *own, db::Isolation::SnapshotReadOnly);
    t.start();
    auto result = work(t);
    t.commit();
    if (own) own->close();
    return result;
}

std::shared_ptr<const Reading> readBooks(const db::ConnectionParams& database,
                                         db::Connection* through = nullptr) {
    return inSnapshot(
        database,
        [](db::Transaction& t) {
            auto reading = std::make_shared<Reading>();
            const Schema schema(t);
            const Tables tables = readTables(t, schema);
            readGenerators(t, schema, *reading);
            findDangling(tables, *reading);
            findBlanks(tables, *reading);
            findFractions(tables, *reading);
            return std::shared_ptr<const Reading>(std::move(reading));
        },
        through);
}

// The row named by a dangling reference was there at the start, or was
// drawn by this office's generator during the test, and it is gone.
bool goneSince(const Reading& start, const Reading& end, const Dangling& d) {
    if (start.dangling.count(d)) return false;
    const auto keys = start.keys.find(d.named);
    if (keys != start.keys.end() && keys->second.count(d.key)) return true;
    const auto before = start.generators.find(d.named);
    const auto after = end.generators.find(d.named);
    return before != start.generators.end() && after != end.generators.end() &&
           d.key > before->second && d.key <= after->second;
}

std::string danglingLine(const Dangling& d, const std::string& how) {
    return d.table + " " + std::to_string(d.row) + ": " + d.column + " names " + d.named + " " +
           std::to_string(d.key) + ", " + how;
}

// Every promise a reading finds broken, one line each.
std::set<std::string> listed(const Reading& reading) {
    std::set<std::string> lines = reading.lines;
    for (const Dangling& d : reading.dangling) lines.insert(danglingLine(d, "which is not there"));
    return lines;
}

std::vector<std::string> compared(const Reading& start, const Reading& end) {
    std::vector<std::string> lines;
    std::set_difference(end.lines.begin(), end.lines.end(), start.lines.begin(), start.lines.end(),
                        std::back_inserter(lines));
    for (const Dangling& d : end.dangling)
        if (goneSince(start, end, d)) lines.push_back(danglingLine(d, "which is gone"));
    // A blank a sale names by its number is gone when the start held it; a
    // refund's or a penalty's is freed when the start had it marked.
    for (const BlankNaming& naming : end.namedBlanks) {
        if (!holds(end.stock, naming) && holds(start.stock, naming))
            lines.push_back("SELL " + std::to_string(naming.sale) + ": names " + naming.text() +
                            ", which is gone");
        if (!naming.marks && holds(end.stock, naming) && !holds(end.markedStock, naming) &&
            holds(start.markedStock, naming))
            lines.push_back(freeLine(naming));
    }
    return lines;
}

// The rows of one sale a save with nothing typed must leave as they are.
RowTexts saleRows(db::Transaction& t, long long saleId) {
    const Schema schema(t);
    RowTexts rows;
    const auto read = [&](const std::string& table, const std::string& sql, int keyColumns) {
        db::Statement select(t, sql);
        for (size_t i = 0; i < select.paramCount(); ++i) select.setParam(i, db::Value(saleId));
        select.execute();
        while (select.fetch()) {
            std::string name = table;
            for (int i = 0; i < keyColumns; ++i)
                name += " " + textOf(select, static_cast<size_t>(i));
            auto& columns = rows[name];
            for (size_t i = 0; i < select.columnCount(); ++i)
                columns[select.column(i).name] = textOf(select, i);
        }
    };
    read("SELL", "select * from SELL where IDSELL = ?", 1);
    read("CUPON", "select * from CUPON where SELLID = ?", 1);
    read("TAXES", "select * from TAXES where IDSELL = ?", 1);
    read("TRACE", "select * from TRACE where IDSELL = ?", 1);
    if (schema.has("GIVENAMOUNT"))
        read("GIVENAMOUNT",
             "select trim(TABLENAME), ROWKEY, trim(COLUMNNAME), GIVEN, STORED from GIVENAMOUNT "
             "where "
             "(TABLENAME = 'SELL' and ROWKEY = ?) or "
             "(TABLENAME = 'CUPON' and ROWKEY in (select CUPONID from CUPON where SELLID = ?))",
             3);
    return rows;
}

std::vector<std::string> movedRows(long long saleId, const RowTexts& before,
                                   const RowTexts& after) {
    std::vector<std::string> lines;
    const std::string save = "a save of SELL " + std::to_string(saleId) + " with nothing typed ";
    for (const auto& [name, columns] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            lines.push_back(save + "removed " + name);
            continue;
        }
        std::string changes;
        for (const auto& [column, value] : columns) {
            const auto found = now->second.find(column);
            const std::string then = found == now->second.end() ? "<no column>" : found->second;
            if (then != value)
                changes += (changes.empty() ? "" : ", ") + column + " " + value + " -> " + then;
        }
        if (!changes.empty()) lines.push_back(save + "changed " + name + ": " + changes);
    }
    for (const auto& [name, columns] : after)
        if (!before.count(name)) lines.push_back(save + "added " + name);
    return lines;
}

}  // namespace

BooksChecked::BooksChecked(db::ConnectionParams database) : m_database(std::move(database)) {
    readStart(nullptr);
}

BooksChecked::BooksChecked(db::ConnectionParams database, std::string copiedFrom)
    : m_database(std::move(database)), m_copiedFrom(std::move(copiedFrom)) {}

BooksChecked::~BooksChecked() {
    if (fileGone(m_database)) return;
    try {
        if (const std::vector<std::string> unexcused = unexcusedAtStart(); !unexcused.empty()) {
            std::ostringstream text;
            text << "the books of " << m_database.database
                 << " started with what the program could not have made; a test puts such rows "
                    "in through setUp, named by the shape an office comes by them in:";
            for (const std::string& line : unexcused) text << "\n  " << line;
            ADD_FAILURE() << text.str();
        }
        std::vector<std::string> lines = newlyBroken();
        if (lines.empty()) return;
        std::ostringstream text;
        text << "the books of " << m_database.database
             << " break what the program promises of its rows, "
             << "which the test's start kept:";
        for (const std::string& line : lines) text << "\n  " << line;
        std::map<std::string, std::vector<std::string>> byShape;
        for (const auto& [line, shape] : m_excused) byShape[shape].push_back(line);
        for (const auto& [shape, excused] : byShape) {
            text << "\nthe start excused as \"" << shape << "\":";
            for (const std::string& line : excused) text << "\n  " << line;
        }
        ADD_FAILURE() << text.str();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the books of " << m_database.database
                      << " could not be read at the end: " << e.what();
    }
}

void BooksChecked::startHere(db::Connection* through) {
    m_brokenBefore.clear();
    readStart(through);
}

void BooksChecked::readStart(db::Connection* through, const std::string& shape,
                             const std::set<std::string>& before) {
    try {
        m_start = readBooks(m_database, through);
        m_unread = false;
        if (!m_setUp) {
            const std::set<std::string> lines = listed(*m_start);
            m_asBuilt.insert(lines.begin(), lines.end());
        }
        if (!shape.empty())
            for (const std::string& line : listed(*m_start))
                if (!before.count(line)) m_excused.emplace(line, shape);
    } catch (const std::exception& e) {
        m_start.reset();
        m_unread = true;
        ADD_FAILURE() << "the books of " << m_database.database
                      << " could not be read at the start: " << e.what();
    }
}

void BooksChecked::setUp(const std::string& shape, const std::function<void()>& setup,
                         db::Connection* through) {
    std::set<std::string> before;
    if (const std::shared_ptr<const Reading> begun = start()) {
        const std::shared_ptr<const Reading> now = readBooks(m_database, through);
        for (const std::string& line : compared(*begun, *now))
            if (std::find(m_brokenBefore.begin(), m_brokenBefore.end(), line) ==
                m_brokenBefore.end())
                m_brokenBefore.push_back(line);
        // Broken by the test's actions (told at the end) or by the start:
        // no part of the shape.
        before = listed(*now);
    }
    m_setUp = true;
    setup();
    readStart(through, shape, before);
}

std::shared_ptr<const BooksChecked::Reading> BooksChecked::start() const {
    if (m_start || m_unread) return m_start;
    try {
        // A test copying its database again and again starts from the same
        // file, which it leaves as it is: read once in the process.
        static std::map<std::string, std::shared_ptr<const Reading>> sources;
        std::shared_ptr<const Reading>& source = sources[m_copiedFrom];
        if (!source) source = readBooks({m_copiedFrom});
        m_start = source;
        if (!m_setUp) m_asBuilt = listed(*m_start);
    } catch (const std::exception& e) {
        m_unread = true;
        ADD_FAILURE() << "the books of " << m_copiedFrom << ", the start of " << m_database.database
                      << ", could not be read: " << e.what();
    }
    return m_start;
}

void BooksChecked::nothingTyped(long long saleId, const std::function<void()>& save) {
    if (!m_reader) m_reader = std::make_unique<db::Connection>(m_database);
    const auto rows = [&] {
        return inSnapshot(
            m_database, [saleId](db::Transaction& t) { return saleRows(t, saleId); },
            m_reader.get());
    };
    const RowTexts before = rows();
    save();
    for (const std::string& line : movedRows(saleId, before, rows()))
        m_brokenBefore.push_back(line);
}

std::vector<std::string> BooksChecked::brokenNow() const {
    const std::set<std::string> lines = listed(*readBooks(m_database));
    return {lines.begin(), lines.end()};
}

std::vector<std::string> BooksChecked::unexcusedAtStart() const {
    const std::shared_ptr<const Reading> begun = start();
    if (!begun) return {};
    std::set<std::string> lines = m_asBuilt;
    for (const std::string& line : listed(*begun))
        if (!m_excused.count(line)) lines.insert(line);
    return {lines.begin(), lines.end()};
}

std::vector<std::string> BooksChecked::newlyBroken() const {
    const std::shared_ptr<const Reading> begun = start();
    if (!begun) return {};
    const std::shared_ptr<const Reading> end = readBooks(m_database);
    std::vector<std::string> lines = m_brokenBefore;
    for (const std::string& line : compared(*begun, *end))
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
