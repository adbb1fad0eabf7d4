// The built database against the schema the program reads: every table with
// its columns in order, its key, every generator and every view, compared
// with the server's system tables.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/schema/schema_test_support.h"

namespace {

using Names = std::vector<std::string>;
using schema_test::query;

// The tail shared by most tables, appended through with(). Its order counts, because table columns
// are compared as ordered lists.
const Names kStamps = {"REP_ID", "DATE_CHANGE", "DATE_REP"};

// Takes the first list by value, so shared lists such as kStamps stay unchanged. Calls nest:
// with(kStamps, {"CLOSED"}) gives REP_ID, DATE_CHANGE, DATE_REP, CLOSED, and the outer call puts
// that after the table's own columns.
Names with(Names names, const Names& tail) {
    names.insert(names.end(), tail.begin(), tail.end());
    return names;
}

// One row of the expected schema. An entry that leaves out keyTail gets an empty list, which means
// a key of one column; GIVENAMOUNT fills it, so its key is TABLENAME, ROWKEY, COLUMNNAME.
struct ExpectedTable {
    std::string name;
    std::string key;
    Names columns;   // in table order
    Names keyTail;   // the key's further columns, in key order
};

// Columns in insert order; a computed column stands where the dataset reads it back.
const std::vector<ExpectedTable>& tables() {
    // Built on the first call and shared by the tests after that. A table added to the schema
    // needs an entry here, or the test of relation names fails; a new column must go in at its
    // real position, not just anywhere in the list.
    static const std::vector<ExpectedTable> expected = {
        {"SELL", "IDSELL",
         with({"IDSELL", "IDBSO", "IDTARIFF", "IDCARRYTYPE", "IDPAYTYPE", "IDPERSON",
               "IDOPERATIONTYPE", "IDBSOEXCHANGE", "IDAIR", "PASSENGER", "SELLDATE",
               "DEPARTUREDATE", "K95NUMBER", "FIRM", "DOCTYPE", "BSOSERIA", "BSONUMBER",
               "IDBSOFINE", "PERSENT", "FIRSTDATE", "DOVERENNOST", "COMMISION", "TAXRU", "CKS",
               "AGS", "IVU", "BACKPAY", "TAXNDS", "PRICE", "BRON", "FINE", "ITOGO", "VSEGO",
               "SBORVPD", "VSEGOSPASS", "NOTES", "FLIGHT", "TARIF_CODE", "PRICEP", "TAXRUP",
               "CKSP", "AGSP", "ITOGP", "IDPLACE", "COMMISIONP", "FUEL", "AFES", "IVUP", "CPUI",
               "BRONCLASS", "CURS", "IDCURRENCY", "NDS", "IDNUMBER", "BRONNUMBER",
               "COMMISION_NAL"},
              with(kStamps, {"CLOSED", "PAYCODE", "TRACE_RZD", "IDPKP", "IDCOUNTRY"}))},
        {"CUPON", "CUPONID",
         with({"CUPONID", "SELLID", "AIRID", "CUPONNUMBER", "K95NUMBER", "IDBSOFINE", "PERSENT",
               "COMMISION", "TAXRU", "CKS", "AGS", "IVU", "BACKPAY", "TAXNDS", "PRICE", "BRON",
               "FINE", "ITOGO", "VSEGO", "SBORVPD", "FLIGHT", "TARIF_CODE", "PRICEP", "TAXRUP",
               "CKSP", "AGSP", "ITOGP", "VSEGOSPASS", "FUEL", "AFES", "FUELP", "BACKPAYP",
               "SBORVPDP", "BRONP", "IVUP", "DATEDEPART", "STO", "COMMISIONP"},
              with(kStamps, {"CLOSED"}))},
        {"GIVENAMOUNT", "TABLENAME", {"TABLENAME", "ROWKEY", "COLUMNNAME", "GIVEN", "STORED"},
         {"ROWKEY", "COLUMNNAME"}},
        {"SALESAVEMARK", "DESK", {"DESK", "MARK"}, {}},
        {"SCHEMAVERSION", "VERSION", {"VERSION"}, {}},
        {"TAXES", "IDTAXES", with({"IDTAXES", "TAXCODE", "TAXSUMMA", "IDSELL"}, kStamps)},
        {"TRACE", "IDTRACE", with({"IDTRACE", "CITYFROM", "IDSELL"}, kStamps)},
        {"PASSENGER", "IDPASSENGER",
         with({"IDPASSENGER", "IDFIRM", "IDDOCUMENTTYPE", "FIRM", "PASSENGERNAME", "DOCUMENTSERIA",
               "DOCUMENTNUMBER", "VPDSERIA", "VPDNUMBER"},
              kStamps)},
        {"BSO", "IDBSO", with({"IDBSO", "IDAIR", "BSONAME", "PERSENT"}, kStamps)},
        {"BSOORDER", "IDBSOORDER",
         with({"IDBSOORDER", "IDBSO", "SERIA", "NUMBER", "BSODATAIN", "BSODATAOUT", "IDPERSON",
               "IDSELL"},
              with(kStamps, {"CLOSED"}))},
        {"BSOLOG", "IDBSOLOG",
         with({"IDBSOLOG", "IDBSOORDER", "IDPERSON", "DATEIN", "DATEOUT"}, kStamps)},
        {"BSOPAY", "IDBSOPAY", {"IDBSOPAY", "IDBSO", "IDCARRYTYPE", "PAYDATE", "SUMMA"}},
        {"INKASSA", "IDINKASSA",
         with({"IDINKASSA", "IDPERSON", "INKASSADATE", "SUMMA", "CODE", "TOPERSON"},
              with(kStamps, {"TOFIRM"}))},
        {"INKASSACODE", "IDINKASSACODE", with({"IDINKASSACODE", "INKASSACODENAME"}, kStamps)},
        // RETURN is a reserved word of the server: the refunds column is RETURN_.
        {"OSTATOK", "IDOSTATOK",
         with({"IDOSTATOK", "IDPERSON", "DATES", "OSTATOKIN", "OSTATOKOUT", "PRIHODNAL", "INKASSA",
               "VT", "VZ", "PP", "TICKETS", "ANULIR", "RETURN_", "K95"},
              kStamps)},
        {"WORKDAYS", "IDWORKDAYS", with({"IDWORKDAYS", "IDPERSON", "WORKDATE"}, kStamps)},
        {"PERSENT", "IDPERSENT",
         {"IDPERSENT", "IDBSO", "IDAIR", "IDCARRY", "IDTRACE", "IDPAY", "ENDDATE", "PERSENT",
          "SUBPERSENT", "DELETED", "SUMMA", "FLIGHT", "IDDOGOVOR", "REP_ID", "DATE_CHANGE",
          "DATE_REP", "SUBSUMMA", "IDCITY1", "IDCITY2"}},
        {"USERS", "IDUSERS", with({"IDUSERS", "LOGIN", "IDPERSON", "IDROLE", "PASSWORD1"}, kStamps)},
        {"USERROLE", "IDROLE", with({"IDROLE", "ROLENAME"}, kStamps)},
        {"MENU", "IDMENU",
         with({"IDMENU", "MENUNAME", "PARENTMENU", "ITEM1", "ITEM2", "ITEM3"}, kStamps)},
        {"USERMENU", "IDUSERMENU", with({"IDUSERMENU", "IDMENU", "IDROLE", "ACCESS"}, kStamps)},
        {"USERLOG", "IDUSERLOG", {"IDUSERLOG", "IDUSERS", "DATEIN", "DATEOUT"}},
        {"AIRCOMPANY", "IDAIRCOMPANY",
         with({"IDAIRCOMPANY", "AIRCOMPANYNAME", "AIRCOMPANYCODE", "AIRCOMPANY_PREFICS"}, kStamps)},
        {"TARIFFTYPE", "IDTARIFFTYPE", with({"IDTARIFFTYPE", "TARIFFNAME"}, kStamps)},
        {"CARRYTYPE", "IDCARRYTYPE", with({"IDCARRYTYPE", "CARRYTYPENAME"}, kStamps)},
        {"CITY", "IDCITY", with({"IDCITY", "CITYNAME", "CITYCODE", "CITYTYPE"}, kStamps)},
        {"PAYTYPE", "IDPAYTYPE",
         with({"IDPAYTYPE", "PAYTYPENAME", "PAYCODE"}, with(kStamps, {"ENGNAME"}))},
        {"OPERATIONTYPE", "IDOPERATIONTYPE",
         with({"IDOPERATIONTYPE", "OPERATIONNAME"}, with(kStamps, {"ENGNAME"}))},
        {"DOCUMENTTYPE", "IDDOCUMENTTYPE", with({"IDDOCUMENTTYPE", "DOCUMENTTYPENAME"}, kStamps)},
        {"CURRENCY", "IDCURRENCY", with({"IDCURRENCY", "NAMECURRENCY", "CODECURRENCY"}, kStamps)},
        {"COUNTRY", "ID_AURA",
         with({"ID_AURA", "CODE_RUS", "CODE_LAT", "SNAME_RUS", "LNAME_LAT", "LNAME_RUS",
               "WR_NAME"},
              kStamps)},
        {"PKP", "PKPID", with({"PKPID", "PKP"}, kStamps)},
        {"PLACE", "PLACE_ID", with({"PLACE_ID", "PLACE_NAME", "VALIDATOR"}, kStamps)},
        {"VALIDATOR", "IDVALIDATOR",
         with({"IDVALIDATOR", "VALIDATORNUMBER", "IDPLACE"}, with(kStamps, {"IDBSO"}))},
        {"FIRM", "IDFIRM", with({"IDFIRM", "FIRMNAME", "DELETED"}, kStamps)},
        {"PERSON", "IDPERSON",
         with({"IDPERSON", "PERSONNAME", "PERSONCODE", "OSTATOK", "KASSA", "SUBMORVEL", "REPORT"},
              kStamps)},
        {"DOGOVORTYPE", "IDDOGTYPE", with({"IDDOGTYPE", "TYPETEXT"}, kStamps)},
        {"DOGOVOR", "IDDOGOVOR",
         with({"IDDOGOVOR", "NUMBER", "BEGDATE", "IDFIRM", "TEXT", "ENDDATE", "DOGTYPE"}, kStamps)},
        {"REPORT", "IDREPORT",
         with({"IDREPORT", "REPORTNAME", "REPORTCODE", "BSOCODE", "PAYCODE", "CARRYCODE",
               "OPERCODE"},
              kStamps)},
        {"TRAIFF", "IDTARIFF",
         with({"IDTARIFF", "IDAIRCOMPANY", "IDTARIFFTYPE", "TAX", "TARIFFBEGDATE",
               "TARIFFENDDATE"},
              kStamps)},
        // The importer's tables: workbook columns 1-37 by position after the key.
        {"AMADEUS", "IDAMADEUS",
         {"IDAMADEUS", "TKDATE", "RECLOC", "OFFICEIDBK", "OFFICEIDTR", "OFFICEIDTK", "LASTNAME",
          "FIRSTNAME", "TITLE", "TICKETNO", "STATUS", "DEPDATE", "TYPE", "VALIDCAR", "ROUTE",
          "COMMISION", "TAXES", "FAREEQ", "SERVICEFEEMAIN", "SERVICEFEEVAT", "TOTAL", "REMARK1",
          "REMARK2", "REMARK3", "REMARK", "VOIDDATE", "REFUNDDATE", "REISSUEDATE", "HF",
          "SIGNINBOOKING", "SIGNINTICKETING", "ETKTDIR", "FORMATPAYMENT", "FARE", "INTERLINE",
          "FLIGHTCLASS", "REFUND", "BALANCE", "CITY1", "CITY2", "CITY3", "CITY4", "CITY5", "CITY6",
          "CITY7", "BSONAME", "NUMBER", "IDPAYTYPE", "IDAIR", "IDOPER", "IDCITY1", "IDCITY2",
          "IDCITY3", "IDCITY4", "IDCITY5", "IDCITY6", "IDCITY7", "IDBSOORDER", "IDSELL",
          "IMPORT_FLAG"}},
        {"IMPORT", "IDIMPORT", {"IDIMPORT"}},
    };
    return expected;
}

// What a view must offer. Unless exact is set, further columns and another order are accepted, so
// a view may grow as long as it keeps clear of the forbidden names.
struct ExpectedView {
    std::string name;
    Names required;   // the columns the program reads
    Names forbidden;  // names readers use unqualified beside this view
    // When set, the test compares the whole list and doesn't look at forbidden, so names put there
    // for an exact view would have no effect.
    bool exact = false;  // the required list is the whole view, in order
};

// Required of VSTAT, VSTATSUB and VSTATPLACE after their own leading columns. None of the three is
// exact, so here the order carries no meaning.
const Names kStatSums = {"PRICE", "PRICEP", "FINE", "TAXRU", "TAXRUP", "CKS", "CKSP", "AGS",
                         "AGSP", "IVU", "IVUP", "BACKPAY", "BACKPAYP", "BRON", "BRONP",
                         "SBORVPD", "SBORVPDP", "TAXNDS", "FUEL", "FUELP"};
// The common base of the three coupon views. VCUPONS_NEW and VCUPONS_LAZY each require 13 names
// more, so a name added here is demanded of all three, while one that only the later two need
// belongs in their own tails.
const Names kCuponColumns = {
    "IDSELL", "SELLDATE", "DEPARTUREDATE", "IDBSO", "BSONAME", "SERIA", "NUMBER", "CUPONNUMBER",
    "IDOPERATIONTYPE", "IDPAYTYPE", "IDCARRYTYPE", "IDNUMBER", "IDBSOFINE", "NUMB1",
    "AIRCOMPANYCODE", "AIRCOMPANY_PREFICS", "PERSONNAME", "VALIDATOR", "PLACENAME",
    "PASSENGERNAME", "DOCUMENTSERIA", "DOCUMENTNUMBER", "VPDSERIA", "VPDNUMBER", "FLIGHT",
    "TARIF_CODE", "BRONCLASS", "NAMECURRENCY", "CURS", "PERSENT", "COMMISION", "PRICE", "PRICEP",
    "TAXRU", "TAXRUP", "AGS", "AGSP", "CKS", "CKSP", "FUEL", "FUELP", "IVU", "BACKPAY", "BRON",
    "FINE", "ITOGO", "ITOGOP", "VSEGOSPASS"};
// The complete column list of VTMP, VTMP1 and VTMPK95. All three are exact, so changing one of
// these views means giving it a list of its own or changing the others too.
const Names kRepairColumns = {"IDBSOORDER", "BSONUMBER", "NUMBER", "SELLS", "IDSELL"};

// The expected views, read by both the test of relation names and the test of view columns. A view
// missing here is reported as an unexpected relation.
const std::vector<ExpectedView>& views() {
    static const std::vector<ExpectedView> expected = {
        {"VCUPONS", kCuponColumns, {"BSOFINE", "SUBMORVEL", "AIRCOMPANYNAME", "SELLID"}},
        {"VCUPONS_NEW",
         with(kCuponColumns, {"K95NUMBER", "NOTES", "PAYCODE", "FIRMNAME", "BRONNUMBER", "AFES",
                              "BACKPAYP", "BRONP", "IVUP", "SBORVPD", "SBORVPDP", "PAYTYPENAME",
                              "PERSONCODE"}),
         {"BSOFINE", "SUBMORVEL", "AIRCOMPANYNAME"}},
        {"VCUPONS_LAZY",
         with(kCuponColumns, {"K95NUMBER", "NOTES", "PAYCODE", "FIRMNAME", "BRONNUMBER", "AFES",
                              "BACKPAYP", "BRONP", "IVUP", "SBORVPD", "SBORVPDP", "PAYTYPENAME",
                              "PERSONCODE"}),
         {"BSOFINE", "SUBMORVEL", "AIRCOMPANYNAME"}},
        // Its column order decides the suffixes of the names a join repeats.
        {"VFINE",
         {"BSOFINE", "SELLDATE", "FINE", "COMMISION", "PERSENT", "TAXRUFINE", "PAYTYPEFINE",
          "BACKPAYFINE"},
         {},
         true},
        {"VTRACE", {"IDSELL", "CITYCODE"}, {}, true},
        // The columns of the custody dataset's update object.
        {"VBSOLOG1",
         {"IDBSOLOG", "IDBSOORDER", "BSONAME", "SERIA", "NUMBER", "DATEIN", "DATEOUT", "SELLDATE",
          "PERSONNAME"},
         {},
         true},
        {"VBSOSKLAD", {"BSONAME", "SERIA", "NUMBER", "DATEIN", "DATEOUT"}, {}, true},
        {"VSELLFIRM",
         {"FIRMNAME", "SELLDATE", "IDPAYTYPE", "IDOPERATIONTYPE", "IDBSO", "COUNTS", "ITOGO",
          "ITOGP", "COMMISION", "COMMISIONP", "IVU", "BRON", "BACKPAY", "SBORVPD", "FUEL", "FINE"},
         {"PAYTYPENAME", "OPERATIONNAME"}},
        {"VSELLSDAY",
         {"SELLDATE", "PERSONNAME", "BSONAME", "OPERATIONNAME", "PAYTYPENAME", "COUNTS", "PRICE",
          "TAXRU", "AGS", "CKS", "FUEL", "COMMISION", "VSEGOSPASS"},
         {}},
        {"VSTAT", with({"SELLDATE", "PERSONNAME"}, kStatSums), {"PLACENAME"}},
        {"VSTATSUB", with({"SELLDATE", "PERSONNAME"}, kStatSums), {"PLACENAME"}},
        {"VSTATPLACE", with({"SELLDATE", "PERSONNAME", "PLACENAME"}, kStatSums), {}},
        {"VSTATPLACE_OPER",
         {"SELLDATE", "PLACENAME", "IDOPERATIONTYPE", "PRICE", "PRICEP", "TAXRU", "TAXRUP", "AGS",
          "AGSP", "CKS", "CKSP", "IVU", "FUEL", "VSEGOSPASS"},
         {}},
        // Joined with TARIFFTYPE, AIRCOMPANY, BSO, PAYTYPE, CARRYTYPE and PERSON,
        // whose names it must not repeat.
        {"VTARIFF",
         {"IDSELL", "SELLDATE", "IDTARIFF", "IDAIR", "IDBSO", "BSONUMBER", "IDPAYTYPE",
          "IDCARRYTYPE", "PERSON", "PERSENT", "SELLPERSENT"},
         {"BSONAME", "PAYTYPENAME", "CARRYTYPENAME", "PERSONNAME", "TARIFFNAME",
          "AIRCOMPANYCODE"}},
        {"VTMP", kRepairColumns, {}, true},
        {"VTMP1", kRepairColumns, {}, true},
        {"VTMPK95", kRepairColumns, {}, true},
        {"VBUHVIEW",
         {"IDSELL", "SELLDATE", "PERSONNAME", "PAYTYPENAME", "AIRCODE", "BSONUMBER", "DATEDEPART",
          "PRICE", "TAXRU", "AGS", "CKS", "FUEL", "PERSENT", "COMMISION", "VSEGOSPASS",
          "CITYNAME1", "CITYNAME2", "CITYNAME3", "CITYNAME4", "CITYNAME5"},
         {}},
    };
    return expected;
}

// vFine is joined beside the coupon views with these names unqualified.
const Names kNotInFine = {"NUMBER", "IDBSO", "IDOPERATIONTYPE", "IDPAYTYPE", "IDCARRYTYPE",
                          "AIRCOMPANYCODE", "PRICE", "TAXRU", "AGS", "CKS", "BSONUMBER",
                          "IDBSOFINE", "BSONAME", "SERIA", "CUPONNUMBER", "PERSONNAME"};

// Compared as a set, so the order is free. Not every table has an entry: USERS, MENU and PLACE,
// for example, have none, and adding a generator for them to the schema without listing it here
// fails the test.
const Names kGenerators = {
    "GEN_SELL_ID", "GEN_CUPON_ID", "GEN_TAXES_ID", "GEN_TRACE_ID", "GEN_PASSENGER_ID",
    "GEN_BSO_ID", "GEN_BSOORDER_ID", "GEN_BSOLOG_ID", "GEN_BSOPAY_ID", "GEN_INKASSA_ID",
    "GEN_INKASSACODE_ID", "GEN_OSTATOK_ID", "GEN_WORKDAYS_ID", "GEN_PERSENT_ID", "GEN_USERLOG_ID",
    "GEN_AIRCOMPANY_ID", "GEN_TRAIFF_ID", "GEN_CARRYTYPE_ID", "GEN_CITY_ID", "GEN_PAYTYPE_ID",
    "GEN_OPERATIONTYPE_ID", "GEN_DOCUMENTTYPE_ID", "GEN_CURRENCY_ID", "GEN_VALIDATOR_ID",
    "GEN_FIRM_ID", "GEN_PERSON_ID", "GEN_DOGOVORTYPE_ID", "GEN_DOGOVOR_ID", "GEN_REPORT_ID",
    "GEN_AMADEUS_ID"};

// GoogleTest makes a new fixture object for each test, so every test works on its own database
// copy and its own maps, and nothing one test changes reaches the next.
class SchemaNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = schema_test::openCopy(dir);
        // One query fills both members. The names are trimmed because the system tables may pad
        // them with blanks, which would break the comparisons; a null system flag counts as a user
        // relation, and a relation with no view BLR is a table.
        for (const auto& row : query(*conn,
                 "select trim(f.rdb$relation_name), trim(f.rdb$field_name), "
                 "       iif(r.rdb$view_blr is null, 0, 1) "
                 "from rdb$relation_fields f "
                 "join rdb$relations r on r.rdb$relation_name = f.rdb$relation_name "
                 "where coalesce(r.rdb$system_flag, 0) = 0 "
                 "order by f.rdb$relation_name, f.rdb$field_position")) {
            // Rows arrive sorted by field position, so appending keeps the columns in table order.
            // The list for a relation is created by its first row.
            columns[row[0]].push_back(row[1]);
            // The flag repeats on every column row of a view; the set keeps the name once.
            if (row[2] == "1") viewNames.insert(row[0]);
        }
    }

    // Declared before the connection, because members are destroyed in reverse order: the
    // connection closes first, and the directory with whatever it keeps goes after it.
    testing_support::TempDir dir;
    std::unique_ptr<db::Connection> conn;
    // The tests read this with operator[], which gives an empty list for a relation that doesn't
    // exist. A missing table therefore shows up as a failed comparison, not as a crash.
    std::map<std::string, Names> columns;  // relation -> columns in position order
    std::set<std::string> viewNames;
};

// Comparing two sets catches both directions: a relation the schema lacks and one that no list
// mentions.
TEST_F(SchemaNamesTest, EveryTableAndViewAndNothingElse) {
    std::set<std::string> expected;
    for (const auto& table : tables()) expected.insert(table.name);
    for (const auto& view : views()) expected.insert(view.name);
    std::set<std::string> actual;
    for (const auto& [name, unused] : columns) actual.insert(name);
    EXPECT_EQ(actual, expected);
    // The set comparison can't tell a view from a table, so a table created under a view's name
    // would pass it. This loop requires that the server holds a view definition for each.
    for (const auto& view : views()) EXPECT_TRUE(viewNames.count(view.name)) << view.name;
}

TEST_F(SchemaNamesTest, TablesHaveTheirColumnsInInsertOrder) {
    for (const auto& table : tables()) {
        // Vector equality checks names, order and length together. An INSERT without a column list
        // fills columns by position, so swapping IDBSO and IDCARRYTYPE in BSOPAY must fail even
        // though the names are the same.
        EXPECT_EQ(columns[table.name], table.columns) << table.name;
    }
}

TEST_F(SchemaNamesTest, EachTableIsKeyedOnItsKeyColumn) {
    std::map<std::string, Names> keys;
    // A primary key constraint names its index, and the index segments name the key columns.
    // Sorting by segment position alone mixes the tables' rows, but within each table the order
    // stays right, which is all the lists need.
    for (const auto& row : query(*conn,
             "select trim(c.rdb$relation_name), trim(s.rdb$field_name) "
             "from rdb$relation_constraints c "
             "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
             "where c.rdb$constraint_type = 'PRIMARY KEY' "
             "order by s.rdb$field_position")) {
        keys[row[0]].push_back(row[1]);
    }
    for (const auto& table : tables()) {
        // For GIVENAMOUNT the expected list is TABLENAME, ROWKEY, COLUMNNAME; for SELL it is just
        // IDSELL. A table without a primary key has an empty list and fails.
        EXPECT_EQ(keys[table.name], with({table.key}, table.keyTail)) << table.name;
    }
}

TEST_F(SchemaNamesTest, EveryGeneratorAndNoOther) {
    std::set<std::string> actual;
    // Generators that the server marks as its own are left out, and a null flag counts as not
    // marked.
    for (const auto& row : query(*conn,
             "select trim(rdb$generator_name) from rdb$generators "
             "where coalesce(rdb$system_flag, 0) = 0")) {
        actual.insert(row[0]);
    }
    EXPECT_EQ(actual, std::set<std::string>(kGenerators.begin(), kGenerators.end()));
}

TEST_F(SchemaNamesTest, ViewsCarryTheColumnsTheirReadersUse) {
    for (const auto& view : views()) {
        const Names& actual = columns[view.name];
        // An exact view is settled by one ordered comparison, and the continue skips the two
        // looser loops.
        if (view.exact) {
            EXPECT_EQ(actual, view.required) << view.name;
            continue;
        }
        // Checked name by name instead of as a whole, so a failure says which column is lacking
        // and reports each one in a single run.
        for (const auto& name : view.required) {
            EXPECT_NE(std::find(actual.begin(), actual.end(), name), actual.end())
                << view.name << " lacks " << name;
        }
        // A name found in two joined relations is ambiguous when used without a qualifier, so an
        // extra column here can break a query that never asks for it.
        for (const auto& name : view.forbidden) {
            EXPECT_EQ(std::find(actual.begin(), actual.end(), name), actual.end())
                << view.name << " must not carry " << name;
        }
    }
    // VFINE is exact, yet this loop still adds something: if PRICE were put into both the view and
    // its expected list, the comparison above would pass and only this check would fail.
    for (const auto& name : kNotInFine) {
        const Names& fine = columns["VFINE"];
        EXPECT_EQ(std::find(fine.begin(), fine.end(), name), fine.end()) << name;
    }
}

// Types that readers depend on: blank numbers are text, money is double
// precision, the two server-side amounts are computed and read only.
TEST_F(SchemaNamesTest, ColumnKindsTheReadersDependOn) {
    // Keys look like SELL.PRICE. Looking up a column that doesn't exist gives a pair of empty
    // strings, which matches none of the expected codes.
    std::map<std::string, std::pair<std::string, std::string>> kinds;  // TABLE.COLUMN -> type, computed
    // Type and computed expression aren't stored with the column but with the domain it points to
    // through its field source; a column declared without a named domain gets one from the server.
    // Views are excluded, so only the tables' own columns are examined.
    for (const auto& row : query(*conn,
             "select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name), "
             "       f.rdb$field_type, iif(f.rdb$computed_blr is null, 0, 1) "
             "from rdb$relation_fields rf "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
             "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null")) {
        kinds[row[0]] = {row[1], row[2]};
    }
    // Firebird's field type codes, kept as text because the query helper returns every value as a
    // string.
    const std::string varchar = "37", dbl = "27", timestamp = "35";
    for (const char* text : {"SELL.BSONUMBER", "SELL.IDBSOFINE", "SELL.K95NUMBER", "SELL.BSOSERIA",
                             "CUPON.IDBSOFINE", "CUPON.K95NUMBER", "BSOORDER.NUMBER",
                             "BSOORDER.SERIA", "DOGOVOR.NUMBER"}) {
        EXPECT_EQ(kinds[text].first, varchar) << text;
    }
    for (const char* money : {"SELL.PRICE", "SELL.PRICEP", "SELL.COMMISION", "SELL.VSEGOSPASS",
                              "CUPON.PRICE", "CUPON.FUELP", "INKASSA.SUMMA", "BSOPAY.SUMMA",
                              "GIVENAMOUNT.GIVEN", "GIVENAMOUNT.STORED"}) {
        EXPECT_EQ(kinds[money].first, dbl) << money;
    }
    // In dialect 1 a DATE column holds both date and time and is reported as a timestamp.
    // PERSENT.REP_ID is one of these despite its name, so it can't be treated as a numeric
    // identifier.
    for (const char* date : {"SELL.SELLDATE", "PERSENT.REP_ID", "BSOLOG.DATEOUT"}) {
        EXPECT_EQ(kinds[date].first, timestamp) << date;
    }
    EXPECT_EQ(kinds["SELL.COMMISION_NAL"].second, "1");
    // The same column name behaves differently in the two tables: in CUPON the server computes
    // COMMISIONP and rejects writes to it, while in SELL it is an ordinary stored column.
    EXPECT_EQ(kinds["CUPON.COMMISIONP"].second, "1");
    EXPECT_EQ(kinds["SELL.COMMISIONP"].second, "0") << "the sale's own is written";
    EXPECT_EQ(kinds["SELL.TAXNDS"].first, "8") << "integer, whole roubles";
}

TEST_F(SchemaNamesTest, DatabaseIsDialectOneWithUtf8) {
    // Both tables hold a single row, so the join without a condition yields exactly one row.
    const auto rows = query(*conn,
                            "select mon$sql_dialect, trim(rdb$character_set_name) "
                            "from mon$database, rdb$database");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(rows, (schema_test::Rows{{"1", "UTF8"}}));
}

}  // namespace
