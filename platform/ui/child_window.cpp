#include "platform/ui/child_window.h"

#include <QCloseEvent>

#include "platform/ui/events.h"

namespace ui {

ChildWindow::ChildWindow(const QString& name) { setObjectName(name); }

QMdiSubWindow* ChildWindow::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ChildWindow::setMaximized() {
    if (QMdiSubWindow* frame = subWindow()) {
        frame->showMaximized();
    } else {
        showMaximized();
    }
}

void ChildWindow::closeWindow() {
    if (QMdiSubWindow* frame = subWindow()) {
        frame->close();  // asks this widget first (closeEvent below)
    } else {
        close();
    }
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (runHandler([this] { FormClose(); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool ChildWindow::runCreate() {
    return runHandler([this] { FormCreate(); });
}

void ChildWindow::runActivate() {
    runHandler([this] { FormActivate(); });
}

}  // namespace ui
