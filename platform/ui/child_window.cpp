/*
 * Runs a window's form handlers and keeps its grids' places across a new connection. The create,
 * activate and close handlers go through runHandler, whose false result for a failed handler
 * decides whether the window may close. The window works inside an MDI frame or alone. keepPlace
 * must run before returnToPlace, which goes through the list the former filled.
 */
#include "platform/ui/child_window.h"

#include <QCloseEvent>
#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/ui/events.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

namespace ui {

ChildWindow::ChildWindow(const QString& name) { setObjectName(name); }

// Null when the parent is no MDI frame; callers then act on the widget itself.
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

bool ChildWindow::closeWindow() {
    if (QMdiSubWindow* frame = subWindow()) return frame->close();  // asks this widget first
    return close();
}

bool ChildWindow::shows(const db::Dataset& dataset) const {
    const auto showsIt = [&](const db::DataSource* source) {
        return source && source->dataset() == &dataset;
    };
    // The search takes in nested children, and compares datasets, so two sources over one dataset
    // both match.
    const QList<DbGrid*> grids = findChildren<DbGrid*>();
    const QList<DbNavigator*> navigators = findChildren<DbNavigator*>();
    return std::any_of(grids.begin(), grids.end(), [&](const DbGrid* g) { return showsIt(g->dataSource()); }) ||
           std::any_of(navigators.begin(), navigators.end(),
                       [&](const DbNavigator* n) { return showsIt(n->dataSource()); });
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    // Starts false so that a FormCloseQuery that fails refuses the close; FormClose runs only
    // after a yes, and its failure also keeps the window open.
    bool mayClose = false;
    if (runHandler([&] { mayClose = FormCloseQuery(); }) && mayClose &&
        runHandler([this] { FormClose(); })) {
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

// ---------------------------------------------------------------- a new connection

void ChildWindow::keepPlace() {
    m_gridPlaces.clear();
    for (const DbGrid* grid : findChildren<DbGrid*>()) {
        // Tests visibility relative to this window: a grid on a hidden page is skipped, but a
        // hidden window still notes its grids.
        if (!grid->isVisibleTo(this)) continue;
        db::DataSource* source = grid->dataSource();
        db::Dataset* dataset = source ? source->dataset() : nullptr;
        if (!dataset) continue;
        // Two grids over one dataset share its current row, so one place is enough.
        const bool noted = std::any_of(m_gridPlaces.begin(), m_gridPlaces.end(),
                                       [&](const db::DatasetPlace& p) { return &p.dataset() == dataset; });
        if (!noted) m_gridPlaces.emplace_back(*dataset);
    }
}

// A grid shown lists its rows, also when the action that met the lost link
// closed its dataset before the place was noted.
void ChildWindow::returnToPlace() {
    for (const db::DatasetPlace& place : m_gridPlaces) {
        if (!place.dataset().active()) place.dataset().open();
        place.returnTo();
    }
}

}  // namespace ui
