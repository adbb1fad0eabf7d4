// The program's menu table, joined from every subsystem's bindings: each
// entry names an item the main menu has, no item is bound twice, and every
// bound item is live for the administrator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolButton>
#include <set>

#include "apps/morvel/menu_windows.h"
#include "core/mv_main.h"
#include "platform/ui/child_window.h"
#include "tests/core/core_fixture.h"

namespace {

using core_test::kAdminLogin;
using core_test::kAdminPassword;

class MenuWindowsTest : public core_test::CoreTest {};

TEST_F(MenuWindowsTest, EveryBoundItemOfTheProgramIsLive) {
    const core::MenuBindings bindings = morvel::menuWindows();
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, {}, bindings));
    for (const core::MenuBinding& binding : bindings) {
        if (binding.item == "ToolButton11") {
            auto* button = frmMain->findChild<QToolButton*>("ToolButton11");
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isEnabled());
            continue;
        }
        ui::MenuItem* item = frmMain->mainMenu().byName(QString::fromStdString(binding.item));
        ASSERT_NE(item, nullptr) << binding.item;
        if (!item->isVisible()) continue;  // hidden until a setting shows it ("ReportIA", the chart)
        EXPECT_TRUE(item->isEnabled()) << binding.item;
    }
}

// Every window the menu opens shows all of its controls: a window with a
// layout opens at least at the size the layout asks for, one laid out by
// hand holds every control it placed. (The items that run a task instead of
// opening a window are left out: a report, a repair, the about box.)
TEST_F(MenuWindowsTest, EveryWindowOpensAtLeastAtTheSizeOfItsContent) {
    const core::MenuBindings bindings = morvel::menuWindows();
    ASSERT_TRUE(startAs(kAdminLogin, kAdminPassword, {}, bindings));
    frmMain->resize(1280, 900);
    frmMain->show();
    const std::set<std::string> tasks{"N36", "N38", "Fix1", "N46", "N23"};
    int opened = 0;
    for (const core::MenuBinding& binding : bindings) {
        if (tasks.count(binding.item)) continue;
        SCOPED_TRACE(binding.item);
        const QList<ui::ChildWindow*> before = frmMain->childWindows();
        if (binding.item == "ToolButton11") {
            frmMain->findChild<QToolButton*>("ToolButton11")->click();
        } else {
            ui::MenuItem* item = frmMain->mainMenu().byName(QString::fromStdString(binding.item));
            if (!item->click()) continue;  // hidden, disabled or under a disabled submenu
        }
        for (ui::ChildWindow* window : frmMain->childWindows()) {
            if (before.contains(window)) continue;
            ++opened;
            SCOPED_TRACE(window->objectName().toStdString());
            QCoreApplication::processEvents();
            if (window->layout()) {
                const QSize wanted = window->minimumSizeHint();
                EXPECT_GE(window->width(), wanted.width());
                EXPECT_GE(window->height(), wanted.height());
            }
            EXPECT_TRUE(window->rect().contains(window->childrenRect()))
                << window->width() << "x" << window->height() << " holds controls up to "
                << window->childrenRect().right() << "," << window->childrenRect().bottom();
            window->closeWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(opened, 40);
}

TEST(MenuBindings, JoinedTablesRefuseAnItemBoundTwice) {
    const core::MenuBindings first{{"N9", [](TfrmMain&) {}}};
    const core::MenuBindings second{{"N55", [](TfrmMain&) {}}};
    EXPECT_EQ(core::joined({first, second}).size(), 2u);
    EXPECT_THROW(core::joined({first, second, first}), std::invalid_argument);
}

}  // namespace
