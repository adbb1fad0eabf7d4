#include "core/mv_dm.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QApplication>

#include "core/app_control.h"
#include "core/mv_main.h"
#include "platform/db/savepoint.h"
#include "platform/ui/application.h"
#include "platform/ui/db_login_dialog.h"
#include "platform/ini/ini_file.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/builder.h"

TdmMain* dmMain = nullptr;

namespace {

// The embedded database of a first start, beside the program.
constexpr const char* kDefaultDatabaseName = "Morvel.fdb";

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

void TdmMain::commitWork() {
    db::Transaction* work = IBTransactionSell.get();
    if (!work || !work->active() || db::Savepoint::openIn(*work) || saleBeingEntered()) return;
    try {
        work->commitRetaining();
    } catch (const db::Error& e) {
        mvlog::errorLog().writeFailure("сбой записи в базу ", e.what());
        throw db::Error(e.category(), "Изменения не записаны в базу окончательно: " + e.message(),
                        e.sqlCode(), e.gdsCode(), e.sql());
    }
}

bool TdmMain::saleBeingEntered() const {
    return qrySell.state() == db::DatasetState::Insert ||
           (qrySell.state() == db::DatasetState::Edit && qrySell.modified());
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
        return fail("сбой открытия базы данных ", e.what());
    }
    readDataSettings(*settings);
    // The blank stock lists in series and number order.
    qryBSOOrder.sql().add("Order by SERIA, NUMBER");
    return true;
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
        tell("Не удается открыть журнал ошибок " + where +
                 ".\nОшибки этого запуска в журнал не попадут.",
             "", ui::Icon::Warning);
    }
    return false;
}

void TdmMain::connect() {
    if (m_makesMissingDatabase) makeMissingDatabase();
    IBDatabase.open();
    // Read committed, not the server's default snapshot: the transaction
    // lives as long as the desk runs and commits retaining, which keeps a
    // snapshot's moment, so a desk would never see what the other desks
    // confirmed (a blank issued to its cashier, a city changed) until a
    // full commit.
    IBTransactionSell =
        std::make_unique<db::Transaction>(IBDatabase.connection(), db::Isolation::ReadCommitted);
    for (auto& entry : m_datasets) entry.second->setTransaction(IBTransactionSell.get());
    IBTransactionSell->ensureActive();
    // The loss may be found deep inside any window's work, which then ends
    // with its own message; the user is asked once that action is over.
    IBDatabase.connection().setLostHandler([] {
        ui::Application::afterEvent([] {
            if (dmMain) dmMain->connectionLost();
        });
    });
}

// ---------------------------------------------------------------- a lost connection

void TdmMain::reconnect() {
    IBDatabase.connection().reconnect();
    IBTransactionSell->ensureActive();
}

namespace {

constexpr const char* kEndOrRetry = "\n\n«Нет» завершит работу программы.";

}  // namespace

void TdmMain::connectionLost() {
    db::Connection& link = IBDatabase.connection();
    if (!link.lost()) return;
    mvlog::errorLog().writeFailure("потеряна связь с базой данных ", link.lostReason());
    std::string text = "Связь с базой данных потеряна: " + link.lostReason() +
                       "\n\nНесохраненная работа в базу не записана: сервер ее отменил. "
                       "После подключения введите ее снова.\n\nПодключиться к базе данных снова?" +
                       kEndOrRetry;
    while (ui::showMessage(text, "", ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes) {
        try {
            reconnect();
        } catch (const std::exception& e) {
            mvlog::errorLog().writeFailure("сбой подключения к базе данных ", e.what());
            text = "Не удалось подключиться к базе данных:\n" + std::string(e.what()) +
                   "\n\nСервер базы данных еще недоступен. Повторить попытку?" + kEndOrRetry;
            continue;
        }
        if (frmMain) frmMain->reactivateChild();
        ui::showStatus("Связь с базой данных восстановлена");
        return;
    }
    endWithoutConnection();
}

// Without its database the program can do nothing: what the lost link held
// is let go, so no window asks to keep work that is gone, and the exit
// routine runs as at "Выход".
void TdmMain::endWithoutConnection() {
    IBDatabase.connection().abandon();
    ui::showMessage("Без связи с базой данных программа работать не может и будет закрыта.\n"
                    "Запустите ее снова, когда база данных станет доступна.",
                    "", ui::Buttons::Ok, ui::Icon::Error);
    core::requestTermination(1);
    QApplication::closeAllWindows();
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
