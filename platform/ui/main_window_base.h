#pragma once
// The frame of the program: a main window holding the child windows in an
// MDI area, the main menu, tool bars and the status bar that is the
// program's one message line.
//
// The main window's own life: FormCreate (run by create()), FormShow (the
// first time it is shown), FormActivate (each time the main window becomes
// the active window of the desktop), FormClose (when closed; when it throws
// the error is shown and the window stays open).

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/child_window.h"
#include "platform/ui/events.h"
#include "platform/ui/main_menu.h"

namespace ui {

class MainWindowBase : public QMainWindow {
    Q_OBJECT
public:
    // `name` is the window's objectName ("frmMain").
    explicit MainWindowBase(const QString& name);
    ~MainWindowBase() override;

    // Builds a window of class W (W derives from ChildWindow) with `args`,
    // places it in the MDI area, runs its FormCreate, shows it and makes it
    // the active child (which runs its FormActivate). Returns nullptr when
    // FormCreate threw: the error has been shown and the window destroyed.
    template <class W, class... Args>
    W* openChild(Args&&... args) {
        auto window = std::make_unique<W>(std::forward<Args>(args)...);
        W* raw = window.get();
        return placeChild(std::move(window)) ? raw : nullptr;
    }

    QMdiArea* mdiArea() const { return m_mdiArea; }
    MainMenu& mainMenu() { return m_mainMenu; }
    // The active child window, nullptr when there is none.
    ChildWindow* activeChild() const;
    QList<ChildWindow*> childWindows() const;
    // The database connection is made anew, which closes every dataset:
    // before it every child notes where it stands; after it the active
    // child runs its activation again (it reopens what it shows, as on a
    // return to it) and every child goes back to where it stood, the active
    // one last, so the datasets windows share stand where it has them. A
    // child that fails has its error shown and the others go on.
    void keepPlacesOfChildren();
    void returnChildrenToPlaces();

    // A tool button bound to a menu item: it shows the item's caption, hint
    // and state, its click is the item's click, and an item with sub-items
    // drops its submenu down.
    QToolButton* addToolButton(QToolBar* bar, const QString& name, MenuItem& item);
    // A tool button with a click of its own.
    QToolButton* addToolButton(QToolBar* bar, const QString& name, const QString& caption,
                               const QString& hint, std::function<void()> onClick);
    // The message line in the status bar (the program's status service
    // writes here) and its text as shown now.
    QLabel* statusLine() const { return m_statusLine; }
    QString statusText() const;

    // Runs FormCreate; when it throws, the error is shown and false returned.
    bool create();

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool placeChild(std::unique_ptr<ChildWindow> window);
    void onSubWindowActivated(QMdiSubWindow* frame);

    QMdiArea* m_mdiArea;
    QLabel* m_statusLine;
    MainMenu m_mainMenu;
    QPointer<QMdiSubWindow> m_lastActive;
    bool m_shown = false;
};

}  // namespace ui
