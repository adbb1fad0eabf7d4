/*
 * Lets the user browse to a workbook and drives its import through the data module, which does the
 * database work. A folder picked in the drive box or the tree goes through setFolder(), which
 * refills the file list; Open() turns the chosen entry into m_workbook, and Load() hands that on.
 * Check() and Transmite() take nothing from m_workbook, only the database connection. Button
 * clicks run inside runButton(), so a step reports failure by throwing, and Check() asks for the
 * quit through m_quitRequested instead of quitting itself.
 */
#include "importer/u_import_from_amadeus.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QSplitter>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <stdexcept>

#include "importer/amadeus_layout.h"
#include "platform/ui/services.h"

namespace {

// The rows listed in the message about rows left untransferred; the rest
// are counted.
constexpr std::size_t kListedSkippedRows = 20;

QString toQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The rows listed under `heading`, the first kListedSkippedRows of them.
std::string listed(std::string heading, const std::vector<pelmora::SkippedRow>& rows) {
    // With 23 rows the first 20 are listed and the last line counts the other 3; with exactly 20
    // there is no such line.
    for (std::size_t i = 0; i < rows.size() && i < kListedSkippedRows; ++i)
        heading += "\n" + rows[i].text();
    if (rows.size() > kListedSkippedRows)
        heading += "\nи еще " + std::to_string(rows.size() - kListedSkippedRows);
    return heading;
}

}  // namespace

// The widgets get this window as parent, so Qt deletes them. The data module is held by reference
// and must outlive the window.
TForm1::TForm1(TDataModule2& dataModule, std::function<void()> quitProgram, QWidget* parent)
    : QWidget(parent),
      DriveComboBox1(new QComboBox(this)),
      DirectoryListBox1(new QTreeView(this)),
      FileListBox1(new QListWidget(this)),
      BitBtn3(new ui::Button("BitBtn3", "Open", this)),
      BitBtn1(new ui::Button("BitBtn1", "Load", this)),
      BitBtn2(new ui::Button("BitBtn2", "Check", this)),
      BitBtn4(new ui::Button("BitBtn4", "Transmite", this)),
      BitBtn5(new ui::Button("BitBtn5", "START", this)),
      DBGrid1(new ui::DbGrid("DBGrid1", this)),
      DBGrid2(new ui::DbGrid("DBGrid2", this)),
      DBNavigator1(new ui::DbNavigator("DBNavigator1", this)),
      StatusBar1(new QStatusBar(this)),
      m_dataModule(dataModule),
      m_quitProgram(std::move(quitProgram)) {
    setObjectName("Form1");
    setWindowTitle("Загрузка данных из Amadeus в базу");
    DriveComboBox1->setObjectName("DriveComboBox1");
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    FileListBox1->setObjectName("FileListBox1");
    StatusBar1->setObjectName("StatusBar1");
    m_statusLine = new QLabel(StatusBar1);
    m_statusLine->setObjectName("StatusLine");
    StatusBar1->addWidget(m_statusLine, 1);
    buildLayout();
    bindData();

    BitBtn3->setDefault(true);
    // The default-button mark works by itself only in a QDialog, and this is a plain QWidget, so
    // shortcuts do the clicking. Return and the keypad's Enter are separate keys in Qt.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, BitBtn3, &QPushButton::click);
    BitBtn3->onClick = [this] { runButton([this] { Open(); }); };
    BitBtn1->onClick = [this] { runButton([this] { Load(); }); };
    BitBtn2->onClick = [this] { runButton([this] { Check(); }); };
    BitBtn4->onClick = [this] { runButton([this] { Transmite(); }); };
    BitBtn5->onClick = [this] { runButton([this] { BitBtn5Click(); }); };

    // Must follow buildLayout(), which creates the m_folders model that setFolder() searches.
    // m_folder is still empty here, so the same-folder test does not cut this first call short.
    setFolder(std::filesystem::current_path());
}

TForm1::~TForm1() = default;

void TForm1::buildLayout() {
    // A volume that is not ready is left out, and a root path reported twice is added once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && DriveComboBox1->findText(volume.rootPath()) < 0)
            DriveComboBox1->addItem(volume.rootPath());
    // textActivated fires only on the user's choice, even of the entry already shown, so picking
    // the same drive again leads back to its root.
    connect(DriveComboBox1, &QComboBox::textActivated, this,
            [this](const QString& root) { setFolder(root.toStdString()); });

    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryListBox1->setModel(m_folders);
    // Column 0 holds the folder name; the file details in the other columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column) DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    connect(DirectoryListBox1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setFolder(m_folders->filePath(index).toStdString()); });

    auto* files = new QVBoxLayout;
    files->addWidget(DriveComboBox1);
    files->addWidget(DirectoryListBox1, 2);
    files->addWidget(FileListBox1, 1);
    auto* buttons = new QVBoxLayout;
    for (ui::Button* button : {BitBtn3, BitBtn1, BitBtn2, BitBtn4, BitBtn5}) buttons->addWidget(button);
    buttons->addStretch();
    auto* payTypes = new QVBoxLayout;
    payTypes->addWidget(DBGrid2, 1);
    payTypes->addWidget(DBNavigator1);
    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->addLayout(files, 2);
    lowerLayout->addLayout(buttons);
    lowerLayout->addLayout(payTypes, 3);

    auto* panels = new QSplitter(Qt::Vertical, this);
    panels->addWidget(DBGrid1);
    panels->addWidget(lower);
    panels->setStretchFactor(0, 3);
    panels->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels, 1);
    layout->addWidget(StatusBar1);
    resize(1000, 700);
}

void TForm1::bindData() {
    for (const std::string_view column : pelmora::amadeusColumns()) DBGrid1->addColumn(std::string(column));
    DBGrid1->setReadOnly(true);
    // DBGrid2 follows this grid: the pay type query takes its parameter from DataSource1's current
    // row.
    DBGrid1->bind(&m_dataModule.DataSource1);
    for (const char* column : {"IDPAYTYPE", "PAYTYPENAME", "PAYCODE", "ENGNAME"}) DBGrid2->addColumn(column);
    DBGrid2->setReadOnly(true);
    DBGrid2->bind(&m_dataModule.dsTable);
    using B = ui::DbNavigator::Button;
    // Only moving and refreshing are offered, in keeping with the read-only grid. Both are bound
    // to dsTable, so they share one current row.
    DBNavigator1->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Refresh});
    DBNavigator1->bind(&m_dataModule.dsTable);
}

void TForm1::setFolder(const std::filesystem::path& folder) {
    // Paths are compared as written, not by the directory they lead to. An equal path leaves the
    // list and its selection untouched.
    if (folder == m_folder) return;
    m_folder = folder;
    const QModelIndex index = m_folders->index(toQString(folder));
    // A folder the model cannot find leaves the tree where it was, yet the file list still
    // changes. Setting the current index does not emit clicked, so this does not call setFolder()
    // again.
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
    }
    listWorkbooks();
}

void TForm1::listWorkbooks() {
    // Clearing also drops the chosen file, so selectedFile() is empty until another is picked. A
    // workbook already opened stays in m_workbook.
    FileListBox1->clear();
    // The mask matches ".XLS" too, as it did on the office's file systems.
    const QDir dir(toQString(m_folder), "*.xls", QDir::Name | QDir::IgnoreCase, QDir::Files);
    FileListBox1->addItems(dir.entryList());
}

bool TForm1::selectFile(const QString& fileName) {
    // The whole name must match, including case, although the mask that fills the list ignores
    // case. When nothing matches, the earlier choice stays.
    const QList<QListWidgetItem*> found = FileListBox1->findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    FileListBox1->setCurrentItem(found.front());
    return true;
}

std::filesystem::path TForm1::selectedFile() const {
    const QListWidgetItem* item = FileListBox1->currentItem();
    if (!item) return {};
    // The list holds bare file names, so they are valid only together with m_folder; setFolder()
    // changes both.
    return m_folder / item->text().toStdString();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends ActivationChange on losing activation too; isActiveWindow() keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// The datasets are opened again after a failure elsewhere closed them. A
// failed connection is tried again by the next step, not here: an error box
// shown at every activation would come back each time it is closed.
void TForm1::FormActivate() {
    if (m_dataModule.connected()) ui::runHandler([this] { m_dataModule.openQueries(); });
}

void TForm1::runButton(const std::function<void()>& work) {
    // Cleared for each click, so that only a Check() finished during this one can end the program.
    m_quitRequested = false;
    ui::runHandler(work);
    if (m_quitRequested) m_quitProgram();
}

void TForm1::setStatus(const std::string& text) {
    ui::showStatus(text);
    // Shown at once: the step runs on without returning to the event loop.
    if (m_statusLine->isVisible()) m_statusLine->repaint();
}

void TForm1::Open() {
    setStatus(pelmora::kStatusOpening);
    // Dropped before anything can throw: after a failed Open(), Load() refuses to run instead of
    // storing the previous workbook.
    m_workbook.reset();
    const std::filesystem::path file = selectedFile();
    if (file.empty()) throw std::runtime_error("Не выбран файл загрузки");
    m_workbook = pelmora::openWorkbook(file);
}

void TForm1::Load() {
    if (!m_workbook)
        throw std::runtime_error("Файл загрузки не открыт: выберите его и нажмите Open");
    ui::BusyCursor busy;
    m_dataModule.Load(*m_workbook, [this](const std::string& text) { setStatus(text); });
}

void TForm1::Check() {
    ui::BusyCursor busy;
    m_dataModule.Check([this](const std::string& text) { setStatus(text); });
    // Reached only when the check succeeded; a throw above leaves the program open.
    m_quitRequested = true;
}

void TForm1::Transmite() {
    pelmora::TransferResult result;
    {
        // The inner block ends the busy cursor before showSkippedRows() puts up its message box.
        ui::BusyCursor busy;
        result = m_dataModule.Transmite([this](const std::string& text) { setStatus(text); });
    }
    showSkippedRows(result);
}

void TForm1::BitBtn5Click() {
    Open();
    Load();
    // This only records the quit, so Transmite() still runs and its message is shown before
    // runButton() ends the program.
    Check();
    Transmite();
}

void TForm1::showSkippedRows(const pelmora::TransferResult& result) {
    std::string text;
    if (!result.skipped.empty())
        text = listed("Не перенесено записей: " + std::to_string(result.skipped.size()) +
                          ". Добавьте недостающие коды в справочники, затем снова выполните Check "
                          "и Transmite.\n",
                      result.skipped);
    if (!result.alreadyStored.empty())
        text += (text.empty() ? "" : "\n\n") +
                listed("Пропущено записей, уже сохраненных в базе: " +
                           std::to_string(result.alreadyStored.size()) + ".\n",
                       result.alreadyStored);
    if (!text.empty()) ui::showMessage(text, "", ui::Buttons::Ok, ui::Icon::Warning);
}
