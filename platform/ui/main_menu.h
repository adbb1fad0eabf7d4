#pragma once
// The main menu as the program addresses it: items by 0-based position on
// three levels (top level, sub-item, sub-sub-item), hidden and disabled items
// included, so a hidden item keeps its position and its neighbours theirs.
//
// An item is a QAction; an item with sub-items carries a QMenu. Items belong
// to the menu bar (Qt parents them), the MainMenu only addresses them.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <vector>

#include "platform/ui/events.h"

namespace ui {

class MenuItem final : public QAction {
    Q_OBJECT
public:
    // Use MainMenu::add and MenuItem::add.
    MenuItem(const QString& name, const QString& caption, const QString& hint, QObject* owner,
             MenuItem* parentItem);

    // Adds a sub-item at the next position; this item then drops down a submenu.
    MenuItem& add(const QString& name, const QString& caption, const QString& hint = {});
    int count() const { return static_cast<int>(m_items.size()); }
    // The sub-item at `position`; throws std::out_of_range when there is none.
    MenuItem& at(int position) const;
    // The sub-item at `position`, or nullptr.
    MenuItem* find(int position) const;
    MenuItem* parentItem() const { return m_parentItem; }
    QMenu* submenu() const { return m_submenu; }

    // True when a user can get to the item: it and every item above it are
    // visible and enabled.
    bool reachable() const;
    // Plays a user's click: runs onClick when the item is reachable and
    // returns whether it ran. An item with sub-items "clicks" as it opens.
    bool click();

    // The item's click, and the dropping down of its submenu.
    Event<> onClick;

private:
    MenuItem* m_parentItem;
    QMenu* m_submenu = nullptr;
    std::vector<MenuItem*> m_items;
};

class MainMenu {
public:
    // Builds the menu in `bar` (a main window's menu bar).
    explicit MainMenu(QMenuBar* bar);

    MenuItem& add(const QString& name, const QString& caption, const QString& hint = {});
    int count() const { return static_cast<int>(m_items.size()); }
    // Items by position. Throw std::out_of_range when there is no such item.
    MenuItem& at(int top) const;
    MenuItem& at(int top, int sub) const;
    MenuItem& at(int top, int sub, int subsub) const;
    // The same, but nullptr when there is no such item.
    MenuItem* find(int top) const;
    MenuItem* find(int top, int sub) const;
    MenuItem* find(int top, int sub, int subsub) const;
    // The item with this name anywhere in the menu, or nullptr.
    MenuItem* byName(const QString& name) const;
    QMenuBar* bar() const { return m_bar; }

private:
    QMenuBar* m_bar;
    std::vector<MenuItem*> m_items;
};

}  // namespace ui
