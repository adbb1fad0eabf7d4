#include "core/delete_rules.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "platform/text/text_rules.h"
#include "schema/fixed_ids.h"
#include "schema/given_amounts.h"

namespace core {

// The sales are sought by their blank number alone: "+ 0" keeps the server
// from also reaching them through the blank type, which would walk every
// sale of that type to find the few of one number.
std::string saleNamesBlank(const std::string& sale,
                           const std::function<std::string(const char*)>& blank) {
    return "((" + sale + "BSONUMBER = " + blank("NUMBER") + " and " + sale + "IDBSO + 0 = " +
           blank("IDBSO") + " and (coalesce(" + sale + "BSOSERIA, '') = '' or " + sale +
           "BSOSERIA = " + blank("SERIA") + ")) or (" + sale + "K95NUMBER = " + blank("NUMBER") +
           " and " + blank("IDBSO") + " = " + std::to_string(mvschema::btK95) + "))";
}

namespace {

// Who names what, from the schema and from how the program joins the rows.
// Conditions compare a column with :KEY, or with a value of the deleted row
// read by key, so the server seeks the naming rows by their indexes.
std::vector<DeleteRule> buildRules() {
    const std::string kept = std::string("delete from ") + mvschema::kGivenAmountTable +
                             " where TABLENAME = ";
    // A blank's own columns, read by its key.
    const auto blank = [](const char* column) {
        return std::string("(select ") + column + " from BSOORDER where IDBSOORDER = :KEY)";
    };
    // The columns of the blank a sale being deleted marks, the BSOORDER row
    // being read.
    const auto marked = [](const char* column) { return std::string("BSOORDER.") + column; };
    // Another stored sale naming that blank.
    const std::string otherSaleOnMarked =
        "from SELL s where s.IDSELL <> :KEY and " + saleNamesBlank("s.", marked);
    const Naming sales{"SELL", "", "продажи"};
    const auto by = [](const Naming& kind, std::string condition) {
        return Naming{kind.table, std::move(condition), kind.words};
    };
    const Naming blanks{"BSOORDER", "", "бланки склада"};
    const Naming custody{"BSOLOG", "", "записи о выдаче БСО кассирам"};
    const Naming coupons{"CUPON", "", "купоны продаж"};
    const Naming rules{"PERSENT", "", "правила комиссионных"};
    const Naming reports{"REPORT", "", "настройки отчетов"};
    const Naming validators{"VALIDATOR", "", "валидаторы"};
    const Naming payments{"BSOPAY", "", "оплаты БСО"};
    const Naming tariffs{"TRAIFF", "", "тарифы"};
    const Naming passengers{"PASSENGER", "", "пассажиры"};
    const Naming collections{"INKASSA", "", "записи инкасации"};
    const Naming contracts{"DOGOVOR", "", "договоры"};
    const Naming users{"USERS", "", "пользователи программы"};
    const Naming rights{"USERMENU", "", "права ролей на пункты меню"};

    std::vector<DeleteRule> all{
        // A sale's coupons, tax lines, route points and the amounts kept as
        // given of it and its coupons are its own; the blank it marked used
        // goes back to its holder unused, as a sale dropped before its OK
        // leaves it. A blank of a closed period keeps its mark (the
        // database refuses the change), so such a sale stays; so does a
        // sale whose blank another stored sale names (its refund, a void,
        // an exchange, a penalty, a К-95 companion): freed, the blank would
        // be sold again under them.
        {"SELL", "IDSELL", "Продажа", "",
         {{"BSOORDER", "IDSELL = :KEY and CLOSED = " + std::to_string(mvschema::cfClosed),
           "БСО из закрытого периода"},
          {"BSOORDER", "IDSELL = :KEY and exists (select 1 " + otherSaleOnMarked + ")",
           "БСО, по которым есть и другие продажи",
           "(select first 1 s.IDSELL " + otherSaleOnMarked + ")"}},
         {{kept + "'CUPON' and ROWKEY in (select CUPONID from CUPON where SELLID = :KEY)", true},
          {kept + "'SELL' and ROWKEY = :KEY", true},
          {"delete from CUPON where SELLID = :KEY"},
          {"delete from TAXES where IDSELL = :KEY"},
          {"delete from TRACE where IDSELL = :KEY"},
          {"update BSOORDER set IDSELL = null where IDSELL = :KEY"}}},
        {"CUPON", "CUPONID", "Купон", "", {}, {{kept + "'CUPON' and ROWKEY = :KEY", true}}},
        // A sale names its blank by the blank's mark, by its blank type and
        // number (and its series where it records one), and a К-95 blank
        // by its К-95 number.
        {"BSOORDER", "IDBSOORDER", "БСО",
         "trim(coalesce((select BSONAME from BSO where BSO.IDBSO = BSOORDER.IDBSO), '') || "
         "coalesce(' серии ' || nullif(trim(SERIA), ''), '') || "
         "coalesce(' № ' || nullif(trim(NUMBER), ''), ''))",
         {by(sales, "IDSELL = " + blank("IDSELL")), by(sales, saleNamesBlank("", blank)),
          by(custody, "IDBSOORDER = :KEY")},
         {}},
        {"BSO", "IDBSO", "Тип БСО", "BSONAME",
         {by(blanks, "IDBSO = :KEY"), by(sales, "IDBSO = :KEY"), by(rules, "IDBSO = :KEY"),
          by(validators, "IDBSO = :KEY"), by(payments, "IDBSO = :KEY"),
          by(reports, "BSOCODE = :KEY")},
         {}},
        {"PERSON", "IDPERSON", "Сотрудник", "PERSONNAME",
         {by(sales, "IDPERSON = :KEY"), by(blanks, "IDPERSON = :KEY"),
          by(custody, "IDPERSON = :KEY"),
          by(collections, "IDPERSON = :KEY or TOPERSON = :KEY"),
          {"OSTATOK", "IDPERSON = :KEY", "остатки кассиров"},
          {"WORKDAYS", "IDPERSON = :KEY", "рабочие дни табеля"}, by(users, "IDPERSON = :KEY")},
         {}},
        {"AIRCOMPANY", "IDAIRCOMPANY", "Авиакомпания", "AIRCOMPANYNAME",
         {by(sales, "IDAIR = :KEY"), by(coupons, "AIRID = :KEY"),
          {"BSO", "IDAIR = :KEY", "типы БСО"}, by(rules, "IDAIR = :KEY"),
          by(tariffs, "IDAIRCOMPANY = :KEY")},
         {}},
        {"TARIFFTYPE", "IDTARIFFTYPE", "Вид тарифа", "TARIFFNAME",
         {by(sales, "IDTARIFF = :KEY"), by(rules, "IDTRACE = :KEY"),
          by(tariffs, "IDTARIFFTYPE = :KEY")},
         {}},
        {"CARRYTYPE", "IDCARRYTYPE", "Вид перевозки", "CARRYTYPENAME",
         {by(sales, "IDCARRYTYPE = :KEY"), by(rules, "IDCARRY = :KEY"),
          by(payments, "IDCARRYTYPE = :KEY"), by(reports, "CARRYCODE = :KEY")},
         {}},
        {"CITY", "IDCITY", "Город", "CITYNAME",
         {{"TRACE", "CITYFROM = :KEY", "маршруты продаж"},
          by(rules, "IDCITY1 = :KEY or IDCITY2 = :KEY")},
         {}},
        // A sale names its pay type by the row's key (PAYCODE; IDPAYTYPE
        // where it has none), and by the kind's code in IDPAYTYPE while no
        // other row carries that code.
        {"PAYTYPE", "IDPAYTYPE", "Вид оплаты", "PAYTYPENAME",
         {by(sales,
             "coalesce(PAYCODE, IDPAYTYPE) = :KEY or (IDPAYTYPE = (select PAYCODE from PAYTYPE "
             "where IDPAYTYPE = :KEY) and (select count(*) from PAYTYPE where PAYCODE = (select "
             "PAYCODE from PAYTYPE where IDPAYTYPE = :KEY)) = 1)"),
          by(rules, "IDPAY = :KEY"), by(reports, "PAYCODE = :KEY")},
         {}},
        {"OPERATIONTYPE", "IDOPERATIONTYPE", "Вид операции", "OPERATIONNAME",
         {by(sales, "IDOPERATIONTYPE = :KEY"), by(reports, "OPERCODE = :KEY")},
         {}},
        {"DOCUMENTTYPE", "IDDOCUMENTTYPE", "Вид документа", "DOCUMENTTYPENAME",
         {by(passengers, "IDDOCUMENTTYPE = :KEY"), by(sales, "DOCTYPE = :KEY")},
         {}},
        {"CURRENCY", "IDCURRENCY", "Валюта", "NAMECURRENCY", {by(sales, "IDCURRENCY = :KEY")}, {}},
        {"COUNTRY", "ID_AURA", "Страна", "SNAME_RUS", {by(sales, "IDCOUNTRY = :KEY")}, {}},
        {"PKP", "PKPID", "Вид перевозки ВПД", "PKP", {by(sales, "IDPKP = :KEY")}, {}},
        {"PLACE", "PLACE_ID", "Точка продажи", "PLACE_NAME",
         {by(sales, "IDPLACE = :KEY"), by(validators, "IDPLACE = :KEY")},
         {}},
        {"PASSENGER", "IDPASSENGER", "Пассажир", "PASSENGERNAME",
         {by(sales, "PASSENGER = :KEY")},
         {}},
        {"FIRM", "IDFIRM", "Организация", "FIRMNAME",
         {by(passengers, "IDFIRM = :KEY"), by(contracts, "IDFIRM = :KEY"),
          by(collections, "TOFIRM = :KEY")},
         {}},
        {"DOGOVORTYPE", "IDDOGTYPE", "Тип договора", "TYPETEXT",
         {by(rules, "IDDOGOVOR = :KEY"), by(contracts, "DOGTYPE = :KEY")},
         {}},
        {"INKASSACODE", "IDINKASSACODE", "Код дохода/расхода", "INKASSACODENAME",
         {by(collections, "CODE = :KEY")},
         {}},
        {"USERS", "IDUSERS", "Пользователь", "LOGIN",
         {{"USERLOG", "IDUSERS = :KEY", "записи входа в программу"}},
         {}},
        {"USERROLE", "IDROLE", "Роль", "ROLENAME",
         {by(users, "IDROLE = :KEY"), by(rights, "IDROLE = :KEY")},
         {}},
        {"MENU", "IDMENU", "Пункт меню", "MENUNAME",
         {by(rights, "IDMENU = :KEY"), {"MENU", "PARENTMENU = :KEY", "пункты меню"}},
         {}},
    };
    // The key travels as an integer whatever the column it meets: a small
    // integer column (a sale's point of sale) never takes it for its own
    // type, which a key beyond that type's range would overflow.
    const auto integerKey = [](std::string& sql) {
        const std::string place = ":KEY", cast = "cast(:KEY as integer)";
        for (size_t at = sql.find(place); at != std::string::npos;
             at = sql.find(place, at + cast.size()))
            sql.replace(at, place.size(), cast);
    };
    for (DeleteRule& rule : all) {
        for (Naming& naming : rule.namedBy) {
            integerKey(naming.condition);
            integerKey(naming.sale);
        }
        for (OwnPart& part : rule.parts) integerKey(part.sql);
    }
    return all;
}

// UTF-8 text in small letters, as the office's operation names are written
// in a sentence.
std::string lowered(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// The first letter as a capital.
std::string capitalized(const std::string& text) {
    QString words = QString::fromStdString(text);
    if (!words.isEmpty()) words[0] = words[0].toUpper();
    return words.toStdString();
}

// A first row read by `read` with the key bound, the statement closed again.
std::optional<db::Value> firstValue(db::Statement& read, const db::Value& key) {
    read.setParam("KEY", key);
    read.execute();
    if (!read.fetch()) return std::nullopt;
    db::Value value = read.value(0);
    read.closeCursor();
    return value;
}

const char* const kSaleDescription =
    "select t.OPERATIONNAME, s.SELLDATE, p.PERSONNAME from SELL s "
    "left join OPERATIONTYPE t on t.IDOPERATIONTYPE = s.IDOPERATIONTYPE "
    "left join PERSON p on p.IDPERSON = s.IDPERSON where s.IDSELL = :ID";

// The sale as the office knows it, read by kSaleDescription: "продажа от
// 10.01.2010 (кассир Иванов И.И.)", its operation in place of "продажа"
// where it has one.
std::string describeSale(db::Statement& read, const db::Value& saleId) {
    read.setParam("ID", saleId);
    read.execute();
    if (!read.fetch()) return {};
    const std::string operation = text::trimmed(read.getString(0));
    std::string sale = operation.empty() ? std::string("продажа") : lowered(operation);
    if (!read.isNull(1)) sale += " от " + read.getDateTime(1).dateText();
    if (const std::string cashier = text::trimmed(read.getString(2)); !cashier.empty())
        sale += " (кассир " + cashier + ")";
    read.closeCursor();
    return sale;
}

bool namesSales(const Naming& naming) { return naming.table == "SELL" || !naming.sale.empty(); }

// The statement of the first naming row of `naming`: the key of the sale it
// is or stands for, 1 for any other.
std::string firstNamerStatement(const Naming& naming) {
    const std::string column = !naming.sale.empty() ? naming.sale
                               : naming.table == "SELL" ? std::string("IDSELL")
                                                        : std::string("1");
    return "select first 1 " + column + " from " + naming.table + " where " + naming.condition;
}

// How the box introduces the row.
std::string subjectOf(CommittedReads& reads, const DeleteRule& rule, const db::Value& key) {
    if (rule.table == "SELL") {
        const std::string sale = describeSale(reads.statement(kSaleDescription), key);
        return sale.empty() ? rule.subject : capitalized(sale);
    }
    if (rule.name.empty()) return rule.subject;
    const std::optional<db::Value> name = firstValue(
        reads.statement("select " + rule.name + " from " + rule.table + " where " + rule.key +
                        " = :KEY"),
        key);
    const std::string text = name && !name->isNull() ? text::trimmed(name->toString()) : std::string();
    return text.empty() ? rule.subject : rule.subject + " " + text;
}

}  // namespace

const std::vector<DeleteRule>& deleteRules() {
    static const std::vector<DeleteRule> rules = buildRules();
    return rules;
}

const DeleteRule* deleteRuleOf(std::string_view table) {
    const std::string name = text::upperAscii(table);
    for (const DeleteRule& rule : deleteRules())
        if (rule.table == name) return &rule;
    return nullptr;
}

CommittedReads::CommittedReads(db::Connection& connection)
    : m_transaction(connection, db::Isolation::ReadCommittedReadOnly) {}

CommittedReads::~CommittedReads() = default;

db::Statement& CommittedReads::statement(const std::string& sql) {
    std::unique_ptr<db::Statement>& kept = m_statements[sql];
    if (!kept) kept = std::make_unique<db::Statement>(m_transaction, sql);
    return *kept;
}

void refuseDeletingNamedRow(CommittedReads& reads, const DeleteRule& rule, const db::Value& key) {
    if (rule.namedBy.empty() || key.isNull()) return;
    std::vector<std::string> words;
    std::string sale;
    for (const Naming& naming : rule.namedBy) {
        const std::optional<db::Value> namer =
            firstValue(reads.statement(firstNamerStatement(naming)), key);
        if (!namer) continue;
        if (std::find(words.begin(), words.end(), naming.words) == words.end())
            words.push_back(naming.words);
        if (namesSales(naming) && sale.empty())
            sale = describeSale(reads.statement(kSaleDescription), *namer);
    }
    if (words.empty()) return;
    std::string text = subjectOf(reads, rule, key) + " не удаляется: на эту запись ссылаются " +
                       text::listed(words) + ", они остались бы без нее.";
    if (!sale.empty()) text += " Например, " + sale + ".";
    throw RowNamed(text);
}

void refuseDeletingNamedRow(db::Connection& connection, const DeleteRule& rule,
                            const db::Value& key) {
    CommittedReads once(connection);
    refuseDeletingNamedRow(once, rule, key);
}

void deleteOwnParts(db::Transaction& transaction, const DeleteRule& rule, const db::Value& key) {
    if (rule.parts.empty()) return;
    const bool keepsAmounts = mvschema::keepsGivenAmounts(transaction);
    for (const OwnPart& part : rule.parts) {
        if (part.keptAmounts && !keepsAmounts) continue;
        db::Statement statement(transaction, part.sql);
        statement.setParam("KEY", key);
        statement.execute();
    }
}

std::string saleNaming(db::Transaction& transaction, std::string_view table, const db::Value& key) {
    const DeleteRule* rule = deleteRuleOf(table);
    if (!rule) return {};
    for (const Naming& naming : rule->namedBy) {
        if (naming.table != "SELL") continue;
        db::Statement namer(transaction, firstNamerStatement(naming));
        if (const std::optional<db::Value> sale = firstValue(namer, key)) {
            db::Statement description(transaction, kSaleDescription);
            return describeSale(description, *sale);
        }
    }
    return {};
}

std::string saleNamingStatement(std::string_view table) {
    const DeleteRule* rule = deleteRuleOf(table);
    if (!rule) return {};
    std::string naming;
    for (const Naming& by : rule->namedBy) {
        if (by.table != "SELL") continue;
        naming += (naming.empty() ? "" : " or ") + ("(" + by.condition + ")");
    }
    if (naming.empty()) return {};
    return "select first 1 IDSELL from SELL where " + naming +
           " order by iif(IDSELL = cast(:SALE as integer), 0, 1)";
}

}  // namespace core
