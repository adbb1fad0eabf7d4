#pragma once
// The base of every window that opens inside the main window. Its life, as
// the program's windows expect it:
//   FormCreate   once, right after the window is built into the main window;
//                when it throws, the error is shown and the window is destroyed;
//   FormActivate every time the window becomes the active child, including
//                each return to it from another child;
//   FormClose    when the window is closed; afterwards the window frees
//                itself. When it throws, the error is shown and the window
//                stays open.
// Any number of windows of one class may be open at once.

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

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
    // Closes the window as the user would: FormClose, then the window frees
    // itself (destroyed on the next pass of the event loop).
    void closeWindow();

protected:
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    void closeEvent(QCloseEvent* event) override;

private:
    friend class MainWindowBase;
    bool runCreate();
    void runActivate();
};

}  // namespace ui
