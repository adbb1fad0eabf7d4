/*
 * Pairs database rows with the bytes their records must have, as two separately typed sides: no
 * code here turns one into the other, so a comparison between them is a real check of an encoder
 * or a decoder. The two widest records have functions of their own, and makeFixtures puts them in
 * one list with the shorter ones. layoutFixtures builds that list on first use and hands every
 * caller the same constant copy. A change to a layout has to be made on both sides of its entry,
 * at the same field position.
 */
#include "tests/exchange/layout_fixtures.h"

namespace exchange_test {
namespace {

// Windows-1251 bytes of the Cyrillic texts below.
#define ROMASHKA "\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0"  // ООО Ромашка
// A macro rather than a string constant, because the record literals below rely on the compiler
// joining adjacent literals: "\t1\t" AB "\t0012345" becomes one string. Escapes are resolved
// before the joining, so a digit at the start of the next literal cannot be drawn into \xC1.
// Inside a single literal it would be, since a hex escape takes every hex digit that follows; keep
// that in mind when typing text after such a byte.
#define AB "\xC0\xC1"                                          // АБ

// The widest record, 63 fields, and the one that carries most of the number and date edge cases.
// The bytes are split into groups of ten so that a field can be found by its position: IDPLACE is
// the 44th column of the row and the "2" in the group 41-50. Adding or removing a column shifts
// every later group, and the count of 63 expected in layouts_test.cpp has to change with it.
LayoutFixture sell() {
    // Doubles sit on both sides of the switch to exponent form: 123456789012345.0 is written in
    // full but 1e15 as 1E15, and 0.00001 as 0,00001 but 0.0000099 as 9,9E-6. The decimal sign is a
    // comma and trailing zeros go, so 1500.0 gives 1500. num(125, 1) is 125 with one decimal
    // place, hence 12,5. Zero and NULL stay distinct: NDS 0 gives "0", while the NULL IDNUMBER
    // after it leaves nothing before its TAB. The quotes in NOTES travel as they are, neither
    // doubled nor escaped.
    return {"Sell",
            {
                {"IDSELL", 1017}, {"IDBSO", 2}, {"IDTARIFF", nullptr}, {"IDCARRYTYPE", 1},
                {"IDPAYTYPE", 3}, {"IDPERSON", 12}, {"IDOPERATIONTYPE", 1}, {"IDBSOEXCHANGE", nullptr},
                {"IDAIR", 7}, {"PASSENGER", 501},
                {"SELLDATE", date(2026, 3, 5)},  // midnight: the date alone
                {"DEPARTUREDATE", date(2026, 3, 7, 14, 5, 9)}, {"K95NUMBER", "K95"},
                {"FIRM", "ООО Ромашка"}, {"DOCTYPE", 1}, {"BSOSERIA", "АБ"},
                {"BSONUMBER", "0012345"}, {"IDBSOFINE", nullptr}, {"PERSENT", num(125, 1)},
                {"FIRSTDATE", nullptr},
                {"DOVERENNOST", 0}, {"COMMISION", 150.75}, {"TAXRU", 0.0}, {"CKS", 1e20},
                {"AGS", 0.0000099}, {"IVU", 0.00001}, {"BACKPAY", -1234.5}, {"TAXNDS", 18},
                {"PRICE", 1500.0}, {"BRON", nullptr},
                {"FINE", 0.29}, {"ITOGO", 1e15}, {"VSEGO", 123456789012345.0}, {"SBORVPD", 10.01},
                {"VSEGOSPASS", 2650.5}, {"NOTES", "заметка \"в кавычках\""}, {"FLIGHT", "SU12"},
                {"TARIF_CODE", "YOW"}, {"PRICEP", nullptr}, {"TAXRUP", nullptr},
                {"CKSP", nullptr}, {"AGSP", nullptr}, {"ITOGP", nullptr}, {"IDPLACE", 2},
                {"COMMISIONP", nullptr}, {"FUEL", 300.0}, {"AFES", nullptr}, {"IVUP", nullptr},
                {"CPUI", nullptr}, {"BRONCLASS", "Y"},
                {"CURS", 1.0}, {"IDCURRENCY", 643}, {"NDS", 0}, {"IDNUMBER", nullptr},
                {"BRONNUMBER", "ABC123"}, {"REP_ID", nullptr},
                {"DATE_CHANGE", date(2026, 3, 5, 0, 0, 1)},  // one second past midnight
                {"DATE_REP", nullptr}, {"CLOSED", 0}, {"PAYCODE", 3},
                {"TRACE_RZD", nullptr}, {"IDPKP", nullptr}, {"IDCOUNTRY", nullptr},
            },
            // fields 1-10
            "1017\t2\t\t1\t3\t12\t1\t\t7\t501\t"
            // 11-20
            "05.03.2026\t07.03.2026 14:05:09\tK95\t" ROMASHKA "\t1\t" AB "\t0012345\t\t12,5\t\t"
            // 21-30
            "0\t150,75\t0\t1E20\t9,9E-6\t0,00001\t-1234,5\t18\t1500\t\t"
            // 31-40
            "0,29\t1E15\t123456789012345\t10,01\t2650,5\t"
            "\xE7\xE0\xEC\xE5\xF2\xEA\xE0 \"\xE2 \xEA\xE0\xE2\xFB\xF7\xEA\xE0\xF5\"\tSU12\tYOW\t\t\t"
            // 41-50
            "\t\t\t2\t\t300\t\t\t\tY\t"
            // 51-60
            "1\t643\t0\t\tABC123\t\t05.03.2026 0:00:01\t\t0\t3\t"
            // 61-63: the last field is NULL, so the record ends TAB TAB LF
            "\t\t\t\n"};
}

// A coupon of the sale above: SELLID 1017 and AIRID 7 repeat that row's IDSELL and IDAIR. Its
// columns resemble those of Sell but do not follow the same order; VSEGOSPASS, for one, is field
// 28 here and field 35 there. Values therefore cannot be copied across by position.
LayoutFixture cupon() {
    // Unlike Sell, this record ends with a filled field, CLOSED, so its tail is "1", TAB, LF: the
    // last field has its TAB too. The dates show the three forms side by side: 6:30:00 has no
    // leading zero in the hour, though day and month keep theirs, and DATE_REP, being midnight,
    // loses its time altogether. The doubles 18.0 and 100.0 come out as 18 and 100, just as
    // integers would, so the bytes alone do not tell the column's kind.
    return {"cupon",
            {
                {"CUPONID", 2001}, {"SELLID", 1017}, {"AIRID", 7}, {"CUPONNUMBER", 1},
                {"K95NUMBER", nullptr}, {"IDBSOFINE", nullptr}, {"PERSENT", 3.5},
                {"COMMISION", 52.5}, {"TAXRU", 100.0}, {"CKS", 0.0},
                {"AGS", nullptr}, {"IVU", nullptr}, {"BACKPAY", nullptr}, {"TAXNDS", 18.0},
                {"PRICE", 1500.0}, {"BRON", nullptr}, {"FINE", nullptr}, {"ITOGO", 1600.0},
                {"VSEGO", 1650.25}, {"SBORVPD", nullptr},
                {"FLIGHT", "SU12"}, {"TARIF_CODE", "YOW"}, {"PRICEP", nullptr}, {"TAXRUP", nullptr},
                {"CKSP", nullptr}, {"AGSP", nullptr}, {"ITOGP", nullptr}, {"VSEGOSPASS", 1650.25},
                {"FUEL", 300.0}, {"AFES", nullptr},
                {"FUELP", nullptr}, {"BACKPAYP", nullptr}, {"SBORVPDP", nullptr}, {"BRONP", nullptr},
                {"IVUP", nullptr}, {"DATEDEPART", date(2026, 3, 7, 6, 30, 0)}, {"STO", 0},
                {"REP_ID", 1}, {"DATE_CHANGE", date(2026, 3, 5, 9, 15, 0)},
                {"DATE_REP", date(2026, 3, 5)},  // exported earlier the same day
                {"CLOSED", 1},
            },
            "2001\t1017\t7\t1\t\t\t3,5\t52,5\t100\t0\t"      // 1-10
            "\t\t\t18\t1500\t\t\t1600\t1650,25\t\t"          // 11-20
            "SU12\tYOW\t\t\t\t\t\t1650,25\t300\t\t"          // 21-30
            "\t\t\t\t\t07.03.2026 6:30:00\t0\t1\t05.03.2026 9:15:00\t05.03.2026\t"  // 31-40
            "1\t\n"};                                        // 41
}

// Lists the nine operational records first, then 21 directory records, then COUNTRY, in the order
// that layouts_test.cpp expects of the exports. Firm belongs to both exports but stands here once,
// which gives 31 entries, the same number that test expects of allLayouts. A new layout needs an
// entry here, with its word in the exact case of the file.
std::vector<LayoutFixture> makeFixtures() {
    // Some ids link the rows, such as sale 1017 in BSOOrder, trace and taxes, but the rows are not
    // a closed set: Sell has IDPAYTYPE 3 while the PAYTYPE row is number 1. In PERSENT the numeric
    // columns lose their trailing zeros, so num(350, 2) gives 3,5, num(0, 2) gives 0 and num(1025,
    // 2) gives 10,25. REP_ID is a date in that table, although the other rows hold an integer or
    // NULL there, so it cannot be treated alike for all tables.
    return {
        cupon(),
        sell(),
        {"BSOOrder",
         {{"IDBSOORDER", 301}, {"IDBSO", 2}, {"SERIA", "АБ"}, {"NUMBER", "0012345"},
          {"BSODATAIN", date(2026, 3, 1)}, {"BSODATAOUT", nullptr}, {"IDPERSON", 12},
          {"IDSELL", 1017}, {"REP_ID", nullptr}, {"DATE_CHANGE", date(2026, 3, 5, 10, 0, 0)},
          {"DATE_REP", nullptr}, {"CLOSED", 0}},
         "301\t2\t" AB "\t0012345\t01.03.2026\t\t12\t1017\t\t05.03.2026 10:00:00\t\t0\t\n"},
        {"BSOLog",
         {{"IDBSOLOG", 401}, {"IDBSOORDER", 301}, {"IDPERSON", 12},
          {"DATEIN", date(2026, 3, 1, 8, 0, 0)}, {"DATEOUT", nullptr}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "401\t301\t12\t01.03.2026 8:00:00\t\t\t\t\t\n"},
        {"Firm",
         {{"IDFIRM", 55}, {"FIRMNAME", "ООО Ромашка"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", date(2026, 3, 4, 17, 45, 30)}, {"DATE_REP", nullptr}, {"DELETED", 0}},
         "55\t" ROMASHKA "\t\t04.03.2026 17:45:30\t\t0\t\n"},
        {"Passenger",
         {{"IDPASSENGER", 501}, {"IDFIRM", 55}, {"IDDOCUMENTTYPE", 1}, {"FIRM", "ООО Ромашка"},
          {"PASSENGERNAME", "Иванова А.А."}, {"DOCUMENTSERIA", "4510"}, {"DOCUMENTNUMBER", "123456"},
          {"VPDSERIA", nullptr}, {"VPDNUMBER", nullptr}, {"REP_ID", nullptr},
          {"DATE_CHANGE", date(2026, 3, 5, 9, 14, 59)}, {"DATE_REP", nullptr}},
         "501\t55\t1\t" ROMASHKA "\t\xC8\xE2\xE0\xED\xEE\xE2\xE0 \xC0.\xC0.\t4510\t123456\t\t\t\t"
         "05.03.2026 9:14:59\t\t\n"},
        {"Inkassa",
         {{"IDINKASSA", 601}, {"IDPERSON", 12}, {"INKASSADATE", date(2026, 3, 5, 18, 0, 0)},
          {"SUMMA", -25000.5}, {"CODE", 3}, {"TOPERSON", nullptr}, {"TOFIRM", 55},
          {"REP_ID", nullptr}, {"DATE_CHANGE", date(2026, 3, 5, 18, 0, 1)}, {"DATE_REP", nullptr}},
         "601\t12\t05.03.2026 18:00:00\t-25000,5\t3\t\t55\t\t05.03.2026 18:00:01\t\t\n"},
        {"trace",
         {{"IDTRACE", 701}, {"CITYFROM", 44}, {"IDSELL", 1017}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", date(2026, 3, 5)}},
         "701\t44\t1017\t\t\t05.03.2026\t\n"},
        {"taxes",
         {{"IDTAXES", 801}, {"TAXCODE", "YQ"}, {"TAXSUMMA", 1234.56}, {"IDSELL", 1017},
          {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "801\tYQ\t1234,56\t1017\t\t\t\t\n"},

        {"AIRCOMPANY",
         {{"IDAIRCOMPANY", 7}, {"AIRCOMPANYNAME", "Аэрофлот"}, {"AIRCOMPANYCODE", "SU"},
          {"AIRCOMPANY_PREFICS", "555"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", date(2026, 2, 1, 12, 0, 0)}, {"DATE_REP", nullptr}},
         "7\t\xC0\xFD\xF0\xEE\xF4\xEB\xEE\xF2\tSU\t555\t\t01.02.2026 12:00:00\t\t\n"},
        {"BSO",
         {{"IDBSO", 2}, {"IDAIR", 7}, {"BSONAME", "ТКП"}, {"PERSENT", 3.0}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "2\t7\t\xD2\xCA\xCF\t3\t\t\t\t\n"},
        {"CARRYTYPE",
         {{"IDCARRYTYPE", 1}, {"CARRYTYPENAME", "ВВЛ"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xC2\xC2\xCB\t\t\t\t\n"},
        {"CITY",
         {{"IDCITY", 44}, {"CITYNAME", "Москва"}, {"CITYCODE", "MOW"}, {"CITYTYPE", "ВВЛ"},
          {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", date(2026, 3, 5)}},
         "44\t\xCC\xEE\xF1\xEA\xE2\xE0\tMOW\t\xC2\xC2\xCB\t\t\t05.03.2026\t\n"},
        {"CURRENCY",
         {{"IDCURRENCY", 643}, {"NAMECURRENCY", "Рубль"}, {"CODECURRENCY", "RUB"},
          {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "643\t\xD0\xF3\xE1\xEB\xFC\tRUB\t\t\t\t\n"},
        {"DOCUMENTTYPE",
         {{"IDDOCUMENTTYPE", 1}, {"DOCUMENTTYPENAME", "Паспорт"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xCF\xE0\xF1\xEF\xEE\xF0\xF2\t\t\t\t\n"},
        {"INKASSACODE",
         {{"IDINKASSACODE", 3}, {"INKASSACODENAME", "Сдача выручки"}, {"REP_ID", 1},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "3\t\xD1\xE4\xE0\xF7\xE0 \xE2\xFB\xF0\xF3\xF7\xEA\xE8\t1\t\t\t\n"},
        {"MENU",
         {{"IDMENU", 30}, {"MENUNAME", "Справочники"}, {"PARENTMENU", nullptr}, {"ITEM1", 3},
          {"ITEM2", 0}, {"ITEM3", nullptr}, {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr},
          {"DATE_REP", nullptr}},
         "30\t\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA\xE8\t\t3\t0\t\t\t\t\t\n"},
        {"OPERATIONTYPE",
         {{"IDOPERATIONTYPE", 1}, {"OPERATIONNAME", "Продажа"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xCF\xF0\xEE\xE4\xE0\xE6\xE0\t\t\t\t\n"},
        {"PAYTYPE",
         {{"IDPAYTYPE", 1}, {"PAYTYPENAME", "Наличные"}, {"PAYCODE", 1}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xCD\xE0\xEB\xE8\xF7\xED\xFB\xE5\t1\t\t\t\t\n"},
        {"PERSENT",
         {{"IDPERSENT", 90}, {"IDBSO", 2}, {"IDAIR", 7}, {"IDCARRY", 1}, {"IDTRACE", nullptr},
          {"IDPAY", 1}, {"ENDDATE", date(2026, 1, 1)}, {"PERSENT", num(350, 2)},
          {"SUBPERSENT", num(0, 2)}, {"DELETED", nullptr}, {"SUMMA", 150.0}, {"FLIGHT", nullptr},
          {"IDDOGOVOR", 2}, {"SUBSUMMA", num(1025, 2)}, {"IDCITY1", 44}, {"IDCITY2", nullptr},
          {"REP_ID", date(2026, 1, 2)}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "90\t2\t7\t1\t\t1\t01.01.2026\t3,5\t0\t\t150\t\t2\t10,25\t44\t\t02.01.2026\t\t\t\n"},
        {"DOGOVOR",
         {{"IDDOGOVOR", 4}, {"NUMBER", "12/26"}, {"BEGDATE", date(2026, 1, 1)}, {"IDFIRM", 55},
          {"TEXT", "Агентский договор"}, {"ENDDATE", date(2026, 12, 31, 23, 59, 59)},
          {"DOGTYPE", 1}, {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "4\t12/26\t01.01.2026\t55\t\xC0\xE3\xE5\xED\xF2\xF1\xEA\xE8\xE9 \xE4\xEE\xE3\xEE\xE2\xEE\xF0\t"
         "31.12.2026 23:59:59\t1\t\t\t\t\n"},
        {"DOGOVORTYPE",
         {{"IDDOGTYPE", 1}, {"TYPETEXT", "Агентский"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xC0\xE3\xE5\xED\xF2\xF1\xEA\xE8\xE9\t\t\t\t\n"},
        {"PERSON",
         {{"IDPERSON", 12}, {"PERSONNAME", "Петров П.П."}, {"PERSONCODE", "012"},
          {"OSTATOK", 1500.5}, {"KASSA", "Касса 1"}, {"SUBMORVEL", 0}, {"REPORT", 1},
          {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "12\t\xCF\xE5\xF2\xF0\xEE\xE2 \xCF.\xCF.\t012\t1500,5\t\xCA\xE0\xF1\xF1\xE0 1\t0\t1\t\t\t\t\n"},
        {"PKP",
         {{"PKPID", 1}, {"PKP", "ВПД"}, {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr},
          {"DATE_REP", nullptr}},
         "1\t\xC2\xCF\xC4\t\t\t\t\n"},
        {"PLACE",
         {{"PLACE_ID", 2}, {"PLACE_NAME", "Касса"}, {"VALIDATOR", "00123"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "2\t\xCA\xE0\xF1\xF1\xE0\t00123\t\t\t\t\n"},
        {"TARIFFTYPE",
         {{"IDTARIFFTYPE", 1}, {"TARIFFNAME", "Эконом"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xDD\xEA\xEE\xED\xEE\xEC\t\t\t\t\n"},
        {"TRAIFF",
         {{"IDTARIFF", 5}, {"IDAIRCOMPANY", 7}, {"IDTARIFFTYPE", 1}, {"TAX", 12.5},
          {"TARIFFBEGDATE", date(2026, 1, 1)}, {"TARIFFENDDATE", nullptr}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "5\t7\t1\t12,5\t01.01.2026\t\t\t\t\t\n"},
        {"USERMENU",
         {{"IDUSERMENU", 100}, {"IDMENU", 30}, {"IDROLE", 1}, {"ACCESS", 1}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "100\t30\t1\t1\t\t\t\t\n"},
        {"USERROLE",
         {{"IDROLE", 1}, {"ROLENAME", "Администратор"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\t\xC0\xE4\xEC\xE8\xED\xE8\xF1\xF2\xF0\xE0\xF2\xEE\xF0\t\t\t\t\n"},
        // The password column holds a salted hash; the file carries it as stored.
        {"USERS",
         {{"IDUSERS", 1}, {"LOGIN", "admin"}, {"IDPERSON", 12}, {"IDROLE", 1},
          {"PASSWORD1", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"}, {"REP_ID", nullptr},
          {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "1\tadmin\t12\t1\t$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\t\t\t\t\n"},
        {"COUNTRY",
         {{"ID_AURA", 643}, {"CODE_RUS", "РОС"}, {"CODE_LAT", "RUS"}, {"SNAME_RUS", "Россия"},
          {"LNAME_LAT", "Russian Federation"}, {"LNAME_RUS", "Российская Федерация"},
          {"WR_NAME", "РОССИЯ"}, {"REP_ID", nullptr}, {"DATE_CHANGE", nullptr}, {"DATE_REP", nullptr}},
         "643\t\xD0\xCE\xD1\tRUS\t\xD0\xEE\xF1\xF1\xE8\xFF\tRussian Federation\t"
         "\xD0\xEE\xF1\xF1\xE8\xE9\xF1\xEA\xE0\xFF \xD4\xE5\xE4\xE5\xF0\xE0\xF6\xE8\xFF\t"
         "\xD0\xCE\xD1\xD1\xC8\xDF\t\t\t\t\n"},
    };
}

}  // namespace

// The only function here visible to other files; the builders above have internal linkage. The
// list is constant, so a test that wants a varied row has to copy the entry and change its copy.
const std::vector<LayoutFixture>& layoutFixtures() {
    // Built on the first call and kept until the program ends, which keeps references to its
    // entries valid across tests. The language makes this first initialisation happen once even if
    // several threads arrive together.
    static const std::vector<LayoutFixture> fixtures = makeFixtures();
    return fixtures;
}

}  // namespace exchange_test
