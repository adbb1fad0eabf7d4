/*
 * Lets the user pick a *.dbf file and starts the reconciliation on it. A click in the tree or a
 * call from outside goes through setFolder, which keeps m_folder, the tree and the file list in
 * step; the OK button then joins m_folder with the list's current item.
 */
#include "reports/turnover/mv_sverka.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "reports/turnover/clearing_reconciliation.h"

TfrmSverka::TfrmSverka()
    : ui::ChildWindow("frmSverka"),
      DirectoryListBox(new QTreeView(this)),
      FileListBox(new QListWidget(this)),
      btnRun(new ui::Button("btnRun", "OK", this)),
      m_folders(new QFileSystemModel(this)) {
    setWindowTitle("Сверка ТКП с ...");
    DirectoryListBox->setObjectName("DirectoryListBox");
    FileListBox->setObjectName("FileListBox");

    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryListBox->setModel(m_folders);
    // Column 0, the name, stays; the model's other columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column) DirectoryListBox->hideColumn(column);
    DirectoryListBox->header()->hide();
    connect(DirectoryListBox, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setFolder(m_folders->filePath(index).toStdString()); });

    auto* files = new QHBoxLayout;
    files->addWidget(DirectoryListBox, 2);
    files->addWidget(FileListBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files, 1);
    layout->addWidget(btnRun, 0, Qt::AlignRight);
    resize(600, 400);

    // The file is looked up at the click, not when the handler is set. With none chosen an empty
    // path is passed on.
    btnRun->onClick = [this] { turnover::runReconciliation(selectedFile(), dmMain->IBDatabase.connection()); };
    // Comes after setModel, because setFolder expands and selects in the tree by the model's
    // indexes.
    setFolder(std::filesystem::current_path());
}

void TfrmSverka::setFolder(const std::filesystem::path& folder) {
    // m_folder starts empty, so the constructor's call gets past this. Setting the same folder
    // again keeps the chosen file and does not read the directory anew.
    if (folder == m_folder) return;
    m_folder = folder;
    const QModelIndex index = m_folders->index(QString::fromStdString(folder.string()));
    // A folder the model does not know leaves the tree where it was, but it still becomes m_folder
    // and its files are listed.
    if (index.isValid()) {
        // The tree opens down to the folder, not at the file system's root.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) DirectoryListBox->expand(up);
        DirectoryListBox->setCurrentIndex(index);
        DirectoryListBox->scrollTo(index);
    }
    listFiles();
}

void TfrmSverka::listFiles() {
    // Clearing also drops the current item, so a name chosen in the earlier folder cannot be
    // joined to the new one.
    FileListBox->clear();
    // The mask matches ".DBF" too, as it did on the office's file systems.
    const QDir dir(QString::fromStdString(m_folder.string()), "*.dbf", QDir::Name | QDir::IgnoreCase, QDir::Files);
    FileListBox->addItems(dir.entryList());
}

bool TfrmSverka::selectFile(const QString& fileName) {
    const QList<QListWidgetItem*> found = FileListBox->findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    FileListBox->setCurrentItem(found.front());
    return true;
}

std::filesystem::path TfrmSverka::selectedFile() const {
    const QListWidgetItem* item = FileListBox->currentItem();
    if (!item) return {};
    // The list holds bare names, so the folder is put in front: "a.dbf" in /data gives
    // /data/a.dbf.
    return m_folder / item->text().toStdString();
}
