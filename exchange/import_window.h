#pragma once
// The exchange window TfrmImport "Импорт/эскпорт данных": one of four tasks,
// the one the menu item chose when the window was made (TdmMain.ExchangeMode
// at construction): import of operational data, import of directories,
// export of operational data, export of directories. The window keeps its
// own task, so several exchange windows may be open at once, each doing
// what it was opened for.
//
// Import layout: the exchange files of the folder Export whose names begin
// "export_sell" (directories: "export_air") are listed; a click on one puts
// its day into Edit1; OK imports the files of that day. Export layout: only
// Label3 "Экспорт данных" and OK; OK writes the day's files and stamps the
// rows. Progress goes to the main window's status line; the imports also
// move the window's progress bars and write to its own status bar.
//
// After an import has run (applied or failed) the program ends through the
// main window's exit routine, as the office's program always did; a failed
// directory import leaves the program running. The shared transaction is
// active again after every outcome.

#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <functional>

#include "platform/db/value.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

namespace exchange {
struct ImportPlan;
struct ExportPlan;
}  // namespace exchange

class TfrmImport : public ui::ChildWindow {
    Q_OBJECT
public:
    static constexpr const char* kDesignCaption = "Импорт/эскпорт данных";
    static constexpr const char* kImportCaption = "Импорт данных";
    static constexpr const char* kExportCaption = "Экспорт данных";

    // Takes the task from dmMain->ExchangeMode (mvschema::TExchangeMode).
    TfrmImport();

    // The task of this window, fixed when it was made.
    int mode() const { return m_mode; }
    // The local date the exports name their files and stamp their rows with;
    // the clock of the machine unless set (tests fix the day).
    void setClock(std::function<db::DateTime()> today);

    // OK: runs the window's task under the hourglass. Throws only what the
    // task lets through (a database that cannot set its savepoint or start
    // its transaction again).
    void BitBtn1Click();
    // The click on lbFiles: the day of the chosen file's name goes to Edit1
    // (the digits between the table word and ".txt"; nothing when no item
    // is chosen). Never throws.
    void lbFilesClick();

    // The four tasks. The imports read the day from Edit1: a text that is no
    // day 1..31 is refused with a message and nothing is done.
    void ImportData();
    void ImportSpravData();
    void ExportData();
    void ExportSpravData();

    ui::Label* Label1;
    ui::Edit* Edit1;
    ui::Label* Label3;
    QProgressBar* ProgressBar;
    QProgressBar* ProgressBar1;
    ui::Button* BitBtn1;
    ui::Label* Label2;
    QListWidget* lbFiles;
    QStatusBar* StatusBar;

protected:
    // Lays the window out for its task; the import layout lists the files
    // afresh each time.
    void FormActivate() override;

private:
    bool isImport() const;
    void listFiles();
    void runImportPlan(const exchange::ImportPlan& plan);
    void runExportPlan(const exchange::ExportPlan& plan);
    void endProgram();

    int m_mode;
    std::function<db::DateTime()> m_today;
};
