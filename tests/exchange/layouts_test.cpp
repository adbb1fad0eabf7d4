// The layouts as a whole: the files each export writes, their field counts,
// and agreement with the database schema the rows come from.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "exchange/layouts.h"

namespace {

using exchange::FieldKind;
using exchange::TableLayout;

// Counts only the fields proper; an optionalTail does not enter the number. The result keeps the
// order of the layouts, so comparing it checks order, spelling and width at once.
std::vector<std::pair<std::string, std::size_t>> wordsAndCounts(std::span<const TableLayout* const> layouts) {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const TableLayout* layout : layouts) out.emplace_back(layout->word, layout->fields.size());
    return out;
}

TEST(ExchangeLayouts, OperationalFilesInExportOrder) {
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"cupon", 41}, {"Sell", 63}, {"BSOOrder", 12}, {"BSOLog", 8}, {"Firm", 6},
        {"Passenger", 12}, {"Inkassa", 10}, {"trace", 6}, {"taxes", 7},
    };
    EXPECT_EQ(wordsAndCounts(exchange::operationalLayouts()), expected);
}

TEST(ExchangeLayouts, DirectoryFilesInExportOrder) {
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"AIRCOMPANY", 7}, {"BSO", 7},          {"CARRYTYPE", 5},   {"CITY", 7},
        {"CURRENCY", 6},   {"DOCUMENTTYPE", 5}, {"INKASSACODE", 5}, {"MENU", 9},
        {"OPERATIONTYPE", 5}, {"PAYTYPE", 6},   {"PERSENT", 19},    {"DOGOVOR", 10},
        {"DOGOVORTYPE", 5}, {"PERSON", 10},     {"PKP", 5},         {"PLACE", 6},
        {"TARIFFTYPE", 5}, {"TRAIFF", 9},       {"USERMENU", 7},    {"USERROLE", 5},
        {"USERS", 8},      {"Firm", 6},
    };
    EXPECT_EQ(wordsAndCounts(exchange::directoryLayouts()), expected);
    // COUNTRY is not among the directory layouts, so its width is checked apart.
    EXPECT_EQ(exchange::countryLayout().fields.size(), 10u);
}

TEST(ExchangeLayouts, WordsAreFoundWithoutRegardToCase) {
    // The comparisons are between pointers: findLayout must return the very layout object the
    // export list holds, not an equal copy.
    EXPECT_EQ(exchange::findLayout("sell"), exchange::operationalLayouts()[1]);
    EXPECT_EQ(exchange::findLayout("AirCompany"), exchange::directoryLayouts()[0]);
    EXPECT_EQ(exchange::findLayout("inkassa")->table, "INKASSA");
    EXPECT_EQ(exchange::findLayout("country"), &exchange::countryLayout());
    // Both exports share one firm layout.
    EXPECT_EQ(exchange::findLayout("firm"), exchange::directoryLayouts().back());
    EXPECT_EQ(exchange::findLayout("firm"), exchange::operationalLayouts()[4]);
    // One letter more than a known word must find nothing, so matching a prefix is not enough.
    EXPECT_EQ(exchange::findLayout("sells"), nullptr);
    // 9 operational, 22 directory and 1 country layout make 32; the shared Firm counts once,
    // leaving 31.
    EXPECT_EQ(exchange::allLayouts().size(), 31u);
}

// ---------------------------------------------------- agreement with schema

struct SchemaColumn {
    FieldKind kind;
    // Stays 0 for every kind but Numeric, and the schema test compares it for all fields.
    int scale = 0;
    bool computed = false;
};
using SchemaTable = std::map<std::string, SchemaColumn>;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Looks only at the start of the type, so lengths, "not null" and a trailing comma do not matter.
// An unknown type throws, which fails the test instead of letting a column pass unchecked.
SchemaColumn columnOf(const std::string& type) {
    if (startsWith(type, "computed")) return {FieldKind::Text, 0, true};
    if (startsWith(type, "integer") || startsWith(type, "smallint")) return {FieldKind::Integer};
    if (startsWith(type, "double precision")) return {FieldKind::Double};
    if (startsWith(type, "timestamp")) return {FieldKind::DateTime};
    if (startsWith(type, "varchar") || startsWith(type, "char")) return {FieldKind::Text};
    // For "numeric(15,2)" the text after the comma is "2)", and stoi stops at the bracket, giving
    // 2.
    if (startsWith(type, "numeric(")) return {FieldKind::Numeric, std::stoi(type.substr(type.find(',') + 1))};
    throw std::runtime_error("unknown column type: " + type);
}

// "create table SELL (" gives SELL; anything else nothing.
std::string tableStartedBy(const std::string& line) {
    const std::string prefix = "create table ";
    // The 3 stands for a name of at least one letter plus the closing " (".
    if (!startsWith(line, prefix) || line.size() < prefix.size() + 3 || line.substr(line.size() - 2) != " (")
        return {};
    return line.substr(prefix.size(), line.size() - prefix.size() - 2);
}

// "  IDSELL   integer not null," gives {IDSELL, "integer not null"}: an
// indented upper-case name, blanks, then the type.
std::optional<std::pair<std::string, std::string>> columnLine(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    if (line.empty() || line[0] != ' ' || !(in >> name)) return std::nullopt;
    // Drops indented lines that begin with a lower-case word, such as a constraint clause.
    if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") != std::string::npos) return std::nullopt;
    std::string type;
    std::getline(in >> std::ws, type);
    return std::make_pair(name, type);
}

std::map<std::string, SchemaTable> readSchema() {
    std::ifstream in(MV_SCHEMA_TABLES_SQL);
    if (!in) throw std::runtime_error("cannot read " MV_SCHEMA_TABLES_SQL);
    std::map<std::string, SchemaTable> tables;
    // Points into the map while a table is open. Adding tables does not move existing map entries,
    // so the pointer stays good; null means the line lies outside any table and is ignored.
    SchemaTable* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (const std::string table = tableStartedBy(line); !table.empty()) {
            current = &tables[table];
        } else if (startsWith(line, ");")) {
            current = nullptr;
        } else if (current) {
            if (const auto column = columnLine(line)) (*current)[column->first] = columnOf(column->second);
        }
    }
    return tables;
}

// Every field is a column of its table with the same kind, and every stored
// column travels but those the files leave out on purpose.
TEST(ExchangeLayouts, AgreeWithTheDatabaseSchema) {
    const std::map<std::string, SchemaTable> schema = readSchema();
    // Keys are "TABLE.COLUMN"; an entry here excuses a stored column from the check that it
    // travels.
    const std::set<std::string> leftOut = {"OPERATIONTYPE.ENGNAME"};
    for (const TableLayout* layout : exchange::allLayouts()) {
        const std::string table(layout->table);
        ASSERT_TRUE(schema.count(table)) << table;
        const SchemaTable& columns = schema.at(table);
        std::set<std::string> travelling;
        // A failed ASSERT inside the lambda leaves only the lambda, so the remaining fields are
        // still checked. It must come before columns.at, which would throw for a missing name.
        auto check = [&](const exchange::FieldSpec& field) {
            const std::string name(field.column);
            travelling.insert(name);
            ASSERT_TRUE(columns.count(name)) << table << "." << name;
            const SchemaColumn& column = columns.at(name);
            EXPECT_FALSE(column.computed) << table << "." << name;
            EXPECT_EQ(field.kind, column.kind) << table << "." << name;
            EXPECT_EQ(field.scale, column.scale) << table << "." << name;
        };
        for (const auto& field : layout->fields) check(field);
        for (const auto& field : layout->optionalTail) check(field);
        // The reverse direction: a column added to the schema but to no layout fails here, unless
        // it is computed or listed in leftOut.
        for (const auto& [name, column] : columns) {
            if (column.computed || travelling.count(name) || leftOut.count(table + "." + name)) continue;
            ADD_FAILURE() << table << "." << name << " is in no layout";
        }
        // The set drops duplicates, so six fields with one name repeated would give 5 against 6.
        EXPECT_EQ(travelling.size(), layout->fields.size() + layout->optionalTail.size()) << "repeated column in " << table;
    }
}

}  // namespace
