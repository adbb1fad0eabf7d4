#pragma once
// The base of every window that opens inside the main window. Its life, as
// the program's windows expect it:
//   FormCreate   once, right after the window is built into the main window;
//                when it throws, the error is shown and the window is destroyed;
//   FormActivate every time the window becomes the active child, including
//                each return to it from another child;
//   FormCloseQuery when the window is to close, before FormClose: false
//                keeps it open (it holds unsaved work the user keeps);
//   FormClose    when the window is closed; afterwards the window frees
//                itself. When it throws, the error is shown and the window
//                stays open.
// Any number of windows of one class may be open at once.
//
// When the database connection is made anew every dataset closes: before
// it the main window asks each window to keepPlace(), after it to
// returnToPlace(), so the window shows again what it showed.

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/db/dataset_place.h"

namespace ui {

class MainWindowBase;

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    // `name` is the window's objectName (the form's name, e.g. "frmSell").
    explicit ChildWindow(const QString& name);

    // The frame in the main window's MDI area; nullptr before it is placed.
    QMdiSubWindow* subWindow() const;
    // The window state "maximised" inside the main window.
    void setMaximized();
    // Closes the window as the user would: FormCloseQuery, FormClose, then
    // the window frees itself (destroyed on the next pass of the event
    // loop). False when the window stays open.
    bool closeWindow();
    // A grid or navigator of the window shows the rows of `dataset`.
    bool shows(const db::Dataset& dataset) const;

protected:
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    // Before the connection is made anew: notes where the datasets of the
    // window's shown grids stand. Throws db::Error when a key cannot be read.
    virtual void keepPlace();
    // After it (the datasets that were open are open again): opens the
    // dataset of each shown grid again where needed and stands on its row,
    // where it still exists. A window whose lists follow more than its grids
    // (a day chosen) overrides both.
    virtual void returnToPlace();

    void closeEvent(QCloseEvent* event) override;

private:
    friend class MainWindowBase;
    bool runCreate();
    void runActivate();

    std::vector<db::DatasetPlace> m_gridPlaces;
};

}  // namespace ui
