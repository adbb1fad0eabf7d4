#include "exchange/import_window.h"

#include <QCoreApplication>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "exchange/export_source_db.h"
#include "exchange/file_names.h"
#include "exchange/importer_db.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/fixed_ids.h"

namespace {

constexpr const char* kAttention = "Внимание!";
constexpr const char* kImportFailed = "Ошибка импорта данных";

db::DateTime localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return db::DateTime::date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The file that names a day of each import: the sales file, the airlines file.
const char* listedWord(int mode) { return mode == mvschema::emImportDirectories ? "aircompany" : "sell"; }

// What the list shows: "export_sell*.txt*", "export_air*.txt*", any case.
bool isListed(const std::string& lowerName, int mode) {
    const std::string prefix = mode == mvschema::emImportDirectories ? "export_air" : "export_sell";
    return lowerName.rfind(prefix, 0) == 0 && lowerName.find(".txt", prefix.size()) != std::string::npos;
}

// Status and log of the exports.
class ExportStatus : public exchange::ExportReporter {
public:
    void showStatus(const std::string& text) override { ui::showStatus(text); }
    void writeLog(const std::string& line) override { mvlog::errorLog().writeLine(line); }
};

// The window's bars and status bar, redrawn at once: the import holds the
// event loop until it ends.
class ImportProgress : public exchange::ImportReporter {
public:
    ImportProgress(TfrmImport& window, bool showLines) : m_window(window), m_showLines(showLines) {}

    void showStatus(const std::string& text) override { ui::showStatus(text); }

    void fileStarted(std::size_t index, std::size_t count) override {
        m_window.ProgressBar1->setRange(0, static_cast<int>(count));
        m_window.ProgressBar1->setValue(static_cast<int>(index + 1));
        m_window.ProgressBar->setValue(0);
    }

    void progress(std::size_t done, std::size_t total) override {
        m_window.ProgressBar->setValue(total ? static_cast<int>(done * 100 / total) : 100);
        if (m_showLines) {
            const std::size_t step = total / 100 ? total / 100 : 1;
            m_window.StatusBar->showMessage(QString::fromStdString(
                std::to_string(done) + " из " + std::to_string(total) + " шаг " + std::to_string(step)));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TfrmImport& m_window;
    bool m_showLines;
};

}  // namespace

TfrmImport::TfrmImport()
    : ui::ChildWindow("frmImport"),
      Label1(new ui::Label("Label1", "Дата импортирумого файла", this)),
      Edit1(new ui::Edit("Edit1", this)),
      Label3(new ui::Label("Label3", "Экспорт данных", this)),
      ProgressBar(new QProgressBar(this)),
      ProgressBar1(new QProgressBar(this)),
      BitBtn1(new ui::Button("BitBtn1", "OK", this)),
      Label2(new ui::Label("Label2", "Выберите файл для загрузки", this)),
      lbFiles(new QListWidget(this)),
      StatusBar(new QStatusBar(this)),
      m_mode(dmMain->ExchangeMode),
      m_today(localToday) {
    setWindowTitle(kDesignCaption);
    resize(239, 326);
    Label1->move(16, 32);
    // The desktop's font is wider than the one the window was drawn for: the
    // day's box keeps clear of its label, and the window widens to hold it.
    Label1->adjustSize();
    const int dayLeft = std::max(176, Label1->geometry().right() + 8);
    Edit1->setGeometry(dayLeft, 28, 41, 21);
    Label3->move(72, 48);
    Label3->hide();
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setGeometry(16, 64, 201, 16);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 70);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(16, 88, 201, 25);
    BitBtn1->setGeometry(80, 123, 75, 25);
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    Label2->move(16, 160);
    lbFiles->setObjectName("lbFiles");
    lbFiles->setGeometry(16, 176, 201, 97);
    connect(lbFiles, &QListWidget::itemClicked, this, [this] { ui::runHandler([this] { lbFilesClick(); }); });
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(0, 326 - 20, 239, 20);
}

void TfrmImport::setClock(std::function<db::DateTime()> today) { m_today = std::move(today); }

bool TfrmImport::isImport() const {
    return m_mode == mvschema::emImportData || m_mode == mvschema::emImportDirectories;
}

void TfrmImport::FormActivate() {
    const bool import = isImport();
    Label3->setVisible(!import);
    for (QWidget* control : {static_cast<QWidget*>(ProgressBar), static_cast<QWidget*>(ProgressBar1),
                             static_cast<QWidget*>(lbFiles), static_cast<QWidget*>(Label2),
                             static_cast<QWidget*>(Label1), static_cast<QWidget*>(Edit1)})
        control->setVisible(import);
    if (import) listFiles();
    setWindowTitle(import ? kImportCaption : kExportCaption);
}

// The list is made anew on every activation, so a file shows once.
void TfrmImport::listFiles() {
    lbFiles->clear();
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(exchange::kExportFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isListed(lowerAscii(name), m_mode)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) lbFiles->addItem(QString::fromStdString(name));
}

void TfrmImport::lbFilesClick() {
    const QListWidgetItem* item = lbFiles->currentItem();
    if (!item) return;
    const std::string name = item->text().toStdString();
    const std::string prefix = std::string("export_") + listedWord(m_mode);
    std::string day;
    if (lowerAscii(name).rfind(prefix, 0) == 0) {
        const std::string rest = name.substr(prefix.size());
        day = rest.substr(0, rest.find('.'));
    }
    Edit1->setText(QString::fromStdString(day));
}

void TfrmImport::BitBtn1Click() {
    ui::BusyCursor busy;
    // An import or export commits the shared transaction, with whatever a
    // sale being entered holds in it.
    if (dmMain->saleEnteredStops()) return;
    switch (m_mode) {
        case mvschema::emImportDirectories: ImportSpravData(); break;
        case mvschema::emImportData: ImportData(); break;
        case mvschema::emExportData: ExportData(); break;
        case mvschema::emExportDirectories: ExportSpravData(); break;
        default: break;
    }
}

void TfrmImport::ImportData() { runImportPlan(exchange::operationalImportPlan()); }

void TfrmImport::ImportSpravData() { runImportPlan(exchange::directoryImportPlan()); }

void TfrmImport::ExportData() { runExportPlan(exchange::operationalExportPlan()); }

void TfrmImport::ExportSpravData() { runExportPlan(exchange::directoryExportPlan()); }

void TfrmImport::runExportPlan(const exchange::ExportPlan& plan) {
    ExportStatus status;
    // The stamps commit by the data module's rule; a refused commit undoes them alone.
    exchange::runDatabaseExport(plan, *dmMain->IBTransactionSell, status, exchange::kExportFolder, m_today(),
                                [](db::Savepoint& stamps) { dmMain->commitStep(stamps); });
}

void TfrmImport::runImportPlan(const exchange::ImportPlan& plan) {
    db::Transaction& transaction = *dmMain->IBTransactionSell;
    exchange::ImportOptions options;
    options.allowOverwrite = dmMain->AllowOverwrite;
    options.mayChangeAccess = dmMain->LoginUser && exchange::userMayChangeAccess(transaction, dmMain->LoginUser->id);
    // The day's step commits by the data module's rule; a failed day undoes
    // the step alone, the other windows' lists staying open.
    options.commitStep = [](db::Savepoint& day) { dmMain->commitStep(day); };
    ImportProgress progress(*this, !plan.directories);
    const exchange::ImportResult result = exchange::runImport(plan, transaction, exchange::kExportFolder,
                                                              Edit1->text().toStdString(), options, progress);
    using Outcome = exchange::ImportResult::Outcome;
    switch (result.outcome) {
        case Outcome::Refused:
            mvlog::errorLog().writeFailure("Ошибка импорта данных ", result.message);
            ui::showMessage(result.message, kAttention, ui::Buttons::Ok, ui::Icon::Warning);
            return;
        case Outcome::Failed:
            mvlog::errorLog().writeLine(result.message);
            ui::showStatus(kImportFailed);
            ui::showMessage(kImportFailed, kAttention);
            // A failed directory import leaves the program running.
            if (!plan.directories) endProgram();
            return;
        case Outcome::Applied:
            ProgressBar->setValue(ProgressBar->maximum());
            ProgressBar1->setValue(ProgressBar1->maximum());
            for (const std::string& line : result.archiveFailures) mvlog::errorLog().writeLine(line);
            if (!result.summary.empty()) mvlog::errorLog().writeLine(result.summary);
            endProgram();
            return;
    }
}

// The program ends as at the menu item "Выход": a window holding typed work
// asks first, then the logout is stamped and the connection closed.
void TfrmImport::endProgram() { core::closeProgram(); }
