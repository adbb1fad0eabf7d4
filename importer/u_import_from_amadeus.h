#pragma once
// Pelmora's window, "Загрузка данных из Amadeus в базу": the rows of AMADEUS
// not yet imported above (after a transfer, the rows it left behind); below, the folder and the workbooks (*.xls) in it, the five
// buttons, and the pay types matching the current row's form of payment;
// the status line at the bottom.
//
//   Open (BitBtn3, the default button)  opens the chosen workbook, first sheet
//   Load (BitBtn1)                      stores its rows in AMADEUS
//   Check (BitBtn2)                     resolves the codes, then ends the program
//   Transmite (BitBtn4)                 turns resolved rows into sales
//   START (BitBtn5)                     the four in turn; ends the program
//                                       once Check has run
//
// A step that fails shows its error; the later steps of START do not run
// then, and the program stays open unless Check had already run.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTreeView>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "importer/u_pelmora_dm.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"
#include "platform/xls/workbook.h"

class QFileSystemModel;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `quitProgram` ends the program once control is back in the event loop
    // (main() queues the application's quit; tests record the call).
    TForm1(TDataModule2& dataModule, std::function<void()> quitProgram, QWidget* parent = nullptr);
    ~TForm1() override;

    // The folder whose workbooks the file list shows (the current folder at first).
    void setFolder(const std::filesystem::path& folder);
    std::filesystem::path folder() const { return m_folder; }
    // Chooses a workbook of the list by file name; false when it is not listed.
    bool selectFile(const QString& fileName);
    // The full path of the chosen workbook; empty when none is chosen.
    std::filesystem::path selectedFile() const;
    // The label of the status line (the program's message line).
    QLabel* statusLine() const { return m_statusLine; }

    // The four steps; each throws on failure (the buttons show the error).
    void Open();
    void Load();
    void Check();
    void Transmite();

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QListWidget* FileListBox1;
    ui::Button* BitBtn3;  // Open
    ui::Button* BitBtn1;  // Load
    ui::Button* BitBtn2;  // Check
    ui::Button* BitBtn4;  // Transmite
    ui::Button* BitBtn5;  // START
    ui::DbGrid* DBGrid1;
    ui::DbGrid* DBGrid2;
    ui::DbNavigator* DBNavigator1;
    QStatusBar* StatusBar1;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void bindData();
    void FormActivate();
    // Runs a button's work: an error is shown, and a quit that Check asked
    // for takes effect afterwards, whether the later work failed or not.
    void runButton(const std::function<void()>& work);
    void BitBtn5Click();
    void setStatus(const std::string& text);
    void listWorkbooks();
    void showSkippedRows(const pelmora::TransferResult& result);

    TDataModule2& m_dataModule;
    std::function<void()> m_quitProgram;
    std::optional<xls::Workbook> m_workbook;
    std::filesystem::path m_folder;
    QFileSystemModel* m_folders = nullptr;
    QLabel* m_statusLine = nullptr;
    bool m_quitRequested = false;
};
