#pragma once
// The reconciliation window ("Сверка ТКП с ..."): a folder tree, the *.dbf
// files of the chosen folder, and OK. Browsing never changes the program's
// current folder, where every report finds its templates.

#include <QFileSystemModel>
#include <QListWidget>
#include <QTreeView>
#include <filesystem>

#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmSverka : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmSverka();

    // Shows `folder` in the tree and lists its files.
    void setFolder(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return m_folder; }
    // Chooses a listed file by name; false when it is not listed.
    bool selectFile(const QString& fileName);
    // The chosen file with its folder; empty when none is chosen.
    std::filesystem::path selectedFile() const;

    QTreeView* DirectoryListBox;
    QListWidget* FileListBox;
    ui::Button* btnRun;

private:
    void listFiles();

    QFileSystemModel* m_folders;
    std::filesystem::path m_folder;
};
