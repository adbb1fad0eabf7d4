#pragma once
// The program started for the main window's own tasks: the core fixture
// with the program's report templates in templates/ of the test's folder,
// the desktop opener off, the menu items of the tasks live
// (core::taskBindings(), as the program binds them), and rows of a small office added to the
// database before the start.

#include <filesystem>
#include <string>
#include <vector>

#include "core/task_bindings.h"
#include "platform/workbook/workbook.h"
#include "tests/core/core_fixture.h"

namespace core_test {

// A small office beside the core fixture's cashiers: one commission rule
// and four sales with a coupon, a tax and a route point each (see the .cpp).
const std::vector<std::string>& officeStatements();

class TaskTest : public CoreTest {
protected:
    TaskTest();
    ~TaskTest() override;

    // Copies the database, adds the office, runs `statements` on it, writes
    // the standard settings (and `moreSettings`) and logs in as `login` (the
    // administrator) with core::taskBindings(). True when the program runs.
    bool startWith(const std::vector<std::string>& statements, const std::string& moreSettings = {},
                   const std::string& login = kAdminLogin, const std::string& password = kAdminPassword);
    // The same, `statements` putting in rows of a shape an office comes by
    // that breaks a promise of the books, `shape` naming it (BooksChecked::setUp).
    bool startWithShape(const std::string& shape, const std::vector<std::string>& statements,
                        const std::string& moreSettings = {}, const std::string& login = kAdminLogin,
                        const std::string& password = kAdminPassword);
    // Clicks the menu item as a user would; true when it ran.
    bool click(const char* item);

    // The report saved by the last run, and its cells.
    std::filesystem::path lastReport() const;
    workbook::Workbook openLastReport() const;
    std::filesystem::path templateFile(const std::string& name) const;
    // How many reports were saved under Reports/.
    size_t savedReportCount() const;
};

}  // namespace core_test
