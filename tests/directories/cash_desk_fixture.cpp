#include "tests/directories/cash_desk_fixture.h"
#include "tests/support/db_rows.h"
#include "tests/support/fixture_database.h"

#include <QApplication>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/app_control.h"
#include "core/mv_login.h"
#include "platform/db/database.h"
#include "spreadsheet/mv_excel.h"

namespace cash_desk_test {
namespace {

using testing_support::addUser;
using testing_support::execIn;

// The fixture day is 15.01.2010. Cashier Иванов (100): cash sales before it
// 1000 (pay kind 1) and 1500 of which 600 by payment order (pay kind 7, on
// the evening before); on the day sales, a refund, a void, a К-95 voucher
// sale and a payment-order sale late at night; the day after one more.
// Cash movements before the day and on it, both ways between the cashiers.
// Blanks in custody of Иванов, and blanks in the warehouse, for the order.
const char* const kRows[] = {
    "insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')",
    "insert into PERSON (IDPERSON, PERSONNAME) values (101, 'Петров П.П.')",
    "set generator GEN_PERSON_ID to 200",
    "insert into FIRM (IDFIRM, FIRMNAME) values (1, 'ООО Ромашка')",
    "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (1, 'Сдача в банк')",
    "insert into INKASSACODE (IDINKASSACODE, INKASSACODENAME) values (2, 'Расход')",
    "set generator GEN_INKASSACODE_ID to 2",
    "insert into WORKDAYS (IDWORKDAYS, IDPERSON, WORKDATE) values (1, 100, '11.01.2010')",
    "insert into WORKDAYS (IDWORKDAYS, IDPERSON, WORKDATE) values (2, 101, '13.01.2010')",
    "insert into WORKDAYS (IDWORKDAYS, IDPERSON, WORKDATE) values (3, 100, '12.01.2010')",
    "set generator GEN_WORKDAYS_ID to 3",
};

// SELL: IDSELL, IDBSO, IDPAYTYPE (= PAYCODE), IDPERSON, IDOPERATIONTYPE,
// SELLDATE, PRICE, PRICEP, TAXRU, AGS, CKS, COMMISION, ITOGP, VSEGOSPASS;
// each sale has one coupon of the same amounts, as the sale window stores
// a one-coupon sale.
struct Sale {
    int id, bso, payKind, person, operation;
    const char* date;
    const char* price;
    const char* priceP;
    const char* taxRu;
    const char* ags;
    const char* cks;
    const char* commission;
    const char* itogP;
    const char* total;
};

const Sale kSales[] = {
    {1, 1, 1, 100, 1, "10.01.2010", "800", "null", "200", "null", "null", "40", "null", "1000"},
    {2, 1, 7, 100, 1, "14.01.2010 18:30", "700", "600", "200", "null", "null", "60", "600", "1500"},
    {3, 1, 2, 100, 1, "12.01.2010", "600", "null", "100", "null", "null", "30", "null", "700"},
    {4, 1, 1, 100, 1, "15.01.2010 10:15", "1000", "null", "150.1", "30", "20", "50", "null", "1200.1"},
    {5, 1, 7, 100, 1, "15.01.2010 11:00", "500", "400", "100", "null", "null", "45", "400", "1000"},
    {6, 1, 1, 100, 2, "15.01.2010", "-250", "null", "-50", "null", "null", "-12.5", "null", "-300"},
    {7, 5, 1, 100, 3, "15.01.2010", "0", "null", "0", "null", "null", "0", "null", "0"},
    {8, 7, 3, 100, 1, "15.01.2010", "200", "null", "50", "null", "null", "null", "null", "250"},
    {9, 1, 2, 100, 1, "15.01.2010 23:59", "700", "null", "100", "null", "null", "35", "null", "800"},
    {10, 1, 1, 100, 1, "16.01.2010", "900", "null", "100", "null", "null", "45", "null", "1000"},
    {11, 1, 1, 101, 1, "15.01.2010", "5000", "null", "null", "null", "null", "250", "null", "5000"},
};

const char* const kMovements[] = {
    // IDINKASSA, IDPERSON, INKASSADATE, SUMMA, CODE, TOPERSON, TOFIRM
    "(1, 100, '13.01.2010', 500, 1, null, null)",
    "(2, 101, '14.01.2010', 200, 2, 100, null)",
    "(3, 100, '14.01.2010 09:00', 50, 2, 101, null)",
    "(4, 100, '15.01.2010 16:45', 300.25, 2, null, 1)",
    "(5, 100, '15.01.2010', 1000, 1, null, null)",
    "(6, 100, '15.01.2010 12:00', 100, 2, 101, null)",
    "(7, 101, '15.01.2010 13:00', 400, 2, 100, null)",
    "(8, 100, '16.01.2010', 777, 1, null, null)",
};

struct BlankRow {
    int id, bso;
    const char* seria;
    const char* number;
    const char* dateIn;   // BSODATAIN
    const char* dateOut;  // BSODATAOUT
    const char* holder;   // IDPERSON
    const char* sale;     // IDSELL
    const char* custody;  // BSOLOG.DATEIN for the holder 100 or 101; null: no custody row
};

const BlankRow kBlanks[] = {
    // Иванов's blanks: two runs and a gap in series AA, a blank of series BB
    // between them, numbers with leading zeros and another width in S7.
    {1, 1, "'AA'", "'0000100'", "'02.01.2010'", "'12.01.2010'", "100", "4", "'05.01.2010'"},
    {2, 1, "'AA'", "'0000101'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'05.01.2010'"},
    {3, 1, "'AA'", "'0000102'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'05.01.2010'"},
    {4, 1, "'AA'", "'0000105'", "'02.01.2010'", "'15.01.2010 17:00'", "100", "null", "'05.01.2010'"},
    {5, 1, "'AA'", "'0000106'", "'02.01.2010'", "'16.01.2010'", "100", "null", "'31.01.2010 17:00'"},
    {6, 1, "'BB'", "'0000103'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'05.01.2010'"},
    {7, 5, "null", "'0012'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'10.01.2010'"},
    {8, 5, "null", "'0013'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'10.01.2010'"},
    {9, 5, "null", "'099'", "'02.01.2010'", "'05.01.2010'", "100", "null", "'11.01.2010'"},
    // Outside the order of Иванов for January: taken in February, or Петров's.
    {10, 1, "'AA'", "'0000107'", "'02.01.2010'", "'01.02.2010'", "100", "null", "'01.02.2010'"},
    {11, 1, "'AA'", "'0000104'", "'02.01.2010'", "'05.01.2010'", "101", "null", "'05.01.2010'"},
    // The warehouse: held by nobody or by the stock person 10, or issued already.
    {12, 1, "'CC'", "'5000'", "'20.01.2010'", "null", "null", "null", "null"},
    {13, 1, "'CC'", "'5001'", "'20.01.2010'", "null", "null", "null", "null"},
    {14, 1, "'CC'", "'5002'", "'21.01.2010'", "null", "10", "null", "null"},
    {15, 1, "'CC'", "'5003'", "'21.01.2010'", "'22.01.2010'", "100", "null", "null"},
    {16, 2, "null", "'7'", "'31.01.2010 10:00'", "null", "null", "null", "null"},
    {17, 2, "null", "'8'", "'01.02.2010'", "null", "null", "null", "null"},
};

void addFixtureRows(db::Connection& c) {
    for (const char* sql : kRows) execIn(c, sql);
    for (const Sale& s : kSales) {
        std::ostringstream sql;
        sql << "insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, "
               "SELLDATE, PRICE, PRICEP, TAXRU, AGS, CKS, COMMISION, ITOGP, VSEGOSPASS) values ("
            << s.id << ", " << s.bso << ", " << s.payKind << ", " << s.payKind << ", " << s.person
            << ", " << s.operation << ", '" << s.date << "', " << s.price << ", " << s.priceP << ", "
            << s.taxRu << ", " << s.ags << ", " << s.cks << ", " << s.commission << ", " << s.itogP
            << ", " << s.total << ")";
        execIn(c, sql.str());
        std::ostringstream coupon;
        coupon << "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, AGS, CKS, COMMISION, "
                  "ITOGP, VSEGOSPASS) values ("
               << s.id << ", " << s.id << ", 1, " << s.price << ", " << s.priceP << ", " << s.taxRu << ", " << s.ags
               << ", " << s.cks << ", " << s.commission << ", " << s.itogP << ", " << s.total << ")";
        execIn(c, coupon.str());
    }
    execIn(c, "set generator GEN_SELL_ID to 100");
    execIn(c, "set generator GEN_CUPON_ID to 100");
    for (const char* m : kMovements)
        execIn(c, std::string("insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA, CODE, "
                              "TOPERSON, TOFIRM) values ") + m);
    for (const BlankRow& b : kBlanks) {
        std::ostringstream sql;
        sql << "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, "
               "IDPERSON, IDSELL) values ("
            << b.id << ", " << b.bso << ", " << b.seria << ", " << b.number << ", " << b.dateIn
            << ", " << b.dateOut << ", " << b.holder << ", " << b.sale << ")";
        execIn(c, sql.str());
        // The sale that marked a blank names it, as the sale window stores it.
        if (std::string(b.sale) != "null")
            execIn(c, "update SELL set IDBSO = " + std::to_string(b.bso) + ", BSOSERIA = " +
                          b.seria + ", BSONUMBER = " + b.number + " where IDSELL = " + b.sale);
        if (std::string(b.custody) != "null") {
            std::ostringstream log;
            log << "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) values (" << b.id
                << ", " << b.id << ", " << b.holder << ", " << b.custody << ")";
            execIn(c, log.str());
        }
    }
    execIn(c, "set generator GEN_BSOORDER_ID to 100");
    execIn(c, "set generator GEN_BSOLOG_ID to 100");
    addUser(c, 2, kCashierLogin, kCashierPassword, 3, "100");
    addUser(c, 3, kAccountantLogin, kAccountantPassword, 2, "null");
}

// Built once per test binary; each test works on a copy.
const std::string& templateDatabase() {
    return testing_support::builtOnce("cash_desk.fdb", kAdminPassword, addFixtureRows);
}

}  // namespace

CashDeskTest::CashDeskTest() {
    core::resetTermination();
    std::filesystem::create_directories(m_dir.path() / "templates");
    for (const char* name : {"Отчет кассира.xltx", "Расходный ордер кассира.xltx"})
        std::filesystem::copy_file(std::filesystem::path(MV_TEMPLATES_DIR) / name,
                                   m_dir.path() / "templates" / name);
    mvExcel::setOpenReportsOnDesktop(false);
}

CashDeskTest::~CashDeskTest() {
    stop();
    if (mvExcel::isOpen()) mvExcel::Disconnect();
    mvExcel::setOpenReportsOnDesktop(true);
}

void CashDeskTest::copyDatabase() {
    m_books.reset();
    std::filesystem::copy_file(templateDatabase(), databaseFile(),
                               std::filesystem::copy_options::overwrite_existing);
    m_books = std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{databaseFile()},
                                                              templateDatabase());
    m_booksStarted = false;
    m_copied = true;
}

void CashDeskTest::startAs(const std::string& login, const std::string& password) {
    if (!m_copied) copyDatabase();
    if (!m_booksStarted) m_books->startHere();
    m_booksStarted = true;
    std::ofstream(m_dir.file("Morvel.ini"), std::ios::binary)
        << "[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=" << databaseFile()
        << "\n[Name]\nShortName=Касса №1\n";
    m_login = login;
    m_password = password;
    m_driver = std::make_unique<ui::ModalDriver>([this](QDialog& dialog) {
        auto* form = qobject_cast<TfrmLogin*>(&dialog);
        if (!form) {
            ADD_FAILURE() << "an unexpected dialog: " << dialog.objectName().toStdString();
            dialog.reject();
            return dialog.result();
        }
        form->edtLogin->setText(QString::fromStdString(m_login));
        form->edtPassWord->setText(QString::fromStdString(m_password));
        m_login = "wrong";  // a second showing means the login was refused
        form->OKButton->click();
        return dialog.result();
    });
    core::ProgramOptions options;
    options.settingsFile = m_dir.file("Morvel.ini");
    m_program = std::make_unique<core::Program>(std::move(options));
    ASSERT_TRUE(m_program->start()) << "the program did not start";
    // Shown and active, as for a user: the children's activations then run.
    TfrmMain& main = *m_program->mainWindow();
    main.resize(1000, 720);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
}

void CashDeskTest::stop() {
    m_program.reset();
    settle();
    m_driver.reset();
    m_copied = false;
}

void CashDeskTest::exitProgram() {
    if (m_program && m_program->mainWindow()) m_program->mainWindow()->mnuExitClick();
    stop();
}

void CashDeskTest::settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void CashDeskTest::exec(const std::string& sql) { testing_support::execInFile(databaseFile(), sql); }

Rows CashDeskTest::query(const std::string& sql) {
    return testing_support::queryRows(databaseFile(), sql);
}

std::string CashDeskTest::errorLogLines() const {
    std::ifstream in(m_dir.file("Error.log"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    return all.size() >= 25 ? all.substr(25) : all;
}

}  // namespace cash_desk_test
