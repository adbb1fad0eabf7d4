// The program's menu table, joined from every subsystem's bindings: each
// entry names an item the main menu has, no item is bound twice, and every
// bound item is live for the administrator.
#include <gtest/gtest.h>

#include <QToolButton>

#include "apps/morvel/menu_windows.h"
#include "core/mv_main.h"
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

TEST(MenuBindings, JoinedTablesRefuseAnItemBoundTwice) {
    const core::MenuBindings first{{"N9", [](TfrmMain&) {}}};
    const core::MenuBindings second{{"N55", [](TfrmMain&) {}}};
    EXPECT_EQ(core::joined({first, second}).size(), 2u);
    EXPECT_THROW(core::joined({first, second, first}), std::invalid_argument);
}

}  // namespace
