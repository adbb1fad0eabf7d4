#pragma once
// The imports: the exchange files of one day of another office applied to
// this database in one transaction of the program (the shared one).
//
// Every row keeps the key it had at the exporting office. A row whose key
// is new is inserted; a row whose key exists is overwritten when its table's
// rule says so: the directory tables always, the operational tables (and
// the firms, in both imports) only when the office allows it (the setting
// [Database] NoUpdate=0). Special fields: the amounts of sales, coupons,
// taxes and cash movements are stored in whole kopecks, as this office's own
// writers store them, a coupon's totals and a sale's sums over its coupons
// worked out from the rounded parts (the sale's own service fee with them
// where a coupon's total or the sale's holds it), also for a sale stored
// before whose coupons come now, over as many days as they take, and for
// coupons that came before their sale; an imported sale is open (CLOSED
// 0); an empty sale of a coupon keeps the coupon's sale; a passenger without
// a document type or number gets 1 for each; a password in clear (from an
// office on an old version) is stored as its salted hash.
//
// A sale's amounts are decided from its rows as given, whatever days bring
// them: where a sale's or a coupon's amount is stored otherwise than its
// record gave it, the given amount is kept beside the row (GIVENAMOUNT)
// and a later day takes it again while the row still holds what was
// written from it; any other stored amount (a row changed since, one this
// office stored, one stored before the table existed) is taken as given. A
// database made before that table keeps no amounts and takes every stored
// amount as given. A sale or coupon stored before the day whose amounts the
// day changes loses its export stamp (DATE_REP): the next export sends it
// again, with its amounts as given (export_source_db.h).
//
// The day either applies whole or not at all: it runs in a step (a
// savepoint) of the transaction, any failure undoes that step alone, and the
// files are moved to the archive folder only after the step is committed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/layouts.h"
#include "exchange/records.h"
#include "platform/db/database.h"
#include "schema/coupon_totals.h"
#include "schema/money_sums.h"
#include "platform/db/savepoint.h"

namespace exchange {

// One file of an import: its layout (whose table word the file name carries,
// found without regard to case), the word the import names it by, and the
// main status text while it is read.
struct ImportStep {
    const TableLayout* layout;
    std::string_view word;        // "sell", "aircompany": named in the failure line
    std::string_view statusText;  // "Импорт таблицы Sell"
};

struct ImportPlan {
    bool directories;  // the directory import: its own failure line, no summary line
    std::span<const ImportStep> steps;
};

// "Импорт данных": sell, cupon, BSOOrder, BSOLog, firm, passenger, inkassa,
// trace, taxes.
const ImportPlan& operationalImportPlan();
// "Импорт справочников": aircompany, bso, carrytype, city, country, currency,
// documenttype, firm, dogovortype, dogovor, inkassacode, paytype, menu,
// operationtype, persent, pkp, place, tarifftype, traiff, person, userrole,
// users, usermenu.
const ImportPlan& directoryImportPlan();

// Whether rows of `table` decide who may do what in this office (users,
// roles, menu items and their rights).
bool isAccessTable(std::string_view table);

struct ImportOptions {
    // Rows of operational tables and firms that exist are overwritten.
    bool allowOverwrite = false;
    // The user running the import may change users, roles and rights; when
    // not, a day whose files hold any such row is refused as a whole.
    bool mayChangeAccess = false;
    // Commits the day's step for good (the program's commit rule); when
    // empty the step commits the transaction itself, retaining it. Throws
    // on a refused commit, which fails the day.
    std::function<void(db::Savepoint&)> commitStep;
};

// Where an import tells its progress. progress() is called when a file
// starts, when it ends, and in between at most a few times a second.
class ImportReporter {
public:
    virtual ~ImportReporter() = default;
    // The program's status line ("Импорт таблицы Sell").
    virtual void showStatus(const std::string& text) = 0;
    // The file `index` (0-based) of `count` starts.
    virtual void fileStarted(std::size_t index, std::size_t count) = 0;
    // `done` of the `total` lines of the current file are applied.
    virtual void progress(std::size_t done, std::size_t total) = 0;
};

struct ImportResult {
    enum class Outcome {
        Applied,  // committed; the files are in the archive folder (see archiveFailures)
        Refused,  // nothing was done: an invalid day, ambiguous files, no right to the access tables
        Failed,   // the day undone, the transaction going on; the files stay where they were
    };
    Outcome outcome = Outcome::Refused;
    // Refused: why. Failed: the failure line for Error.log.
    std::string message;
    // Applied: the summary line of the operational import for Error.log
    // ("+ Импорт данных. добавлено: 2, перезаписано: 0"); empty for directories.
    std::string summary;
    long added = 0;        // sales inserted
    long overwritten = 0;  // sales overwritten
    std::vector<std::filesystem::path> applied;   // the files read, in order
    std::vector<std::filesystem::path> archived;  // where they went
    // Applied: one Error.log line for each file that could not be archived.
    std::vector<std::string> archiveFailures;
};

// The folder of the archived exchange files below `folder`: folder/Arc.
std::filesystem::path archiveFolder(const std::filesystem::path& folder);

// Imports the files of day `suffix` ("5", "23") of `plan` from `folder`:
// 1. refuses (nothing done) a suffix that is no day 1..31, a day with two
//    files of one table that differ only in letter case, and, without
//    options.mayChangeAccess, a day whose access tables' files hold rows;
// 2. sets a savepoint in `transaction` (starting it when not active): the
//    day's step;
// 3. applies every record of every file found, in the plan's order (a
//    missing file is skipped), reporting to `reporter`;
// 4. commits the step (options.commitStep), then moves each file read into
//    archiveFolder(folder) (made when missing) under its own name, or with
//    ".1", ".2" ... added when an earlier file holds that name.
// Any failure in 3 or 4's commit (a record that cannot be read or is
// short, a value its column refuses, a refused commit) undoes the step
// alone, `transaction` going on as before it, and gives Failed with the
// failure line:
//   "- Ошибка импорта данных <why>, <word>, ID = <key>" (operational),
//   "- Ошибка импорта данных <why> ID=<key>" (directories),
// <why> naming the file, and <key> the key text of the record that failed.
// Should the step not be undone, `transaction` is rolled back and started
// again (the line then says so too).
// Throws only db::Error from setting the step, or from ending and starting
// `transaction` after a step that could not be undone.
ImportResult runImport(const ImportPlan& plan, db::Transaction& transaction, const std::filesystem::path& folder,
                       std::string_view suffix, const ImportOptions& options, ImportReporter& reporter);

// Whether the user `userId` (USERS.IDUSERS) may change users, roles and
// rights: his role, read again from USERS in `transaction`, is the
// administrator's. A user no longer in USERS may not. Throws db::Error.
bool userMayChangeAccess(db::Transaction& transaction, std::int64_t userId);

// The rule of applying records to the tables, for one run in one transaction.
class RecordApplier {
public:
    RecordApplier(db::Transaction& transaction, ImportOptions options);
    ~RecordApplier();
    RecordApplier(const RecordApplier&) = delete;
    RecordApplier& operator=(const RecordApplier&) = delete;

    enum class Outcome { Inserted, Overwritten, Kept };
    // Writes `record` into its table as the rule above says. Throws
    // std::runtime_error for an access table without options.mayChangeAccess,
    // db::Error when the database refuses the row.
    Outcome apply(const Record& record);

    // Gives each sale written by apply(), and each stored sale whose coupons
    // apply() wrote, the sums of its coupons in whole kopecks, and each of
    // its coupons totals holding its fee as the one decision over their
    // amounts as given makes them (schema/money_sums.h): the sale's file
    // comes before its coupons'. Then keeps beside each row written the
    // amounts it was given as where it stores others. Throws
    // std::runtime_error naming the sale, db::Error.
    void finish();

    long added() const { return m_added; }
    long overwritten() const { return m_overwritten; }

private:
    class TableWriter;
    class GivenAmounts;
    // A row of a sale or coupon as given and as stored.
    struct RowAmounts {
        mvschema::NamedRow given, stored;
    };
    struct SaleStatements;

    TableWriter& writerFor(const TableLayout& layout);
    void rememberAmounts(const TableLayout& layout, std::int64_t key, const std::vector<db::Value>& given,
                         const std::vector<db::Value>& stored, std::optional<std::int64_t> couponSale);
    std::optional<std::int64_t> saleOfCoupon(const TableLayout& layout, const std::vector<db::Value>& values);
    std::optional<double> saleFee(std::int64_t saleKey);
    void settleSale(SaleStatements& statements, std::int64_t saleKey);
    std::optional<RowAmounts> saleAsGiven(db::Statement& select, std::int64_t saleKey);
    std::vector<std::pair<std::int64_t, RowAmounts>> couponsAsGiven(db::Statement& select, std::int64_t saleKey);
    bool storeSaleSums(SaleStatements& statements, std::int64_t saleKey, const mvschema::NamedRow& sale,
                       const mvschema::NamedRow& stored);
    void storeCouponTotals(const mvschema::NamedRow& coupon);

    db::Transaction& m_transaction;
    ImportOptions m_options;
    std::vector<std::unique_ptr<TableWriter>> m_writers;
    std::unique_ptr<GivenAmounts> m_givenAmounts;
    long m_added = 0;
    long m_overwritten = 0;
    // The sales and coupons written, as their records gave them and as
    // stored, by their keys; also those finish() rewrote.
    std::map<std::int64_t, RowAmounts> m_sales, m_coupons;
    // The sales of the coupons written.
    std::set<std::int64_t> m_couponSales;
    // Prepared at their first use.
    std::unique_ptr<db::Statement> m_storedCouponSale, m_storedSaleFee;
    mvschema::CouponTotalsWriter m_couponTotals;
};

}  // namespace exchange
