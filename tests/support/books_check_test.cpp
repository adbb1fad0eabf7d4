// The check of the books over the shapes of rows an office holds: what a
// test's actions break is told, what came into the office that way is not.

#include "tests/support/books_check.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fixture_database.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::BooksChecked;
using testing_support::execInFile;

// An office of one cashier:
//   sale 1 on blank SU 7770000005 (blank 1) with its К-95 companion 0000123
//   (blank 3), a coupon, a tax line, a route point and a coupon amount kept
//   as given; refund 2 on the same blank;
//   sale 3, a peer's, with no coupon yet, on a blank this office never had;
//   blank 2 free in stock, named by nothing.
void addOffice(db::Connection& c) {
    // These rows must break no promise themselves, because a start line that no shape excuses
    // fails a test at its end. GIVEN 999.995 in GIVENAMOUNT is not such a line: the amount
    // actually stored in the coupon is 1000, in whole kopecks. The marks on blanks 1 and 3 name
    // sale 1 before its row is inserted, so the order works only while the schema lets a row name
    // one that is not there. Setting the generators to 100 keeps drawn ids clear of the small ids
    // typed by hand: the next sale drawn is 101.
    for (const char* sql : {
             "insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')",
             "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Москва', 'MOW')",
             "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) values (1, 1, "
             "'7770000005', 100, 1)",
             "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (2, 1, "
             "'7770000006', 100)",
             "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) values (3, 7, "
             "'0000123', 100, 1)",
             "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON) values (1, 2, 100)",
             "insert into SELL (IDSELL, IDBSO, BSONUMBER, K95NUMBER, IDPERSON, IDOPERATIONTYPE, "
             "IDPAYTYPE, "
             "PAYCODE, PRICE, ITOGO) values (1, 1, '7770000005', '0000123', 100, 1, 1, 1, 1000, "
             "1000)",
             "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, PRICE) "
             "values (2, 1, '7770000005', 100, 2, -1000)",
             "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, ITOGO) "
             "values (3, 1, '5550000001', 100, 1, 2669.16)",
             "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (11, 1, 1, 1000)",
             "insert into TAXES (IDTAXES, IDSELL, TAXCODE, TAXSUMMA) values (21, 1, 'YQ', 100)",
             "insert into TRACE (IDTRACE, IDSELL, CITYFROM) values (31, 1, 1)",
             "insert into GIVENAMOUNT (TABLENAME, ROWKEY, COLUMNNAME, GIVEN, STORED) "
             "values ('CUPON', 11, 'PRICE', 999.995, 1000)",
             "set generator GEN_SELL_ID to 100",
             "set generator GEN_BSOORDER_ID to 100",
         })
        testing_support::execIn(c, sql);
}

// The tests copy the file at the returned path and write to the copy. A write into this file
// itself would reach the tests that copy it afterwards, and the checks that read their start from
// it.
const std::string& officeDatabase() {
    return testing_support::builtOnce("books.fdb", "B00ks-Pass", addOffice);
}

// Rows that break a promise, as an office comes by them.
struct Shape {
    // Given to setUp() as the shape, so it is also the text the end's failure quotes.
    // TheEndFailsTheTestWithEveryNewLine spells out the first name in full and must change along
    // with it.
    const char* name;
    // Run in order, inside the setUp() that excuses what they break.
    std::vector<std::string> rows;
};

// Coupon 40, a peer's, whose sale 900 comes a later day; sale 4, stored
// long ago with a fraction of a kopeck, marking blank 5 that it does not name.
const Shape kShapes[] = {
    {"a peer's coupon whose sale comes with a later day's file",
     {"insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (40, 900, 1, 500)"}},
    {"an earlier version's sale: a fraction of a kopeck, a blank marked it does not name",
     {"insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, PRICE) "
      "values (4, 1, '7770000098', 100, 1, 100.005)",
      "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON, IDSELL) values (5, 1, "
      "'7770000099', 100, 4)"}},
};

// Gives each test its own copy of the office in a temporary directory, so a test may delete or
// corrupt rows freely. Tests that go through several cases copy the office over the same path
// again before each one.
class BooksCheckTest : public ::testing::Test {
protected:
    // Copies without overwriting, which is enough in a directory just made; later copies to the
    // same path have to ask for overwrite_existing.
    BooksCheckTest() { std::filesystem::copy_file(officeDatabase(), file()); }
    std::string file() const { return m_dir.file("office.fdb"); }
    void exec(const std::vector<std::string>& statements) {
        db::Connection connection({file()});
        for (const std::string& sql : statements) testing_support::execIn(connection, sql);
        // Closed before returning, since callers go on to remove the file or copy another over it.
        connection.close();
    }
    // The office's shapes put in, each as the office came by it.
    void comeBy(BooksChecked& books) {
        // One connection serves both the inserts and the check's own readings, which spares
        // attaching again for each shape. It has to stay open until the last setUp() returns.
        db::Connection connection({file()});
        // A setUp() for each shape ties each broken line to its own name. The first excuses the
        // line of CUPON 40; the second excuses only what is new since then, the lines of SELL 4
        // and BSOORDER 5.
        for (const Shape& shape : kShapes)
            books.setUp(
                shape.name,
                [&] {
                    for (const std::string& sql : shape.rows)
                        testing_support::execIn(connection, sql);
                },
                &connection);
        connection.close();
    }
    // Makes the comparison independent of the order in which the check lists its lines. The order
    // is that of plain text, so expected lists must be written that way: "SELL 1, SELL 6: ..."
    // comes before "SELL 3, SELL 5: ...".
    static std::vector<std::string> sorted(std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Built before the constructor's body runs, which already needs file().
    testing_support::TempDir m_dir;
};

// One case of the table: statements run after the office and its shapes are in place, and the
// exact lines they should add.
struct Action {
    const char* what;
    std::vector<std::string> statements;
    std::vector<std::string> told;  // sorted
};

TEST_F(BooksCheckTest, TellsWhatTheActionsBrokeOverEveryShapeOfRow) {
    // Some cases differ only in what the start held. Freeing blank 1 is told for refund 2 because
    // the start had it marked, while a refund on blank 2, never marked, is not. Coupon 41 names
    // sale 901, which neither the start held nor the generator drew, so nothing is told; coupon 77
    // names 101, drawn during the test, so it is gone. Operation types 2 and 4 are the refund and
    // the penalty, which may share a sale's blank. Lines are compared as text: 100.005 changed to
    // 100.015 is a new line.
    const Action actions[] = {
        {"nothing done", {}, {}},
        {"a blank nobody names deleted, with its custody row",
         {"delete from BSOLOG where IDBSOORDER = 2", "delete from BSOORDER where IDBSOORDER = 2"},
         {}},
        {"a sold blank deleted from under its sale and its refund",
         {"delete from BSOORDER where IDBSOORDER = 1"},
         {"SELL 1: names the blank of type 1 № 7770000005, which is gone",
          "SELL 2: names the blank of type 1 № 7770000005, which is gone"}},
        {"a К-95 companion's blank deleted",
         {"delete from BSOORDER where IDBSOORDER = 3"},
         {"SELL 1: names the К-95 blank № 0000123, which is gone"}},
        {"a blank deleted from under its custody row",
         {"delete from BSOORDER where IDBSOORDER = 2"},
         {"BSOLOG 1: IDBSOORDER names BSOORDER 2, which is gone"}},
        {"a sale deleted alone",
         {"delete from SELL where IDSELL = 1"},
         {"BSOORDER 1: IDSELL names SELL 1, which is gone",
          "BSOORDER 3: IDSELL names SELL 1, which is gone",
          "CUPON 11: SELLID names SELL 1, which is gone",
          "TAXES 21: IDSELL names SELL 1, which is gone",
          "TRACE 31: IDSELL names SELL 1, which is gone"}},
        {"a sale deleted with its parts; its blank freed while its refund names it",
         {"delete from GIVENAMOUNT where TABLENAME = 'CUPON' and ROWKEY = 11",
          "delete from CUPON where SELLID = 1", "delete from TAXES where IDSELL = 1",
          "delete from TRACE where IDSELL = 1",
          "update BSOORDER set IDSELL = null where IDSELL = 1",
          "delete from SELL where IDSELL = 1"},
         {"SELL 2: names the blank of type 1 № 7770000005, which is free"}},
        {"a refund stored on a blank of the stock no sale of this office marked",
         {"insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, PRICE) "
          "values (5, 1, '7770000006', 100, 2, -500)"},
         {}},
        {"a sale stored on a blank of the stock, its mark left free",
         {"insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, PRICE) "
          "values (5, 1, '7770000006', 100, 1, 500)"},
         {"SELL 5: names the blank of type 1 № 7770000006, which is free"}},
        {"a copy stored on the number of a peer's sale the stock lacks, a second sale on a "
         "К-95 number; a refund and a penalty on them",
         {"insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE, PRICE) "
          "values (5, 1, '5550000001', 100, 1, 500)",
          "insert into SELL (IDSELL, IDBSO, BSONUMBER, K95NUMBER, IDPERSON, IDOPERATIONTYPE) "
          "values (6, 1, '5550000002', '0000123', 100, 3)",
          "insert into SELL (IDSELL, IDBSO, BSONUMBER, K95NUMBER, IDPERSON, IDOPERATIONTYPE) "
          "values (7, 1, '5550000001', '0000123', 100, 2)",
          "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, IDOPERATIONTYPE) "
          "values (8, 1, '5550000001', 100, 4)"},
         {"SELL 1, SELL 6: both name the К-95 blank № 0000123",
          "SELL 3, SELL 5: both name the blank of type 1 № 5550000001"}},
        {"a coupon deleted, its amount kept as given left",
         {"delete from CUPON where CUPONID = 11"},
         {"GIVENAMOUNT.PRICE 11: TABLENAME/ROWKEY names CUPON 11, which is gone"}},
        {"the К-95 companion's blank freed",
         {"update BSOORDER set IDSELL = null where IDBSOORDER = 3"},
         {"SELL 1: names the К-95 blank № 0000123, which is free"}},
        {"a blank received twice",
         {"insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDPERSON) values (8, 1, '7770000006', 100)"},
         {"BSOORDER 2, 8: the blank of type 1 № 7770000006 stored twice"}},
        {"a blank marked by a sale that does not name it",
         {"update BSOORDER set IDSELL = 3 where IDBSOORDER = 2"},
         {"BSOORDER 2: marked used by SELL 3, which does not name it"}},
        {"a cashier deleted while sales, blanks and custody name him",
         {"delete from PERSON where IDPERSON = 100"},
         {"BSOLOG 1: IDPERSON names PERSON 100, which is gone",
          "BSOORDER 1: IDPERSON names PERSON 100, which is gone",
          "BSOORDER 2: IDPERSON names PERSON 100, which is gone",
          "BSOORDER 3: IDPERSON names PERSON 100, which is gone",
          "BSOORDER 5: IDPERSON names PERSON 100, which is gone",
          "SELL 1: IDPERSON names PERSON 100, which is gone",
          "SELL 2: IDPERSON names PERSON 100, which is gone",
          "SELL 3: IDPERSON names PERSON 100, which is gone",
          "SELL 4: IDPERSON names PERSON 100, which is gone"}},
        {"a pay kind deleted while a sale names it",
         {"delete from PAYTYPE where IDPAYTYPE = 1"},
         {"SELL 1: PAYCODE/IDPAYTYPE names PAYTYPE 1, which is gone"}},
        {"a peer's coupons come ahead of their sale, then the sale, then its blank comes marked",
         {"insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (41, 901, 1, 500)",
          "insert into SELL (IDSELL, IDBSO, BSONUMBER, IDPERSON, PRICE) values (900, 1, "
          "'6660000001', 100, 500)",
          "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, IDSELL) values (7000, 1, '6660000002', "
          "902)"},
         {}},
        {"a sale made and deleted, its coupon left",
         {"insert into SELL (IDSELL, IDPERSON) values (gen_id(GEN_SELL_ID, 1), 100)",
          "insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (77, gen_id(GEN_SELL_ID, 0), 1)",
          "delete from SELL where IDSELL = gen_id(GEN_SELL_ID, 0)"},
         {"CUPON 77: SELLID names SELL 101, which is gone"}},
        {"an amount written with a fraction of a kopeck; one stored long ago left as it is",
         {"update CUPON set PRICE = 999.995 where CUPONID = 11",
          "update SELL set NOTES = 'x' where IDSELL = 4"},
         {"CUPON 11: PRICE 999.995 is not in whole kopecks"}},
        {"a legacy fraction changed to another fraction",
         {"update SELL set PRICE = 100.015 where IDSELL = 4"},
         {"SELL 4: PRICE 100.015 is not in whole kopecks"}},
        {"a peer's amounts rounded to whole kopecks",
         {"update SELL set PRICE = 100.01 where IDSELL = 4"},
         {}},
    };
    // Every case runs over both shapes, so the expected lists depend on kShapes too: deleting the
    // cashier also tells of SELL 4 and BSOORDER 5, which exist only through the second shape.
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        // Undoes the previous case. The first pass needs the overwrite, as the fixture's
        // constructor has already put a copy here.
        std::filesystem::copy_file(officeDatabase(), file(),
                                   std::filesystem::copy_options::overwrite_existing);
        // Must be built before the shapes and the actions go in: its start is the list of the
        // untouched source file, and whatever is written to the copy without a setUp() counts as
        // the test's doing.
        BooksChecked books({file()}, officeDatabase());
        comeBy(books);
        exec(action.statements);
        // Asks for the lines directly instead of waiting for the destructor, which would report
        // the expected ones as failures.
        EXPECT_EQ(sorted(books.newlyBroken()), action.told);
        // Has to come before `books` goes out of scope: its destructor would otherwise read the
        // copy and fail the test with the very lines just expected.
        std::filesystem::remove(file());  // the end has nothing left to check
    }
}

// An office as built, with no rows added by a filler, must give an empty list; a line here would
// mean that the check misjudges rows every new database holds.
TEST(BooksOfANewDatabase, BreakNoPromise) {
    testing_support::TempDir dir;
    std::filesystem::copy_file(testing_support::builtOnce("new.fdb", "N3w-Pass"),
                               dir.file("new.fdb"));
    // The temporary check ends with this statement, while `dir` and the database in it still
    // exist, so its destructor reads the books once more.
    EXPECT_EQ(BooksChecked({dir.file("new.fdb")}).brokenNow(), std::vector<std::string>{});
}

// brokenNow() gives the whole list, excused lines included, whereas the end tells only what is new
// or unexcused. Sale 900 "is not there" rather than "is gone", since the start never held it and
// the generator never drew it. The check then ends with the file in place, so the test also shows
// that three excused lines cause no failure.
TEST_F(BooksCheckTest, TheListHoldsTheShapesTheOfficeCameWith) {
    BooksChecked books({file()});
    comeBy(books);
    EXPECT_EQ(sorted(books.brokenNow()),
              (std::vector<std::string>{"BSOORDER 5: marked used by SELL 4, which does not name it",
                                        "CUPON 40: SELLID names SELL 900, which is not there",
                                        "SELL 4: PRICE 100.005 is not in whole kopecks"}));
}

// A start is an office the program could have made: a broken promise there
// fails the test at its end, however the start was read, unless a shape the
// test named excuses it.
const char* const kMarkedByAnother = "update BSOORDER set IDSELL = 3 where IDBSOORDER = 2";
// Blank 2 has the number 7770000006, while sale 3 names 5550000001, so marking the one with the
// other gives exactly this line.
const char* const kMarkedByAnotherLine = "BSOORDER 2: marked used by SELL 3, which does not name it";

// The fault is the same each time, but it enters the start by a different way: read from the copy,
// read from the source file, taken over by startHere(), or written in a setUp() with an empty
// shape.
TEST_F(BooksCheckTest, AStartHoldsNoBrokenPromiseButTheShapesTheTestNamed) {
    // Kept apart from file(), so that it can serve as the untouched source of a copy while the
    // copy is changed.
    const std::string broken = m_dir.file("broken.fdb");
    std::filesystem::copy_file(officeDatabase(), broken);
    testing_support::execInFile(broken, kMarkedByAnother);
    const auto copyOf = [&](const std::string& source) {
        std::filesystem::copy_file(source, file(),
                                   std::filesystem::copy_options::overwrite_existing);
    };
    // Each function builds its own check and lets it go out of scope before returning, so the
    // destructor's failure is raised inside the call, where the loop below can catch it.
    const std::function<void()> starts[] = {
        // put in before the check begins
        [&] {
            copyOf(broken);
            // With no source named, the start is read from the copy itself at construction, mark
            // included.
            const BooksChecked books({file()});
        },
        // in the file the copy was made of, even where a setUp mends it
        [&] {
            copyOf(broken);
            const BooksChecked books({file()}, broken);
        },
        [&] {
            copyOf(broken);
            BooksChecked books({file()}, broken);
            // Only the copy is mended; the source still holds the mark. The books are whole at the
            // end, yet the line belongs to the office as built and must still fail the test.
            books.setUp({}, [&] { exec({"update BSOORDER set IDSELL = null where IDBSOORDER = 2"}); });
        },
        // before the program's first start
        [&] {
            copyOf(officeDatabase());
            BooksChecked books({file()}, officeDatabase());
            // The source is whole, so the line enters the start only through the startHere() that
            // follows. Without that call it would be reported as newly broken, under another
            // heading than the one expected below.
            exec({kMarkedByAnother});
            books.startHere();
        },
        // through a setUp naming no shape
        [&] {
            copyOf(officeDatabase());
            BooksChecked books({file()});
            books.setUp({}, [&] { exec({kMarkedByAnother}); });
        },
    };
    // EXPECT_NONFATAL_FAILURE wants exactly one failure containing the text. The words before the
    // line belong to the message about the start, so a line reported merely as new would not
    // match.
    for (const auto& start : starts)
        EXPECT_NONFATAL_FAILURE(start(), std::string("them in:\n  ") + kMarkedByAnotherLine);

    // Named, a shape stays excused whatever start follows; a row one setUp
    // broke and a later one mends is no fault.
    copyOf(officeDatabase());
    // The start moves four times. The first setUp() excuses CUPON 40; the second adds the line of
    // BSOORDER 2 with no excuse; the third removes it again; startHere() then keeps CUPON 40,
    // still excused. This check ends outside any expected failure, so its destructor must stay
    // silent as well.
    BooksChecked books({file()});
    books.setUp(kShapes[0].name, [&] { exec(kShapes[0].rows); });
    books.setUp({}, [&] { exec({kMarkedByAnother}); });
    books.setUp({}, [&] { exec({"update BSOORDER set IDSELL = null where IDBSOORDER = 2"}); });
    books.startHere();
    EXPECT_EQ(books.unexcusedAtStart(), std::vector<std::string>{});
    EXPECT_EQ(books.newlyBroken(), std::vector<std::string>{});
}

// The table is dropped before the check first reads. Deleting coupon 11 in the full office tells
// of the GIVENAMOUNT row left behind; here there is no such table, and the check must neither tell
// anything nor fail to read.
TEST_F(BooksCheckTest, ADatabaseOfAnEarlierVersionIsReadForWhatItHolds) {
    exec({"drop table GIVENAMOUNT"});
    const BooksChecked books({file()});
    exec({"delete from CUPON where CUPONID = 11"});
    EXPECT_EQ(books.newlyBroken(), std::vector<std::string>{});
}

// Shows that nothingTyped() compares the one sale and its parts row by row, even where no other
// promise is broken: the changes in these cases leave the books otherwise whole.
TEST_F(BooksCheckTest, ASaveWithNothingTypedLeavesTheSaleAsItWas) {
    struct Save {
        const char* what;
        // The sale being saved; the first case changes sale 2 while saving sale 1, so nothing is
        // told.
        long long sale;
        std::vector<std::string> statements;
        std::vector<std::string> told;
    };
    // An empty value and 0 count as different, so AGS is told as <null> -> 0. Rows added or
    // removed are named by their key alone, a kept amount by table, row and column (CUPON 11
    // PRICE), and a changed row by each column with its old and new value. The amount kept for a
    // coupon belongs to the coupon's sale, so dropping it is told under SELL 1.
    const Save saves[] = {
        {"nothing written", 1, {"update SELL set NOTES = 'другая' where IDSELL = 2"}, {}},
        {"a sum moved, an empty made 0",
         1,
         {"update SELL set ITOGO = 999.99, AGS = 0 where IDSELL = 1"},
         {"a save of SELL 1 with nothing typed changed SELL 1: AGS <null> -> 0, ITOGO 1000 -> "
          "999.99"}},
        {"an empty coupon stored for a peer's sale with none yet",
         3,
         {"insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (50, 3, 1)",
          "update SELL set ITOGO = 0 where IDSELL = 3"},
         {"a save of SELL 3 with nothing typed added CUPON 50",
          "a save of SELL 3 with nothing typed changed SELL 3: ITOGO 2669.16 -> 0"}},
        {"a coupon's commission worked out again, its amount kept as given dropped",
         1,
         {"update CUPON set COMMISION = 50 where CUPONID = 11",
          "delete from GIVENAMOUNT where TABLENAME = 'CUPON' and ROWKEY = 11",
          "delete from TRACE where IDTRACE = 31", "delete from TAXES where IDTAXES = 21"},
         {"a save of SELL 1 with nothing typed changed CUPON 11: COMMISION <null> -> 50",
          "a save of SELL 1 with nothing typed removed GIVENAMOUNT CUPON 11 PRICE",
          "a save of SELL 1 with nothing typed removed TAXES 21",
          "a save of SELL 1 with nothing typed removed TRACE 31"}},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        std::filesystem::copy_file(officeDatabase(), file(),
                                   std::filesystem::copy_options::overwrite_existing);
        BooksChecked books({file()});
        // The statements stand in for the save. They must run inside the call, because the rows
        // are read just before and just after it.
        books.nothingTyped(save.sale, [&] { exec(save.statements); });
        // What comes after the save (a peer's next day) is no part of it.
        exec({"insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (60, 1, 2)",
              "insert into CUPON (CUPONID, SELLID, CUPONNUMBER) values (61, 3, 1)"});
        // Coupons 60 and 61 were added to sales 1 and 3, the very sales saved above, so their
        // absence here shows that the comparison ended with the save.
        EXPECT_EQ(sorted(books.newlyBroken()), save.told);
        // Moves the start to the books as they stand, so that the destructor, which runs next with
        // the file still there, does not fail the test with the lines just expected.
        books.startHere();
    }
}

// The end of a test: every new line fails it; a database the test removed
// has nothing left to check.
std::string gOffice;

// The failure comes from the destructor as the function returns. Deleting sale 1 breaks several
// promises at once (its blanks, tax line and route point still name it), and they must arrive as
// one failure, since the caller accepts exactly one.
void deleteSaleUnderTheCheck() {
    const BooksChecked books({gOffice});
    execInFile(gOffice, "delete from CUPON where SELLID = 1");
    execInFile(gOffice, "delete from SELL where IDSELL = 1");
}

// The failure comes from the constructor. The end must then add none of its own, or the caller
// would count two.
void readAMissingDatabase() {
    const BooksChecked books({gOffice + ".missing"});
}

// Leaves one excused line and one new one, so that the message has to show both: the mark as the
// fault, the coupon under its shape's name. Marking the blank inside the setUp() would make it
// part of the start instead.
void markABlankAfterAShape() {
    BooksChecked books({gOffice});
    books.setUp(kShapes[0].name, [] { execInFile(gOffice, kShapes[0].rows.front()); });
    execInFile(gOffice, kMarkedByAnother);
}

// The deletion would be told at the end if the file were still there, so a silent return shows
// that the missing file is noticed, and not taken for a failure to read.
void removeTheDatabaseUnderTheCheck() {
    const BooksChecked books({gOffice});
    execInFile(gOffice, "delete from SELL where IDSELL = 1");
    std::filesystem::remove(gOffice);
}

TEST_F(BooksCheckTest, TheEndFailsTheTestWithEveryNewLine) {
    // The functions above are not members of the fixture and cannot call file(), so they take the
    // path from here. It stays the same throughout the test; only the file behind it is replaced.
    gOffice = file();
    EXPECT_NONFATAL_FAILURE(deleteSaleUnderTheCheck(),
                            "TAXES 21: IDSELL names SELL 1, which is gone");
    // The call before left the office without sale 1, and the next one needs a whole office for
    // its start.
    std::filesystem::copy_file(officeDatabase(), file(),
                               std::filesystem::copy_options::overwrite_existing);
    // The failure names the shapes the start excused.
    EXPECT_NONFATAL_FAILURE(markABlankAfterAShape(),
                            std::string(kMarkedByAnotherLine) +
                                "\nthe start excused as \"a peer's coupon whose sale comes with a "
                                "later day's file\":\n  CUPON 40: SELLID names SELL 900, which is "
                                "not there");
    std::filesystem::copy_file(officeDatabase(), file(),
                               std::filesystem::copy_options::overwrite_existing);
    // Called without an expected failure around it: anything the check reports here fails this
    // test directly.
    removeTheDatabaseUnderTheCheck();
    EXPECT_NONFATAL_FAILURE(readAMissingDatabase(), "could not be read at the start");
}

}  // namespace
