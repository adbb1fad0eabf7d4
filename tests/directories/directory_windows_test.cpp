// The directory windows as a back-office user meets them: every window from
// its menu item with its caption, columns and navigator; rows added and
// edited in place; lookups chosen from their lists; the windows with
// behaviour of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/mv_dm.h"
#include "directories/blank_payments.h"
#include "directories/directory_windows.h"
#include "platform/db/database.h"
#include "tests/directories/directory_test_fixture.h"

namespace directories_test {
namespace {

using B = ui::DbNavigator::Button;

// Adds what these tests ask of a grid beyond typing and clicking: which row is current, whether
// the model lets a cell be edited, and what a lookup cell offers. The helpers go to the Qt view
// and its model, so their row numbers are those of the shown rows and can be passed on to
// typeInCell and cellText.
class DirectoryWindowTest : public DirectoryTest {
protected:
    // The shown row of the dataset's current row.
    static int currentRow(const directories::TfrmDirectory& window) {
        // After Insert the view stands on the new row, which is how the tests learn where to type.
        // The number holds until rows are added, dropped or read again.
        QTableView* view = window.dxDBGrid1->view();
        return view->currentIndex().row();
    }
    static bool editable(ui::DbGrid& grid, int row, const std::string& field) {
        const QModelIndex cell = grid.view()->model()->index(row, grid.columnIndex(field));
        // This is the flag Qt's views consult before they open an editor, so the answer matches
        // what a user could do, without opening one.
        return grid.view()->model()->flags(cell) & Qt::ItemIsEditable;
    }
    // Opens the drop-down of a lookup cell with a double click.
    static ui::DbLookupEdit* dropDown(directories::TfrmDirectory& window, int row,
                                      const std::string& field) {
        QTableView* view = window.dxDBGrid1->view();
        const QRect cell =
            view->visualRect(view->model()->index(row, window.dxDBGrid1->columnIndex(field)));
        // A user's double click: press, release, then the double click.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // The list belongs to the window's lookup editor and goes away once an entry is chosen, so
        // the pointer must not be used after that. Callers check it for null before choosing.
        return window.lookupEditor().editor();
    }
    static QStringList items(const ui::DbLookupEdit* edit) {
        QStringList out;
        // The order of the entries is kept, so comparing the result with a QStringList checks the
        // sequence offered as well as the names.
        for (int i = 0; i < edit->count(); ++i) out << edit->itemText(i);
        return out;
    }
};

// One menu item and what the window behind it must show. The two flags are for the navigator
// buttons that differ between windows; Insert is expected in all the cases and so has no flag.
struct WindowCase {
    const char* item;
    const char* formName;
    const char* caption;
    const char* dataset;
    const char* columns;  // the shown columns' captions
    bool deleteButton;
    bool postButton;
};

TEST_F(DirectoryWindowTest, EveryDirectoryOpensFromItsMenuItemAsConfigured) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    // N2 and N1 are two menu items for the same window, so their rows differ in the item alone.
    // N16 and N110 share a caption but not a form name or dataset, which is why the caption by
    // itself would not identify a window.
    const WindowCase cases[] = {
        {"N11", "frmSpravochnikTravelType", "Справочник \"Вид перевозки\"", "qryCarryType",
         "№|Наименование", true, false},
        {"N9", "frmSpravochnikAirCompany", "Справочник авиакомпаний", "qryAirCompany",
         "№|Наименование|Код|Префикс", true, false},
        {"N10", "frmSpravochnikTariffType", "Справочник вид тарифа", "qryTariffType",
         "№|Вид тарифа", true, false},
        {"N13", "frmSpravochnikPayType", "Справочник вид оплаты ", "qryPayType",
         "№|Вид оплаты|Тип оплаты|Название в Amadeus", true, false},
        {"N14", "frmSpravochnikPersonal", "Справочник Персонал", "qryPerson",
         "№|ФИО|Код|СубАгент", true, false},
        {"N15", "frmSpravochnikOperType", "Справочник \"Вид операции\"", "qryOperationType",
         "№|Вид операции|Название в Amadeus", true, false},
        {"N117", "frmSpravochnikReport", "Настройка отчетов", "qryReport",
         "Код|Наименование|Код отчета|БСО|Оплата|Перевозка|Операция", true, false},
        {"N42", "frmSpravochnikPlace", "Справочник \"Точек продажи\"", "qryPlace",
         "№|Наименование|Валидатор", true, false},
        {"N17", "frmSpravochnikPassenger", "Справочник \"Пассажиров\"", "qryPassenger",
         "№|Фамилия инициалы|Тип документа|Серия док-та|№ док-та|Серия ВПД|№ ВПД|Фирма", true,
         false},
        {"N2", "frmSpravochnikBSO", "Справочник типов БСО", "qryBSO", "№|АК|БСО", true, false},
        {"N1", "frmSpravochnikBSO", "Справочник типов БСО", "qryBSO", "№|АК|БСО", true, false},
        {"N24", "frmSpravochnikPersent", "Справочник коммисионных", "qryPersent",
         "БСО|АК|Тариф|Перевозка|Оплата|Рейс|C города|в город|Процент|Сумма сбора|% субагента|"
         "сумма субагента|№ договора|Дата ввода|Удален",
         true, true},
        {"N89", "frmSpravochnikDogType", "Справочник \"Типов договоров\"", "qryDogType",
         "Код|Наименование", true, false},
        {"N64", "frmSpravochnikInkassaCode", "Справочник \"Коды доходов/расходов\"",
         "qryInkassaCode", "№|Наименование", false, false},
        {"N68", "frmSpravochnikCurrency", "Справочник валюты", "qryCurrency", "ID|Наименование|Код",
         true, false},
        {"N16", "frmSpravochnikFirm", "Справочник \"Организаций\"", "qryFirm",
         "№|Наименование|Удалено", false, false},
        {"N93", "frmSpravochnikDogovor", "Справочник \"Договоров\"", "qryDogovor",
         "Код|№ договора|Дата начала|Дата окончания|Тип договора|Организация|Примечание|IDFIRM|"
         "DOGTYPE",
         true, false},
        {"N110", "frmSpravochnikVPD", "Справочник \"Организаций\"", "qryPKP", "№|Наименование",
         false, false},
        {"N114", "frmSpravochnikDocType", "Справочник \"Вид документа\"", "qryDocType",
         "ID|Наименование", true, false},
        {"N115", "frmSpravochnikValidator", "Справочник \"Валидаторы\"", "qryValidator",
         "ID|Валидатор|Точка продажи|БСО|код Точки продажи", true, false},
        {"N12", "frmSpravochnikCity", "Справочник \"Города\"", "qryCity", "№|Наименование|Код|Тип",
         true, false},
        {"N50", "frmBsoInkassa", "Поступление платежей", "qryBsoInkassa",
         "IDBSOPAY|БСО|Перевозка|Дата|Сумма", true, true},
    };
    for (const WindowCase& c : cases) {
        // The cases run through the same checks, so the menu item is added to a failure's text to
        // tell which window it came from.
        SCOPED_TRACE(c.item);
        directories::TfrmDirectory* window = openDirectory(c.item);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName().toStdString(), c.formName);
        EXPECT_EQ(window->windowTitle().toStdString(), c.caption);
        // The dataset is reached through the grid's data source, so the checks below are about the
        // rows the grid really shows.
        db::Dataset* set = window->dxDBGrid1->dataSource()->dataset();
        EXPECT_EQ(set->name(), c.dataset);
        EXPECT_TRUE(set->active());
        // The navigator and the grid must share one data source. With two, its buttons would
        // insert or delete in a dataset other than the one on the screen.
        EXPECT_EQ(window->DBNavigator->dataSource(), window->dxDBGrid1->dataSource());
        EXPECT_EQ(window->dxDBGrid1->visibleRowCount(), static_cast<int>(set->rowCount()));
        EXPECT_EQ(visibleCaptions(*window->dxDBGrid1), c.columns);
        EXPECT_EQ(window->DBNavigator->isButtonVisible(B::Delete), c.deleteButton);
        EXPECT_EQ(window->DBNavigator->isButtonVisible(B::Post), c.postButton);
        EXPECT_TRUE(window->DBNavigator->isButtonVisible(B::Insert));
        // The window is closed and its deferred delete run before the next item is clicked.
        // Otherwise a window left over could be taken for the one just opened, and the count of
        // child windows after the loop would not come to zero.
        window->closeWindow();
        settle();
    }
    EXPECT_TRUE(frmMain->childWindows().isEmpty());
}

// The rows hold ids and codes, and the names must come from the directories behind them. The
// report row stores 5, 2, 1 and 3 for blank, payment, carriage and operation, and its lookup
// columns must read "S7", "Перечисление (п/п)", "МВЛ" and "Аннулирование".
TEST_F(DirectoryWindowTest, LookupColumnsShowTheNamesOfTheirIds) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into REPORT (IDREPORT, REPORTNAME, REPORTCODE, BSOCODE, PAYCODE, CARRYCODE, "
                "OPERCODE) values (1, 'Аэропорт', 1, 5, 2, 1, 3)"});
    directories::TfrmDirectory* bso = openDirectory("N2");
    // Rows 0 and 4 belong to different airlines, so a lookup that repeated one name down the
    // column would not pass.
    EXPECT_EQ(bso->dxDBGrid1->cellText(0, "lkpAir"), "SU");
    EXPECT_EQ(bso->dxDBGrid1->cellText(4, "lkpAir"), "S7");
    // The report setup opens the four directories its lookups name.
    directories::TfrmDirectory* report = openDirectory("N117");
    const ui::DbGrid& grid = *report->dxDBGrid1;
    EXPECT_EQ(grid.cellText(0, "BSONAME"), "S7");
    EXPECT_EQ(grid.cellText(0, "PAYTYPENAME"), "Перечисление (п/п)");
    EXPECT_EQ(grid.cellText(0, "CARRYTYPENAME"), "МВЛ");
    EXPECT_EQ(grid.cellText(0, "OPERATIONNAME"), "Аннулирование");
}

// Follows one airline through an insert, an edit given up and an edit kept, reading the table
// after the posts. The select is built on the generated key, so it keeps finding the same airline
// after its name changes.
TEST_F(DirectoryWindowTest, RowsAreAddedAndEditedInPlaceAndPostedByOk) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    directories::TfrmDirectory* airlines = openDirectory("N9");
    ui::DbGrid& grid = *airlines->dxDBGrid1;
    ASSERT_TRUE(airlines->DBNavigator->click(B::Insert));
    // The key is in the new row before anything is posted, so it can be read here and used later
    // to find the stored row.
    const std::string key = airlines->dataset().fieldByName("IDAIRCOMPANY").asString();
    const int row = currentRow(*airlines);
    EXPECT_FALSE(editable(grid, row, "IDAIRCOMPANY"));  // the key comes from the generator
    typeInCell(grid, row, "AIRCOMPANYNAME", "Нордавиа");
    typeInCell(grid, row, "AIRCOMPANYCODE", "5N");
    typeInCell(grid, row, "AIRCOMPANY_PREFICS", "316");
    airlines->btnOK->click();
    // Browse means the row was posted: a refused post would have left the dataset in Insert.
    EXPECT_EQ(airlines->dataset().state(), db::DatasetState::Browse);
    const Rows expected{{"Нордавиа", "5N", "316"}};
    const std::string select =
        "select AIRCOMPANYNAME, AIRCOMPANYCODE, AIRCOMPANY_PREFICS from AIRCOMPANY where "
        "IDAIRCOMPANY = " + key;
    EXPECT_EQ(inProgram(select), expected);

    // An edit dropped by Cancel, then one kept by OK.
    const int posted = rowOf(grid, "IDAIRCOMPANY", QString::fromStdString(key));
    // Typing into a cell is enough to take the dataset from Browse to Edit; no navigator button is
    // pressed for it.
    typeInCell(grid, posted, "AIRCOMPANYNAME", "Ошибка");
    EXPECT_EQ(airlines->dataset().state(), db::DatasetState::Edit);
    airlines->btnCancel->click();
    EXPECT_EQ(grid.cellText(posted, "AIRCOMPANYNAME"), "Нордавиа");
    typeInCell(grid, posted, "AIRCOMPANYNAME", "Нордавиа-РА");
    airlines->btnOK->click();
    airlines->btnOK->click();  // nothing pending: nothing happens
    airlines->btnCancel->click();
    // The last Cancel came after the row was posted, so it has nothing to give up and must not
    // bring the former name back.
    EXPECT_EQ(inProgram(select), (Rows{{"Нордавиа-РА", "5N", "316"}}));
    EXPECT_TRUE(services.messages.empty());

    // Cities: a new city in another window of the same pattern.
    directories::TfrmDirectory* cities = openDirectory("N12");
    ASSERT_TRUE(cities->DBNavigator->click(B::Insert));
    const int cityRow = currentRow(*cities);
    typeInCell(*cities->dxDBGrid1, cityRow, "CITYNAME", "Норильск");
    typeInCell(*cities->dxDBGrid1, cityRow, "CITYCODE", "NSK");
    typeInCell(*cities->dxDBGrid1, cityRow, "CITYTYPE", "ВВЛ");
    cities->btnOK->click();
    EXPECT_EQ(inProgram("select CITYNAME, CITYCODE, CITYTYPE from CITY where CITYCODE = 'NSK'"),
              (Rows{{"Норильск", "NSK", "ВВЛ"}}));
}

// Pelmora finds an imported sale's pay kind and operation by the words of
// the Amadeus report, typed into these two windows.
TEST_F(DirectoryWindowTest, TheAmadeusWordsAreTypedInThePayKindAndOperationWindows) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    const struct {
        const char* item;
        const char* key;
        const char* word;
        const char* select;
    } cases[] = {
        {"N13", "IDPAYTYPE", "CASH", "select ENGNAME from PAYTYPE where IDPAYTYPE = 1"},
        {"N15", "IDOPERATIONTYPE", "TKTT", "select ENGNAME from OPERATIONTYPE where IDOPERATIONTYPE = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        directories::TfrmDirectory* window = openDirectory(c.item);
        ASSERT_NE(window, nullptr);
        ui::DbGrid& grid = *window->dxDBGrid1;
        // The row is found by key 1, the same key the case's select reads, so the check does not
        // depend on how the window sorts its rows.
        typeInCell(grid, rowOf(grid, c.key, "1"), "ENGNAME", c.word);
        window->btnOK->click();
        // The word is read back from the table and not from the grid, which shows that OK wrote
        // it.
        EXPECT_EQ(inProgram(c.select), (Rows{{c.word}}));
    }
    EXPECT_TRUE(services.messages.empty());
}

// A new row nobody typed in has nothing to lose, so leaving it drops it without a question. The
// harder part is the landing: dropping the row shifts those below it, and the click must still end
// on the city that was under the mouse.
TEST_F(DirectoryWindowTest, AClickOnAnotherRowGivesUpAnUntouchedNewRowAndLandsOnTheRowClicked) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Абакан', 'ABA')",
                "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (2, 'Барнаул', 'BAX')",
                "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (3, 'Волгоград', 'VOG')"});
    directories::TfrmDirectory* cities = openDirectory("N12");
    ui::DbGrid& grid = *cities->dxDBGrid1;
    // With row 1 current, the new row takes place 1 and the cities stand at 0, 2 and 3. Абакан
    // lies above it and keeps its number; Барнаул is clicked at 2 and must be found at 1
    // afterwards, Волгоград is clicked at 3 and must be found at 2. A landing by the old row
    // number would miss both.
    for (const char* name : {"Абакан", "Волгоград", "Барнаул"}) {
        SCOPED_TRACE(name);
        clickRow(grid, 1);  // the new row goes in above the current one
        ASSERT_TRUE(cities->DBNavigator->click(B::Insert));
        // Three stored cities and the new row, which is shown before it is posted.
        ASSERT_EQ(grid.visibleRowCount(), 4);
        clickRow(grid, rowOf(grid, "CITYNAME", name));
        // The text after << is evaluated only when the check fails, which is when a message
        // exists, so front() is not called on an empty list.
        EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
        services.messages.clear();
        EXPECT_EQ(cities->dataset().state(), db::DatasetState::Browse);
        EXPECT_EQ(grid.visibleRowCount(), 3);
        // The dataset's current row and the view's are checked separately, because after rows
        // shift the two could stand on different cities.
        EXPECT_EQ(cities->dataset().fieldByName("CITYNAME").asString(), name);
        EXPECT_EQ(grid.cellText(currentRow(*cities), "CITYNAME").toStdString(), name);
    }
    // None of the three dropped rows reached the table.
    EXPECT_EQ(valueInProgram("select count(*) from CITY"), "3");
}

// A city needs its name and its code: "+" and OK, a click on another row or
// the close's «Да» over a city without them is refused in the window's words
// (its columns' captions) before anything is written, and the row stays
// typed. A name longer than its column is refused as typed, in the same
// words, never cut. A complete city is stored.
TEST_F(DirectoryWindowTest, ACityWithoutItsNameOrCodeOrWithATooLongNameIsRefusedInItsOwnWords) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Абакан', 'ABA')"});
    directories::TfrmDirectory* cities = openDirectory("N12");
    ASSERT_NE(cities, nullptr);
    ui::DbGrid& grid = *cities->dxDBGrid1;
    // A QPointer turns null when its window is deleted, so after a refused close the test can ask
    // whether the window is still there without touching a dangling pointer.
    const QPointer<directories::TfrmDirectory> window = cities;
    // What is typed, and the refusal it must bring. The message lists the captions of the empty
    // fields in column order and takes the plural «поля» for two of them; a name of blanks counts
    // as empty.
    const struct {
        const char* what;
        QString name, code;
        std::string refusal;
    } cases[] = {
        {"nothing typed", "", "", "Запись не сохранена: заполните поля «Наименование», «Код»."},
        {"a name alone", "Норильск", "", "Запись не сохранена: заполните поле «Код»."},
        {"a code alone", "", "NSK", "Запись не сохранена: заполните поле «Наименование»."},
        {"a name of blanks", "   ", "NSK", "Запись не сохранена: заполните поле «Наименование»."},
    };
    // The ways of leaving a row that try to store it. They are functions so that the same typed
    // row can be sent through them one after another.
    const struct {
        const char* what;
        std::function<void()> act;
    } paths[] = {
        {"OK", [&] { cities->btnOK->click(); }},
        {"a click on another row", [&] { clickRow(grid, rowOf(grid, "CITYNAME", "Абакан")); }},
        {"the close's «Да»",
         [&] {
             // The answer is queued before closeWindow(), since the question is asked while that
             // call runs.
             services.scriptAnswers({ui::Answer::Yes});
             cities->closeWindow();
             settle();
         }},
    };
    // The row is typed once per case and then goes through the paths in turn. This works because a
    // refusal leaves the row in Insert with its text: if a path dropped it, the next would have
    // nothing to refuse.
    for (const auto& c : cases) {
        ASSERT_TRUE(cities->DBNavigator->click(B::Insert));
        const int row = currentRow(*cities);
        if (!c.name.isEmpty()) typeInCell(grid, row, "CITYNAME", c.name);
        if (!c.code.isEmpty()) typeInCell(grid, row, "CITYCODE", c.code);
        for (const auto& path : paths) {
            // An untouched new row is given up by a click elsewhere, not stored.
            if (c.name.isEmpty() && c.code.isEmpty() && std::string(path.what) == "a click on another row")
                continue;
            SCOPED_TRACE(std::string(c.what) + ", " + path.what);
            services.messages.clear();
            path.act();
            ASSERT_FALSE(services.messages.empty());
            // The last message is the one compared, as the close puts its own question before the
            // refusal.
            EXPECT_EQ(services.messages.back().text, c.refusal);
            EXPECT_EQ(services.messages.back().caption, "Внимание!");
            EXPECT_EQ(services.messages.back().icon, ui::Icon::Warning);
            ASSERT_TRUE(window) << "the window stays open";
            EXPECT_EQ(cities->dataset().state(), db::DatasetState::Insert) << "the row stays typed";
            // The count stays at the one city of the setup, so no path wrote the row and then
            // reported a refusal.
            EXPECT_EQ(inProgram("select count(*) from CITY"), (Rows{{"1"}}));
        }
        // The refused row is given up here, so the next case starts its Insert from a dataset in
        // Browse.
        cities->btnCancel->click();
    }

    services.messages.clear();
    ASSERT_TRUE(cities->DBNavigator->click(B::Insert));
    const int row = currentRow(*cities);
    typeInCell(grid, row, "CITYNAME", "Петропавловск-Камчатский");  // 24 characters
    // The message comes as soon as the cell is left, before OK is pressed: 24 characters against
    // the column's 20.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "«Наименование»: не более 20 знаков. Текст «Петропавловск-Камчатский» не записан.");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(cities->dataset().fieldByName("CITYNAME").isNull()) << "nothing of it is taken";
    // The same new row is carried on with a name of 13 characters, so a refused text does not
    // spoil the row for a later one.
    typeInCell(grid, row, "CITYNAME", "Петропавловск");
    typeInCell(grid, row, "CITYCODE", "PKC");
    cities->btnOK->click();
    // Still the single message about the long name: OK added none.
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(inProgram("select CITYNAME, CITYCODE from CITY where IDCITY <> 1"),
              (Rows{{"Петропавловск", "PKC"}}));
}

// Two pay kinds never share a code through the window: a new kind, or a
// kind whose code is changed, to a code another kind holds is refused in
// the window's words, naming that kind, and nothing is written; the row
// stays typed. A kind that shares its code already (a peer's directory
// brought it) is still renamed, and a free code is stored.
TEST_F(DirectoryWindowTest, APayKindWithTheCodeOfAnotherIsRefusedInTheWindowsWords) {
    // The shared code is put in by SQL before the program starts, as the window itself would
    // refuse it. Kind 21 then holds code 1 together with «Наличными».
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into PAYTYPE (IDPAYTYPE, PAYTYPENAME, PAYCODE) values (21, 'Наличные офиса Б', 1)"});
    directories::TfrmDirectory* kinds = openDirectory("N13");
    ASSERT_NE(kinds, nullptr);
    ui::DbGrid& grid = *kinds->dxDBGrid1;
    const std::string stored = "select IDPAYTYPE, PAYTYPENAME, PAYCODE from PAYTYPE order by IDPAYTYPE";
    // An empty name or code means that the cell is not touched. The renamed kind relies on this:
    // its code stays as it was, so the rule about shared codes has no change to object to.
    const struct {
        const char* what;
        QString row;  // the kind edited; a new one when empty
        QString name, code;
        std::string refusal;  // "" when stored
    } cases[] = {
        {"a new kind of the cash code", "", "Наличные в кассе 2", "1",
         "Запись не сохранена: «Тип оплаты» 1 уже у вида оплаты «Наличными»."},
        {"a kind's code changed to another's", "ВПД", "", "2",
         "Запись не сохранена: «Тип оплаты» 2 уже у вида оплаты «Перечисление (п/п)»."},
        {"the peer's kind of a shared code renamed", "Наличные офиса Б", "Наличные (Б)", "", ""},
        {"a new kind of a free code", "", "Сертификат", "30", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        // The snapshot is taken anew for each case, because the stored cases change the table for
        // those after them.
        const Rows before = inProgram(stored);
        if (c.row.isEmpty()) {
            ASSERT_TRUE(kinds->DBNavigator->click(B::Insert));
        } else {
            clickRow(grid, rowOf(grid, "PAYTYPENAME", c.row));
        }
        // Both ways in, Insert and the click, leave the wanted row current, so the typing below is
        // the same for a new kind and an edited one.
        const int row = currentRow(*kinds);
        if (!c.name.isEmpty()) typeInCell(grid, row, "PAYTYPENAME", c.name);
        if (!c.code.isEmpty()) typeInCell(grid, row, "PAYCODE", c.code);
        kinds->btnOK->click();
        if (c.refusal.empty()) {
            EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
            EXPECT_EQ(kinds->dataset().state(), db::DatasetState::Browse);
            // Here it is enough that the table changed; the exact rows are compared once at the
            // end.
            EXPECT_NE(inProgram(stored), before);
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.refusal);
        EXPECT_EQ(services.messages[0].caption, "Внимание!");
        // A new kind is left in Insert and a changed one in Edit, so the check asks for anything
        // but Browse.
        EXPECT_NE(kinds->dataset().state(), db::DatasetState::Browse) << "the row stays typed";
        EXPECT_EQ(inProgram(stored), before);
        kinds->btnCancel->click();
    }
    // Kind 3 must have kept its code after the refused change to 2, and kind 21 has its new name
    // with code 1 still shared. The new kind is found by its code 30, as its key comes from the
    // program.
    EXPECT_EQ(inProgram("select PAYTYPENAME, PAYCODE from PAYTYPE where IDPAYTYPE in (3, 21) or PAYCODE = 30 "
                        "order by PAYTYPENAME"),
              (Rows{{"ВПД", "3"}, {"Наличные (Б)", "1"}, {"Сертификат", "30"}}));
}

// Fills a commission rule the way a user does: lookups from their lists, the percent by typing.
// The select then checks that the ids behind the chosen names were stored.
TEST_F(DirectoryWindowTest, ACommissionRuleTakesItsLookupsFromDropDownLists) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into DOGOVORTYPE (IDDOGTYPE, TYPETEXT) values (1, 'Агентский')"});
    directories::TfrmDirectory* rules = openDirectory("N24");
    EXPECT_TRUE(rules->DBNavigator->button(B::Insert)->toolTip().isEmpty());  // no hints here
    ASSERT_TRUE(rules->DBNavigator->click(B::Insert));
    const std::string key = rules->dataset().fieldByName("IDPERSENT").asString();
    const int row = currentRow(*rules);
    struct Choice {
        const char* column;
        const char* entry;
    };
    // The last choice is a contract type from the setup: "Агентский" chosen in DogNumber is stored
    // as its id 1 in IDDOGOVOR.
    const Choice choices[] = {{"lkpBSO", "S7"},        {"lkpAir", "S7"},  {"lkpPay", "Наличными"},
                              {"lkpCarry", "ВВЛ"},     {"DogNumber", "Агентский"}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.column);
        // The list is opened again for each column, as the former one is gone once its entry was
        // chosen.
        ui::DbLookupEdit* list = dropDown(*rules, row, c.column);
        ASSERT_NE(list, nullptr);
        choose(list, c.entry);
        // Lets the posted events run before the editor is asked for, so that its closing is
        // complete when it is checked.
        settle();
        EXPECT_EQ(rules->lookupEditor().editor(), nullptr);  // a choice closes the list
        EXPECT_EQ(rules->dxDBGrid1->cellText(row, c.column), c.entry);
    }
    typeInCell(*rules->dxDBGrid1, row, "PERSENT", "7,5");
    rules->btnOK->click();
    const std::string select =
        "select IDBSO, IDAIR, IDPAY, IDCARRY, IDDOGOVOR, PERSENT * 100 from PERSENT where "
        "IDPERSENT = " + key;
    // The ids come in the order of the select: blank 5, airline 5, payment 1, carriage 2, contract
    // type 1. The typed 7,5 is read multiplied by 100, as 750, so the comparison does not depend
    // on how a fraction is printed.
    EXPECT_EQ(inProgram(select), (Rows{{"5", "5", "1", "2", "1", "750"}}));

    // An emptied percent holds 0: the column takes no empty value.
    const int posted = rowOf(*rules->dxDBGrid1, "lkpBSO", "S7");
    typeInCell(*rules->dxDBGrid1, posted, "PERSENT", "");
    // The zero shows in the cell before OK, so the user sees what is going to be stored.
    EXPECT_EQ(rules->dxDBGrid1->cellText(posted, "PERSENT"), "0,00");
    rules->btnOK->click();
    EXPECT_EQ(valueInProgram("select PERSENT * 100 from PERSENT where IDPERSENT = " + key), "0");
}

TEST_F(DirectoryWindowTest, RetiredFirmsAreLeftOutOfContractsOnlyAndTheSharedListKeepsThem) {
    // The setup gives its firms the keys 1 to 3 itself, and the generator is moved to 10 so that a
    // generated key cannot meet one of them.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into FIRM (IDFIRM, FIRMNAME) values (1, 'Альфа')",
                "insert into FIRM (IDFIRM, FIRMNAME) values (2, 'Бета')",
                "insert into FIRM (IDFIRM, FIRMNAME) values (3, 'Гамма')",
                "set generator GEN_FIRM_ID to 10"});
    directories::TfrmDirectory* firms = openDirectory("N16");
    ui::DbGrid& grid = *firms->dxDBGrid1;
    // Space flips the check box of the current cell, and OK posts it at once. The firm's row is
    // looked up by name on each call, so the helper does not rely on the rows keeping their
    // places.
    auto toggle = [&](const char* firm) {
        chooseCell(grid, rowOf(grid, "FIRMNAME", firm), "DELETED");
        QTest::keyClick(grid.view(), Qt::Key_Space);
        firms->btnOK->click();
    };
    toggle("Альфа");  // ticked and cleared again
    toggle("Альфа");
    toggle("Бета");
    // Three different values result: 0 for a firm ticked and cleared, 1 for a ticked one and NULL
    // for one never touched. The contracts below tell NULL from 0, so this difference decides what
    // they offer.
    EXPECT_EQ(inProgram("select FIRMNAME, DELETED from FIRM order by IDFIRM"),
              (Rows{{"Альфа", "0"}, {"Бета", "1"}, {"Гамма", "<null>"}}));

    directories::TfrmDirectory* contracts = openDirectory("N93");
    ASSERT_TRUE(contracts->DBNavigator->click(B::Insert));
    const std::string key = contracts->dataset().fieldByName("IDDOGOVOR").asString();
    const int row = currentRow(*contracts);
    typeInCell(*contracts->dxDBGrid1, row, "NUMBER", "Д-15");
    // The list is opened on a contract not yet posted. Бета is missing from it because DELETED is
    // 1, Альфа because it holds 0 and not NULL.
    ui::DbLookupEdit* offered = dropDown(*contracts, row, "FIRMNAME");
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(items(offered), QStringList{"Гамма"});  // only firms with an empty DELETED
    choose(offered, "Гамма");
    contracts->btnOK->click();
    // The id behind the chosen name is what the contract stores: Гамма is firm 3.
    EXPECT_EQ(valueInProgram("select IDFIRM from DOGOVOR where IDDOGOVOR = " + key), "3");

    // The passenger directory, opened after the contracts, still offers every firm.
    directories::TfrmDirectory* passengers = openDirectory("N17");
    // A new passenger is needed to open the list of firms on, since the setup stores no
    // passengers. The contracts window is still open at this point, so its narrower list and this
    // full one exist side by side.
    ASSERT_TRUE(passengers->DBNavigator->click(B::Insert));
    ui::DbLookupEdit* firmList = dropDown(*passengers, currentRow(*passengers), "Firm");
    ASSERT_NE(firmList, nullptr);
    EXPECT_EQ(items(firmList), (QStringList{"Альфа", "Бета", "Гамма"}));
    // Checks the shared dataset itself: a filter put on it for the contracts would leave fewer
    // than the three firms.
    EXPECT_EQ(dmMain->qryFirm.rowCount(), 3u);
}

TEST_F(DirectoryWindowTest, PassengersComeInKeyOrderAndOkStandsOnTheNewOne) {
    // The names run against the keys, Яковлев at 10 and Абрамов at 11, so an order by name would
    // show at once in row 0.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values (10, 'Яковлев Я.Я.')",
                "insert into PASSENGER (IDPASSENGER, PASSENGERNAME) values (11, 'Абрамов А.А.')",
                "set generator GEN_PASSENGER_ID to 20"});
    directories::TfrmDirectory* passengers = openDirectory("N17");
    ui::DbGrid& grid = *passengers->dxDBGrid1;
    EXPECT_EQ(grid.cellText(0, "PASSENGERNAME"), "Яковлев Я.Я.");
    EXPECT_EQ(passengers->dataset().fieldByName("IDPASSENGER").asInteger(), 11);  // the last one

    // The new row is inserted from the first passenger, away from the end of the list, so standing
    // on it after OK cannot come from having been on the last row already.
    ASSERT_TRUE(passengers->DBNavigator->click(B::First));
    ASSERT_TRUE(passengers->DBNavigator->click(B::Insert));
    typeInCell(grid, currentRow(*passengers), "PASSENGERNAME", "Борисов Б.Б.");
    passengers->btnOK->click();
    EXPECT_EQ(passengers->dataset().fieldByName("PASSENGERNAME").asString(), "Борисов Б.Б.");
    // The generator was set to 20, so the next key it gives is 21.
    EXPECT_EQ(passengers->dataset().fieldByName("IDPASSENGER").asInteger(), 21);
}

// The lower grid must follow the contract type chosen above. Type 1 has two rules and type 2 has
// one, so the number of rows tells which type the lower grid is showing.
TEST_F(DirectoryWindowTest, AContractTypeListsItsCommissionRulesBelow) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into DOGOVORTYPE (IDDOGTYPE, TYPETEXT) values (1, 'Субагентский')",
                "insert into DOGOVORTYPE (IDDOGTYPE, TYPETEXT) values (2, 'Агентский')",
                "insert into PERSENT (IDPERSENT, IDBSO, PERSENT, IDDOGOVOR) values (1, 1, 5, 1)",
                "insert into PERSENT (IDPERSENT, IDBSO, PERSENT, IDDOGOVOR) values (2, 5, 3, 1)",
                "insert into PERSENT (IDPERSENT, IDBSO, PERSENT, IDDOGOVOR) values (3, 5, 7, 2)"});
    ASSERT_TRUE(clickMenu("N89"));
    auto* types = active<TfrmSpravochnikDogType>();
    ASSERT_NE(types, nullptr);
    ui::DbGrid& rules = *types->dxDBGrid2;
    EXPECT_EQ(types->dxDBGrid1->cellText(0, "TYPETEXT"), "Агентский");  // sorted by name
    // Row 0 is Агентский, type 2, since the types are sorted by name and not by key. Its single
    // rule is number 3, with blank 5, shown as "S7", and 7 percent.
    types->dxDBGrid1->selectVisibleRow(0);
    ASSERT_EQ(rules.visibleRowCount(), 1);
    EXPECT_EQ(rules.cellText(0, "BSONAME"), "S7");
    EXPECT_EQ(rules.cellText(0, "PERSENT"), "7,00");
    // Row 1 is Субагентский, type 1, with the rules 1 and 2.
    types->dxDBGrid1->selectVisibleRow(1);
    EXPECT_EQ(rules.visibleRowCount(), 2);
    const QModelIndex cell = rules.view()->model()->index(0, rules.columnIndex("PERSENT"));
    // The rules are for reading in this window: the model offers no editing of the percent.
    EXPECT_FALSE(rules.view()->model()->flags(cell) & Qt::ItemIsEditable);
}

// Unlike the directories edited in their grid, a blank type is typed into controls beside it, so
// the test works with the panel's lookup and edit.
TEST_F(DirectoryWindowTest, ABlankTypeIsEnteredInItsEditPanel) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword);
    ASSERT_TRUE(clickMenu("N2"));
    auto* types = active<TfrmSpravochnikBSO>();
    ASSERT_NE(types, nullptr);
    EXPECT_FALSE(editable(*types->dxDBGrid1, 0, "BSONAME"));  // the grid only chooses
    EXPECT_FALSE(types->edtPersent->isVisibleTo(types));
    ASSERT_TRUE(types->DBNavigator->click(B::Insert));
    // The key is read while the row is still being entered, so the stored row can be found by it
    // after OK.
    const std::string key = types->dataset().fieldByName("IDBSO").asString();
    choose(types->ledAirCompany, "S7");
    // Choosing the airline by its code also fills the field with its name, before anything is
    // posted.
    EXPECT_EQ(types->edtAirCompanyName->text(), "Сибирь");
    focus(types->edtBSOName);
    typeText(types->edtBSOName, "S7-2");
    types->btnOK->click();
    // IDAIR holds 5, the key of the airline shown as "S7".
    EXPECT_EQ(inProgram("select IDAIR, BSONAME from BSO where IDBSO = " + key),
              (Rows{{"5", "S7-2"}}));
}

TEST_F(DirectoryWindowTest, ANewKindOfVpdCarriageTakesTheNextKey) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into PKP (PKPID, PKP) values (4, 'Воинские')"});
    directories::TfrmDirectory* kinds = openDirectory("N110");
    ASSERT_TRUE(kinds->DBNavigator->click(B::Insert));
    // The setup stores key 4, and the new row must hold 5 as soon as it is inserted, before a name
    // is typed.
    EXPECT_EQ(kinds->dataset().fieldByName("PKPID").asInteger(), 5);
    typeInCell(*kinds->dxDBGrid1, currentRow(*kinds), "PKP", "Гражданские");
    kinds->btnOK->click();
    EXPECT_EQ(inProgram("select PKPID, PKP from PKP order by PKPID"),
              (Rows{{"4", "Воинские"}, {"5", "Гражданские"}}));
}

// The city list read again shows every city, as it did when opened: the
// navigator's refresh on the first city, and the re-read after a delete the
// database refused at commit, which must not look as if the delete went
// through: it stands on the city back again.
TEST_F(DirectoryWindowTest, TheCityListReadAgainShowsEveryCity) {
    // The trigger runs at commit and raises its exception while city 1 is missing. The delete
    // statement itself therefore succeeds and the failure comes at the commit, when the grid may
    // already have dropped the row. The other commits pass, because city 1 is there.
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Абакан', 'ABA')",
                "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (2, 'Барнаул', 'BAX')",
                "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (3, 'Бийск', 'BSK')",
                "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (4, 'Волгоград', 'VOG')",
                "create exception E_REFUSED 'refused at commit'",
                "create trigger REFUSE_AT_COMMIT on transaction commit as begin "
                "if (not exists(select * from CITY where IDCITY = 1)) then "
                "exception E_REFUSED; end"});
    directories::TfrmDirectory* cities = openDirectory("N12");
    ASSERT_NE(cities, nullptr);
    ui::DbGrid& grid = *cities->dxDBGrid1;
    // The names are taken from the grid in the order shown, so a comparison catches a lost row as
    // well as a changed order.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < grid.visibleRowCount(); ++row)
            names.push_back(grid.cellText(row, "CITYNAME").toStdString());
        return names;
    };
    const std::vector<std::string> all = {"Абакан", "Барнаул", "Бийск", "Волгоград"};
    ASSERT_EQ(shown(), all);

    // The refresh starts from the first city, with the others below it: a re-read that fetched
    // only as far as the current row would stop at one name.
    clickRow(grid, 0);
    ASSERT_TRUE(cities->DBNavigator->click(B::Refresh));
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(grid.cellText(currentRow(*cities), "CITYNAME"), "Абакан");

    services.scriptAnswers({ui::Answer::Ok});  // "Удалить запись?"
    clickRow(grid, 0);
    // The result of the click is not checked, since the delete is meant to fail; the message and
    // the rows shown tell the outcome.
    cities->DBNavigator->click(B::Delete);
    ASSERT_FALSE(services.messages.empty());
    const std::string& told = services.messages.back().text;
    const char* const asStored = "Показаны записи в том виде, в каком они хранятся в базе";
    // The message must say that the rows are shown as stored. Its position does not matter, so the
    // phrase is searched for and not compared whole.
    EXPECT_NE(told.find(asStored), std::string::npos) << told;
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(grid.cellText(currentRow(*cities), "CITYNAME"), "Абакан")
        << "on the city whose delete was refused";
    // The table still holds the four cities, so the grid's list agrees with the data and is not a
    // leftover of the screen.
    EXPECT_EQ(valueInProgram("select count(*) from CITY"), "4");
}

// A city another desk adds shows at the window's next refresh. Another desk
// changed a city after this desk's window read it: an edit starts
// from the city as that desk left it; an OK that meets another desk's open
// change of the city waits for it and, once that desk commits, says so in
// Russian and shows the city as it now stands, to be edited again.
TEST_F(DirectoryWindowTest, ACityAnotherDeskChangedIsEditedAsItNowStandsOrToldAsChanged) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (90, 'Абакан', 'ABA', 'ВВЛ')"});
    directories::TfrmDirectory* cities = openDirectory("N12");
    ASSERT_NE(cities, nullptr);
    ui::DbGrid& grid = *cities->dxDBGrid1;
    // A city another desk adds shows at the next refresh.
    exec("insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (91, 'Бийск', 'BSK', 'ВВЛ')");
    ASSERT_TRUE(cities->DBNavigator->click(B::Refresh));
    // The new city is found in the dataset by its code. This may move the current row, so the city
    // to be edited is looked up in the grid afterwards.
    EXPECT_TRUE(cities->dataset().locate("CITYCODE", db::Value("BSK")));
    const int row = rowOf(grid, "CITYCODE", "ABA");
    ASSERT_GE(row, 0);
    const char* const select = "select CITYNAME, CITYTYPE from CITY where IDCITY = 90";

    // The name is changed before this desk begins its edit, which is the easy case. Beginning the
    // edit brings the row as now stored, so "Абакан-2" shows in a column the user did not touch,
    // and the OK writes the new type beside it.
    exec("update CITY set CITYNAME = 'Абакан-2' where IDCITY = 90");
    typeInCell(grid, row, "CITYTYPE", "МВЛ");
    EXPECT_EQ(grid.cellText(row, "CITYNAME"), "Абакан-2");
    cities->btnOK->click();
    EXPECT_EQ(query(select), (Rows{{"Абакан-2", "МВЛ"}}));

    db::Connection otherDesk({databaseFile()});
    // The second desk's change is left uncommitted on a connection of its own, so the row stays
    // held in the database until theirs.commit().
    db::Transaction theirs(otherDesk);
    db::Statement(theirs, "update CITY set CITYNAME = 'Абакан-3' where IDCITY = 90").execute();
    typeInCell(grid, row, "CITYNAME", "Абакан-Ж");
    // The OK below does not return until the other desk ends its transaction, so the commit has to
    // come from another thread; placed after the click in this one, it would never be reached. The
    // 300 ms give the click time to run into the held row.
    auto commit = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        theirs.commit();
    });
    cities->btnOK->click();
    // get() waits for the thread and passes on an exception from the commit, so the checks below
    // do not run beside it.
    commit.get();
    ASSERT_EQ(services.messages.size(), 1u);
    // This refers to a string inside services.messages and must not be used after the list is
    // cleared below.
    const std::string& told = services.messages[0].text;
    // rfind() with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with these words.
    EXPECT_EQ(told.rfind("Запись изменена на другом рабочем месте.", 0), 0u) << told;
    // Firebird reports an update conflict as a deadlock; that word must not reach the user.
    EXPECT_EQ(told.find("deadlock"), std::string::npos) << told;
    EXPECT_EQ(cities->dataset().state(), db::DatasetState::Browse);
    // The typed "Абакан-Ж" is gone from the grid, and the name the other desk committed stands in
    // its place.
    EXPECT_EQ(grid.cellText(row, "CITYNAME"), "Абакан-3");
    EXPECT_EQ(query(select), (Rows{{"Абакан-3", "МВЛ"}}));

    services.messages.clear();
    // The same text typed once more now goes through, because the edit begins from the row as the
    // other desk left it.
    typeInCell(grid, row, "CITYNAME", "Абакан-Ж");
    cities->btnOK->click();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(query(select), (Rows{{"Абакан-Ж", "МВЛ"}}));
}

// Another desk committed a new name and code of a city while this desk was
// typing its type: the OK is refused with the box, the grid shows that
// desk's name and code and the database keeps them; the type typed again is
// stored on them. The OK never puts back the name and code this desk read.
TEST_F(DirectoryWindowTest, AnOkOverACityAnotherDeskChangedMeanwhileIsRefusedAndShowsTheirValues) {
    startShown(core_test::kAdminLogin, core_test::kAdminPassword,
               {"insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (90, 'Абакан', 'ABA', 'ВВЛ')"});
    directories::TfrmDirectory* cities = openDirectory("N12");
    ASSERT_NE(cities, nullptr);
    ui::DbGrid& grid = *cities->dxDBGrid1;
    const int row = rowOf(grid, "CITYCODE", "ABA");
    ASSERT_GE(row, 0);
    const char* const select = "select CITYNAME, CITYCODE, CITYTYPE from CITY where IDCITY = 90";

    // The order of these two steps makes the case: with the update first, the edit would begin
    // from the new name and code and the OK would be accepted.
    typeInCell(grid, row, "CITYTYPE", "МВЛ");
    exec("update CITY set CITYNAME = 'Абакан-2', CITYCODE = 'ABK' where IDCITY = 90");
    cities->btnOK->click();
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& told = services.messages[0].text;
    EXPECT_EQ(told.rfind("Запись изменена на другом рабочем месте.", 0), 0u) << told;
    EXPECT_EQ(services.messages[0].caption, "Внимание!") << "a refusal, not a fault";
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(cities->dataset().state(), db::DatasetState::Browse);
    EXPECT_EQ(grid.cellText(row, "CITYNAME"), "Абакан-2");
    EXPECT_EQ(grid.cellText(row, "CITYCODE"), "ABK");
    // The typed "МВЛ" is dropped with the refused edit, so the grid shows the stored type again
    // and not a mix of both desks' values.
    EXPECT_EQ(grid.cellText(row, "CITYTYPE"), "ВВЛ");
    EXPECT_EQ(query(select), (Rows{{"Абакан-2", "ABK", "ВВЛ"}}));

    services.messages.clear();
    // The second edit starts from the other desk's row, so the stored result joins their name and
    // code, "Абакан-2" and "ABK", with this desk's type "МВЛ".
    typeInCell(grid, row, "CITYTYPE", "МВЛ");
    cities->btnOK->click();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(query(select), (Rows{{"Абакан-2", "ABK", "МВЛ"}}));
}

}  // namespace
}  // namespace directories_test
