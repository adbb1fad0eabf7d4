#include "core/mv_dm.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

#include "core/delete_rules.h"
#include "core/program_files.h"
#include "platform/db/embedded_engine.h"
#include "platform/db/savepoint.h"
#include "platform/ui/application.h"
#include "platform/ui/db_login_dialog.h"
#include "platform/ui/field_link.h"
#include "platform/ini/ini_file.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/builder.h"

TdmMain* dmMain = nullptr;

namespace {

// The embedded database of a first start, beside the program.
constexpr const char* kDefaultDatabaseName = "Morvel.fdb";

bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The start-up runs under the hourglass; a box or dialog in the middle of
// it shows the ordinary cursor while it waits for the user.
class HourglassPause {
public:
    explicit HourglassPause(bool busy) : m_busy(busy) {
        if (m_busy) ui::services().cursor->setBusy(false);
    }
    ~HourglassPause() {
        if (m_busy) ui::services().cursor->setBusy(true);
    }
    HourglassPause(const HourglassPause&) = delete;
    HourglassPause& operator=(const HourglassPause&) = delete;

private:
    bool m_busy;
};

}  // namespace

TdmMain::TdmMain(Options options) : m_options(std::move(options)) {
    buildSaleTables();
    buildStockTables();
    buildCashTables();
    buildUserTables();
    buildReferenceTables();
    buildGeneralQueries();
    bindEvents();
    IBDatabase.setLoginPrompt([this](const std::string& database, const std::string& user) {
        HourglassPause pause(m_starting);
        return ui::askDatabaseLogin(database, user);
    });
    // Last: a constructor that throws leaves no dangling dmMain behind.
    dmMain = this;
}

TdmMain::~TdmMain() {
    // Datasets leave the transaction before it goes; closing them can only
    // fail in an observer, and nothing could be told about it any more.
    for (auto& entry : m_datasets) {
        try {
            entry.second->setTransaction(nullptr);
        } catch (...) {
        }
    }
    if (dmMain == this) dmMain = nullptr;
}

const std::string& TdmMain::LogLine() const { return mvlog::errorLog().lastLine(); }

namespace {

// The commit of a step or of posted work failed: logged, and told in the
// program's words first, the server's after them.
[[noreturn]] void throwCommitFailure(const db::Error& e, const std::string& told) {
    mvlog::errorLog().writeFailure("сбой записи в базу ", e.what());
    throw db::Error(e.category(), told + "\nСообщение сервера: " + e.message(), e.sqlCode(),
                    e.gdsCode(), e.sql());
}

const char* const kNotWritten = "Изменения не записаны в базу: сервер отказался их сохранить.";
const char* const kWaitingUndone =
    " Отменены и внесенные ранее изменения, еще не записанные в базу: сервер отказался сохранить "
    "и их. Списки, где они видны, откройте заново.";

}  // namespace

std::array<db::Query*, 5> TdmMain::saleRows() {
    return {&qrySell, &qryCupon, &qryPassenger, &qryTrace, &qryTaxes};
}

std::array<const db::Query*, 5> TdmMain::saleRows() const {
    return {&qrySell, &qryCupon, &qryPassenger, &qryTrace, &qryTaxes};
}

// Nothing of it has a step of its own, so a refusal undoes all of it: kept
// in the transaction, it would refuse every later commit.
void TdmMain::commitWork() {
    settlePostStep();
    db::Transaction* work = IBTransactionSell.get();
    if (!work || !work->active() || db::Savepoint::openIn(*work) || saleEntryOpen()) return;
    const bool sent = !linkLost();
    try {
        work->commitRetaining();
    } catch (const db::Error& e) {
        noteCommitAtLoss(sent);
        throwCommitFailure(e, std::string(kNotWritten) + (undoRefusedWork() ? kWaitingUndone : ""));
    }
}

void TdmMain::commitStep(db::Savepoint& step) {
    if (saleBeingEntered()) throw SaleBeingEntered(saleBeingEnteredMessage());
    const bool sent = !linkLost();
    try {
        step.commitRetaining();
    } catch (const db::Error& e) {
        noteCommitAtLoss(sent);
        bool waitingUndone = false;
        if (!linkLost()) {
            step.rollback();
            waitingUndone = commitOrUndoRest();
        }
        throwCommitFailure(e, std::string(kNotWritten) + (waitingUndone ? kWaitingUndone : ""));
    }
}

// A commit sent over the link it found lost may have been carried out, only
// its answer lost.
void TdmMain::noteCommitAtLoss(bool sent) {
    if (sent && linkLost()) m_commitAtLoss = true;
}

bool TdmMain::undoRefusedWork() {
    db::Transaction& work = *IBTransactionSell;
    if (linkLost() || !work.active()) return false;  // the server has dropped it
    work.rollbackRetaining();
    return true;
}

// The refused step was not necessarily the cause: work written before it
// that still waited for a commit is refused with it, and would refuse every
// later commit. It is committed now, or undone when the server refuses it too.
bool TdmMain::commitOrUndoRest() {
    db::Transaction& work = *IBTransactionSell;
    if (linkLost() || !work.active()) return false;
    try {
        work.commitRetaining();
        return false;
    } catch (const db::Error& e) {
        mvlog::errorLog().writeFailure("сбой записи в базу ", e.what());
        return undoRefusedWork();
    }
}

// A commit refused after a post would leave the post in the transaction,
// shown as written, for the next commit to store: the post gets a step of
// its own whenever its commit follows at once (no step or sale entry holds
// the work), set last, so a sale's entry begins before it.
void TdmMain::beginPostStep() {
    db::Transaction* work = IBTransactionSell.get();
    if (!work || db::Savepoint::openIn(*work) || saleEntryOpen()) return;
    m_postStep = std::make_unique<db::Savepoint>(*work);
}

void TdmMain::settlePostStep() {
    const std::unique_ptr<db::Savepoint> step = std::move(m_postStep);
    if (step) step->release();
}

// Should even the rollback fail, the step's end takes the transaction back whole.
void TdmMain::dropPostStep() { m_postStep.reset(); }

// The step holds only this post: nothing of a sale is in it (a sale's entry
// takes its writes, and no step is set while one is open), so it is
// committed at once, a sale typed meanwhile or not.
void TdmMain::commitPost(db::Dataset& dataset) {
    std::unique_ptr<db::Savepoint> step = std::move(m_postStep);
    if (!step || !step->open()) {
        commitWork();
        return;
    }
    const bool sent = !linkLost();
    try {
        step->commitRetaining();
    } catch (const db::Error& e) {
        noteCommitAtLoss(sent);
        // Undone; should even that fail, the transaction goes back whole.
        step.reset();
        const bool waitingUndone = commitOrUndoRest();
        try {
            if (dataset.active()) dataset.refresh();
        } catch (const db::Error& reread) {
            mvlog::errorLog().writeFailure("сбой чтения записей " + dataset.name() + " ", reread.what());
        }
        throwCommitFailure(e, std::string(kNotWritten) + (waitingUndone ? kWaitingUndone : "") +
                                  " Показаны записи в том виде, в каком они хранятся в базе.");
    }
}

bool TdmMain::saleBeingEntered() const {
    if (saleEntryOpen() || qrySell.state() == db::DatasetState::Insert) return true;
    for (const db::Query* d : saleRows())
        if (d->editing() && d->modified()) return true;
    return false;
}

bool TdmMain::saleEntryOpen() const { return m_saleEntry && m_saleEntry->open(); }

std::string TdmMain::saleBeingEnteredMessage() const {
    std::string sale = qrySell.state() == db::DatasetState::Insert ? "новая продажа" : "продажа";
    if (qrySell.active()) {
        const std::string blank = qrySell.fieldByName("BSONUMBER").asString();
        if (!blank.empty()) sale += " по БСО " + blank;
    }
    if (!CurrentPerson.empty()) sale += ", кассир " + CurrentPerson;
    // A name ending in its initials ("Иванов И.И.") ends the sentence too.
    if (sale.back() != '.') sale += '.';
    return "В окне «Продажа авиабилета» вводится " + sale +
           "\nСохраните ее кнопкой «OK» или отмените кнопкой «Отмена», затем повторите.";
}

bool TdmMain::saleEnteredStops() const {
    if (!saleBeingEntered()) return false;
    ui::showRefusal(saleBeingEnteredMessage());
    return true;
}

void TdmMain::beginSaleEntry() {
    db::Transaction* work = IBTransactionSell.get();
    if (!work || saleEntryOpen() || !qrySell.editing()) return;
    // A post whose statement held but whose end failed left its step open:
    // kept for good first, so that the sale's entry is a step of its own.
    if (m_postStep && m_postStep->open()) commitWork();
    if (db::Savepoint::openIn(*work)) return;
    m_saleEntry.reset();
    m_writtenForSale.clear();
    m_saleEntry = std::make_unique<db::Savepoint>(*work);
}

void TdmMain::dropSaleEntry() {
    if (!m_saleEntry) return;
    m_saleEntry->rollback();
    m_saleEntry.reset();
    m_writtenForSale.clear();
}

void TdmMain::noteWrittenForSale(std::string what) {
    if (saleEntryOpen()) m_writtenForSale.push_back(std::move(what));
}

std::vector<std::string> TdmMain::writtenForSaleElsewhere() const {
    return saleEntryOpen() ? m_writtenForSale : std::vector<std::string>{};
}

bool TdmMain::isSaleDataset(const db::Dataset& dataset) const {
    if (m_writingForSale) return true;
    for (const db::Query* d : saleRows())
        if (d == &dataset) return true;
    return false;
}

TdmMain::WritingForSale::WritingForSale(TdmMain& dm) : m_dm(dm), m_was(dm.m_writingForSale) {
    m_dm.m_writingForSale = true;
}

TdmMain::WritingForSale::~WritingForSale() { m_dm.m_writingForSale = m_was; }

// Another window's row written while the sale's entry is open would be
// undone with the sale should the cashier drop it.
void TdmMain::refuseWhileSaleEntryOpen(const db::Dataset& dataset) const {
    if (saleEntryOpen() && !isSaleDataset(dataset))
        throw SaleBeingEntered(saleBeingEnteredMessage());
}

std::filesystem::path TdmMain::defaultDatabaseFile() const {
    return m_options.settingsFile.parent_path() / kDefaultDatabaseName;
}

void TdmMain::tell(const std::string& text, const std::string& caption, ui::Icon icon) {
    HourglassPause pause(m_starting);
    ui::showMessage(text, caption, ui::Buttons::Ok, icon);
}

bool TdmMain::DataModuleCreate() {
    ui::BusyCursor busy;
    m_starting = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_starting};
    // Root is refused an office user's database before anything is written:
    // an Error.log or settings file root made in the user's folder would meet
    // the user's next start with a second refusal and a second remedy.
    if (const std::string refusal = refusalOfRoot(); !refusal.empty())
        return fail("сбой открытия базы данных ", refusal);
    openErrorLog();
    std::error_code statusError;
    if (!std::filesystem::exists(m_options.settingsFile, statusError) && !statusError) {
        // A first start: the settings name the embedded database, which is
        // then made beside the program.
        try {
            ini::IniFile(m_options.settingsFile).writeString("Database", "Name", kDefaultDatabaseName);
        } catch (const std::exception& e) {
            return fail("сбой записи файла настроек ", e.what());
        }
    }
    std::optional<ini::IniFile> settings;
    try {
        settings.emplace(m_options.settingsFile);
    } catch (const std::exception& e) {
        return fail("сбой чтения файла настроек ", e.what());
    }
    readPeriodAndConnectionSettings(*settings);
    try {
        connect();
    } catch (const std::exception& e) {
        const std::string handBack = programFilesHandBack();
        return fail("сбой открытия базы данных ",
                    e.what() + (handBack.empty() ? ""
                                                 : "\nФайлы программы, созданные от root, "
                                                   "администратор тоже отдает пользователю: " +
                                                       handBack));
    }
    readDataSettings(*settings);
    // The blank stock lists in series and number order.
    qryBSOOrder.sql().add("Order by SERIA, NUMBER");
    return true;
}

std::string TdmMain::refusalOfRoot() {
    if (::geteuid() != 0) return "";
    std::error_code ec;
    if (std::filesystem::exists(m_options.settingsFile, ec)) {
        try {
            readPeriodAndConnectionSettings(ini::IniFile(m_options.settingsFile));
        } catch (const std::exception&) {
            return "";  // the reading after the log is opened tells what failed
        }
    } else {
        IBDatabase.DatabaseName = defaultDatabaseFile().string();
    }
    if (db::isServerName(IBDatabase.DatabaseName)) return "";
    try {
        db::prepareEmbeddedAccess(IBDatabase.DatabaseName);
    } catch (const db::Error& e) {
        return e.what();
    }
    return "";
}

bool TdmMain::openErrorLog() {
    ErrorLogName = "Error.log";
    const auto result = mvlog::errorLog().open(ErrorLogName);
    if (result == mvlog::ErrorLog::OpenResult::Opened) return true;
    const std::string where = (std::filesystem::current_path() / ErrorLogName).string();
    // The program works on without its log, but the user must know.
    if (result == mvlog::ErrorLog::OpenResult::HeldByAnotherProcess) {
        tell("Журнал ошибок " + where +
                 " ведет другая копия программы, запущенная в этой папке.\n"
                 "Ошибки этой копии в журнал не попадут.",
             "", ui::Icon::Warning);
    } else {
        const std::string handBack = programFilesHandBack();
        tell("Не удается открыть журнал ошибок " + where +
                 ".\nОшибки этого запуска в журнал не попадут." +
                 (handBack.empty() ? ""
                                   : "\nФайлы программы создала программа, запущенная от root. "
                                     "Администратор отдает их пользователю: " +
                                         handBack),
             "", ui::Icon::Warning);
    }
    return false;
}

std::string TdmMain::programFilesHandBack() const {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return "";
    return core::programFilesHandBack(here, m_options.settingsFile, ErrorLogName);
}

void TdmMain::connect() {
    if (m_makesMissingDatabase) makeMissingDatabase();
    IBDatabase.open();
    upgradeDatabase();
    // Read committed, not the server's default snapshot: the transaction
    // lives as long as the desk runs and commits retaining, which keeps a
    // snapshot's moment, so a desk would never see what the other desks
    // confirmed (a blank issued to its cashier, a city changed) until a
    // full commit.
    IBTransactionSell =
        std::make_unique<db::Transaction>(IBDatabase.connection(), db::Isolation::ReadCommitted);
    for (auto& entry : m_datasets) entry.second->setTransaction(IBTransactionSell.get());
    IBTransactionSell->ensureActive();
    // The loss may be found deep inside any window's work (or on a report's
    // fetching thread); whoever handles it is told once that action is over.
    // What was pending is read first, before that action undoes its steps
    // and drops its typed rows; the datasets only on their own thread.
    IBDatabase.connection().setLostHandler([] {
        if (dmMain && onUiThread()) dmMain->noteWorkAtLoss();
        ui::Application::afterEvent([] {
            if (dmMain && dmMain->m_linkLost) dmMain->m_linkLost();
        });
    });
}

// ---------------------------------------------------------------- a lost connection

void TdmMain::reconnect() {
    IBDatabase.connection().reconnect();
    IBTransactionSell->ensureActive();
    m_workAtLoss = false;
    m_commitAtLoss = false;
    m_typedAtLoss.clear();
    m_saleDeleteAtLoss.reset();
}

namespace {

// `row`, unless a row of its dataset is among `rows` already.
void addRowTyped(std::vector<TdmMain::RowTyped>& rows, TdmMain::RowTyped row) {
    const auto noted = std::find_if(rows.begin(), rows.end(), [&](const TdmMain::RowTyped& r) {
        return r.dataset == row.dataset;
    });
    if (noted == rows.end()) rows.push_back(std::move(row));
}

}  // namespace

void TdmMain::noteWorkAtLoss() {
    m_workAtLoss = m_workAtLoss || IBDatabase.connection().holdsWork();
    for (RowTyped& row : rowsTyped()) addRowTyped(m_typedAtLoss, std::move(row));
    if (m_saleDeleting) m_saleDeleteAtLoss = m_saleDeleting;
}

void TdmMain::beginDelete(const db::Dataset& dataset) {
    if (&dataset != &qrySell) return;
    m_saleDeleting = dataset.fieldByName("BSONUMBER").oldValue().toString();
}

// A row counts from its first key, also while the text is still in the
// focused control. A sale typed into is a row of its own until its entry
// writes: then the written work tells of it.
std::vector<TdmMain::RowTyped> TdmMain::rowsTyped() const {
    std::vector<RowTyped> rows;
    if (saleBeingEntered() && !IBDatabase.connection().holdsWork()) rows.push_back({&qrySell, ""});
    const auto sale = saleRows();
    const db::Dataset* typingInFocus = ui::datasetTypedInFocus();
    for (const auto& entry : m_datasets) {
        const db::Dataset& dataset = *entry.second;
        const bool saleRow = std::find(sale.begin(), sale.end(), &dataset) != sale.end();
        const bool typed = dataset.modified() || &dataset == typingInFocus;
        if (!saleRow && dataset.editing() && typed)
            rows.push_back({&dataset, typedRows.window(dataset)});
    }
    return rows;
}

bool TdmMain::workCutOff() const {
    return SaleInDoubt.empty() && !m_commitAtLoss &&
           (m_workAtLoss || IBDatabase.connection().holdsWork());
}

std::vector<TdmMain::RowTyped> TdmMain::rowsTypedCutOff() const {
    std::vector<RowTyped> rows = m_typedAtLoss;
    for (RowTyped& row : rowsTyped()) addRowTyped(rows, std::move(row));
    if (!SaleInDoubt.empty())
        std::erase_if(rows, [this](const RowTyped& r) { return r.dataset == &qrySell; });
    return rows;
}

void TdmMain::setLinkLostHandler(std::function<void()> handler) { m_linkLost = std::move(handler); }

bool TdmMain::linkLost() const { return IBDatabase.connection().lost(); }

std::string TdmMain::linkLostText() const {
    return "Связь с базой данных потеряна: " + IBDatabase.connection().lostReason();
}

bool TdmMain::saysLinkLost(const std::string& text) const {
    return linkLost() && text.find(linkLostText()) != std::string::npos;
}

// The embedded database the settings name is made on its first start, with
// its first administrator; a password made here is shown once.
void TdmMain::makeMissingDatabase() {
    if (std::filesystem::exists(IBDatabase.DatabaseName)) return;
    mvschema::BuildOptions options;
    options.adminPassword = m_options.newDatabaseAdminPassword;
    const db::ConnectionParams params =
        db::parseConnectionParams(IBDatabase.DatabaseName, IBDatabase.Params);
    const mvschema::BuildResult result = mvschema::buildDatabase(params, options);
    if (result.outcome != mvschema::BuildResult::Outcome::Created ||
        result.generatedPassword.empty())
        return;
    const std::string text = "Создана база данных " + IBDatabase.DatabaseName +
                             ".\nАдминистратор: " + result.adminLogin +
                             ", пароль: " + result.generatedPassword +
                             "\nЗапишите пароль: он больше нигде не показывается и не хранится.";
    std::cout << text << std::endl;
    tell(text, "", ui::Icon::Information);
}

// Logs "- " + description + message, shows that line in a box captioned
// "Ошибка" and tells the caller that the program must end.
bool TdmMain::fail(const std::string& description, const std::string& message) {
    mvlog::errorLog().writeFailure(description, message);
    tell(mvlog::errorLog().lastLine(), "Ошибка", ui::Icon::None);
    return false;
}
