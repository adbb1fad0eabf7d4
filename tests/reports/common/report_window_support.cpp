/*
 * Runs report windows under a visible main window on top of the fixture database. A test calls
 * startDataModule itself, after SetUp, to start the data module from a settings file in its
 * folder, then activates a window and clicks OK. TearDown removes windows, data module and
 * database in that order.
 */
#include "tests/reports/common/report_window_support.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <fstream>

namespace report_test {

void ReportWindowTest::SetUp() {
    ReportTest::SetUp();
    m_main = std::make_unique<ui::MainWindowBase>("frmMain");
    m_main->resize(900, 700);
    m_main->show();
}

void ReportWindowTest::TearDown() {
    m_main.reset();
    // No event loop runs here, so objects given to deleteLater are destroyed now, while the data
    // module still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_dataModule.reset();
    ReportTest::TearDown();
}

void ReportWindowTest::startDataModule(const std::string& more) {
    std::ofstream settings(dir.file("Morvel.ini"));
    // The extra text follows the [Sign] keys, so it must open its own section unless it adds to
    // that one.
    settings << "[Date]\nDateBegin=01.03.2024\nDateEnd=31.03.2024\n"
             << "[Database]\nName=" << dir.file("reports.fdb") << "\n"
             << "[Name]\nShortName=Агентство Морвел\n"
             << "[Sign]\nDirector=Директоров Д.Д.\nBuhgalter=Счетова С.С.\n"
             << more;
    // Flushes the text to disk before the data module reads it.
    settings.close();
    TdmMain::Options options;
    options.settingsFile = dir.file("Morvel.ini");
    m_dataModule = std::make_unique<TdmMain>(options);
    if (!m_dataModule->DataModuleCreate()) throw std::runtime_error("the data module did not start");
}

void ReportWindowTest::activate(ui::ChildWindow* window) {
    m_main->mdiArea()->setActiveSubWindow(window->subWindow());
    QApplication::processEvents();
}

void ReportWindowTest::pressOk(ui::ChildWindow* window) {
    auto* ok = window->findChild<QPushButton*>("btnOK");
    // Falls back to the second button name when a window has no btnOK.
    if (!ok) ok = window->findChild<QPushButton*>("BitBtn1");
    if (!ok) throw std::runtime_error("the window has no OK button");
    QTest::mouseClick(ok, Qt::LeftButton);
}

}  // namespace report_test
