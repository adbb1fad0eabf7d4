// Pelmora's window driven as a user would: a workbook chosen in the file
// list, the buttons clicked, the status line, message boxes and the
// program's end read from the recorder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>

#include "platform/ui/db_login_dialog.h"
#include "importer/u_import_from_amadeus.h"
#include "importer/u_pelmora_dm.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_services.h"
#include "tests/importer/importer_fixture.h"

namespace {

using importer_test::Rows;
using importer_test::query;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto workbook = importer_test::salesWorkbook();
        if (!workbook) GTEST_SKIP() << "LibreOffice is not installed";
        database = importer_test::copyOfficeDatabase(dir);
        start(importer_test::writeSettings(dir, ""));
    }

    void start(const std::filesystem::path& settings) {
        form.reset();
        dataModule = std::make_unique<TDataModule2>(
            TDataModule2::Options{settings, ui::askDatabaseLogin});
        form = std::make_unique<TForm1>(*dataModule, [this] { ++quits; });
        form->show();
        dataModule->DataModuleCreate();
        form->setFolder(importer_test::workbookFolder());
    }

    void TearDown() override {
        form.reset();
        dataModule.reset();
    }

    void click(const char* button) {
        auto* control = form->findChild<QPushButton*>(button);
        ASSERT_NE(control, nullptr) << button;
        QTest::mouseClick(control, Qt::LeftButton);
    }

    Rows rows(const std::string& sql) {
        db::Connection connection({database});
        return query(connection, sql);
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : services.messages) texts.push_back(m.text);
        return texts;
    }

    ui::RecordingServices services;
    testing_support::TempDir dir;
    std::string database;
    std::unique_ptr<TDataModule2> dataModule;
    std::unique_ptr<TForm1> form;
    int quits = 0;
};

TEST_F(WindowTest, ShowsItsControlsUnderTheirNames) {
    EXPECT_EQ(form->windowTitle().toStdString(), "Загрузка данных из Amadeus в базу");
    const std::pair<const char*, const char*> buttons[] = {
        {"BitBtn3", "Open"}, {"BitBtn1", "Load"}, {"BitBtn2", "Check"}, {"BitBtn4", "Transmite"},
        {"BitBtn5", "START"}};
    for (const auto& [name, caption] : buttons) {
        auto* button = form->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text().toStdString(), caption);
    }
    for (const char* name : {"DBGrid1", "DBGrid2", "DBNavigator1", "FileListBox1", "DirectoryListBox1",
                             "DriveComboBox1", "StatusBar1"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(form->BitBtn3->isDefault());
    EXPECT_TRUE(form->FileListBox1->findItems("sales.xls", Qt::MatchExactly).size() == 1);
}

TEST_F(WindowTest, StartRunsTheFourStepsThenEndsTheProgram) {
    ASSERT_TRUE(form->selectFile("sales.xls"));
    click("BitBtn5");
    EXPECT_EQ(services.statusLines,
              (std::vector<std::string>{"открываем файл загрузки", "Загружаем данные в таблицу импорта",
                                        "Подставляем ссылки на справочники", "Импортируем данные",
                                        "Загружено корректно 6 записей"}));
    // The one row with unknown codes is named.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_NE(services.messages[0].text.find("Запись 6, билет 555-6666666666"), std::string::npos)
        << services.messages[0].text;
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_EQ(rows("select count(*) from SELL where IDSELL < 900"), (Rows{{"6"}}));
    // The grid shows the rows left behind: the unknown codes and the ticket
    // in stock (the one sold is done with); the pay-type grid the current
    // row's pay type (none for a word no pay type carries).
    ASSERT_EQ(form->DBGrid1->visibleRowCount(), 2);
    EXPECT_EQ(form->DBGrid1->cellText(0, "NUMBER").toStdString(), "6666666666");
    EXPECT_EQ(form->DBGrid2->visibleRowCount(), 0);
    form->DBGrid1->selectVisibleRow(1);
    ASSERT_EQ(form->DBGrid2->visibleRowCount(), 1);
    EXPECT_EQ(form->DBGrid2->cellText(0, "ENGNAME").toStdString(), "CASH");
}

TEST_F(WindowTest, StepByStepCheckEndsTheProgramAndTransmiteRunsLater) {
    ASSERT_TRUE(form->selectFile("sales.xls"));
    click("BitBtn3");
    click("BitBtn1");
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(rows("select count(*) from AMADEUS"), (Rows{{"10"}}));
    click("BitBtn2");
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(services.messages.empty()) << messageTexts().front();

    // A later run: Transmite alone.
    start(dir.path() / "Morvel.ini");
    click("BitBtn4");
    EXPECT_EQ(services.statusLines.back(), "Загружено корректно 6 записей");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(rows("select count(*) from SELL where IDSELL < 900"), (Rows{{"6"}}));
}

// Load pressed twice, then START (as after a run stopped before its
// transfer): each ticket is loaded and sold once, and the closing box counts
// the rows left behind once.
TEST_F(WindowTest, LoadPressedAgainBeforeTheTransferSellsEachTicketOnce) {
    ASSERT_TRUE(form->selectFile("sales.xls"));
    click("BitBtn3");
    click("BitBtn1");
    click("BitBtn1");
    EXPECT_EQ(services.statusLines.back(), "Не загружено повторно записей, уже ожидающих переноса: 10");
    click("BitBtn5");
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(services.messages.size(), 1u);
    // The row with unknown codes and the ticket in stock wait; the one sold is done with.
    const std::string& told = services.messages[0].text;
    EXPECT_EQ(told.rfind("Не перенесено записей: 2.", 0), 0u) << told;
    EXPECT_NE(told.find("\n\nПропущено записей, уже сохраненных в базе: 1.\n"), std::string::npos) << told;
    EXPECT_EQ(rows("select count(*), count(distinct BSONUMBER) from SELL where IDSELL < 900"),
              (Rows{{"6", "6"}}));
    EXPECT_EQ(rows("select count(*) from AMADEUS"), (Rows{{"10"}}));
}

TEST_F(WindowTest, AFailedStepIsShownStopsStartAndKeepsTheProgram) {
    // Load with no workbook open: nothing is emptied.
    click("BitBtn1");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Файл загрузки не открыт: выберите его и нажмите Open");
    EXPECT_EQ(rows("select count(*) from IMPORT"), (Rows{{"1"}}));

    // START with no file chosen stops at Open.
    click("BitBtn5");
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text, "Не выбран файл загрузки");

    // A file that is no workbook: the error names it.
    std::ofstream(dir.path() / "notes.xls") << "not a workbook";
    form->setFolder(dir.path());
    ASSERT_TRUE(form->selectFile("notes.xls"));
    click("BitBtn5");
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_NE(services.messages[2].text.find("notes.xls"), std::string::npos) << services.messages[2].text;
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(rows("select (select count(*) from AMADEUS), (select count(*) from IMPORT) from rdb$database"),
              (Rows{{"0", "1"}}));
}

TEST_F(WindowTest, TheLoginPromptAsksWhenTheSettingsSaySo) {
    int shown = 0;
    ui::ModalDriver driver([&shown](QDialog& dialog) {
        ++shown;
        auto& login = dynamic_cast<ui::DatabaseLoginDialog&>(dialog);
        EXPECT_EQ(login.edtUser->text().toStdString(), "SYSDBA");
        login.edtPassword->setText("typed");
        return static_cast<int>(QDialog::Accepted);
    });
    start(importer_test::writeSettings(dir, "Name=" + database + "\nLoginPrompt=1\n"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dataModule->connected());
}

TEST_F(WindowTest, AMissingDatabaseIsShownAndTriedAgainByTheNextStep) {
    testing_support::TempDir empty;
    form.reset();
    dataModule = std::make_unique<TDataModule2>(
        TDataModule2::Options{importer_test::writeSettings(empty, ""), {}});
    form = std::make_unique<TForm1>(*dataModule, [this] { ++quits; });
    EXPECT_THROW(dataModule->DataModuleCreate(), std::runtime_error);
    click("BitBtn2");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("Не найдена база данных"), std::string::npos);
    EXPECT_EQ(quits, 0);
}

// No server answers at the address the settings name (a port nothing
// listens on): START says so in Russian, the server's words after, and the
// program stays for another try.
TEST_F(WindowTest, StartWhileTheServerIsDownSaysItCannotBeReached) {
    form.reset();
    dataModule = std::make_unique<TDataModule2>(TDataModule2::Options{
        importer_test::writeSettings(dir, "Name=127.0.0.1/1:/nowhere/Morvel.fdb\n"), {}});
    form = std::make_unique<TForm1>(*dataModule, [this] { ++quits; });
    form->setFolder(importer_test::workbookFolder());
    ASSERT_TRUE(form->selectFile("sales.xls"));
    click("BitBtn5");
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& text = services.messages[0].text;
    EXPECT_EQ(text.rfind("Сервер базы данных недоступен: не удалось подключиться к 127.0.0.1/1:", 0), 0u)
        << text;
    EXPECT_NE(text.find("\n\nОтвет сервера: "), std::string::npos) << text;
    EXPECT_EQ(quits, 0);
}

}  // namespace
