/*
 * Gives every test a private database with the same tables and rows without building them each
 * time. The suite's setup creates one template file, fills it and closes it; each test then copies
 * that file and opens its own connection and a transaction named work. exec changes data in a
 * separate transaction that it commits, while scalar reads through work. What a test writes stays
 * in its copy, so the template is the same for the next one.
 */
#include "tests/platform/db/dataset_fixture.h"

namespace dataset_test {

testing_support::TempDir* DatasetTest::s_templateDir = nullptr;

namespace {

// COMMISION_NAL is computed, not stored: sale 1 with price 100 and 10 percent gives 10. That is
// why the SELL rows below list eight values for nine columns.
const char* const kSchema[] = {
    "create table SELL (IDSELL integer not null primary key, IDPERSON integer, "
    "SELLDATE date, PRICE double precision, PERSENT numeric(9,1), BSONUMBER varchar(16), "
    "NOTES varchar(150), REP_ID integer, "
    "COMMISION_NAL computed by (PRICE * PERSENT / 100))",
    "create table CUPON (CUPONID integer not null primary key, SELLID integer, "
    "CUPONNUMBER integer, PRICE double precision)",
    "create table PERSON (IDPERSON integer not null primary key, PERSONNAME varchar(50))",
    "create table USERS (IDUSERS integer not null primary key, IDPERSON integer)",
    "create table CITY (IDCITY integer not null primary key, CITYNAME varchar(20), "
    "CITYCODE char(3), CITYTYPE char(3))",
    "create table TRACE (IDTRACE integer not null primary key, CITYFROM integer, IDSELL integer)",
    "create table BSO (IDBSO integer not null primary key, BSONAME varchar(5))",
    "create table BSOORDER (IDBSOORDER integer not null primary key, IDBSO integer not null, "
    "NUMBER varchar(14), REP_ID integer)",
    "create table KINDS (ID integer not null primary key, I integer, S smallint, "
    "D double precision, N92 numeric(9,2), V varchar(20), C char(3), DT date, M blob sub_type text)",
    "create generator GEN_SELL_ID",
    "create generator GEN_CUPON_ID",
    "create generator GEN_BSOORDER_ID",
};

// The values depend on each other: the coupons of sale 1 add up to its price, 60 + 40 = 100, and
// sale 2 falls on the same day as sale 1 but at 14:30. The generators stand at 100, so new keys
// start at 101, clear of the fixed ones.
const char* const kRows[] = {
    "insert into PERSON values (1, 'Иванова')",
    "insert into PERSON values (2, 'Петров')",
    "insert into USERS values (10, 1)",
    "insert into USERS values (20, 2)",
    "insert into SELL values (1, 1, '05.01.2026', 100, 10, '0001', null, 7)",
    "insert into SELL values (2, 1, '05.01.2026 14:30:00', 200, 5, '0002', null, 7)",
    "insert into SELL values (3, 2, '06.01.2026', 300, 1, '0003', null, 7)",
    "insert into CUPON values (1, 1, 1, 60)",
    "insert into CUPON values (2, 1, 2, 40)",
    "insert into CUPON values (3, 2, 1, 200)",
    "insert into CITY values (1, 'Москва', 'MOW', 'ВВЛ')",
    "insert into CITY values (2, 'Минск', 'MSQ', 'МВЛ')",
    "insert into CITY values (3, 'Сочи', 'AE', 'ВВЛ')",
    "insert into TRACE values (1, 1, 1)",
    "insert into TRACE values (2, 2, 1)",
    "insert into BSO values (1, 'АВИА')",
    "insert into BSO values (2, 'РЖД')",
    "insert into BSOORDER values (1, 1, '100', 5)",
    "insert into BSOORDER values (2, 1, '101', 5)",
    "insert into BSOORDER values (3, 2, '500', 5)",
    "set generator GEN_SELL_ID to 100",
    "set generator GEN_CUPON_ID to 100",
    "set generator GEN_BSOORDER_ID to 100",
};

// One commit per statement: a table must be committed before the rows that follow can go into it.
void run(db::Connection& c, const char* sql) {
    db::Transaction t(c);
    db::Statement s(t, sql);
    s.execute();
    t.commit();
}

}  // namespace

void DatasetTest::SetUpTestSuite() {
    s_templateDir = new testing_support::TempDir;
    auto c = db::Connection::create({s_templateDir->file("template.fdb")});
    for (const char* sql : kSchema) run(*c, sql);
    for (const char* sql : kRows) run(*c, sql);
    // The file must be closed before tests copy it, so that the copy is complete.
    c->close();
}

void DatasetTest::TearDownTestSuite() {
    delete s_templateDir;
    s_templateDir = nullptr;
}

void DatasetTest::SetUp() {
    std::filesystem::copy_file(s_templateDir->file("template.fdb"), dir.file("test.fdb"));
    conn = std::make_unique<db::Connection>(db::ConnectionParams{dir.file("test.fdb")});
    work = std::make_unique<db::Transaction>(*conn);
}

void DatasetTest::TearDown() {
    // The transaction refers to the connection and so has to go first.
    work.reset();
    conn.reset();
}

void DatasetTest::exec(const std::string& sql) {
    db::Transaction t(*conn);
    db::Statement s(t, sql);
    s.execute();
    t.commit();
}

std::string DatasetTest::scalar(const std::string& sql) {
    db::Statement s(*work, sql);
    s.execute();
    // No row and a null both come back as empty text.
    std::string out = s.fetch() ? s.getString(0) : "";
    // work stays open after the read, so the cursor is closed here by hand.
    s.closeCursor();
    return out;
}

}  // namespace dataset_test
