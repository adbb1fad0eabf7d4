#include "platform/ui/main_window_base.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>

namespace ui {

MainWindowBase::MainWindowBase(const QString& name)
    : m_mdiArea(new QMdiArea(this)),
      m_statusLine(new QLabel(this)),
      m_mainMenu(menuBar()) {
    setObjectName(name);
    menuBar()->setObjectName("MainMenu");
    statusBar()->setObjectName("StatusBar");
    // A label rather than showMessage(): Qt's temporary messages are wiped
    // by the hover tips of menus, the program's message line must stay.
    m_statusLine->setObjectName("StatusBarText");
    statusBar()->addWidget(m_statusLine, 1);
    m_mdiArea->setObjectName("mdiArea");
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            &MainWindowBase::onSubWindowActivated);
}

MainWindowBase::~MainWindowBase() {
    // Children go first, while the frame they may refer to still exists.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList()) delete frame;
}

namespace {

// The size a child's content asks for: its layout's, or, for a window laid
// out by hand (no layout to ask), the size it gave itself and room for every
// control it placed.
QSize contentSize(const QWidget& child, const QSize& designed) {
    QSize wanted = designed;
    if (child.layout()) {
        wanted = wanted.expandedTo(child.sizeHint()).expandedTo(child.minimumSizeHint());
    } else {
        const QRect placed = child.childrenRect();
        wanted = wanted.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
    }
    return wanted;
}

}  // namespace

bool MainWindowBase::placeChild(std::unique_ptr<ChildWindow> window) {
    const QSize designed = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize(0, 0);
    QMdiSubWindow* frame = m_mdiArea->addSubWindow(window.get());
    window.release();  // the frame owns it now
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto* child = static_cast<ChildWindow*>(frame->widget());
    if (!child->runCreate()) {
        m_mdiArea->removeSubWindow(frame);
        delete frame;
        return false;
    }
    frame->show();
    m_mdiArea->setActiveSubWindow(frame);
    // The MDI area only reports an activation while the main window is the
    // active window of the desktop; a child opened otherwise is still the
    // active child and runs its activation.
    if (m_lastActive != frame) onSubWindowActivated(frame);
    // A window opens at least at the size its content asks for, measured
    // once its activation has shown the controls it shows.
    if (!frame->isMaximized()) {
        if (frame->layout()) frame->layout()->activate();  // the child placed in its frame
        const QSize frameAround = frame->size() - child->size();
        frame->resize(frame->size().expandedTo(contentSize(*child, designed) + frameAround));
    }
    return true;
}

void MainWindowBase::onSubWindowActivated(QMdiSubWindow* frame) {
    // Qt reports the loss of focus to another program as a null frame; the
    // child's activation runs only when it becomes the active child anew.
    if (!frame || frame == m_lastActive) return;
    m_lastActive = frame;
    if (auto* child = qobject_cast<ChildWindow*>(frame->widget())) child->runActivate();
}

ChildWindow* MainWindowBase::activeChild() const {
    QMdiSubWindow* frame = m_mdiArea->activeSubWindow();
    if (!frame) frame = m_lastActive;
    return frame ? qobject_cast<ChildWindow*>(frame->widget()) : nullptr;
}

void MainWindowBase::keepPlacesOfChildren() {
    for (ChildWindow* child : childWindows()) runHandler([child] { child->keepPlace(); });
}

void MainWindowBase::returnChildrenToPlaces() {
    QList<ChildWindow*> children = childWindows();
    if (ChildWindow* active = activeChild(); active && children.removeOne(active)) {
        active->runActivate();
        children.append(active);
    }
    for (ChildWindow* child : children) runHandler([child] { child->returnToPlace(); });
}

QList<ChildWindow*> MainWindowBase::childWindows() const {
    QList<ChildWindow*> children;
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList())
        if (auto* child = qobject_cast<ChildWindow*>(frame->widget())) children.append(child);
    return children;
}

QToolButton* MainWindowBase::addToolButton(QToolBar* bar, const QString& name, MenuItem& item) {
    bar->addAction(&item);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(&item));
    button->setObjectName(name);
    if (item.submenu()) button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QToolButton* MainWindowBase::addToolButton(QToolBar* bar, const QString& name,
                                           const QString& caption, const QString& hint,
                                           std::function<void()> onClick) {
    auto* action = new QAction(caption, bar);
    action->setObjectName(name + "Action");
    action->setToolTip(hint);
    connect(action, &QAction::triggered, action,
            [onClick = std::move(onClick)] { runHandler(onClick); });
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(name);
    return button;
}

QString MainWindowBase::statusText() const { return m_statusLine->text(); }

bool MainWindowBase::create() {
    return runHandler([this] { FormCreate(); });
}

bool MainWindowBase::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) runHandler([this] { FormActivate(); });
    return handled;
}

void MainWindowBase::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    runHandler([this] { FormShow(); });
}

void MainWindowBase::closeEvent(QCloseEvent* event) {
    if (runHandler([this] { FormClose(); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace ui
