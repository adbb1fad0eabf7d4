// The data module's datasets: their SQL, the statements their update objects
// post with, generator keys, declared fields, lookups and master-detail links.
//
// The update statements are made from one description per table (its key,
// generator and columns in insert order), so every table posts the same way:
// insert lists the columns, modify sets the same columns (key included) in
// the row whose key is :OLD_<key>, delete removes that row, and refresh reads
// the columns back by the key.

#include <string>
#include <string_view>
#include <vector>

#include "core/mv_dm.h"
#include "core/delete_rules.h"

// Sets up the data module's datasets and fills the lists that the event code later works from. A
// table passes through addQuery, which names the query, gives it SQL and lists it in m_datasets,
// and then through addTable, which turns its TableDef into four statements and notes the table's
// delete rule; declared fields, lookups and master links follow. bindEvents walks m_datasets and
// asks deleteRuleFor about each entry, so the datasets must be registered before it runs: one
// added later would get no handlers. A TableDef holds only views of text and is read during
// addTable, which copies what it needs into the statements.
struct TdmMain::TableDef {
    std::string_view table;
    std::string_view key;
    std::string_view generator;  // empty: the table has none
    std::vector<std::string_view> columns;  // insert order
    // Read back by the refresh statement, never written (computed columns,
    // names from other tables as "(select ...) as NAME").
    std::vector<std::string_view> readBack = {};
};

namespace {

// The prefix goes before each name, so one list serves both halves of an insert: {"PKPID", "PKP"}
// gives "PKPID, PKP" with an empty prefix and "PKPID, PKP" with a colon on each name, ":PKPID,
// :PKP", with ":". An empty list gives an empty string.
std::string joined(const std::vector<std::string_view>& names, std::string_view prefix) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += prefix;
        out += n;
    }
    return out;
}

// Added to a table's list by withStamps. SELL names the same three by hand inside its own list, so
// a change here has to be repeated there.
const std::vector<std::string_view> kStamps = {"REP_ID", "DATE_CHANGE", "DATE_REP"};

// Some tables have columns that come after the stamps, and "after" keeps them there: {"IDPAYTYPE",
// "PAYTYPENAME", "PAYCODE"} with {"ENGNAME"} gives IDPAYTYPE, PAYTYPENAME, PAYCODE, REP_ID,
// DATE_CHANGE, DATE_REP, ENGNAME. The list is taken by value, so the caller's own is not changed.
std::vector<std::string_view> withStamps(std::vector<std::string_view> columns,
                                         std::vector<std::string_view> after = {}) {
    columns.insert(columns.end(), kStamps.begin(), kStamps.end());
    columns.insert(columns.end(), after.begin(), after.end());
    return columns;
}

}  // namespace

// Being listed in m_datasets is what brings a query under the common handlers of bindEvents: the
// post step, the commit and the error handling. The list keeps a bare pointer, so the query must
// live as long as the module uses the list.
void TdmMain::addQuery(db::Query& query, const char* name, std::initializer_list<const char*> sql,
                       db::DataSource* source) {
    query.setName(name);
    for (const char* line : sql) query.sql().add(line);
    // A query that no control shows is registered without a source, as the import queries and
    // qryCom1 are.
    if (source) source->setDataset(&query);
    m_datasets.emplace_back(name, &query);
}

// Call it after addQuery: the name set there is read here for m_updates. A query that skips this
// call has no update object and no noted delete rule, as with qryvSells and qryDogPersent.
void TdmMain::addTable(db::Query& query, db::UpdateSql& update, const TableDef& t) {
    const std::string table(t.table);
    const std::string key(t.key);

    // For PKP the two lines read "insert into PKP (PKPID, PKP, REP_ID, DATE_CHANGE, DATE_REP)" and
    // "values (:PKPID, :PKP, :REP_ID, :DATE_CHANGE, :DATE_REP)". Both come from the same list, so
    // names and values cannot fall out of step.
    update.insertSql().add("insert into " + table + " (" + joined(t.columns, "") + ")");
    update.insertSql().add("values (" + joined(t.columns, ":") + ")");

    update.modifySql().add("update " + table + " set");
    // The assignments are gathered first so that the loop below knows which one is last: each line
    // but that one ends in a comma, and a comma before "where" would be a syntax error.
    std::vector<std::string> sets;
    for (std::string_view c : t.columns) sets.push_back(std::string(c) + " = :" + std::string(c));
    for (size_t i = 0; i < sets.size(); ++i)
        update.modifySql().add("  " + sets[i] + (i + 1 < sets.size() ? "," : ""));
    // The key is itself among the columns being set, so the row has to be found by the value it
    // had before the edit. With :KEY here, an edit that changes the key would look for a row that
    // does not exist yet.
    update.modifySql().add("where " + key + " = :OLD_" + key);

    update.deleteSql().add("delete from " + table);
    update.deleteSql().add("where " + key + " = :OLD_" + key);

    // A copy is extended, so the read-back columns reach the select alone. In t.columns they would
    // also enter the insert and the update, where a "(select ...) as NAME" entry is not valid.
    std::vector<std::string_view> read = t.columns;
    read.insert(read.end(), t.readBack.begin(), t.readBack.end());
    update.refreshSql().add("select " + joined(read, ""));
    update.refreshSql().add("from " + table);
    // The current key this time, not the old one: the refresh reads a row that has already been
    // written, under the key it now has.
    update.refreshSql().add("where " + key + " = :" + key);

    query.setUpdateObject(&update);
    // With no generator named, the key is not drawn from the database and has to come with the
    // row.
    if (!t.generator.empty()) query.setGeneratorField(key, std::string(t.generator));
    m_updates.emplace_back(query.name(), &update);
    // The rule goes by table name, so two queries over one table, such as qrySell and qrySell_imp,
    // are given the same rule if that table has one.
    noteDeleteRule(query, t.table);
}

// Only the pointer is kept, so the rule must outlive the module's use of it. A table without a
// rule leaves no entry, which deleteRuleFor reports as null.
void TdmMain::noteDeleteRule(db::Dataset& dataset, std::string_view table) {
    if (const core::DeleteRule* rule = core::deleteRuleOf(table))
        m_deleteRules.emplace_back(&dataset, rule);
}

// Matches by the dataset's address, not by its name. Null is an ordinary answer: bindEvents then
// sets no delete rule, and withOwnParts hands back the handler it was given.
const core::DeleteRule* TdmMain::deleteRuleFor(const db::Dataset& dataset) const {
    for (const auto& [ruled, rule] : m_deleteRules)
        if (ruled == &dataset) return rule;
    return nullptr;
}

// Made when a delete rule is first checked and reused afterwards, so the database's connection is
// not asked for while the datasets are being set up.
core::CommittedReads& TdmMain::ruleReads() {
    if (!m_ruleReads) m_ruleReads = std::make_unique<core::CommittedReads>(IBDatabase.connection());
    return *m_ruleReads;
}

// For plain data fields, in the order given. A field that needs a label, a size or another
// property is added with addField by itself, since this keeps no reference to what it adds.
void TdmMain::addFields(db::Dataset& dataset, std::initializer_list<const char*> names) {
    for (const char* n : names) dataset.addField(n);
}

// ---------------------------------------------------------------- sale tables

void TdmMain::buildSaleTables() {
    // Held in a variable because it is used three times: for the statements of qrySell, for its
    // declared fields and, as a copy, for qrySell_imp. The two subselects fetch PERSONNAME and
    // BSONAME by key because the refresh reads from SELL alone, without the joins of the list
    // query.
    const TableDef sell{
        "SELL", "IDSELL", "GEN_SELL_ID",
        {"IDSELL", "IDBSO", "IDTARIFF", "IDCARRYTYPE", "IDPAYTYPE", "IDPERSON", "IDOPERATIONTYPE",
         "IDBSOEXCHANGE", "IDAIR", "PASSENGER", "SELLDATE", "DEPARTUREDATE", "K95NUMBER", "FIRM",
         "DOCTYPE", "BSOSERIA", "BSONUMBER", "IDBSOFINE", "PERSENT", "FIRSTDATE", "DOVERENNOST",
         "COMMISION", "TAXRU", "CKS", "AGS", "IVU", "BACKPAY", "TAXNDS", "PRICE", "BRON", "FINE",
         "ITOGO", "VSEGO", "SBORVPD", "VSEGOSPASS", "NOTES", "FLIGHT", "TARIF_CODE", "PRICEP",
         "TAXRUP", "CKSP", "AGSP", "ITOGP", "IDPLACE", "COMMISIONP", "FUEL", "AFES", "IVUP", "CPUI",
         "BRONCLASS", "CURS", "IDCURRENCY", "NDS", "IDNUMBER", "BRONNUMBER", "REP_ID",
         "DATE_CHANGE", "DATE_REP", "CLOSED", "PAYCODE", "TRACE_RZD", "IDPKP", "IDCOUNTRY"},
        {"COMMISION_NAL",
         "(select PERSONNAME from PERSON where PERSON.IDPERSON = SELL.IDPERSON) as PERSONNAME",
         "(select BSONAME from BSO where BSO.IDBSO = SELL.IDBSO) as BSONAME"}};

    // Both joins are inner, so a sale whose IDPERSON or IDBSO matches no row does not appear in
    // the list, though it is still in SELL.
    addQuery(qrySell, "qrySell",
             {"select * from Sell s", "inner join Person on (person.idperson = s.idperson)",
              "inner join BSO on (bso.idbso = s.idbso)", "Order by SellDate", "", ""},
             &dsSell);
    addTable(qrySell, updSell, sell);
    // The declared fields: the 63 written columns, the computed commission
    // (read-only, placed where the refresh reads it) and the two joined names.
    for (std::string_view c : sell.columns) {
        // This test is the one place that declares COMMISION_NAL. If REP_ID were renamed or taken
        // out of the column list, the field would no longer be declared.
        if (c == "REP_ID") qrySell.addField("COMMISION_NAL").setReadOnly(true);
        qrySell.addField(std::string(c));
    }
    // These two names match the aliases in readBack, so a refresh after a post can fill them
    // again.
    qrySell.addField("PERSONNAME");
    qrySell.addField("BSONAME");

    // The import query shares the columns but not the generator, so a row is stored under the key
    // it brings. Its plain "select * from SELL" returns no PERSONNAME or BSONAME, so the read-back
    // list is cut down to the computed commission.
    TableDef sellImport = sell;
    sellImport.generator = {};
    sellImport.readBack = {"COMMISION_NAL"};
    addQuery(qrySell_imp, "qrySell_imp", {"select * from SELL"});
    addTable(qrySell_imp, updSell_imp, sellImport);

    // One row for each day and person: three sales by one person on one day show as a single row
    // with counts = 3 and the sums of the three. It has no update object, since a grouped row
    // stands for no single stored row.
    addQuery(qryvSells, "qryvSells",
             {"Select  SellDate,PersonName,Count(*) counts, Sum(Price) Price, Sum(TaxRU) TaxRu, "
              "sum(itogo) itogo, Sum(Persent) Persent, Sum(COMMISION) COMMISION, Sum(TaxNDS) TaxNds, "
              "Sum(VsegosPass) VsegosPass From Sell s",
              "inner join Person on (person.idperson = s.idperson)", "Group by SellDate,PersonName"},
             &dsvSells);
    qryvSells.setDataSource(&dsPerson);

    // "+ 0": the sale's own rows are found through the sale's index and then
    // sorted; ordered by the bare key the server walks the key index of the
    // whole table, a cost that grows with every sale kept. Same rows, same order.
    addQuery(qryCupon, "qryCupon",
             {"select * from  CUPON ", "left join AirCompany on (idaircompany=airid)",
              "where sellid= :idsell", "Order by CUPONID + 0"},
             &dsCupon);
    // COMMISIONP is only read back for a coupon, while in SELL the column of the same name is
    // written. Moving it into the column list would make each insert and update try to write it.
    addTable(qryCupon, updCupon,
             {"CUPON", "CUPONID", "GEN_CUPON_ID",
              withStamps({"CUPONID", "SELLID", "AIRID", "CUPONNUMBER", "K95NUMBER", "IDBSOFINE",
                          "PERSENT", "COMMISION", "TAXRU", "CKS", "AGS", "IVU", "BACKPAY", "TAXNDS",
                          "PRICE", "BRON", "FINE", "ITOGO", "VSEGO", "SBORVPD", "FLIGHT",
                          "TARIF_CODE", "PRICEP", "TAXRUP", "CKSP", "AGSP", "ITOGP", "VSEGOSPASS",
                          "FUEL", "AFES", "FUELP", "BACKPAYP", "SBORVPDP", "BRONP", "IVUP",
                          "DATEDEPART", "STO"},
                         {"CLOSED"}),
              {"COMMISIONP"}});
    // The parameter is named after the sale's IDSELL, not after the coupon's own column SELLID,
    // because its value comes from the current row of qrySell. Renaming it to match SELLID would
    // break the link.
    qryCupon.setDataSource(&dsSell);

    // The "+ 0" in the order serves the same purpose as in qryCupon.
    addQuery(qryTaxes, "qryTaxes",
             {"select * from  Taxes ", "where idsell= :idsell", "Order by IDTaxes + 0"}, &dsTaxes);
    addTable(qryTaxes, updTaxes,
             {"TAXES", "IDTAXES", "GEN_TAXES_ID",
              withStamps({"IDTAXES", "TAXCODE", "TAXSUMMA", "IDSELL"})});
    qryTaxes.setDataSource(&dsSell);

    // Kept in a variable for the import query below, which takes the same columns without the
    // generator.
    const TableDef trace{"TRACE", "IDTRACE", "GEN_TRACE_ID",
                          withStamps({"IDTRACE", "CITYFROM", "IDSELL"})};
    addQuery(qryTrace, "qryTrace", {"select * from TRACE", "Where IDSELL=:IDSELL"}, &dsTrace);
    addTable(qryTrace, updTrace, trace);
    qryTrace.setDataSource(&dsSell);
    qryTrace.addField("IDTRACE");
    // The city's name is found in qryCity by CITYFROM. This is why qryTraceBeforeOpen opens
    // qryCity first if it is not yet active.
    qryTrace.addLookupField("lkpCity", "CITYFROM", qryCity, "IDCITY", "CITYNAME").setDisplayWidth(30);
    qryTrace.addField("CITYFROM");
    qryTrace.addField("IDSELL");
    // qryTraceAfterPost reads this field by name and compares its text with "МВЛ" and "ВВЛ" to set
    // the sale's carriage type. It belongs to the rules as much as to the display, so renaming or
    // removing it would break them.
    qryTrace.addLookupField("lkpCityType", "CITYFROM", qryCity, "IDCITY", "CITYTYPE");
    addFields(qryTrace, {"REP_ID", "DATE_CHANGE", "DATE_REP"});
    // Route points are edited only when a window asks for it.
    dsTrace.setAutoEdit(false);

    // As with the sale's import query, a route point keeps the key it arrives with. There is no
    // read-back list to adjust here.
    TableDef traceImport = trace;
    traceImport.generator = {};
    addQuery(qryTrace_imp, "qryTrace_imp", {"select * from trace"});
    addTable(qryTrace_imp, updTrace_imp, traceImport);

    addQuery(qryPassenger, "qryPassenger", {"select * from  PASSENGER", "order by PASSENGERNAME"},
             &dsPassenger);
    // FIRM is written as text beside IDFIRM, so a stored passenger keeps the firm's name as it was
    // when the row was saved, even if FIRM changes later.
    addTable(qryPassenger, updPassenger,
             {"PASSENGER", "IDPASSENGER", "GEN_PASSENGER_ID",
              withStamps({"IDPASSENGER", "IDFIRM", "IDDOCUMENTTYPE", "FIRM", "PASSENGERNAME",
                          "DOCUMENTSERIA", "DOCUMENTNUMBER", "VPDSERIA", "VPDNUMBER"})});
    qryPassenger.setDataSource(&dsSell);
    // No data field for FIRM: the update statements take the lookup "Firm",
    // so a saved passenger carries the name of the firm of IDFIRM.
    addFields(qryPassenger, {"IDPASSENGER", "IDFIRM", "IDDOCUMENTTYPE", "PASSENGERNAME",
                             "DOCUMENTSERIA", "DOCUMENTNUMBER", "VPDSERIA", "VPDNUMBER", "REP_ID",
                             "DATE_CHANGE", "DATE_REP"});
    qryPassenger.addLookupField("lkpDocType", "IDDOCUMENTTYPE", qryDocType, "IDDOCUMENTTYPE",
                                "DOCUMENTTYPENAME");
    // The field's name ties it to the :FIRM parameter, so it is not free to take an "lkp" name
    // like the document type above.
    qryPassenger.addLookupField("Firm", "IDFIRM", qryFirm, "IDFIRM", "FIRMNAME").setSize(50);
}

// ---------------------------------------------------------------- blank stock

void TdmMain::buildStockTables() {
    addQuery(qryBSO, "qryBSO", {"select * from BSO", "order by idbso"}, &dsBSO);
    addTable(qryBSO, updBSO,
             {"BSO", "IDBSO", "GEN_BSO_ID", withStamps({"IDBSO", "IDAIR", "BSONAME", "PERSENT"})});
    // The SQL has no parameter, so the list is not narrowed to the sale's blank. Its current row
    // therefore says nothing about the sale, and code that needs the sale's blank type reads IDBSO
    // from qrySell.
    qryBSO.setDataSource(&dsSell);
    addFields(qryBSO, {"IDBSO", "IDAIR", "BSONAME", "PERSENT"});
    qryBSO.addLookupField("lkpAir", "IDAIR", qryAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE")
        .setSize(40);
    addFields(qryBSO, {"REP_ID", "DATE_CHANGE", "DATE_REP"});

    // IDBSO stands in both joined tables, hence the "o." before it; a bare name would be ambiguous
    // to the server. The inner join leaves out a blank whose IDBSO has no row in BSO.
    addQuery(qryBSOOrder, "qryBSOOrder",
             {"select distinct idbsoorder, bsoname, o.idbso, seria, number, bsodatain, bsodataout, "
              "idsell, o.idperson, closed",
              "from BSOORDER o", "inner join bso on  o.idbso = bso.idbso", "", ""},
             &dsBSOOrder);
    // The select returns no replication stamps: posts write them as null,
    // which the data export reads as "not yet exported".
    addTable(qryBSOOrder, updBSOOrder,
             {"BSOORDER", "IDBSOORDER", "GEN_BSOORDER_ID",
              withStamps({"IDBSOORDER", "IDBSO", "SERIA", "NUMBER", "BSODATAIN", "BSODATAOUT",
                          "IDPERSON", "IDSELL"},
                         {"CLOSED"}),
              {"(select BSONAME from BSO where BSO.IDBSO = BSOORDER.IDBSO) as BSONAME"}});
    // A ":name" in this query's text is not taken as a parameter, so a condition put into it has
    // to carry its value in the text itself.
    qryBSOOrder.setParamCheck(false);

    // A table dataset, not a query, so addQuery cannot take it and its name and source are set by
    // hand. It shows the BSOORDER rows whose IDBSO equals that of the current row of qryBSO.
    tblBSO.setName("tblBSO");
    tblBSO.setTableName("BSOORDER");
    tblBSO.setIndexFieldNames("IDBSO");
    tblBSO.setMasterFields("IDBSO");
    tblBSO.setDataSource(&dsBSO);
    dsvBSO.setDataset(&tblBSO);
    // Listed by hand for the same reason; without this entry bindEvents would pass it by, and its
    // posts would run without the post step and the commit.
    m_datasets.emplace_back("tblBSO", &tblBSO);

    addQuery(qryBSOLog, "qryBSOLog", {"select *   from BSOLOG", "", ""}, &dsBSOLog);
    addTable(qryBSOLog, updBSOLog,
             {"BSOLOG", "IDBSOLOG", "GEN_BSOLOG_ID",
              withStamps({"IDBSOLOG", "IDBSOORDER", "IDPERSON", "DATEIN", "DATEOUT"})});

    // Only entries that are still open are selected. A row given a DATEOUT no longer meets the
    // condition and is gone when the query is next opened.
    addQuery(qryvBSOLog, "qryvBSOLog", {"select * from vBSOLog1", "Where DATEOUT is Null"},
             &dsvBSOLog);
    // No generator is named, so a row inserted through this query has to bring its own IDBSOLOG,
    // whereas qryBSOLog draws one from GEN_BSOLOG_ID.
    addTable(qryvBSOLog, updvBSOLog,
             {"vBSOLog1", "IDBSOLOG", "",
              {"IDBSOLOG", "IDBSOORDER", "BSONAME", "SERIA", "NUMBER", "DATEIN", "DATEOUT",
               "SELLDATE", "PERSONNAME"}});

    addQuery(qryBsoInkassa, "qryBsoInkassa", {"select *  from bsoPay", "order by PayDATE"},
             &dsBsoInkassa);
    // The stamps are left out of this description, so posts to BSOPAY neither set nor clear them.
    addTable(qryBsoInkassa, updBsoInkassa,
             {"BSOPAY", "IDBSOPAY", "GEN_BSOPAY_ID",
              {"IDBSOPAY", "IDBSO", "IDCARRYTYPE", "PAYDATE", "SUMMA"}});
    qryBsoInkassa.addField("IDBSO");
    qryBsoInkassa.addLookupField("bsoname", "IDBSO", qryBSO, "IDBSO", "BSONAME");
    addFields(qryBsoInkassa, {"IDCARRYTYPE", "IDBSOPAY", "PAYDATE", "SUMMA"});
    qryBsoInkassa.addLookupField("CarryType", "IDCARRYTYPE", qryCarryType, "IDCARRYTYPE",
                                 "CARRYTYPENAME");
}

// ---------------------------------------------------------------- cash desk, commission rules

void TdmMain::buildCashTables() {
    addQuery(qryInkassa, "qryInkassa", {"select *  from INKASSA", "order by INKASSADATE"},
             &dsInkassa);
    // GEN_INKASSA_ID is also drawn on by PLACE, so the keys here can have gaps even when no row
    // was deleted.
    addTable(qryInkassa, updInkassa,
             {"INKASSA", "IDINKASSA", "GEN_INKASSA_ID",
              withStamps({"IDINKASSA", "IDPERSON", "INKASSADATE", "SUMMA", "CODE", "TOPERSON"},
                         {"TOFIRM"})});

    addQuery(qryInkassaCode, "qryInkassaCode",
             {"select *  from  INKASSACODE", "order by INKASSACODENAME"}, &dsInkassaCode);
    addTable(qryInkassaCode, updInkassaCode,
             {"INKASSACODE", "IDINKASSACODE", "GEN_INKASSACODE_ID",
              withStamps({"IDINKASSACODE", "INKASSACODENAME"})});

    addQuery(qryOstatok, "qryOstatok", {"select * from OSTATOK", "order by DATES, IDPerson"},
             &dsOstatok);
    // RETURN is a reserved word of the server: the refunds column is RETURN_.
    addTable(qryOstatok, updOstatok,
             {"OSTATOK", "IDOSTATOK", "GEN_OSTATOK_ID",
              withStamps({"IDOSTATOK", "IDPERSON", "DATES", "OSTATOKIN", "OSTATOKOUT", "PRIHODNAL",
                          "INKASSA", "VT", "VZ", "PP", "TICKETS", "ANULIR", "RETURN_", "K95"})});

    addQuery(qryWorkDays, "qryWorkDays", {"select *  from WorkDays", "order by WorkDate"},
             &dsWorkDays);
    addTable(qryWorkDays, updWorkDays,
             {"WORKDAYS", "IDWORKDAYS", "GEN_WORKDAYS_ID",
              withStamps({"IDWORKDAYS", "IDPERSON", "WORKDATE"})});
    addFields(qryWorkDays, {"IDWORKDAYS", "IDPERSON", "WORKDATE"});
    // Finds the name in qryPerson by IDPERSON; WORKDAYS itself stores only the key.
    qryWorkDays.addLookupField("lkpPersonName", "IDPERSON", qryPerson, "IDPERSON", "PERSONNAME");

    // The DELETED mark is not tested in the SQL, so marked rules are listed with the rest and a
    // reader that wants only live ones has to check the field.
    addQuery(qryPersent, "qryPersent", {"select *   from PERSENT", "Order by idbso"}, &dsPersent);
    addTable(qryPersent, updPersent,
             {"PERSENT", "IDPERSENT", "GEN_PERSENT_ID",
              withStamps({"IDPERSENT", "IDBSO", "IDAIR", "IDCARRY", "IDTRACE", "IDPAY", "ENDDATE",
                          "PERSENT", "SUBPERSENT", "DELETED", "SUMMA", "FLIGHT", "IDDOGOVOR"},
                         {"SUBSUMMA", "IDCITY1", "IDCITY2"})});
    addFields(qryPersent, {"IDPERSENT", "IDBSO", "IDAIR", "IDCARRY", "IDTRACE", "IDPAY"});
    qryPersent.addField("ENDDATE").setDisplayLabel("Дата ввода");
    qryPersent.addField("PERSENT").setDisplayLabel("Процент");
    qryPersent.addLookupField("lkpBSO", "IDBSO", qryBSO, "IDBSO", "BSONAME").setDisplayLabel("БСО");
    qryPersent.addLookupField("lkpAir", "IDAIR", qryAirCompany, "IDAIRCOMPANY", "AIRCOMPANYCODE")
        .setDisplayLabel("АК");
    qryPersent.addLookupField("lkpCarry", "IDCARRY", qryCarryType, "IDCARRYTYPE", "CARRYTYPENAME")
        .setDisplayLabel("Перевозка");
    // Despite its name, IDTRACE holds the key of a TARIFFTYPE row here and has nothing to do with
    // the TRACE table of route points.
    qryPersent.addLookupField("lkpTrace", "IDTRACE", qryTariffType, "IDTARIFFTYPE", "TARIFFNAME")
        .setDisplayLabel("Тариф");
    qryPersent.addLookupField("lkpPay", "IDPAY", qryPayType, "IDPAYTYPE", "PAYTYPENAME")
        .setDisplayLabel("Оплата");
    qryPersent.addField("Deleted").setDisplayLabel("Удален");
    qryPersent.addField("SUBPERSENT");
    qryPersent.addField("SUMMA").setDisplayLabel("Сумма сбора");
    addFields(qryPersent, {"FLIGHT", "IDDOGOVOR"});
    // IDDOGOVOR holds a key of DOGOVORTYPE, not of DOGOVOR: the lookup matches it with IDDOGTYPE,
    // and qryDogPersent filters by it in the same way. Looking it up in qryDogovor would show
    // unrelated rows.
    qryPersent.addLookupField("DogNumber", "IDDOGOVOR", qryDogType, "IDDOGTYPE", "TYPETEXT")
        .setSize(100);
    addFields(qryPersent, {"SUBSUMMA", "REP_ID", "DATE_CHANGE", "DATE_REP", "IDCITY1", "IDCITY2"});
    // Both ends are looked up in the same list, qryCity, each by its own key column, so they may
    // show the same city or two different ones.
    qryPersent.addLookupField("lkpCityCode1", "IDCITY1", qryCity, "IDCITY", "CITYCODE");
    qryPersent.addLookupField("lkpCityCode2", "IDCITY2", qryCity, "IDCITY", "CITYCODE");

    // The rows of PERSENT that belong to the current row of qryDogType, whose IDDOGTYPE fills the
    // parameter. No update object is attached; the statements that write PERSENT belong to
    // qryPersent.
    addQuery(qryDogPersent, "qryDogPersent",
             {"select * from PERSENT", "where IDDOGOVOR = :IDDOGType"}, &dsDogPersent);
    qryDogPersent.setDataSource(&dsDogType);
    addFields(qryDogPersent, {"IDPERSENT", "IDBSO", "IDAIR", "IDCARRY", "IDTRACE", "IDPAY",
                              "ENDDATE", "PERSENT", "SUBPERSENT", "DELETED", "SUMMA", "FLIGHT",
                              "IDDOGOVOR", "REP_ID", "DATE_CHANGE", "DATE_REP", "SUBSUMMA",
                              "IDCITY1", "IDCITY2"});
    // These lookups carry the names of the columns they show, unlike the "lkp" names in
    // qryPersent, so code written for one query does not find its fields in the other.
    qryDogPersent.addLookupField("BSONAME", "IDBSO", qryBSO, "IDBSO", "BSONAME");
    qryDogPersent.addLookupField("AIRCOMPANYCODE", "IDAIR", qryAirCompany, "IDAIRCOMPANY",
                                 "AIRCOMPANYCODE");
    qryDogPersent.addLookupField("CARRYTYPENAME", "IDCARRY", qryCarryType, "IDCARRYTYPE",
                                 "CARRYTYPENAME");
    qryDogPersent.addLookupField("PAYTYPENAME", "IDPAY", qryPayType, "IDPAYTYPE", "PAYTYPENAME");
}

// ---------------------------------------------------------------- users and rights

void TdmMain::buildUserTables() {
    addQuery(qryUsers, "qryUsers", {"select * from USERS"}, &dsUsers);
    // None of the four tables of users, roles and menus names a generator: whoever inserts a row
    // must supply its key. Only the log below draws one.
    addTable(qryUsers, updUsers,
             {"USERS", "IDUSERS", "",
              withStamps({"IDUSERS", "LOGIN", "IDPERSON", "IDROLE", "PASSWORD1"})});

    addQuery(qryUserRole, "qryUserRole", {"select * from USERROLE"}, &dsUserRole);
    addTable(qryUserRole, updUserRole,
             {"USERROLE", "IDROLE", "", withStamps({"IDROLE", "ROLENAME"})});

    addQuery(qryMenu, "qryMenu", {"select * from MENU"}, &dsMenu);
    addTable(qryMenu, updMenu,
             {"MENU", "IDMENU", "",
              withStamps({"IDMENU", "MENUNAME", "PARENTMENU", "ITEM1", "ITEM2", "ITEM3"})});

    addQuery(qryUserMenu, "qryUserMenu", {"select * from USERMENU"}, &dsUserMenu);
    addTable(qryUserMenu, updUserMenu,
             {"USERMENU", "IDUSERMENU", "",
              withStamps({"IDUSERMENU", "IDMENU", "IDROLE", "ACCESS"})});

    // Lists the entries with no DATEOUT yet, oldest first.
    addQuery(qryLog, "qryLog", {"select * from USERLOG", "where DATEOUT is null", "Order by DateIn"},
             &dsLog);
    addTable(qryLog, updLog,
             {"USERLOG", "IDUSERLOG", "GEN_USERLOG_ID",
              {"IDUSERLOG", "IDUSERS", "DATEIN", "DATEOUT"}});
    addFields(qryLog, {"IDUSERLOG", "IDUSERS", "DATEIN", "DATEOUT"});
    // USERLOG stores no person, so the name takes two steps: an entry with IDUSERS 5 finds user 5
    // in qryUsers, and that user's IDPERSON, say 12, finds person 12 in qryPerson. The second
    // lookup takes this lookup field as its key, so this one stands first and must not be removed.
    qryLog.addLookupField("IDPERSON", "IDUSERS", qryUsers, "IDUSERS", "IDPERSON");
    qryLog.addLookupField("PERSONNAME", "IDPERSON", qryPerson, "IDPERSON", "PERSONNAME");
}

// ---------------------------------------------------------------- reference directories

void TdmMain::buildReferenceTables() {
    addQuery(qryAirCompany, "qryAirCompany", {"select * from AIRCOMPANY"}, &dsAirCompany);
    addTable(qryAirCompany, updAirCompany,
             {"AIRCOMPANY", "IDAIRCOMPANY", "GEN_AIRCOMPANY_ID",
              withStamps({"IDAIRCOMPANY", "AIRCOMPANYNAME", "AIRCOMPANYCODE", "AIRCOMPANY_PREFICS"})});

    // The generator's name is spelled so in every office's database.
    addQuery(qryTariffType, "qryTariffType", {"select * from TARIFFTYPE"}, &dsTariffType);
    addTable(qryTariffType, updTariffType,
             {"TARIFFTYPE", "IDTARIFFTYPE", "GEN_TRAIFF_ID",
              withStamps({"IDTARIFFTYPE", "TARIFFNAME"})});

    addQuery(qryCarryType, "qryCarryType", {"select * from CARRYTYPE"}, &dsCarryType);
    addTable(qryCarryType, updCarryType,
             {"CARRYTYPE", "IDCARRYTYPE", "GEN_CARRYTYPE_ID",
              withStamps({"IDCARRYTYPE", "CARRYTYPENAME"})});

    addQuery(qryCity, "qryCity", {"select * from CITY", "order by CITYCODE"}, &dsCity);
    // CITYTYPE decides a sale's carriage type through the lookup in qryTrace, so editing it here
    // affects the route points posted afterwards. Sales already stored are not touched.
    addTable(qryCity, updCity,
             {"CITY", "IDCITY", "GEN_CITY_ID",
              withStamps({"IDCITY", "CITYNAME", "CITYCODE", "CITYTYPE"})});

    addQuery(qryPayType, "qryPayType", {"select * from PAYTYPE"}, &dsPayType);
    addTable(qryPayType, updPayType,
             {"PAYTYPE", "IDPAYTYPE", "GEN_PAYTYPE_ID",
              withStamps({"IDPAYTYPE", "PAYTYPENAME", "PAYCODE"}, {"ENGNAME"})});

    addQuery(qryOperationType, "qryOperationType", {"select * from OperationType"},
             &dsOperationType);
    addTable(qryOperationType, updOperationType,
             {"OPERATIONTYPE", "IDOPERATIONTYPE", "GEN_OPERATIONTYPE_ID",
              withStamps({"IDOPERATIONTYPE", "OPERATIONNAME"}, {"ENGNAME"})});

    addQuery(qryDocType, "qryDocType", {"Select * From DOCUMENTTYPE"}, &dsDocType);
    addTable(qryDocType, updDocType,
             {"DOCUMENTTYPE", "IDDOCUMENTTYPE", "GEN_DOCUMENTTYPE_ID",
              withStamps({"IDDOCUMENTTYPE", "DOCUMENTTYPENAME"})});

    addQuery(qryCurrency, "qryCurrency", {"select * from Currency"}, &dsCurrency);
    addTable(qryCurrency, updCurrency,
             {"CURRENCY", "IDCURRENCY", "GEN_CURRENCY_ID",
              withStamps({"IDCURRENCY", "NAMECURRENCY", "CODECURRENCY"})});

    addQuery(qryCountry, "qryCountry", {"select * from COUNTRY", "order by SNAME_RUS"}, &dsCountry);
    // The key is ID_AURA and no generator is named, so a new country needs its key from outside.
    addTable(qryCountry, updCountry,
             {"COUNTRY", "ID_AURA", "",
              withStamps({"ID_AURA", "CODE_RUS", "CODE_LAT", "SNAME_RUS", "LNAME_LAT", "LNAME_RUS",
                          "WR_NAME"})});

    addQuery(qryPKP, "qryPKP", {"select * from PKP"}, &dsPKP);
    addTable(qryPKP, updPKP, {"PKP", "PKPID", "", withStamps({"PKPID", "PKP"})});

    // Points of sale draw their keys from the cash movements' generator.
    addQuery(qryPlace, "qryPlace", {"select *  from Place", "order by Place_Name"}, &dsPlace);
    // The shared generator means that a number given to a point of sale is skipped in INKASSA and
    // the other way round. Keys stay unique within each table, but neither runs without gaps.
    addTable(qryPlace, updPlace,
             {"PLACE", "PLACE_ID", "GEN_INKASSA_ID",
              withStamps({"PLACE_ID", "PLACE_NAME", "VALIDATOR"})});

    addQuery(qryValidator, "qryValidator", {"select * from VALIDATOR"}, &dsValidator);
    addTable(qryValidator, updValidator,
             {"VALIDATOR", "IDVALIDATOR", "GEN_VALIDATOR_ID",
              withStamps({"IDVALIDATOR", "VALIDATORNUMBER", "IDPLACE"}, {"IDBSO"})});
    addFields(qryValidator, {"IDVALIDATOR", "VALIDATORNUMBER", "IDPLACE", "REP_ID", "DATE_CHANGE",
                             "DATE_REP", "IDBSO"});
    qryValidator.addLookupField("PlaceName", "IDPLACE", qryPlace, "PLACE_ID", "PLACE_NAME");
    qryValidator.addLookupField("bsoname", "IDBSO", qryBSO, "IDBSO", "BSONAME");

    addQuery(qryFirm, "qryFirm", {"select *   from FIRM", "order by FIRMNAME"}, &dsFirm);
    // DELETED is written like any other column, and the query does not filter on it, so firms
    // marked with it still appear in the list and in the lookups that use it.
    addTable(qryFirm, updFirm,
             {"FIRM", "IDFIRM", "GEN_FIRM_ID", withStamps({"IDFIRM", "FIRMNAME", "DELETED"})});

    addQuery(qryPerson, "qryPerson", {"select * from PERSON", "Order by PersonName"}, &dsPerson);
    addTable(qryPerson, updPerson,
             {"PERSON", "IDPERSON", "GEN_PERSON_ID",
              withStamps({"IDPERSON", "PERSONNAME", "PERSONCODE", "OSTATOK", "KASSA", "SUBMORVEL",
                          "REPORT"})});
    // The same rows as qryPerson through a second dataset with its own current row, so moving in
    // one does not move the other. It has no update object; changes to PERSON are written through
    // qryPerson.
    addQuery(qryPersonAll, "qryPersonAll", {"select * from PERSON", "Order by PersonName"},
             &dsPersonAll);

    // Also the master of qryDogPersent: moving to another row here changes which PERSENT rows that
    // query shows.
    addQuery(qryDogType, "qryDogType", {"select *  from DOGOVORTYPE"}, &dsDogType);
    addTable(qryDogType, updDogType,
             {"DOGOVORTYPE", "IDDOGTYPE", "GEN_DOGOVORTYPE_ID", withStamps({"IDDOGTYPE", "TYPETEXT"})});

    addQuery(qryDogovor, "qryDogovor", {"select * from Dogovor"}, &dsDogovor);
    const TableDef dogovor{"DOGOVOR", "IDDOGOVOR", "GEN_DOGOVOR_ID",
                            withStamps({"IDDOGOVOR", "NUMBER", "BEGDATE", "IDFIRM", "TEXT", "ENDDATE",
                                        "DOGTYPE"})};
    addTable(qryDogovor, updDogovor, dogovor);
    // Declaring the fields from the description keeps them in step with the statements: a column
    // added to the list above is written, refreshed and declared without another edit.
    for (std::string_view c : dogovor.columns) qryDogovor.addField(std::string(c));
    qryDogovor.addLookupField("TYPETEXT", "DOGTYPE", qryDogType, "IDDOGTYPE", "TYPETEXT");
    qryDogovor.addLookupField("FIRMNAME", "IDFIRM", qryFirm, "IDFIRM", "FIRMNAME");

    addQuery(qryReport, "qryReport", {"select * from REPORT"}, &dsReport);
    const TableDef report{"REPORT", "IDREPORT", "GEN_REPORT_ID",
                           withStamps({"IDREPORT", "REPORTNAME", "REPORTCODE", "BSOCODE", "PAYCODE",
                                       "CARRYCODE", "OPERCODE"})};
    addTable(qryReport, updReport, report);
    for (std::string_view c : report.columns) qryReport.addField(std::string(c));
    // The four code columns hold keys of the lists they name. PAYCODE is the one to watch: here it
    // is an IDPAYTYPE, not the value of the PAYCODE column in PAYTYPE, so a join on the equal
    // names would pair the wrong rows.
    qryReport.addLookupField("BSONAME", "BSOCODE", qryBSO, "IDBSO", "BSONAME");
    qryReport.addLookupField("PAYTYPENAME", "PAYCODE", qryPayType, "IDPAYTYPE", "PAYTYPENAME");
    qryReport.addLookupField("CARRYTYPENAME", "CARRYCODE", qryCarryType, "IDCARRYTYPE",
                             "CARRYTYPENAME");
    qryReport.addLookupField("OPERATIONNAME", "OPERCODE", qryOperationType, "IDOPERATIONTYPE",
                             "OPERATIONNAME");
}

void TdmMain::buildGeneralQueries() {
    // Registered without SQL, so the text has to be set before either query is opened. Being in
    // m_datasets, they still get the common handlers, but they have no update object and no delete
    // rule.
    addQuery(qryCommand, "qryCommand", {}, &dsCommand);
    addQuery(qryCom1, "qryCom1", {});
}
