/*
 * Menu items are built as a tree of actions, looked up by position or name, and clicked from code
 * as a user would click them. Each level keeps its items in the order they were added, and that
 * order is their position. A choice by the user, a submenu about to open and click() all end in
 * the item's onClick. Lookups return null for a missing item in find() and throw in at().
 */
#include "platform/ui/main_menu.h"

#include <stdexcept>
#include <string>

namespace ui {
namespace {

std::string positionText(std::initializer_list<int> path) {
    std::string text;
    // The path {2, 0, 1} gives "2.0.1".
    for (int p : path) text += (text.empty() ? "" : ".") + std::to_string(p);
    return text;
}

template <class Item>
Item* itemAt(const std::vector<Item*>& items, int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(position)];
}

}  // namespace

// `owner` is the Qt parent that deletes the item; `parentItem` is the item above it in the menu,
// null at the top level.
MenuItem::MenuItem(const QString& name, const QString& caption, const QString& hint,
                   QObject* owner, MenuItem* parentItem)
    : QAction(caption, owner), m_parentItem(parentItem) {
    setObjectName(name);
    // No status tip: the status bar is the program's message line and a
    // hovered item must not wipe it.
    setToolTip(hint.isEmpty() ? caption : hint);
    connect(this, &QAction::triggered, this, [this] { onClick(); });
}

MenuItem& MenuItem::add(const QString& name, const QString& caption, const QString& hint) {
    // The submenu is made with the first sub-item, so an item without any stays a plain action.
    if (!m_submenu) {
        // The submenu belongs to the widget that shows this item.
        QWidget* host = qobject_cast<QWidget*>(parent());
        m_submenu = new QMenu(text(), host);
        m_submenu->setObjectName(objectName() + "Menu");
        setMenu(m_submenu);
        // onClick runs just before the submenu shows, so a handler can still change the sub-items.
        connect(m_submenu, &QMenu::aboutToShow, this, [this] { onClick(); });
    }
    auto* item = new MenuItem(name, caption, hint, m_submenu, this);
    m_submenu->addAction(item);
    m_items.push_back(item);
    return *item;
}

MenuItem* MenuItem::find(int position) const { return itemAt(m_items, position); }

MenuItem& MenuItem::at(int position) const {
    MenuItem* item = find(position);
    if (!item)
        throw std::out_of_range("menu item " + objectName().toStdString() + " has no item " +
                                std::to_string(position));
    return *item;
}

// Walks up to the top level, so a disabled top item makes everything below it unreachable.
bool MenuItem::reachable() const {
    for (const MenuItem* item = this; item; item = item->m_parentItem)
        if (!item->isVisible() || !item->isEnabled()) return false;
    return true;
}

bool MenuItem::click() {
    if (!reachable()) return false;
    // An item with a submenu runs its handler directly and drops nothing down; a plain one goes
    // through trigger(), whose signal runs onClick.
    if (m_submenu) {
        onClick();
    } else {
        trigger();
    }
    return true;
}

MainMenu::MainMenu(QMenuBar* bar) : m_bar(bar) {
    if (!bar) throw std::invalid_argument("MainMenu needs a menu bar");
}

MenuItem& MainMenu::add(const QString& name, const QString& caption, const QString& hint) {
    auto* item = new MenuItem(name, caption, hint, m_bar, nullptr);
    m_bar->addAction(item);
    m_items.push_back(item);
    return *item;
}

MenuItem* MainMenu::find(int top) const { return itemAt(m_items, top); }

// A missing upper level gives null, just as a missing sub-item does.
MenuItem* MainMenu::find(int top, int sub) const {
    MenuItem* item = find(top);
    return item ? item->find(sub) : nullptr;
}

MenuItem* MainMenu::find(int top, int sub, int subsub) const {
    MenuItem* item = find(top, sub);
    return item ? item->find(subsub) : nullptr;
}

MenuItem& MainMenu::at(int top) const {
    if (MenuItem* item = find(top)) return *item;
    throw std::out_of_range("the main menu has no item " + positionText({top}));
}

// The message names the whole path asked for, such as "2.5", whichever level was missing.
MenuItem& MainMenu::at(int top, int sub) const {
    if (MenuItem* item = find(top, sub)) return *item;
    throw std::out_of_range("the main menu has no item " + positionText({top, sub}));
}

MenuItem& MainMenu::at(int top, int sub, int subsub) const {
    if (MenuItem* item = find(top, sub, subsub)) return *item;
    throw std::out_of_range("the main menu has no item " + positionText({top, sub, subsub}));
}

MenuItem* MainMenu::byName(const QString& name) const {
    // Every item and submenu is a descendant of the bar.
    return m_bar->findChild<MenuItem*>(name);
}

}  // namespace ui
