// A sample window over a small embedded database, driven as a user would:
// typing and leaving edits, choosing in a lookup, the navigator, the grid's
// columns, filter and footer, message boxes answered by the recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/ui/main_window_base.h"
#include "platform/ui/recording_services.h"
#include "tests/platform/ui/sample_window.h"
#include "tests/platform/ui/screenshot.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::DbNavigator;
using ui_test::TfrmSample;

class SampleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_template = new testing_support::TempDir;
        ui_test::createSampleDatabase(s_template->file("sample.fdb"));
    }
    static void TearDownTestSuite() {
        delete s_template;
        s_template = nullptr;
    }

    void SetUp() override {
        std::filesystem::copy_file(s_template->file("sample.fdb"), dir.file("sample.fdb"));
        data = std::make_unique<ui_test::SampleData>(dir.file("sample.fdb"));
        main = std::make_unique<ui::MainWindowBase>("frmMain");
        main->setWindowTitle("Учет продаж Morvel");
        main->resize(1000, 720);
        window = main->openChild<TfrmSample>(*data);
        ASSERT_NE(window, nullptr);
        window->setMaximized();
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    void TearDown() override {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
    }

    // Puts the focus into a control as a user's Tab would.
    static void focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
    }

    // Types text key by key (QTest::keyClicks knows only ASCII).
    static void typeText(QWidget* control, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    db::Field& sellField(const char* name) { return data->qrySell.fieldByName(name); }

    // A click on a shown cell of the sale grid, then the text typed into it
    // (its first key opens the cell's editor) and Enter.
    void typeIntoCell(int shownRow, const char* field, const QString& text) {
        QTableView* view = window->dxDBGrid->view();
        const QModelIndex cell = view->model()->index(shownRow, window->dxDBGrid->columnIndex(field));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        typeText(view, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, view) << "no editor opened";
        typeText(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor hands its text over once Enter is done
    }

    void clickNavigator(DbNavigator::Button button) {
        QTest::mouseClick(window->DBNavigator->button(button), Qt::LeftButton);
    }

    // The shown rows' IDSELL, top to bottom.
    std::vector<std::string> shownSales() const {
        std::vector<std::string> rows;
        for (int row = 0; row < window->dxDBGrid->visibleRowCount(); ++row)
            rows.push_back(window->dxDBGrid->cellText(row, "IDSELL").toStdString());
        return rows;
    }

    static testing_support::TempDir* s_template;
    ui::RecordingServices services;
    testing_support::TempDir dir;
    std::unique_ptr<ui_test::SampleData> data;
    std::unique_ptr<ui::MainWindowBase> main;
    TfrmSample* window = nullptr;
};

testing_support::TempDir* SampleWindowTest::s_template = nullptr;

TEST_F(SampleWindowTest, LeavingAnEditWritesTheFieldBeforeItsExitHandler) {
    EXPECT_EQ(window->edtPasName->text(), "ИВАНОВ И.И.");
    focus(window->edtPasName);
    QTest::keyClick(window->edtPasName, Qt::Key_End);
    typeText(window->edtPasName, " МЛ");
    EXPECT_EQ(data->qrySell.state(), db::DatasetState::Edit);  // typing began the edit
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "ИВАНОВ И.И.");  // not written yet

    focus(window->dedPrice);
    EXPECT_EQ(window->journal.back(), "exit editing ИВАНОВ И.И. МЛ");
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "ИВАНОВ И.И. МЛ");
}

// Every bound control with an exit event, found from the window, each
// passed through, written by code and typed into, on a stored row and on a
// new one: the exit runs on a stored row only over the user's typing or
// choice since the control took the focus, and on a new row always.
TEST_F(SampleWindowTest, AnExitActsOnAStoredRowOnlyOverTheUsersTyping) {
    struct Control {
        QWidget* widget;
        std::function<void()> type;       // the user's typing or choice
        std::function<void()> setByCode;  // the program writing its field
    };
    std::vector<Control> controls;
    std::vector<std::string> exits;
    const auto record = [&exits](QWidget* w) {
        return [&exits, w] { exits.push_back(w->objectName().toStdString()); };
    };
    for (ui::DbEdit* e : window->findChildren<ui::DbEdit*>()) {
        e->onExit = record(e);
        controls.push_back({e, [e] { e->selectAll(); typeText(e, "7"); }, [e] { e->setText("8"); }});
    }
    for (ui::DbLookupEdit* e : window->findChildren<ui::DbLookupEdit*>()) {
        e->onExit = record(e);
        // The program chooses the last entry; the user then the one above.
        controls.push_back({e, [e] { QTest::keyClick(e, Qt::Key_Up); },
                            [e] { e->setKeyValue(db::Value(3)); }});
    }
    for (ui::DbDateEdit* e : window->findChildren<ui::DbDateEdit*>()) {
        e->onExit = record(e);
        controls.push_back({e, [e] { typeText(e, "01022026"); },
                            [e] { e->setValue(db::DateTime::date(2026, 3, 1)); }});
    }
    ASSERT_EQ(controls.size(), 4u) << "an edit, a number edit, a lookup and a date edit";
    std::vector<std::string> all;
    for (const Control& c : controls) all.push_back(c.widget->objectName().toStdString());

    // Each control entered and left in turn, `act` done in the one named.
    const auto passThrough = [&](const std::function<void(const Control&)>& act) {
        exits.clear();
        for (const Control& c : controls) {
            focus(c.widget);
            QCoreApplication::processEvents();
            act(c);
        }
        focus(window->dxDBGrid->view());
        return exits;
    };
    const auto nothing = [](const Control&) {};

    EXPECT_EQ(passThrough(nothing), std::vector<std::string>{}) << "a stored row, browsed";
    EXPECT_EQ(data->qrySell.state(), db::DatasetState::Browse);
    ASSERT_TRUE(window->DBNavigator->click(DbNavigator::Button::Edit));
    EXPECT_EQ(passThrough(nothing), std::vector<std::string>{}) << "a stored row in edit";
    EXPECT_FALSE(data->qrySell.modified());
    EXPECT_EQ(passThrough([](const Control& c) { c.setByCode(); }), std::vector<std::string>{})
        << "written by the program";
    for (const Control& c : controls) {
        exits.clear();
        focus(c.widget);
        QCoreApplication::processEvents();
        c.type();
        focus(window->dxDBGrid->view());
        EXPECT_EQ(exits, std::vector<std::string>{c.widget->objectName().toStdString()}) << "typed into";
    }
    EXPECT_TRUE(services.messages.empty());
    ASSERT_TRUE(window->DBNavigator->click(DbNavigator::Button::Cancel));

    ASSERT_TRUE(window->DBNavigator->click(DbNavigator::Button::Insert));
    EXPECT_EQ(passThrough(nothing), all) << "a new row";
    EXPECT_EQ(passThrough([](const Control& c) { c.setByCode(); }), all) << "a new row written by the program";
}

TEST_F(SampleWindowTest, ATextLongerThanItsColumnIsStoppedAndNamesTheField) {
    const QString longName = QString(45, QChar(u'Ж'));
    EXPECT_EQ(window->edtPasName->maxLength(), 40);  // PASSENGERNAME varchar(40)
    focus(window->edtPasName);
    window->edtPasName->selectAll();
    typeText(window->edtPasName, longName);
    focus(window->dedPrice);
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), QString(40, QChar(u'Ж')).toStdString());

    // What code writes (an import, a ticket read from the clipboard) is refused whole.
    try {
        sellField("PASSENGERNAME").setAsString(longName.toStdString());
        ADD_FAILURE() << "a text longer than its column was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"" + longName.toStdString() + "\" не умещается: длина больше 40 (поле PASSENGERNAME)");
    }
    sellField("PASSENGERNAME").setAsString(QString(40, QChar(u'Ж')).toStdString() + "   ");  // blanks the server drops
    ASSERT_TRUE(window->DBNavigator->click(DbNavigator::Button::Post));
    EXPECT_TRUE(services.messages.empty());
}

// An edit told to refuse a text too long rather than cut it: what is typed
// stays whole, leaving refuses it in the edit's own words and keeps it there
// with the focus; code setting it meets the same words. The window
// destroyed with the refused text still in it runs nothing of the edit half
// destroyed.
TEST_F(SampleWindowTest, AnEditThatRefusesALongTextKeepsItWholeAndSaysSo) {
    ui::DbEdit& name = *window->edtPasName;
    name.refuseLongText([](const std::string& text, std::size_t characters) {
        return text + " > " + std::to_string(characters);
    });
    const QString longName = QString(45, QChar(u'Ж'));
    focus(&name);
    name.selectAll();
    typeText(&name, longName);
    EXPECT_EQ(name.text(), longName);
    window->dedPrice->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, longName.toStdString() + " > 40");
    EXPECT_EQ(QApplication::focusWidget(), &name);
    EXPECT_EQ(name.text(), longName);
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "ИВАНОВ И.И.");

    try {
        name.setText(longName + "Ж");
        ADD_FAILURE() << "a text longer than its column was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(std::string(e.what()), longName.toStdString() + "Ж > 40");
    }
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "ИВАНОВ И.И.");

    main.reset();  // the edit still has the focus
    for (const auto& m : services.messages) EXPECT_EQ(m.text, longName.toStdString() + " > 40");
}

TEST_F(SampleWindowTest, NavigatorWritesTheTypedTextAndPosts) {
    focus(window->edtPasName);
    window->edtPasName->selectAll();
    typeText(window->edtPasName, "КУЗНЕЦОВ");
    ASSERT_TRUE(window->DBNavigator->click(DbNavigator::Button::Post));
    EXPECT_EQ(data->qrySell.state(), db::DatasetState::Browse);
    EXPECT_EQ(QApplication::focusWidget(), window->edtPasName);  // the buttons take no focus
    data->qrySell.close();
    data->qrySell.open();
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "КУЗНЕЦОВ");
}

TEST_F(SampleWindowTest, NumberEditShowsItsFormatAndStoresTheNumber) {
    EXPECT_EQ(window->dedPrice->text(), "1 500,50");
    focus(window->dedPrice);
    EXPECT_EQ(window->dedPrice->text(), "1500,5");  // plain while editing
    window->dedPrice->selectAll();
    typeText(window->dedPrice, "2 000,75");
    focus(window->edtPasName);
    EXPECT_DOUBLE_EQ(sellField("PRICE").asFloat(), 2000.75);
    EXPECT_EQ(window->dedPrice->text(), "2 000,75");
}

// A number typed into a number's edit or cell is stored as typed or refused
// whole in the window's words (the caption): no key is dropped as it is
// typed, so "1e300" never becomes 1300, and nothing is read as a number
// the office does not type. A refused text stays in the edit, with the
// focus, for the user to mend; the field keeps its value.
TEST_F(SampleWindowTest, ANumberIsStoredAsTypedOrRefusedWhole) {
    const struct {
        const char* typed;
        double stored;  // 0: refused
    } cases[] = {
        {"987 654,25", 987654.25}, {"-12.5", -12.5},  {"1e300", 0},    {"1E5", 0},
        {"2x000,75", 0},           {"NaN", 0},         {"inf", 0},      {"9999999999999999", 0},
        {"12,5,1", 0},
    };
    ui::DbGrid& grid = *window->dxDBGrid;
    // The typing's one box or none, and the price it left.
    const auto expectTaken = [&](const char* typed, double stored) {
        if (stored != 0) {
            EXPECT_TRUE(services.messages.empty());
            EXPECT_DOUBLE_EQ(sellField("PRICE").asFloat(), stored);
            return;
        }
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text.rfind(std::string("Поле «Тариф»: «") + typed + "»", 0), 0u)
            << services.messages[0].text;
        EXPECT_DOUBLE_EQ(sellField("PRICE").asFloat(), 1500.5);
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        {
            SCOPED_TRACE(std::string("the edit, ") + c.typed);
            services.messages.clear();
            focus(window->dedPrice);
            window->dedPrice->selectAll();
            typeText(window->dedPrice, typed);
            EXPECT_EQ(window->dedPrice->text(), typed) << "every key stays";
            window->edtPasName->setFocus(Qt::TabFocusReason);
            expectTaken(c.typed, c.stored);
            if (c.stored == 0) {
                EXPECT_EQ(QApplication::focusWidget(), window->dedPrice);
                EXPECT_EQ(window->dedPrice->text(), typed);
            }
            data->qrySell.cancel();
            focus(window->edtPasName);
        }
        {
            SCOPED_TRACE(std::string("a cell, ") + c.typed);
            services.messages.clear();
            typeIntoCell(0, "PRICE", typed);
            expectTaken(c.typed, c.stored);
            if (c.stored == 0) {
                EXPECT_EQ(grid.cellText(0, "PRICE"), "1 500,50");
            }
            data->qrySell.cancel();
        }
    }
    data->qrySell.close();
    data->qrySell.open();
    EXPECT_DOUBLE_EQ(sellField("PRICE").asFloat(), 1500.5) << "nothing was posted";
}

TEST_F(SampleWindowTest, CheckAndDateEditsWriteTheirFields) {
    EXPECT_TRUE(window->dxDBCheckEdit1->isChecked());  // NDS "1"
    EXPECT_EQ(window->dxDBDateEdit1->text(), "05.01.2026");
    QTest::mouseClick(window->dxDBCheckEdit1, Qt::LeftButton, {},
                      QPoint(8, window->dxDBCheckEdit1->height() / 2));
    EXPECT_EQ(sellField("NDS").asString(), "0");
    window->dxDBDateEdit1->setValue(db::DateTime::date(2026, 2, 14));
    EXPECT_EQ(sellField("SELLDATE").asDateTime(), db::DateTime::date(2026, 2, 14));
    window->dxDBDateEdit1->setValue(std::nullopt);
    EXPECT_TRUE(sellField("SELLDATE").isNull());
    EXPECT_TRUE(window->dxDBDateEdit1->isBlank());

    data->qrySell.cancel();  // the controls follow the dataset back
    EXPECT_TRUE(window->dxDBCheckEdit1->isChecked());
    EXPECT_EQ(window->dxDBDateEdit1->text(), "05.01.2026");
}

TEST_F(SampleWindowTest, ADateEditTakesDatesAsTheOfficeTypesThem) {
    ui::DbDateEdit* edit = window->dxDBDateEdit1;
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* typed;
        const char* stored;  // "" for NULL
    };
    const Case cases[] = {
        {"14.12.2026", "14.12.2026"},
        {"14122026", "14.12.2026"},
        {"14.12.26", "14.12.2026"},
        {"1.2.2026", "01.02.2026"},
        {"", ""},  // emptied: no date
        {"050126", "05.01.2026"},
    };
    for (const Case& c : cases) {
        focus(edit);  // a Tab selects the whole date: typing replaces it
        QCoreApplication::processEvents();
        if (*c.typed) typeText(edit, QString::fromUtf8(c.typed));
        else QTest::keyClick(edit, Qt::Key_Delete);
        focus(window->edtPasName);
        const db::Field& date = sellField("SELLDATE");
        EXPECT_EQ(date.isNull() ? std::string() : date.asDateTime().dateText(), c.stored)
            << c.typed;
        EXPECT_EQ(edit->text().trimmed(), c.stored) << c.typed;
    }
    focus(edit);
    QCoreApplication::processEvents();
    typeText(edit, "1503");  // day and month: this year
    focus(window->edtPasName);
    EXPECT_EQ(sellField("SELLDATE").asDateTime(), db::DateTime::date(thisYear, 3, 15));
    EXPECT_TRUE(services.messages.empty());

    // What is no date is refused with the field's message, and its date comes back.
    for (const char* typed : {"31.02.2026", "14.13.2026", "1412202"}) {
        focus(edit);
        QCoreApplication::processEvents();
        typeText(edit, typed);
        focus(window->edtPasName);
        ASSERT_FALSE(services.messages.empty()) << typed;
        EXPECT_EQ(services.messages.back().text,
                  "\"" + std::string(typed) + "\" не является датой (поле SELLDATE)");
        EXPECT_EQ(sellField("SELLDATE").asDateTime(), db::DateTime::date(thisYear, 3, 15)) << typed;
        EXPECT_EQ(edit->text(), QDate(thisYear, 3, 15).toString("dd.MM.yyyy")) << typed;
    }
}

TEST_F(SampleWindowTest, ChoosingInTheLookupMovesTheListAndStoresTheKey) {
    EXPECT_EQ(window->dedPayType->text(), "Наличные");
    EXPECT_EQ(window->dedPayType->count(), 3);
    focus(window->dedPayType);
    QTest::keyClick(window->dedPayType, Qt::Key_Down);

    EXPECT_EQ(window->dedPayType->text(), "Безналичные");
    EXPECT_EQ(data->qryPayType.currentIndex(), 1);
    EXPECT_EQ(sellField("IDPAYTYPE").asInteger(), 2);
    EXPECT_EQ(window->journal.back(), "paytype Безналичные");  // the list had moved already

    // Browsing shows each sale's pay kind and runs no change handler.
    const size_t entries = window->journal.size();
    data->qrySell.cancel();
    data->qrySell.last();
    EXPECT_EQ(window->dedPayType->text(), "Кредитная карта");
    EXPECT_EQ(window->journal.size(), entries);
}

TEST_F(SampleWindowTest, NavigatorActsBeforeItsClickEvent) {
    DbNavigator& nav = *window->DBNavigator;
    EXPECT_FALSE(nav.button(DbNavigator::Button::Prior)->isEnabled());  // on the first row
    EXPECT_FALSE(nav.button(DbNavigator::Button::Post)->isEnabled());
    ASSERT_TRUE(nav.click(DbNavigator::Button::Next));
    ASSERT_TRUE(nav.click(DbNavigator::Button::Insert));
    EXPECT_EQ(sellField("IDSELL").asInteger(), 101);  // the generator's number, at once
    EXPECT_TRUE(nav.button(DbNavigator::Button::Post)->isEnabled());
    ASSERT_TRUE(nav.click(DbNavigator::Button::Cancel));
    const std::vector<std::string> expected{"navigator 2 browse row 1", "navigator 4 insert row 1",
                                            "navigator 8 browse row 1"};
    EXPECT_EQ(std::vector<std::string>(window->journal.end() - 3, window->journal.end()), expected);

    nav.setVisibleButtons({DbNavigator::Button::Prior, DbNavigator::Button::Next});
    EXPECT_FALSE(nav.click(DbNavigator::Button::Insert));  // removed
    EXPECT_TRUE(nav.isButtonVisible(DbNavigator::Button::Next));
}

TEST_F(SampleWindowTest, DeletingAsksAndTheAnswerDecides) {
    services.scriptAnswers({ui::Answer::Cancel, ui::Answer::Ok});
    window->DBNavigator->click(DbNavigator::Button::Delete);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 4);
    window->DBNavigator->click(DbNavigator::Button::Delete);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 3);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, "Удалить запись?");
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::OkCancel);
}

// A delete the dataset's rule refuses is told before the question and
// deletes nothing, from the navigator or a direct delete alike; a row it
// lets pass is asked about as before, and a new row is only dropped.
TEST_F(SampleWindowTest, ADeleteRuleRefusesBeforeTheQuestion) {
    db::Query& sales = data->qrySell;
    std::vector<std::string> judged;
    sales.setDeleteRule([&](db::Dataset& d) {
        judged.push_back(d.fieldByName("IDSELL").asString());
        if (d.fieldByName("IDSELL").asInteger() == 1) throw ui::Refusal("Продажу 1 называют купоны.");
    });
    services.scriptAnswers({ui::Answer::Ok});
    window->DBNavigator->click(DbNavigator::Button::Delete);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 4);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Продажу 1 называют купоны.");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Warning);
    EXPECT_THROW(sales.deleteRecord(), ui::Refusal);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 4);

    services.messages.clear();
    sales.next();
    window->DBNavigator->click(DbNavigator::Button::Delete);
    EXPECT_EQ(window->dxDBGrid->visibleRowCount(), 3);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Удалить запись?");

    judged.clear();
    sales.insert();
    sales.deleteRecord();
    EXPECT_TRUE(judged.empty());
    sales.setDeleteRule({});
}

TEST_F(SampleWindowTest, GridShowsColumnsByFieldWithFooterAndFilter) {
    ui::DbGrid& grid = *window->dxDBGrid;
    const QAbstractItemModel& model = *grid.view()->model();
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Тариф");
    EXPECT_TRUE(grid.view()->isColumnHidden(grid.columnIndex("IDPAYTYPE")));
    EXPECT_EQ(grid.cellText(1, "PRICE"), "12 345,67");
    EXPECT_EQ(grid.cellText(0, "SELLDATE"), "05.01.2026");
    EXPECT_EQ(grid.cellText(0, "БСО к обмену"), "");  // missing field: empty, no failure
    EXPECT_EQ(model.index(0, grid.columnIndex("NDS")).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(grid.footerText("IDSELL"), "4");
    EXPECT_EQ(grid.footerText("PRICE"), "16 746,42");

    grid.setFilterText("PASSENGERNAME", "иванов");
    EXPECT_EQ(grid.visibleRowCount(), 4);  // the filter is off
    window->cbxFilter->setChecked(true);
    EXPECT_EQ(grid.visibleRowCount(), 2);
    EXPECT_EQ(grid.footerText("IDSELL"), "2");
    EXPECT_EQ(grid.footerText("PRICE"), "3 600,75");
    window->cbxFilter->setChecked(false);
    EXPECT_EQ(grid.visibleRowCount(), 4);
    EXPECT_EQ(grid.footerText("PRICE"), "16 746,42");
}

TEST_F(SampleWindowTest, AnAmountLargerThanTheFirstRowsWidensItsColumn) {
    ui::DbGrid& grid = *window->dxDBGrid;
    QTableView& view = *grid.view();
    const int price = grid.columnIndex("PRICE");
    const int before = view.columnWidth(price);
    ASSERT_GT(before, 0);
    data->qrySell.first();
    data->qrySell.edit();
    sellField("PRICE").setAsFloat(987654321.5);
    data->qrySell.post();
    EXPECT_EQ(grid.cellText(0, "PRICE"), "987 654 321,50");
    EXPECT_GT(view.columnWidth(price), before);
    const QAbstractItemView& rows = view;
    EXPECT_GE(view.columnWidth(price), rows.sizeHintForColumn(price));  // shown whole, not "9 …"

    view.setColumnWidth(price, view.columnWidth(price) + 40);  // the user's wider column stays
    const int userWidth = view.columnWidth(price);
    data->qrySell.edit();
    sellField("PRICE").setAsFloat(1);
    data->qrySell.post();
    EXPECT_EQ(view.columnWidth(price), userWidth);
}

// A posted row is redrawn where it stands, the list is not read again: the
// cursor stays on the cell typed into, a wider value widens its column, a
// narrower one leaves the column as wide as it was, the footer follows.
TEST_F(SampleWindowTest, APostedRowIsRedrawnInPlace) {
    ui::DbGrid& grid = *window->dxDBGrid;
    QTableView& view = *grid.view();
    const QAbstractItemView& rows = view;
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    struct Case {
        int row;
        const char* field;
        const char* typed;
        const char* shown;
        bool widens;
        const char* total;
    };
    const Case cases[] = {
        {1, "PRICE", "987654321", "987 654 321,00", true, "987 658 721,75"},
        {1, "PRICE", "5", "5,00", false, "4 405,75"},
        {2, "PASSENGERNAME", "СИДОРОВ-ПЕТРОПАВЛОВСКИЙ ПАНТЕЛЕЙМОН П.",
         "СИДОРОВ-ПЕТРОПАВЛОВСКИЙ ПАНТЕЛЕЙМОН П.", true, "4 405,75"},
        {2, "PASSENGERNAME", "ЛИ", "ЛИ", false, "4 405,75"},
    };
    for (const Case& c : cases) {
        const int column = grid.columnIndex(c.field);
        const int width = view.columnWidth(column);
        typeIntoCell(c.row, c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(data->qrySell.state(), db::DatasetState::Edit) << c.typed;
        clickNavigator(DbNavigator::Button::Post);
        EXPECT_EQ(data->qrySell.state(), db::DatasetState::Browse) << c.typed;
        EXPECT_EQ(grid.cellText(c.row, c.field).toStdString(), c.shown);
        if (c.widens) {
            EXPECT_GT(view.columnWidth(column), width) << c.typed;
            EXPECT_GE(view.columnWidth(column), rows.sizeHintForColumn(column)) << "cut: " << c.typed;
        } else {
            EXPECT_EQ(view.columnWidth(column), width) << c.typed;
        }
        EXPECT_EQ(grid.footerText("PRICE").toStdString(), c.total) << c.typed;
        EXPECT_EQ(view.currentIndex().row(), c.row) << c.typed;
        EXPECT_EQ(view.currentIndex().column(), column) << c.typed;
    }
    EXPECT_EQ(resets.count(), 0) << "a post read the rows again";
    data->qrySell.close();
    data->qrySell.open();
    EXPECT_EQ(shownSales(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(grid.cellText(1, "PRICE"), "5,00");
    EXPECT_EQ(grid.cellText(2, "PASSENGERNAME"), "ЛИ");
}

// Sorting places a posted row by its new value and the filter may hide it;
// the dataset stays on the row, and a click on a shown row still moves it.
TEST_F(SampleWindowTest, APostedRowTakesItsPlaceInTheSortedAndFilteredRows) {
    ui::DbGrid& grid = *window->dxDBGrid;
    QTableView& view = *grid.view();
    grid.sortBy("PRICE");
    ASSERT_EQ(shownSales(), (std::vector<std::string>{"3", "1", "4", "2"}));
    typeIntoCell(0, "PRICE", "99999");
    clickNavigator(DbNavigator::Button::Post);
    EXPECT_EQ(shownSales(), (std::vector<std::string>{"1", "4", "2", "3"}));
    EXPECT_EQ(sellField("IDSELL").asInteger(), 3);
    EXPECT_EQ(view.currentIndex().row(), 3) << "the cursor went with the row";

    grid.setFilterText("PASSENGERNAME", "иванов");
    window->cbxFilter->setChecked(true);
    ASSERT_EQ(shownSales(), (std::vector<std::string>{"1", "4"}));
    typeIntoCell(0, "PASSENGERNAME", "КОЗЛОВ");
    clickNavigator(DbNavigator::Button::Post);
    EXPECT_EQ(shownSales(), (std::vector<std::string>{"4"}));
    EXPECT_EQ(grid.footerText("IDSELL"), "1");
    EXPECT_EQ(grid.footerText("PRICE"), "2 100,25");
    EXPECT_EQ(sellField("IDSELL").asInteger(), 1) << "the hidden row is still the dataset's";
    EXPECT_EQ(window->edtPasName->text(), "КОЗЛОВ");
    EXPECT_FALSE(view.currentIndex().isValid());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(0, 1)).center());
    EXPECT_EQ(sellField("IDSELL").asInteger(), 4);
    EXPECT_TRUE(services.messages.empty());
}

// A new row and a deleted one change the rows themselves: the list shows
// them as they now are.
TEST_F(SampleWindowTest, AnInsertedAndADeletedRowShowInTheList) {
    ui::DbGrid& grid = *window->dxDBGrid;
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(grid.view()->model()->index(1, 1)).center());
    clickNavigator(DbNavigator::Button::Insert);  // before the current row
    EXPECT_EQ(shownSales(), (std::vector<std::string>{"1", "101", "2", "3", "4"}));
    focus(window->edtPasName);
    typeText(window->edtPasName, "НОВИКОВ");
    focus(window->dedPrice);
    typeText(window->dedPrice, "1000");
    focus(window->edtPasName);
    clickNavigator(DbNavigator::Button::Post);
    EXPECT_EQ(data->qrySell.state(), db::DatasetState::Browse);
    EXPECT_EQ(grid.cellText(1, "PASSENGERNAME"), "НОВИКОВ");
    EXPECT_EQ(grid.footerText("IDSELL"), "5");
    EXPECT_EQ(grid.footerText("PRICE"), "17 746,42");

    services.scriptAnswers({ui::Answer::Ok});
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(grid.view()->model()->index(3, 1)).center());
    clickNavigator(DbNavigator::Button::Delete);
    EXPECT_EQ(shownSales(), (std::vector<std::string>{"1", "101", "2", "4"}));
    EXPECT_EQ(grid.footerText("IDSELL"), "4");
    EXPECT_EQ(grid.footerText("PRICE"), "16 946,42");
    EXPECT_EQ(grid.cellText(grid.view()->currentIndex().row(), "IDSELL"), "4");
}

// The navigator's refresh reads the list again: it shows every row, as it
// did when opened, also where another desk added or removed rows meanwhile,
// and stands on the row it stood on (by its key; a row that is gone leaves
// the same place in the list).
TEST_F(SampleWindowTest, ARefreshedListShowsEveryRowAndStaysOnItsRow) {
    ui::DbGrid& grid = *window->dxDBGrid;
    db::Connection otherDesk({dir.file("sample.fdb")});
    const auto theyRun = [&](const char* sql) {
        if (!*sql) return;
        db::Transaction theirs(otherDesk);
        db::Statement(theirs, sql).execute();
        theirs.commit();
    };
    const struct {
        const char* standOn;
        const char* meanwhile;  // another desk's committed change; "" for none
        std::vector<std::string> shown;
        const char* current;
    } cases[] = {
        {"1", "", {"1", "2", "3", "4"}, "1"},
        {"3", "", {"1", "2", "3", "4"}, "3"},
        {"1", "insert into SELL (IDSELL, PASSENGERNAME) values (0, 'НОВИКОВ')",
         {"0", "1", "2", "3", "4"}, "1"},
        {"3", "delete from SELL where IDSELL = 2", {"0", "1", "3", "4"}, "3"},
        {"3", "delete from SELL where IDSELL = 3", {"0", "1", "4"}, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standOn) + " / " + c.meanwhile);
        const auto shown = shownSales();
        const auto row = std::find(shown.begin(), shown.end(), c.standOn) - shown.begin();
        grid.selectVisibleRow(static_cast<int>(row));
        ASSERT_EQ(sellField("IDSELL").asString(), c.standOn);
        theyRun(c.meanwhile);
        clickNavigator(DbNavigator::Button::Refresh);
        EXPECT_EQ(shownSales(), c.shown);
        EXPECT_EQ(grid.footerText("IDSELL"), QString::number(c.shown.size()));
        EXPECT_EQ(sellField("IDSELL").asString(), c.current);
        const int current = grid.view()->currentIndex().row();
        EXPECT_EQ(grid.cellText(current, "IDSELL").toStdString(), c.current);
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(SampleWindowTest, GridPicturesAndEditingInPlace) {
    ui::DbGrid grid("dxDBGrid2");
    grid.addColumn("IDPAYTYPE", "Оплата").setKind(ui::ColumnKind::Image).setImageMap({{1, 0}, {2, 1}});
    grid.addColumn("PASSENGERNAME", "Пассажир");
    grid.addColumn("PRICE", "Тариф").setReadOnly(true);
    grid.addColumn("NDS", "НДС").setKind(ui::ColumnKind::Check);
    QPixmap red(8, 8), green(8, 8);
    red.fill(Qt::red);
    green.fill(Qt::green);
    grid.setImages({QIcon(red), QIcon(green)});
    grid.bind(&data->dsSell);
    QAbstractItemModel& model = *grid.view()->model();

    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isNull());  // pay kind 1
    EXPECT_TRUE(model.index(3, 0).data(Qt::DecorationRole).isNull());   // 3: no picture
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);  // read-only column

    ASSERT_TRUE(model.setData(model.index(2, 1), "СИДОРОВА П.П.", Qt::EditRole));
    EXPECT_EQ(data->qrySell.currentIndex(), 2);  // the row became current, then took the text
    EXPECT_EQ(data->qrySell.state(), db::DatasetState::Edit);
    EXPECT_EQ(sellField("PASSENGERNAME").asString(), "СИДОРОВА П.П.");
    EXPECT_EQ(window->edtPasName->text(), "СИДОРОВА П.П.");  // the window's edit follows
    ASSERT_TRUE(model.setData(model.index(2, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(sellField("NDS").asString(), "1");

    grid.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(SampleWindowTest, GridRowIsTheDatasetRowAlsoWhenSorted) {
    ui::DbGrid& grid = *window->dxDBGrid;
    grid.sortBy("PRICE", Qt::DescendingOrder);
    EXPECT_EQ(grid.cellText(0, "PRICE"), "12 345,67");
    grid.selectVisibleRow(0);
    EXPECT_EQ(sellField("IDSELL").asInteger(), 2);
    EXPECT_EQ(window->edtPasName->text(), "ПЕТРОВА А.С.");

    data->qrySell.last();  // and a move of the dataset selects its row
    const int selected = grid.view()->currentIndex().row();
    EXPECT_EQ(grid.cellText(selected, "IDSELL"), "4");

    // The user's column stays when the dataset moves the row.
    grid.view()->setCurrentIndex(grid.view()->model()->index(selected, 2));
    data->qrySell.first();
    EXPECT_EQ(grid.view()->currentIndex().column(), 2);
}

// Grouped by the (hidden) pay kind: a group row per kind with its count and
// sum, the rows under it in the grid's order and filter.
TEST_F(SampleWindowTest, GridGroupsRowsUnderGroupRowsThatFollowSortingAndFilter) {
    ui::DbGrid& grid = *window->dxDBGrid;
    grid.addGroupSummary("IDSELL", ui::SummaryKind::Count);
    grid.addGroupSummary("PRICE", ui::SummaryKind::Sum);
    grid.setGroupPanelVisible(true);
    auto* panel = grid.findChild<QWidget*>("GroupPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(grid.view()->horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu);

    // The header's menu groups by its column.
    std::unique_ptr<QMenu> menu(grid.createHeaderMenu(grid.columnIndex("IDPAYTYPE"), nullptr));
    auto* ungroup = menu->findChild<QAction*>("actUngroup");
    ASSERT_NE(ungroup, nullptr);
    EXPECT_FALSE(ungroup->isEnabled());
    menu->findChild<QAction*>("actGroupBy")->trigger();
    EXPECT_EQ(grid.groupField(), "IDPAYTYPE");

    const auto shownRows = [&grid] {
        std::vector<std::string> rows;
        for (int row = 0; row < grid.visibleRowCount(); ++row)
            rows.push_back(grid.isGroupRow(row) ? grid.groupRowText(row).toStdString()
                                                : grid.cellText(row, "IDSELL").toStdString());
        return rows;
    };
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Оплата: 1 (2, 2 300,50)", "1", "3",
                                                     "Оплата: 2 (1, 12 345,67)", "2",
                                                     "Оплата: 3 (1, 2 100,25)", "4"}));
    EXPECT_EQ(grid.groupSummaryText(0), "2, 2 300,50");
    EXPECT_EQ(grid.cellText(0, "PASSENGERNAME"), "");
    EXPECT_EQ(grid.footerText("PRICE"), "16 746,42") << "the footer counts data rows only";
    EXPECT_TRUE(grid.view()->isColumnHidden(grid.columnIndex("IDPAYTYPE")));
    EXPECT_EQ(grid.view()->columnSpan(0, 0), grid.columnCount()) << "a group row spans the row";

    // A data row moves the dataset; a group row, clicked, moves nothing.
    grid.selectVisibleRow(4);
    EXPECT_EQ(sellField("IDSELL").asInteger(), 2);
    EXPECT_EQ(window->edtPasName->text(), "ПЕТРОВА А.С.");
    QTableView* view = grid.view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(5, 0)).center());
    EXPECT_EQ(sellField("IDSELL").asInteger(), 2);
    data->qrySell.last();  // and the dataset's row is selected under its group
    EXPECT_EQ(view->currentIndex().row(), 6);

    // Sorting orders the rows inside their groups (and the groups, by their column).
    grid.sortBy("PRICE");
    EXPECT_EQ(shownRows()[1], "3");
    EXPECT_EQ(shownRows()[2], "1");
    EXPECT_EQ(view->currentIndex().row(), 6);
    grid.sortBy("IDPAYTYPE", Qt::DescendingOrder);
    EXPECT_EQ(shownRows().front(), "Оплата: 3 (1, 2 100,25)");
    EXPECT_EQ(grid.cellText(view->currentIndex().row(), "IDSELL"), "4");

    // The filter keeps only the matching rows and the groups that hold them.
    grid.sortBy("IDSELL");
    grid.setFilterText("PASSENGERNAME", "иванов");
    window->cbxFilter->setChecked(true);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Оплата: 1 (1, 1 500,50)", "1",
                                                     "Оплата: 3 (1, 2 100,25)", "4"}));
    window->cbxFilter->setChecked(false);

    // Ungrouping from the panel restores the flat list, the row and the spans.
    auto* ungroupButton = panel->findChild<QToolButton*>("GroupPanelUngroup");
    ASSERT_NE(ungroupButton, nullptr);
    QTest::mouseClick(ungroupButton, Qt::LeftButton);
    EXPECT_EQ(grid.groupField(), "");
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(view->currentIndex().row(), 3);
    EXPECT_EQ(view->columnSpan(0, 0), 1);
    EXPECT_THROW(grid.groupBy("NO_SUCH_FIELD"), std::invalid_argument);
}

TEST_F(SampleWindowTest, EveryActivationRunsFormActivate) {
    EXPECT_EQ(window->journal.front(), "create");
    EXPECT_EQ(window->activations, 1);
    TfrmSample* second = main->openChild<TfrmSample>(*data);
    ASSERT_NE(second, nullptr);
    main->mdiArea()->setActiveSubWindow(window->subWindow());
    main->mdiArea()->setActiveSubWindow(second->subWindow());
    main->mdiArea()->setActiveSubWindow(window->subWindow());
    EXPECT_EQ(window->activations, 3);
    EXPECT_EQ(second->activations, 2);
    EXPECT_EQ(services.statusLines.back(), "Ввод проданного билета");
    EXPECT_EQ(window->lblReadOnly->fontColor(), QColor(Qt::red));
    // Both windows show the one shared dataset.
    data->qrySell.next();
    EXPECT_EQ(second->edtPasName->text(), window->edtPasName->text());
}

TEST_F(SampleWindowTest, ScreenshotForTheReviewer) {
    // The frame as the program builds it: menu, tool bar, message line.
    ui::MainMenu& menu = main->mainMenu();
    ui::MenuItem& sell = menu.add("mnuSell", "Продажа", "Продажа билетов");
    menu.add("mnuSpravochnik", "Справочники").add("N9", "АвиаКомпании");
    menu.add("mnuReport", "Отчеты").setVisible(false);
    menu.add("mnuHelp", "Помощь").add("N23", "О программе");
    ui::MenuItem& exit = menu.add("mnuExit", "Выход", "Выход из программы");
    QToolBar* bar = main->addToolBar("tbMain");
    bar->setObjectName("tbMain");
    main->addToolButton(bar, "ToolButton2", sell);
    main->addToolButton(bar, "ToolButton11", "Поиск", "Поиск авиабилета", [] {});
    bar->addSeparator();
    main->addToolButton(bar, "ToolButton4", exit);
    main->statusLine()->setText(QString::fromStdString(services.statusLines.back()));

    window->cbxFilter->setChecked(true);
    window->dxDBGrid->setFilterText("PASSENGERNAME", "иванов");
    window->dxDBGrid->selectVisibleRow(1);
    QApplication::processEvents();
    const std::string path = ui_test::saveScreenshot(*main, "sample_window");
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), main->size() * main->devicePixelRatio());
}

}  // namespace
