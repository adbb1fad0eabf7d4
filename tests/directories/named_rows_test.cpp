// A row that stored rows name is not deleted from under them, whichever
// window deletes it: the delete is refused before the question "Удалить
// запись?", in a box saying what names the row, and nothing is deleted; a
// row nobody names is deleted as before. Each window with a delete, driven
// from its menu item, over a row named by each kind of row that can name it
// and a row nobody names; the rows are read back over a connection of their
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_receipt.h"
#include "tests/directories/directory_test_fixture.h"

namespace directories_test {
namespace {

using B = ui::DbNavigator::Button;

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

const std::string kSaleOfIvanov = "продажа от 10.01.2010 (кассир Иванов И.И.)";

// A sale naming the row by `column`.
std::string saleBy(const std::string& column) {
    return "insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, SELLDATE, " + column +
           ") values ({N}, 100, 1, '10.01.2010', {K})";
}

// Rows of one kind naming the deleted row: inserted with {K} its key and {N}
// a key of their own; `sale` is how the box describes a naming sale ("" when
// they are no sales).
struct Namer {
    std::string insert;
    std::string words;
    std::string sale = {};
};

// A window with a delete: its menu item, the table and key of its rows, the
// grid column that shows the key, how a row is made ({K} its key; the box
// calls it `subject` + " " + the row's name "<name>{K}"), the kinds of rows
// naming such a row, and the first key the test uses.
struct Window {
    const char* item;
    std::string table;
    std::string key;
    std::string column;
    std::string row;
    std::string subject;
    std::vector<Namer> namers;
    int firstKey;
};

const std::vector<Window>& windows() {
    const std::string sales = "продажи";
    const std::string rules = "правила комиссионных";
    const std::string reports = "настройки отчетов";
    static const std::vector<Window> all = {
        {"N9", "AIRCOMPANY", "IDAIRCOMPANY", "IDAIRCOMPANY",
         "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME) values ({K}, 'Авиа {K}')",
         "Авиакомпания Авиа {K}",
         {{saleBy("IDAIR"), sales, kSaleOfIvanov},
          {"insert into CUPON (CUPONID, CUPONNUMBER, AIRID) values ({N}, 1, {K})", "купоны продаж"},
          {"insert into BSO (IDBSO, IDAIR, BSONAME) values ({N}, {K}, 'T{N}')", "типы БСО"},
          {"insert into PERSENT (IDPERSENT, IDAIR, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into TRAIFF (IDTARIFF, IDAIRCOMPANY) values ({N}, {K})", "тарифы"}},
         500},
        {"N10", "TARIFFTYPE", "IDTARIFFTYPE", "IDTARIFFTYPE",
         "insert into TARIFFTYPE (IDTARIFFTYPE, TARIFFNAME) values ({K}, 'Тариф {K}')",
         "Вид тарифа Тариф {K}",
         {{saleBy("IDTARIFF"), sales, kSaleOfIvanov},
          {"insert into PERSENT (IDPERSENT, IDTRACE, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into TRAIFF (IDTARIFF, IDTARIFFTYPE) values ({N}, {K})", "тарифы"}},
         510},
        {"N11", "CARRYTYPE", "IDCARRYTYPE", "IDCARRYTYPE",
         "insert into CARRYTYPE (IDCARRYTYPE, CARRYTYPENAME) values ({K}, 'Перевозка {K}')",
         "Вид перевозки Перевозка {K}",
         {{saleBy("IDCARRYTYPE"), sales, kSaleOfIvanov},
          {"insert into PERSENT (IDPERSENT, IDCARRY, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into BSOPAY (IDBSOPAY, IDBSO, IDCARRYTYPE) values ({N}, 1, {K})", "оплаты БСО"},
          {"insert into REPORT (IDREPORT, CARRYCODE) values ({N}, {K})", reports}},
         520},
        {"N12", "CITY", "IDCITY", "IDCITY",
         "insert into CITY (IDCITY, CITYNAME) values ({K}, 'Томск {K}')",
         "Город Томск {K}",
         {{"insert into TRACE (IDTRACE, CITYFROM, IDSELL) values ({N}, {K}, 8999)", "маршруты продаж"},
          {"insert into PERSENT (IDPERSENT, IDCITY1, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into PERSENT (IDPERSENT, IDCITY2, PERSENT) values ({N}, {K}, 5)", rules}},
         530},
        // A sale names its pay type by the row's key, by its kind's code
        // where it has no key, and by the code while no other row carries it.
        {"N13", "PAYTYPE", "IDPAYTYPE", "IDPAYTYPE",
         "insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values ({K}, 'Оплата {K}', {K})",
         "Вид оплаты Оплата {K}",
         {{"insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, SELLDATE, IDPAYTYPE, PAYCODE) "
           "values ({N}, 100, 1, '10.01.2010', 1, {K})",
           sales, kSaleOfIvanov},
          {saleBy("IDPAYTYPE"), sales, kSaleOfIvanov},
          {"insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, SELLDATE, IDPAYTYPE, PAYCODE) "
           "values ({N}, 100, 1, '10.01.2010', {K}, 1)",
           sales, kSaleOfIvanov},
          {"insert into PERSENT (IDPERSENT, IDPAY, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into REPORT (IDREPORT, PAYCODE) values ({N}, {K})", reports}},
         540},
        {"N14", "PERSON", "IDPERSON", "IDPERSON",
         "insert into PERSON (IDPERSON, PERSONNAME) values ({K}, 'Орлов {K}')",
         "Сотрудник Орлов {K}",
         {{"insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, SELLDATE) "
           "values ({N}, {K}, 1, '10.01.2010')",
           sales, "продажа от 10.01.2010 (кассир Орлов {K})"},
          {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values ({N}, 1, '{N}', {K})",
           "бланки склада"},
          {"insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON) values ({N}, 3, {K})",
           "записи о выдаче БСО кассирам"},
          {"insert into INKASSA (IDINKASSA, IDPERSON) values ({N}, {K})", "записи инкасации"},
          {"insert into INKASSA (IDINKASSA, TOPERSON) values ({N}, {K})", "записи инкасации"},
          {"insert into OSTATOK (IDOSTATOK, IDPERSON) values ({N}, {K})", "остатки кассиров"},
          {"insert into WORKDAYS (IDWORKDAYS, IDPERSON) values ({N}, {K})", "рабочие дни табеля"},
          {"insert into USERS (IDUSERS, LOGIN, IDPERSON, IDROLE) values ({N}, 'u{N}', {K}, 3)",
           "пользователи программы"}},
         550},
        {"N15", "OPERATIONTYPE", "IDOPERATIONTYPE", "IDOPERATIONTYPE",
         "insert into OPERATIONTYPE (IDOPERATIONTYPE, OPERATIONNAME) "
         "values ({K}, 'Обмен Ёлки {K}')",
         "Вид операции Обмен Ёлки {K}",
         {{"insert into SELL (IDSELL, IDPERSON, SELLDATE, IDOPERATIONTYPE) "
           "values ({N}, 100, '10.01.2010', {K})",
           sales, "обмен ёлки {K} от 10.01.2010 (кассир Иванов И.И.)"},
          {"insert into REPORT (IDREPORT, OPERCODE) values ({N}, {K})", reports}},
         560},
        {"N17", "PASSENGER", "IDPASSENGER", "IDPASSENGER",
         "insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values ({K}, 'Сидоров {K}')",
         "Пассажир Сидоров {K}",
         {{saleBy("PASSENGER"), sales, kSaleOfIvanov}},
         570},
        {"N2", "BSO", "IDBSO", "IDBSO",
         "insert into BSO (IDBSO, IDAIR, BSONAME) values ({K}, 1, 'Б{K}')", "Тип БСО Б{K}",
         {{"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values ({N}, {K}, '{N}')",
           "бланки склада"},
          {saleBy("IDBSO"), sales, kSaleOfIvanov},
          {"insert into PERSENT (IDPERSENT, IDBSO, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into VALIDATOR (IDVALIDATOR, IDBSO) values ({N}, {K})", "валидаторы"},
          {"insert into BSOPAY (IDBSOPAY, IDBSO) values ({N}, {K})", "оплаты БСО"},
          {"insert into REPORT (IDREPORT, BSOCODE) values ({N}, {K})", reports}},
         580},
        {"N42", "PLACE", "PLACE_ID", "PLACE_ID",
         "insert into PLACE (PLACE_ID, PLACE_NAME) values ({K}, 'Касса {K}')",
         "Точка продажи Касса {K}",
         {{saleBy("IDPLACE"), sales, kSaleOfIvanov},
          {"insert into VALIDATOR (IDVALIDATOR, IDPLACE) values ({N}, {K})", "валидаторы"}},
         590},
        {"N68", "CURRENCY", "IDCURRENCY", "IDCURRENCY",
         "insert into CURRENCY (IDCURRENCY, NAMECURRENCY) values ({K}, 'Валюта {K}')",
         "Валюта Валюта {K}",
         {{saleBy("IDCURRENCY"), sales, kSaleOfIvanov}},
         600},
        {"N89", "DOGOVORTYPE", "IDDOGTYPE", "IDDOGTYPE",
         "insert into DOGOVORTYPE (IDDOGTYPE, TYPETEXT) values ({K}, 'Договор {K}')",
         "Тип договора Договор {K}",
         {{"insert into PERSENT (IDPERSENT, IDDOGOVOR, PERSENT) values ({N}, {K}, 5)", rules},
          {"insert into DOGOVOR (IDDOGOVOR, DOGTYPE) values ({N}, {K})", "договоры"}},
         610},
        {"N114", "DOCUMENTTYPE", "IDDOCUMENTTYPE", "IDDOCUMENTTYPE",
         "insert into DOCUMENTTYPE (IDDOCUMENTTYPE, DOCUMENTTYPENAME) values ({K}, 'Документ {K}')",
         "Вид документа Документ {K}",
         {{"insert into PASSENGER (IDPASSENGER, IDDOCUMENTTYPE) values ({N}, {K})", "пассажиры"},
          {saleBy("DOCTYPE"), sales, kSaleOfIvanov}},
         620},
        // Rows nothing names.
        {"N24", "PERSENT", "IDPERSENT", "FLIGHT",
         "insert into PERSENT (IDPERSENT, FLIGHT, PERSENT) values ({K}, {K}, 5)", "", {}, 630},
        {"N93", "DOGOVOR", "IDDOGOVOR", "IDDOGOVOR",
         "insert into DOGOVOR (IDDOGOVOR, NUMBER) values ({K}, '{K}')", "", {}, 640},
        {"N115", "VALIDATOR", "IDVALIDATOR", "IDVALIDATOR",
         "insert into VALIDATOR (IDVALIDATOR, VALIDATORNUMBER) values ({K}, '{K}')", "", {}, 650},
        {"N117", "REPORT", "IDREPORT", "IDREPORT",
         "insert into REPORT (IDREPORT, REPORTNAME) values ({K}, 'Отчет {K}')", "", {}, 660},
        {"N50", "BSOPAY", "IDBSOPAY", "IDBSOPAY",
         "insert into BSOPAY (IDBSOPAY, IDBSO, SUMMA) values ({K}, 1, 10)", "", {}, 670},
    };
    return all;
}

// One row of a window: named by `namer`, or by nothing.
struct Case {
    const Window* window;
    int key;
    const Namer* namer;  // nullptr: nobody names it
    std::vector<std::string> setup;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    int namerKey = 9000;
    for (const Window& w : windows()) {
        int key = w.firstKey;
        auto rowOf = [&](int k) { return replaced(w.row, "{K}", std::to_string(k)); };
        for (const Namer& namer : w.namers) {
            std::string naming = replaced(namer.insert, "{K}", std::to_string(key));
            naming = replaced(naming, "{N}", std::to_string(namerKey++));
            out.push_back({&w, key, &namer, {rowOf(key), naming}});
            ++key;
        }
        out.push_back({&w, key, nullptr, {rowOf(key)}});
    }
    return out;
}

std::string refusal(const Case& c) {
    const std::string key = std::to_string(c.key);
    std::string text = replaced(c.window->subject, "{K}", key) +
                       " не удаляется: на эту запись ссылаются " + c.namer->words +
                       ", они остались бы без нее.";
    if (!c.namer->sale.empty()) text += " Например, " + replaced(c.namer->sale, "{K}", key) + ".";
    return text;
}

class NamedRowsTest : public DirectoryTest {
protected:
    std::string countOf(const std::string& table, const std::string& key, int value) {
        return query("select count(*) from " + table + " where " + key + " = " +
                     std::to_string(value))
            .at(0)
            .at(0);
    }
    // The window's navigator deletes the row of `value` in `column`, "Удалить запись?" answered OK.
    void deleteRow(ui::DbGrid& grid, ui::DbNavigator& navigator, const std::string& column,
                   const QString& value) {
        const int row = rowOf(grid, column, value);
        ASSERT_GE(row, 0) << "no row " << value.toStdString();
        clickRow(grid, row);
        services.messages.clear();
        services.scriptAnswers({ui::Answer::Ok});
        ASSERT_TRUE(navigator.click(B::Delete));
    }
    // The one box of a refused delete, or the question of one that went ahead.
    void expectRefused(const std::string& text) {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, text);
        EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    }
    void expectAsked() {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Удалить запись?");
    }
};

TEST_F(NamedRowsTest, EveryDirectoryRefusesARowOthersNameAndDeletesOneNobodyNames) {
    const std::vector<Case> all = cases();
    std::vector<std::string> setup;
    for (const Case& c : all) setup.insert(setup.end(), c.setup.begin(), c.setup.end());
    // A pay type whose code another row carries too: the sales naming the
    // code still have their pay type when it goes. Sale 8999 holds the
    // route points naming the cities.
    setup.push_back(
        "insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (549, 'Нал2', 1)");
    setup.push_back(
        "insert into SELL (IDSELL, IDPERSON, IDOPERATIONTYPE, SELLDATE, IDPAYTYPE, PAYCODE) values "
        "(8999, 100, 1, '10.01.2010', 1, 1)");
    startShown(core_test::kAdminLogin, core_test::kAdminPassword, setup);

    const Window* open = nullptr;
    directories::TfrmDirectory* window = nullptr;
    auto deleteIn = [&](const Window& w, int key) {
        if (open != &w) {
            if (window) window->closeWindow();
            settle();
            window = openDirectory(w.item);
            open = &w;
        }
        ASSERT_NE(window, nullptr);
        deleteRow(*window->dxDBGrid1, *window->DBNavigator, w.column,
                  QString::number(key));
    };
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.window->item) + " " + c.window->table + " " +
                     std::to_string(c.key) +
                     (c.namer ? " named by " + c.namer->words : " unnamed"));
        deleteIn(*c.window, c.key);
        if (c.namer) {
            expectRefused(refusal(c));
            EXPECT_EQ(countOf(c.window->table, c.window->key, c.key), "1");
        } else {
            expectAsked();
            EXPECT_EQ(countOf(c.window->table, c.window->key, c.key), "0");
        }
        if (HasFatalFailure()) return;
    }
    SCOPED_TRACE("a pay type whose code another row carries");
    deleteIn(windows()[4], 549);
    expectAsked();
    EXPECT_EQ(countOf("PAYTYPE", "IDPAYTYPE", 549), "0");
}

// The windows over rows nothing names (cash movements, working days,
// custody rows) delete as before, once the user agrees.
TEST_F(NamedRowsTest, RowsNothingNamesAreDeletedAsBefore) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA) values (40, 100, "
                "'10.01.2010', 500)",
                "insert into WORKDAYS (IDWORKDAYS, IDPERSON, WORKDATE) values (40, 100, "
                "'10.01.2010')",
                "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) values (40, 3, 101, "
                "'10.01.2010')"});
    const struct {
        const char* item;
        const char* column;
        const char* table;
        const char* key;
    } rows[] = {{"N28", "IDINKASSA", "INKASSA", "IDINKASSA"},
                {"N37", "IDWORKDAYS", "WORKDAYS", "IDWORKDAYS"},
                {"N25", "IDBSOLOG", "BSOLOG", "IDBSOLOG"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        ASSERT_TRUE(clickMenu(r.item));
        QWidget* window = frmMain->activeChild();
        ASSERT_NE(window, nullptr);
        auto* grid = window->findChild<ui::DbGrid*>("dxDBGrid1");
        auto* navigator = window->findChild<ui::DbNavigator*>("DBNavigator1");
        ASSERT_TRUE(grid && navigator);
        deleteRow(*grid, *navigator, r.column, "40");
        expectAsked();
        EXPECT_EQ(countOf(r.table, r.key, 40), "0");
    }
}

// "БСО > Справочник" and the directory of blank types alike: the type SU
// that blanks and a sale name stays, said in one box before any question.
TEST_F(NamedRowsTest, TheBlankTypeSUThatBlanksAndSalesNameStays) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into SELL (IDSELL, IDBSO, BSONUMBER, SELLDATE, IDPERSON, IDOPERATIONTYPE) "
                "values (700, 1, '0000002', '10.01.2010', 100, 1)",
                "update BSOORDER set IDSELL = 700 where IDBSOORDER = 1"});
    for (const char* item : {"N1", "N2"}) {
        SCOPED_TRACE(item);
        directories::TfrmDirectory* types = openDirectory(item);
        ASSERT_NE(types, nullptr);
        deleteRow(*types->dxDBGrid1, *types->DBNavigator, "IDBSO", "1");
        expectRefused(
            "Тип БСО SU не удаляется: на эту запись ссылаются бланки склада и продажи, они "
            "остались бы без нее. Например, " + kSaleOfIvanov + ".");
        types->closeWindow();
        settle();
    }
    EXPECT_EQ(countOf("BSO", "IDBSO", 1), "1");
    EXPECT_EQ(query("select count(*) from BSOORDER o join BSO b on b.IDBSO = o.IDBSO"),
              query("select count(*) from BSOORDER"));
}

// The stock windows: a blank a sale names (as the cashier who sold it too),
// a blank in a cashier's hands (its custody rows name it), a К-95 blank a
// sale names by its number, a blank a sale names by its mark alone (found
// by its serial number), a blank a sale recording no series names; a blank
// nobody names, or of another series than a sale's, is deleted as before.
TEST_F(NamedRowsTest, TheStockWindowsRefuseABlankOthersName) {
    // Beside the fixture's blanks (1: SU AA 0000002 held by Иванов, custody
    // row 1; 2: SU AA 0000001 held by Петров, custody row 2; 3: ТКП AA
    // 0000003 in the warehouse): sale 700 of Иванов marks blank 1; К-95
    // blank 9 named by the sale's К-95 number; blank 10 marked by sale 701,
    // which carries another number; blank 11 named by sale 702, which
    // records no series; blank 12 of series AA beside blank 13 of series
    // BB, which sale 703 names; blanks 5 and 6 nobody names. No custody row
    // names blanks 9 to 13.
    const std::vector<std::string> setup = {
        "insert into SELL (IDSELL, IDBSO, BSOSERIA, BSONUMBER, K95NUMBER, SELLDATE, IDPERSON, "
        "IDOPERATIONTYPE) values (700, 1, 'AA', '0000002', '7770042', '10.01.2010', 100, 1)",
        "update BSOORDER set IDSELL = 700 where IDBSOORDER = 1",
        "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER) values (9, 7, '7770042')",
        "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDNUMBER, SELLDATE, IDPERSON, "
        "IDOPERATIONTYPE) values (701, 1, '9990010', '7770010', '10.01.2010', 100, 1)",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDSELL) values "
        "(10, 1, 'AA', '7770010', 701)",
        "insert into SELL (IDSELL, IDBSO, BSONUMBER, SELLDATE, IDPERSON, IDOPERATIONTYPE) values "
        "(702, 1, '7770011', '10.01.2010', 100, 1)",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (11, 1, 'AA', '7770011')",
        "insert into SELL (IDSELL, IDBSO, BSOSERIA, BSONUMBER, SELLDATE, IDPERSON, "
        "IDOPERATIONTYPE) values (703, 1, 'BB', '7770012', '10.01.2010', 100, 1)",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (12, 1, 'AA', '7770012')",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (13, 1, 'BB', '7770012')",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (5, 1, 'AA', '7770005')",
        "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER) values (6, 1, 'AA', '7770006')"};
    const std::string sold =
        "БСО SU серии AA № 0000002 не удаляется: на эту запись ссылаются продажи и записи о "
        "выдаче БСО кассирам, они остались бы без нее. Например, " + kSaleOfIvanov + ".";
    const std::string inHands =
        "БСО SU серии AA № 0000001 не удаляется: на эту запись ссылаются записи о выдаче БСО "
        "кассирам, они остались бы без нее.";
    const auto namedBySale = [](const std::string& blank) {
        return "БСО " + blank + " не удаляется: на эту запись ссылаются продажи, они остались бы "
                                "без нее. Например, " + kSaleOfIvanov + ".";
    };
    const std::string k95 = namedBySale("К-95 № 7770042");
    const struct {
        const char* name;
        const char* item;  // N19 the receipt, mnuToKassir the issue
        bool cashier;
        int blank;
        QString number;
        std::string refusal;  // "" when deleted
    } stockCases[] = {
        {"the issue, a sold blank", "mnuToKassir", false, 1, "0000002", sold},
        {"the issue, a sold blank, as its cashier", "mnuToKassir", true, 1, "0000002", sold},
        {"the receipt, a sold blank", "N19", false, 1, "0000002", sold},
        {"the receipt, a blank in a cashier's hands", "N19", false, 2, "0000001", inHands},
        {"the issue, a blank in a cashier's hands", "mnuToKassir", false, 2, "0000001", inHands},
        {"the receipt, a К-95 blank a sale names", "N19", false, 9, "7770042", k95},
        {"the receipt, a blank a sale marks under another number", "N19", false, 10, "7770010",
         namedBySale("SU серии AA № 7770010")},
        {"the issue, a blank a sale recording no series names", "mnuToKassir", false, 11,
         "7770011", namedBySale("SU серии AA № 7770011")},
        {"the receipt, a blank beside the one of another series a sale names", "N19", false, 12,
         "7770012", ""},
        {"the receipt, a blank nobody names", "N19", false, 5, "7770005", ""},
        {"the issue, a blank nobody names", "mnuToKassir", false, 6, "7770006", ""},
    };
    for (const auto& c : stockCases) {
        SCOPED_TRACE(c.name);
        if (c.cashier) {
            startShown(core_test::kCashierLogin, core_test::kCashierPassword, setup,
                       testing_support::kFreeBlanksSold);
        } else {
            startShown(core_test::kAdminLogin, core_test::kAdminPassword, setup,
                       testing_support::kFreeBlanksSold);
        }
        ASSERT_TRUE(clickMenu(c.item));
        ui::DbGrid* grid = nullptr;
        ui::DbNavigator* navigator = nullptr;
        if (auto* receipt = active<TfrmBSOOrder>()) {
            grid = receipt->dxDBGrid1;
            navigator = receipt->DBNavigator;
        } else if (auto* issue = active<TfrmBSOOrderMove>()) {
            grid = issue->dxDBGrid1;
            navigator = issue->DBNavigator;
        }
        ASSERT_NE(grid, nullptr);
        deleteRow(*grid, *navigator, "NUMBER", c.number);
        if (c.refusal.empty()) {
            expectAsked();
            EXPECT_EQ(countOf("BSOORDER", "IDBSOORDER", c.blank), "0");
        } else {
            expectRefused(c.refusal);
            EXPECT_EQ(countOf("BSOORDER", "IDBSOORDER", c.blank), "1");
        }
        // Every sale still has its blank: the one it marks, or the one of its
        // type and number (and series, where it records one).
        EXPECT_EQ(query("select count(*) from SELL s where not exists (select 1 from BSOORDER o "
                        "where o.IDSELL = s.IDSELL or (o.IDBSO = s.IDBSO and o.NUMBER = "
                        "s.BSONUMBER and (coalesce(s.BSOSERIA, '') = '' or s.BSOSERIA = "
                        "o.SERIA)))"),
                  (Rows{{"0"}}));
        EXPECT_EQ(query("select count(*) from BSOLOG l where not exists (select 1 from BSOORDER o "
                        "where o.IDBSOORDER = l.IDBSOORDER)"),
                  (Rows{{"0"}}));
        stop();
    }
}

}  // namespace
}  // namespace directories_test
