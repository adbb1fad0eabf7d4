#pragma once
// The books checked whole: what the program promises of the rows of its
// database, read as one list of broken promises (one line of text each) at
// a test's start (its copy of the database) and again when the test ends.
// Every line the end finds that the start did not is a failure of the test.
// The start itself is an office the program could have made: the end fails
// the test with every line the start holds as well, unless the test put in
// the rows that break the promise through setUp(), naming the shape an
// office comes by them in (a peer's coupon whose sale comes with a later
// day's file, an earlier version's amounts with a fraction of a kopeck).
// Those lines stay as they are, and only what the test's actions broke is
// told.
//
// The promises, read from the schema and the program's own account of its
// rows rather than from the code that keeps them:
// - no row names a row that is gone: a row the start held (or that this
//   office's generators drew during the test) and the end lacks, named by a
//   sale's parts, a blank, a custody row, an amount kept as given, or any
//   row naming a directory (persons, airlines, blank types, pay kinds, ...);
//   nor a blank a sale names by its number, which the start held;
// - a blank marked used by a sale is named by that sale (its type and number,
//   its serial number, its continuation blank, or as its К-95 blank);
// - a blank a stored sale names (type and number, and series where the sale
//   records one; a К-95 companion by its К-95 number) is not free; a refund
//   and a penalty never mark the blank their sale used, so theirs is only
//   not freed where the start had it marked;
// - a blank is one sale's, with that sale's refunds and penalties: two sales
//   of the other kinds never name one blank (type and number, and series
//   where both record one; a К-95 companion by its К-95 number), whether the
//   stock holds it or not;
// - a blank number is stored once per blank type and series;
// - an amount of a sale, coupon, tax line or cash movement is in whole kopecks;
// - a save with nothing typed (`nothingTyped`) leaves the sale's row, its
//   coupons, tax lines, route points and kept amounts as they were.
// Each line is one promise broken, e.g. "CUPON 17: SELLID names SELL 5,
// which is gone".
//
// Everything is read in a read-only snapshot on a connection of the check's
// own, so it never waits on a test's open work, and sees only what is
// committed. Tables or columns an earlier version's database lacks are left
// out of the reading.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace testing_support {

// The shape of an office many fixtures hold: amounts an earlier version
// stored with a fraction of a kopeck (the rounding edges of the reports and
// of the sale).
inline const std::string kEarlierKopecks = "an earlier version's amounts with a fraction of a kopeck";
// A peer's (or an earlier version's) sales on blanks of the office's stock
// that no sale of this office marked.
inline const std::string kFreeBlanksSold =
    "a peer's sales on blanks of the office's stock, their marks left free";
// Blank links an earlier version left, which the repair views list.
inline const std::string kEarlierBlankLinks =
    "an earlier version's blank links: blanks left unmarked, one marked by a sale it deleted";

class BooksChecked {
public:
    // Reads the start's list of `database` (an embedded file or a server's).
    // A failure to read fails the test, and the end then checks nothing.
    explicit BooksChecked(db::ConnectionParams database);
    // Checks `database`, a copy just made of the file `copiedFrom`, which the
    // test leaves as it is: the start is the source's list, read only once
    // the end needs it (never, when startHere() comes first).
    BooksChecked(db::ConnectionParams database, std::string copiedFrom);
    // Reads the list again and fails the test with every line the start did
    // not hold. Never throws; a failure to read fails the test. A database
    // file the test removed has no books left to check.
    ~BooksChecked();
    BooksChecked(const BooksChecked&) = delete;
    BooksChecked& operator=(const BooksChecked&) = delete;

    // The books as they stand now become the start (what a test put into
    // its copy before the program acts). `through`, where given, is a
    // connection to the database that the test holds open: reading through
    // it spares attaching again.
    void startHere(db::Connection* through = nullptr);

    // Runs `setup`, the test writing rows itself as the office came by them
    // (a peer's, another desk's, an earlier version's): what the test's
    // actions broke before it stays for the end, and the books as `setup`
    // leaves them are the start from then on (`through` as for startHere).
    // The promises the rows break are excused as `shape`, the way an office
    // comes by them, which the end's failure names; with an empty `shape`
    // none is.
    void setUp(const std::string& shape, const std::function<void()>& setup,
               db::Connection* through = nullptr);

    // Runs `save`, a save of the sale `saleId` with nothing typed: the
    // sale's row, its coupons, tax lines, route points and the amounts kept
    // as given of it and its coupons must be as they were before it. Every
    // row added, removed or changed is told at the end. Read through a
    // connection the check keeps for these readings while it lives.
    void nothingTyped(long long saleId, const std::function<void()>& save);

    // Every promise the books break now, one line each (the list itself).
    std::vector<std::string> brokenNow() const;
    // The lines of the start no shape excuses, which the end fails the test
    // with too: every line of the office as built (the start read before
    // any setUp), and those of the start the end is compared with that no
    // setUp named (rows one setUp left broken and a later one mended are no
    // fault).
    std::vector<std::string> unexcusedAtStart() const;
    // The lines the end would fail the test with, were it now.
    std::vector<std::string> newlyBroken() const;

    struct Reading;  // one reading of the books (see books_check.cpp)

private:
    // The start's reading; null when it could not be read.
    std::shared_ptr<const Reading> start() const;
    // Reads the start; its lines `before` lacks are excused as `shape`.
    void readStart(db::Connection* through, const std::string& shape = {},
                   const std::set<std::string>& before = {});

    db::ConnectionParams m_database;
    std::string m_copiedFrom;
    mutable std::shared_ptr<const Reading> m_start;  // read, or to be read from the source
    mutable bool m_unread = false;                   // the start could not be read
    std::vector<std::string> m_brokenBefore;         // before a setUp; by a save with nothing typed
    std::map<std::string, std::string> m_excused;    // a line of the start, the shape that excuses it
    bool m_setUp = false;                            // a setUp ran
    mutable std::set<std::string> m_asBuilt;         // the lines of the start before any setUp
    std::unique_ptr<db::Connection> m_reader;        // for the saves with nothing typed
};

}  // namespace testing_support
