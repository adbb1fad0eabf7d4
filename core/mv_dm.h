#pragma once
// The data module TdmMain: the one database connection, the one transaction
// every shared dataset uses, one query / update object / data source per
// table, the general-purpose queries, the settings read at start-up and the
// login state. One instance for the whole run, reached through dmMain;
// windows use its components and fields directly.
//
// Life: the constructor builds every component (SQL, update statements,
// generator keys, declared fields, lookups, master-detail links, events) and
// sets dmMain; DataModuleCreate() then opens the error log, reads the
// settings, connects and starts the transaction. The destructor resets dmMain.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/database_component.h"
#include "core/typed_rows.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/table.h"
#include "platform/db/update_sql.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace ini {
class IniFile;
}

namespace mvschema {
struct UpgradeResult;
}

namespace core {
struct DeleteRule;
class CommittedReads;
}

// Work refused because a sale is being entered in the sale window; the
// message names the sale and says to save or drop it first.
class SaleBeingEntered : public ui::Refusal {
public:
    using ui::Refusal::Refusal;
};

// The USERS row of the user verified at login. Kept apart from qryUsers,
// which a commit of the shared transaction closes.
struct VerifiedUser {
    std::int64_t id = 0;        // USERS.IDUSERS
    std::string login;          // USERS.LOGIN
    int role = 0;               // USERS.IDROLE (mvschema::TUserRole)
    std::int64_t personId = 0;  // USERS.IDPERSON
    bool hasPerson = false;     // IDPERSON is not null
};

class TdmMain {
public:
    struct Options {
        // The settings file: the program's path with ".ini" for an extension.
        std::filesystem::path settingsFile;
        // The first administrator's password when the default embedded
        // database is made on first run; unset: MORVEL_ADMIN_PASSWORD or a
        // password made and shown once.
        std::optional<std::string> newDatabaseAdminPassword;
        // How many times the start's upgrade tries a change other desks'
        // work holds; unset: mvschema::kUpgradeAttempts.
        std::optional<int> upgradeAttempts;
    };

    // Builds every component; nothing is opened or read yet. Sets dmMain.
    explicit TdmMain(Options options);
    // Closes every dataset (dropping what is not posted), rolls back what the
    // exit routine did not commit, and resets dmMain.
    ~TdmMain();
    TdmMain(const TdmMain&) = delete;
    TdmMain& operator=(const TdmMain&) = delete;

    // The creation handler, in this order: hourglass; error log and its start
    // stamp; settings [Date] and the connection keys (with no settings file
    // at all, one naming the embedded database "Morvel.fdb" is written
    // first); connect (an embedded database file that [Database] Name names
    // is made when missing; without a Name the file beside the settings file
    // is opened, never made); start IBTransactionSell; the other settings;
    // the blank stock ordered by series and number. Returns false when the
    // program must end: the settings file cannot be read or written or the
    // connection fails; the failure has then been logged and shown in a box
    // captioned "Ошибка". A number setting that is not a whole number is
    // shown, takes its default and the reading goes on. Throws only what the
    // user services throw.
    bool DataModuleCreate();

    // ---- a lost connection --------------------------------------------------
    // Attaches the connection again after its link was lost and starts
    // IBTransactionSell anew. Every dataset has been closed, dropping what it
    // held unposted: the server rolled back the open work, so none of it may
    // be posted over the new link. Throws db::Error (Category::Connection)
    // while the database still cannot be reached.
    void reconnect();
    // Runs once the action that found the link lost is over (on the
    // user-interface thread): the main window's question whether to connect
    // again. Nothing runs while none is set.
    void setLinkLostHandler(std::function<void()> handler);
    bool linkLost() const;
    // "Связь с базой данных потеряна: " and the server's words: what every
    // call over the lost link fails with.
    std::string linkLostText() const;
    // `text` tells of the link lost now (holds linkLostText()).
    bool saysLinkLost(const std::string& text) const;
    // The link was lost while work written and not committed was pending
    // (a post waiting for a commit, a sale's rows written in its entry or
    // save), as it stood when the loss was found or stands now: the server
    // undid it. Until reconnect(). None beside a sale in doubt (SaleInDoubt):
    // what the shared transaction held went with the sale's commit. None
    // either when the commit of that work met the loss (workInDoubt()).
    bool workCutOff() const;
    // A commit of the module (commitWork, commitStep, a post's) met the
    // lost link: the server may have carried it out and lost only its
    // answer, so the work it took may be stored. Until reconnect().
    bool workInDoubt() const { return m_commitAtLoss; }
    // A row typed in a dataset of the module and never sent to the database,
    // as it stood when the loss was found or stands now: the new connection
    // opens every dataset afresh, so it is gone. `window` is the caption of
    // the typing window that holds it (core/typed_rows.h), "" when none does.
    // A sale being entered with nothing of it written is one row of qrySell.
    // Until reconnect(). Beside a sale in doubt, the sale's own rows went
    // into its save and are none.
    struct RowTyped {
        const db::Dataset* dataset;
        std::string window;
    };
    std::vector<RowTyped> rowsTypedCutOff() const;
    // A stored sale's delete the loss met, from its rule's read to its
    // commit: the blank number of the sale ("" when it has none). The server
    // undid the delete unless its commit met the loss (workInDoubt()), and
    // undid with it whatever else waited (workCutOff() is then of the
    // delete). Nothing when no delete met the loss. Until reconnect().
    const std::optional<std::string>& saleDeleteAtLoss() const { return m_saleDeleteAtLoss; }

    const Options& options() const { return m_options; }
    // The database file used when the settings name none: "Morvel.fdb"
    // beside the settings file. It is opened when there, never made.
    std::filesystem::path defaultDatabaseFile() const;

    // ---- components ---------------------------------------------------------
    core::DatabaseComponent IBDatabase;
    // Started by DataModuleCreate; null before the connection.
    std::unique_ptr<db::Transaction> IBTransactionSell;

    // Sale tables.
    db::Query qrySell;
    db::UpdateSql updSell;
    db::DataSource dsSell;
    db::Query qrySell_imp;  // the data import's plain view of SELL
    db::UpdateSql updSell_imp;
    db::Query qryvSells;  // daily totals per cashier
    db::DataSource dsvSells;
    db::Query qryCupon;
    db::UpdateSql updCupon;
    db::DataSource dsCupon;
    db::Query qryTaxes;
    db::UpdateSql updTaxes;
    db::DataSource dsTaxes;
    db::Query qryTrace;
    db::UpdateSql updTrace;
    db::DataSource dsTrace;
    db::Query qryTrace_imp;  // the data import's plain view of TRACE
    db::UpdateSql updTrace_imp;
    db::Query qryPassenger;
    db::UpdateSql updPassenger;
    db::DataSource dsPassenger;

    // Blank stock.
    db::Query qryBSO;
    db::UpdateSql updBSO;
    db::DataSource dsBSO;
    db::Query qryBSOOrder;
    db::UpdateSql updBSOOrder;
    db::DataSource dsBSOOrder;
    // BSOORDER rows of the current blank type. No window shows them: the
    // stock windows show and delete blanks through qryBSOOrder.
    db::Table tblBSO;
    db::DataSource dsvBSO;
    db::Query qryBSOLog;
    db::UpdateSql updBSOLog;
    db::DataSource dsBSOLog;
    db::Query qryvBSOLog;  // blanks still held, written through the view vBSOLog1
    db::UpdateSql updvBSOLog;
    db::DataSource dsvBSOLog;
    db::Query qryBsoInkassa;  // blank payments (BSOPAY)
    db::UpdateSql updBsoInkassa;
    db::DataSource dsBsoInkassa;

    // Cash desk.
    db::Query qryInkassa;
    db::UpdateSql updInkassa;
    db::DataSource dsInkassa;
    db::Query qryInkassaCode;
    db::UpdateSql updInkassaCode;
    db::DataSource dsInkassaCode;
    db::Query qryOstatok;
    db::UpdateSql updOstatok;
    db::DataSource dsOstatok;
    db::Query qryWorkDays;
    db::UpdateSql updWorkDays;
    db::DataSource dsWorkDays;

    // Commission rules.
    db::Query qryPersent;
    db::UpdateSql updPersent;
    db::DataSource dsPersent;
    db::Query qryDogPersent;  // the rules of the current contract type
    db::DataSource dsDogPersent;

    // Users and rights.
    db::Query qryUsers;
    db::UpdateSql updUsers;
    db::DataSource dsUsers;
    db::Query qryUserRole;
    db::UpdateSql updUserRole;
    db::DataSource dsUserRole;
    db::Query qryMenu;
    db::UpdateSql updMenu;
    db::DataSource dsMenu;
    db::Query qryUserMenu;
    db::UpdateSql updUserMenu;
    db::DataSource dsUserMenu;
    db::Query qryLog;  // open login records (USERLOG)
    db::UpdateSql updLog;
    db::DataSource dsLog;

    // Reference directories.
    db::Query qryAirCompany;
    db::UpdateSql updAirCompany;
    db::DataSource dsAirCompany;
    db::Query qryTariffType;
    db::UpdateSql updTariffType;
    db::DataSource dsTariffType;
    db::Query qryCarryType;
    db::UpdateSql updCarryType;
    db::DataSource dsCarryType;
    db::Query qryCity;
    db::UpdateSql updCity;
    db::DataSource dsCity;
    db::Query qryPayType;
    db::UpdateSql updPayType;
    db::DataSource dsPayType;
    db::Query qryOperationType;
    db::UpdateSql updOperationType;
    db::DataSource dsOperationType;
    db::Query qryDocType;
    db::UpdateSql updDocType;
    db::DataSource dsDocType;
    db::Query qryCurrency;
    db::UpdateSql updCurrency;
    db::DataSource dsCurrency;
    db::Query qryCountry;
    db::UpdateSql updCountry;
    db::DataSource dsCountry;
    db::Query qryPKP;
    db::UpdateSql updPKP;
    db::DataSource dsPKP;
    db::Query qryPlace;
    db::UpdateSql updPlace;
    db::DataSource dsPlace;
    db::Query qryValidator;
    db::UpdateSql updValidator;
    db::DataSource dsValidator;
    db::Query qryFirm;
    db::UpdateSql updFirm;
    db::DataSource dsFirm;
    db::Query qryPerson;
    db::UpdateSql updPerson;
    db::DataSource dsPerson;
    db::Query qryPersonAll;  // every person, never restricted
    db::DataSource dsPersonAll;
    db::Query qryDogType;
    db::UpdateSql updDogType;
    db::DataSource dsDogType;
    db::Query qryDogovor;
    db::UpdateSql updDogovor;
    db::DataSource dsDogovor;
    db::Query qryReport;
    db::UpdateSql updReport;
    db::DataSource dsReport;

    // General-purpose queries: every subsystem writes its own SQL into them.
    db::Query qryCommand;
    db::DataSource dsCommand;
    db::Query qryCom1;

    // ---- fields that are not settings ---------------------------------------
    std::string ErrorLogName;   // "Error.log", relative to the current folder
    std::string CurrentPerson;  // the cashier chosen for the sale window
    // That cashier's PERSON.IDPERSON, NULL before a choice: the person of
    // every new sale. Kept apart from qryPerson, whose current row is lost
    // whenever the list is opened again.
    db::Value CurrentPersonId;
    // The cashier the sale windows work for, as the picker or the search chose him.
    void chooseCashier(const db::Value& personId, const std::string& name) {
        CurrentPersonId = personId;
        CurrentPerson = name;
    }
    // A sale whose save met the lost link at its commit or after it, as
    // the cashier knows it ("Продажа по БСО N"): the server may hold it or
    // not. The reconnection question names it; the sale window, connected
    // again, reads the database and tells which it is. "" when none.
    std::string SaleInDoubt;
    // A sale whose commit held, though the list read again after it met the
    // lost link: the reconnection question tells it stored, and the sale
    // window, connected again, shows it. "" when none.
    std::string SaleStoredAtLoss;
    int ExchangeMode = 0;       // mvschema::TExchangeMode of the exchange window
    bool IsCashier = false;     // the verified user has the cashier role
    bool LoginFailed = false;   // no user is verified
    std::optional<VerifiedUser> LoginUser;  // set by a verified login
    // The last line written to the error log, its ending included.
    const std::string& LogLine() const;

    // ---- settings (read once by DataModuleCreate) ---------------------------
    std::string DateBegin;  // [Date] DateBegin: start of the working period
    std::string DateEnd;    // [Date] DateEnd
    bool Afes = false;              // [Database] Afes
    bool Fuel = false;              // [Database] Fuel
    bool AllowOverwrite = false;    // [Database] NoUpdate, on at "0"
    bool NDS = false;               // [Database] NDS
    bool ReportU6 = false;          // [Database] ReportU6
    std::string ReportVA;           // [Database] VA, default "13"
    int DefaultFirmId = 0;          // [Database] IDFirm
    int NoAddFirm = 0;              // [Database] AddFirm
    bool ReportIA = false;          // [Database] ReportIA
    std::string Director;           // [Sign] Director
    std::string Buhgalter;          // [Sign] Buhgalter
    bool ReportCarryType = false;   // [Report] CarryType
    bool Report4 = false;           // [Report] Report4
    bool ReportNull = false;        // [Report] ReportNull
    bool ReportABC = false;         // [Report] ReportABC
    bool ReportFine = false;        // [Report] ReportFine, on unless "0"
    std::string ReportKA;           // [Report] KA, default "12"
    std::string ReportMA;           // [Report] MA, default "13"
    std::string ReportUN;           // [Report] UN, default "16"
    std::string ReportNN;           // [Report] NN, default "23"
    std::string ReportKMV;          // [Report] KMV, default "23"
    std::string ReportRZD;          // [Report] RZD, default "44"
    bool RGP = false;               // [Report] РГП
    int ReportSU = 0;               // [Report] ReportSU
    int ReportRSU = 0;              // [Report] ReportRSU
    int ReportAP = 0;               // [Report] ReportAP, if present
    int Report560 = 0;              // [Report] Report560, if present
    int Report277 = 0;              // [Report] Report277, if present
    int Report670 = 0;              // [Report] Report670, if present
    int ReportOP = 0;               // [Report] ReportOP, default 44
    bool Report499 = false;         // [Report] Report499
    bool ReportBSO555 = false;      // [Report] ReportBSO555
    std::string Report11;           // [Report] Report11 .. Report20: blank-type
    std::string Report12;           //   ids of the accounting report's column
    std::string Report13;           //   groups 0 to 9
    std::string Report14;
    std::string Report15;
    std::string Report16;
    std::string Report17;
    std::string Report18;
    std::string Report19;
    std::string Report20;
    bool ReportDNS = false;         // [Report] ReportDNS, on when present
    bool ReportSbor = false;        // [Report] ReportSbor, on when present
    bool ReportS7_CKS = false;      // [Report] ReportS7_CKS, on when present
    bool ReportRovend = false;      // [Report] Rovend
    std::optional<std::string> SoftName;  // [Name] SoftName: the main window's caption
    std::string ShortName;          // [Name] ShortName, default ""
    std::string Email;              // [Name] Email
    std::string Phone;              // [Name] Phone
    std::string Code;               // [Name] Code
    bool HideToKassir = false;      // [Menu] mnuToKassir
    bool HideN37 = false;           // [Menu] N37
    bool HideN5 = false;            // [Menu] N5
    bool HideN6 = false;            // [Menu] N6
    bool HideN8 = false;            // [Menu] N8
    bool HideN21 = false;           // [Menu] N21
    bool HideN25 = false;           // [Menu] N25
    bool ShowN74 = false;           // [Menu] N75
    bool MenuN79 = false;           // [Menu] N79
    std::string UpdateVersionPage;  // [Update] VersionPage: the version text's address
    std::string UpdateDownloadPage; // [Update] DownloadPage: shown in the update notice

    // ---- work made permanent: every commit of IBTransactionSell -------------
    // One rule for every commit of the shared transaction:
    //  - A sale being entered (a new one, or a stored one opened for editing)
    //    is one unit of work: what is written for it (its rows and parts, the
    //    blanks its checks mark, a refund's copy) is kept by its OK, which
    //    commits it inside the save's step, and undone whole when it is
    //    dropped ("Отмена", leaving it, closing its window). Nothing of it is
    //    committed without its OK.
    //  - What a window posts or deletes is committed at once (commitWork), as
    //    a sale is at its OK, so other desks and programs see it and a crash
    //    keeps it; while a step is open or the sale's entry holds something
    //    the commit waits for that step or sale to end. A post or delete
    //    ends its step whichever way it ends: committed, undone when its
    //    statement fails, and when what follows a statement that held fails,
    //    kept by the next write, commit or sale entry. A post or delete whose
    //    commit the database refuses is undone (it runs in a step of its
    //    own), its dataset shows the rows as stored, and the refusal is
    //    thrown: nothing of it is left for a later commit to store. While
    //    something has been written for the sale being entered, another
    //    window's post is refused, since dropping the sale would undo it too.
    //  - Work that must be kept at a definite moment (a blank run, a copy, the
    //    period lock, an export's stamps, an import, an archive, a recount)
    //    asks saleEnteredStops() before it starts and commits inside its own
    //    step (commitStep): a commit the database refuses undoes the step.
    //  - A refused commit never leaves behind work that refuses the next one:
    //    what waited for the commit before the refused step is committed
    //    after the step is undone, or undone too when the database refuses
    //    it as well, and the user is told so.
    void commitWork();
    // Commits `step` for good, retaining the transaction. Refused while a
    // sale is being entered (SaleBeingEntered: the sale would be committed
    // half typed); a commit the database refuses undoes the step (see the
    // rule above), is logged and thrown. Throws db::Error or SaleBeingEntered.
    void commitStep(db::Savepoint& step);
    // The sale and its parts (coupon, passenger, route, taxes), masters first:
    // the rows the sale window enters.
    std::array<db::Query*, 5> saleRows();
    std::array<const db::Query*, 5> saleRows() const;
    // A sale is open for entry in the sale window: its entry has written
    // something, or it is new, or one of its rows holds typed changes.
    bool saleBeingEntered() const;
    // When a sale is being entered, tells the user in a box which sale to
    // save or drop first and returns true: the caller does not start.
    bool saleEnteredStops() const;
    // The text of that box: the sale and what to do with it.
    std::string saleBeingEnteredMessage() const;
    // What the sale window is about to write belongs to the sale being
    // entered: the entry's savepoint is set, once, unless a step of its own
    // (the save, a copy, a ticket-text sale) holds the work. Nothing when no
    // sale is in insert or edit. A post step left open is committed first.
    // Throws db::Error.
    void beginSaleEntry();
    // Undoes everything written for the sale being entered since its entry
    // began; the caller re-reads the sale's rows. Nothing when none was
    // written. Throws db::Error.
    void dropSaleEntry();
    // Something has been written for the sale being entered and not kept yet.
    bool saleEntryOpen() const;
    // Notes `what` ("фирма «ООО Вектор»"), just written in another table for
    // the sale being entered, when the sale's entry holds it: dropping the
    // sale undoes it too, and the boxes that drop the sale say so.
    void noteWrittenForSale(std::string what);
    // What was so noted for the entry open now; empty when none is open.
    std::vector<std::string> writtenForSaleElsewhere() const;
    // While it lives, rows the sale window posts in other tables for the sale
    // being entered (a firm it adds) belong to that sale's entry.
    class WritingForSale {
    public:
        explicit WritingForSale(TdmMain& dm);
        ~WritingForSale();
        WritingForSale(const WritingForSale&) = delete;
        WritingForSale& operator=(const WritingForSale&) = delete;

    private:
        TdmMain& m_dm;
        bool m_was;
    };

    // ---- rows typed in windows over shared datasets --------------------------
    // Which window holds a row typed in a dataset the windows share (the
    // stock), and the one check and box every other window asks before it
    // moves, re-reads or closes that dataset (core/typed_rows.h).
    core::TypedRows typedRows;

    // ---- dataset events -----------------------------------------------------
    // BeforeOpen of qryTrace: opens qryCity, the source of the route lookups.
    void qryTraceBeforeOpen(db::Dataset& dataset);
    // BeforeInsert of qrySell: a new sale starts after the last one.
    void qrySellBeforeInsert(db::Dataset& dataset);
    // AfterPost of qryTrace: the sale's carriage type from its route points.
    void qryTraceAfterPost(db::Dataset& dataset);
    // OnPostError of qrySell: logs and shows the failure; the error goes on.
    void qrySellPostError(db::Dataset& dataset, const db::Error& error);
    // BeforePost of qryBSOOrder: nothing.
    void qryBSOOrderBeforePost(db::Dataset& dataset);
    // BeforePost of qryTaxes: warns about the tax code ХТ; the post goes on.
    void qryTaxesBeforePost(db::Dataset& dataset);
    // "05OKT" -> "05.10": day and English month abbreviation (October is
    // written OKT) to day and month number; `result` is left as it was when
    // the month is not recognised.
    static void ChangeMonth(const std::string& text, std::string& result);

    // Every dataset of the module with its name, group by group as declared.
    const std::vector<std::pair<std::string, db::Dataset*>>& datasets() const { return m_datasets; }
    // Every update object with the name of its dataset.
    const std::vector<std::pair<std::string, db::UpdateSql*>>& updateObjects() const {
        return m_updates;
    }

private:
    struct TableDef;
    void buildSaleTables();
    void buildStockTables();
    void buildCashTables();
    void buildUserTables();
    void buildReferenceTables();
    void buildGeneralQueries();
    void bindEvents();
    void addQuery(db::Query& query, const char* name, std::initializer_list<const char*> sql,
                  db::DataSource* source = nullptr);
    void addTable(db::Query& query, db::UpdateSql& update, const TableDef& table);
    void addFields(db::Dataset& dataset, std::initializer_list<const char*> names);
    // Notes the delete rule of `table` for `dataset` (core/delete_rules.h);
    // bindEvents() attaches it.
    void noteDeleteRule(db::Dataset& dataset, std::string_view table);
    const core::DeleteRule* deleteRuleFor(const db::Dataset& dataset) const;
    // What the delete rules read, prepared once for the run: made at the
    // first delete, on the connection.
    core::CommittedReads& ruleReads();
    std::unique_ptr<core::CommittedReads> m_ruleReads;
    // `before` and then, for a dataset whose rows have parts of their own,
    // those parts removed in a step of their own that the row's delete keeps
    // (keepOwnParts) or undoes (dropOwnParts).
    db::Dataset::Handler withOwnParts(db::Dataset& dataset, db::Dataset::Handler before);
    void keepOwnParts();
    void dropOwnParts();

    // What refuses root the embedded database the settings name ("" when
    // not root, or when root may open it), found before anything is written.
    std::string refusalOfRoot();
    bool openErrorLog();
    // The administrator's command that hands the program's own files (its
    // folder, settings, Error.log, Reports) back to this user when a run as
    // root left them root's ("" when they are his).
    std::string programFilesHandBack() const;
    void readPeriodAndConnectionSettings(const ini::IniFile& settings);
    void readDataSettings(const ini::IniFile& settings);
    void readNumberSetting(const ini::IniFile& settings, const char* section, const char* key,
                           int defaultValue, int& field, bool onlyWhenPresent);
    void connect();
    void makeMissingDatabase();
    // The start's upgrade of the database (mv_dm_upgrade.cpp).
    void upgradeDatabase();
    void tellUpgradeOnce(const mvschema::UpgradeResult& result);
    void tellNewerDatabase(int version);
    void tellUpgradeLacking(const mvschema::UpgradeResult& result);
    bool fail(const std::string& description, const std::string& message);
    // A box during the start-up, shown without the start-up's hourglass.
    void tell(const std::string& text, const std::string& caption, ui::Icon icon);

    // The rows typed now (see rowsTypedCutOff()).
    std::vector<RowTyped> rowsTyped() const;
    // Called where the loss is found: the work pending then, before the
    // action that met it unwinds (the shared transaction's end over the lost
    // link closes every dataset, their typed rows with them).
    void noteWorkAtLoss();
    void refuseWhileSaleEntryOpen(const db::Dataset& dataset) const;
    bool isSaleDataset(const db::Dataset& dataset) const;
    // The step a window's post or delete runs in, when its commit follows at
    // once; commitPost() commits it, or undoes it when the commit is refused.
    void beginPostStep();
    void commitPost(db::Dataset& dataset);
    // Ends a step a post or delete left behind (its refresh failed after
    // the statement held), keeping what it wrote, so it holds back no later
    // commit or sale entry.
    void settlePostStep();
    // Undoes the step of a post or delete whose statement failed: it wrote
    // nothing, but the check before an edit's modify locked the row, and
    // the other desks must not wait for this desk's next commit to write it.
    void dropPostStep();
    // After a refused commit: undoes what the shared transaction holds
    // uncommitted; true when there was a transaction to undo it in (not
    // over a lost link, whose server dropped it).
    bool undoRefusedWork();
    // After a refused commit whose own step was undone: commits what waited
    // before that step, or undoes it when the database refuses it too (true).
    bool commitOrUndoRest();

    Options m_options;
    // The savepoint of the sale being entered; declared after the transaction,
    // so it goes first.
    std::unique_ptr<db::Savepoint> m_saleEntry;
    std::vector<std::string> m_writtenForSale;  // noteWrittenForSale, for m_saleEntry
    std::unique_ptr<db::Savepoint> m_postStep;  // of the post or delete under way
    // The parts a delete under way removed before its row (withOwnParts).
    std::unique_ptr<db::Savepoint> m_ownParts;
    bool m_writingForSale = false;
    std::string m_designPassword;  // [Database] Password, the design-time parameters' password
    bool m_makesMissingDatabase = false;  // [Database] Name names an embedded file
    bool m_starting = false;              // inside DataModuleCreate, under the hourglass
    std::vector<std::pair<std::string, db::Dataset*>> m_datasets;
    std::vector<std::pair<std::string, db::UpdateSql*>> m_updates;
    std::vector<std::pair<const db::Dataset*, const core::DeleteRule*>> m_deleteRules;
    std::function<void()> m_linkLost;
    void noteCommitAtLoss(bool sent);
    bool m_workAtLoss = false;  // work written and not committed when the loss was found
    bool m_commitAtLoss = false;  // a commit of the module met the loss
    std::vector<RowTyped> m_typedAtLoss;  // rowsTyped() then
    // The blank number of the sale whose delete is under way (see
    // saleDeleteAtLoss()): noted while the delete's rule reads, and from the
    // delete's first write to its commit, on every way out ended.
    std::optional<std::string> m_saleDeleting;
    std::optional<std::string> m_saleDeleteAtLoss;
    void beginDelete(const db::Dataset& dataset);
    void endDelete() { m_saleDeleting.reset(); }
};

// The data module of the run; null before it is built and after it is gone.
extern TdmMain* dmMain;
