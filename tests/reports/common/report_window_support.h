#pragma once
// Report windows driven as a user drives them: the data module started on a
// settings file that names the fixture copy (working period March 2024), a
// main window holding the report windows, and helpers to press OK and to
// switch between windows.

#include <QApplication>
#include <memory>
#include <string>

#include "core/mv_dm.h"
#include "platform/ui/main_window_base.h"
#include "tests/reports/common/report_test_support.h"

namespace report_test {

class ReportWindowTest : public ReportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the data module on the settings: the fixture copy as database,
    // March 2024, the office's texts, then `more` (further sections).
    void startDataModule(const std::string& more = {});

    template <class W>
    W* open() {
        W* window = m_main->openChild<W>();
        if (!window) throw std::runtime_error("the window did not open");
        QApplication::processEvents();
        return window;
    }
    // Makes the window the active child, as a click on it would.
    void activate(ui::ChildWindow* window);
    // Clicks the window's OK button.
    static void pressOk(ui::ChildWindow* window);

    std::unique_ptr<TdmMain> m_dataModule;
    std::unique_ptr<ui::MainWindowBase> m_main;
};

}  // namespace report_test
