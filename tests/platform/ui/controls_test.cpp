// Plain controls and number display formats.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "platform/db/error.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_typing.h"
#include "platform/ui/display_format.h"
#include "platform/ui/number_typing.h"
#include "platform/ui/recording_services.h"
#include "platform/value/value.h"

namespace {

TEST(DisplayFormatTest, FormatsAsTheOfficeWritesNumbers) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {1234567.891, ",0.00;-,0.00", "1 234 567,89"},
        {-1234.5, ",0.00;-,0.00", "-1 234,50"},
        {0.285, ",0.00;-,0.00", "0,29"},  // 0.28499999... still rounds up
        {-0.001, ",0.00;-,0.00", "0,00"},  // no "-0,00"
        {12.25, ",0.0;-,0.0", "12,3"},
        {999.999, ",0.00", "1 000,00"},
        {-5, "0.00", "-5,00"},
        {3.5, "0", "4"},
        {3.14159, "#.##", "3,14"},
        {0, "0.00;-0.00;\"ноль\"", "ноль"},
        {-2, "0.00;(0.00)", "(2,00)"},
        {1.5, "", "1,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::formatFloat(c.value, c.format), c.expected) << c.value << " " << c.format;
    EXPECT_THROW(ui::formatFloat(1, "abc"), std::invalid_argument);
}

class ControlsTest : public ::testing::Test {
protected:
    ui::RecordingServices services;
};

TEST_F(ControlsTest, CheckBoxClickRunsForUserAndCodeButNotForNoChange) {
    ui::CheckBox box("CheckBox1", "Расчет");
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    box.setChecked(true);   // code
    box.setChecked(true);   // no change
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center() - QPoint(box.width() / 2 - 8, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.isChecked());
}

TEST_F(ControlsTest, PageControlKeepsDisabledPagesOutOfReach) {
    ui::PageControl pages("PageControl");
    QWidget* passenger = pages.addPage("TabSheet1", "Пассажир");
    QWidget* payment = pages.addPage("TabSheet2", "Оплата");
    pages.addPage("TabSheet4", "ClipBoard");
    int changes = 0;
    pages.onChange = [&] { ++changes; };
    pages.setPageEnabled(payment, false);
    EXPECT_FALSE(pages.pageEnabled(payment));
    EXPECT_TRUE(pages.pageEnabled(passenger));
    EXPECT_EQ(pages.page("TabSheet4")->objectName(), "TabSheet4");
    pages.setActivePage(pages.page("TabSheet4"));
    EXPECT_EQ(changes, 1);
    QWidget stranger;
    EXPECT_THROW(pages.setActivePage(&stranger), std::invalid_argument);
}

TEST_F(ControlsTest, LabelColourAndGroupVisibility) {
    ui::GroupBox group("GroupBox3", "ВПД");
    ui::Label label("Label34", "В номере меньше 10 знаков!", &group);
    label.setFontColor(Qt::red);
    EXPECT_EQ(label.fontColor(), QColor(Qt::red));
    label.setFontColor(Qt::black);
    EXPECT_EQ(label.fontColor(), QColor(Qt::black));
    group.show();
    group.hide();
    EXPECT_FALSE(label.isVisible());
}

TEST_F(ControlsTest, MemoIsFixedPitchAndNeverWraps) {
    ui::Memo memo("RichEdit1");
    EXPECT_TRUE(QFontInfo(memo.font()).fixedPitch());
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
    const QString line77(77, QLatin1Char('X'));
    memo.setPlainText(line77 + "\n" + line77);
    memo.resize(100, 100);  // far narrower than a line
    EXPECT_EQ(memo.lines().size(), 2);
    EXPECT_EQ(memo.document()->lineCount(), 2);
}

TEST_F(ControlsTest, SpinEditStaysWithinItsLimits) {
    ui::SpinEdit copies("edtCopyNumber", 1, 300, 1);
    copies.setValue(500);
    EXPECT_EQ(copies.value(), 300);
    copies.setValue(0);
    EXPECT_EQ(copies.value(), 1);
}

TEST_F(ControlsTest, DatePickerKeepsTheTimeOfDay) {
    ui::DatePicker picker("dteEnd");
    picker.setValue({2010, 1, 31, 15, 8, 32});
    EXPECT_EQ(picker.text(), "31.01.2010");
    EXPECT_EQ(picker.value(), (db::DateTime{2010, 1, 31, 15, 8, 32}));
}

TEST(TypedDateTest, ReadsDatesAsAnOfficeTypesThem) {
    const QDate today(2026, 12, 14);
    struct Case {
        const char* typed;
        QDate expected;  // invalid: no date
    };
    const Case cases[] = {
        {"14.12.2026", {2026, 12, 14}},
        {"14122026", {2026, 12, 14}},
        {"14.12.26", {2026, 12, 14}},
        {"141226", {2026, 12, 14}},
        {"1.2.2026", {2026, 2, 1}},
        {"01/02/2026", {2026, 2, 1}},
        {"01-02-2026", {2026, 2, 1}},
        {"01,02,2026", {2026, 2, 1}},
        {" 14.12.2026 ", {2026, 12, 14}},
        {"29.02.2028", {2028, 2, 29}},
        {"14.12", {2026, 12, 14}},  // this year
        {"0503", {2026, 3, 5}},
        {"01.01.49", {2049, 1, 1}},  // two digits: 20yy below 50...
        {"01.01.50", {1950, 1, 1}},  // ...19yy from 50 on
        {"01.01.85", {1985, 1, 1}},
        {"", {}},
        {"   ", {}},
        {"31.02.2026", {}},
        {"29.02.2026", {}},
        {"14.13.2026", {}},
        {"00.12.2026", {}},
        {"1412202", {}},
        {"14.12.202", {}},
        {"14122026x", {}},
        {"завтра", {}},
        {"2026-12-14", {}},  // the year never comes first
    };
    for (const Case& c : cases) {
        const std::optional<QDate> got = ui::parseTypedDate(QString::fromUtf8(c.typed), today);
        EXPECT_EQ(got.value_or(QDate()), c.expected) << '"' << c.typed << '"';
    }
    EXPECT_EQ(ui::typedDateState("14.12.2"), QValidator::Intermediate);  // still typing
    EXPECT_EQ(ui::typedDateState("14.12.2026"), QValidator::Acceptable);
    EXPECT_EQ(ui::typedDateState("14.x"), QValidator::Invalid);  // the key is refused
    EXPECT_EQ(ui::typedDateState("14.12.2026.1"), QValidator::Invalid);
}

// A typed number is taken as typed or refused whole: no character of it is
// dropped or read as something the office does not type (an exponent, NaN),
// and no number is stored other than the one typed.
TEST(NumberTypingTest, TakesNumbersAsTheOfficeTypesThemAndRefusesTheRest) {
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
        double value;  // what the field reads from it
    };
    const Case cases[] = {
        {"1300", "1300", 1300},
        {"1 300,50", "1300,50", 1300.5},
        {"1\u00A0300.5", "1300.5", 1300.5},   // a no-break blank pasted from a spreadsheet
        {"1\u202F300", "1300", 1300},
        {"-12,5", "-12,5", -12.5},
        {"+7", "7", 7},
        {",5", ",5", 0.5},
        {"5,", "5,", 5},
        {"  42  ", "42", 42},
        {"", "", 0},
        {"   ", "", 0},
        {"123456789012345", "123456789012345", 123456789012345.0},  // 15 whole digits
        {"000000000000000001", "000000000000000001", 1},          // leading zeros count nothing
        {"0,12345678901234567", "0,12345678901234567", 0.12345678901234567},
        {"9999999999999999", nullptr, 0},  // 16 whole digits: a double holds 1E16 for it
        {"99999999999999999999", nullptr, 0},
        {"1e300", nullptr, 0},
        {"1E5", nullptr, 0},
        {"1e-3", nullptr, 0},
        {"NaN", nullptr, 0},
        {"nan", nullptr, 0},
        {"inf", nullptr, 0},
        {"-Infinity", nullptr, 0},
        {"0x1F", nullptr, 0},
        {"2x000,75", nullptr, 0},
        {"1,2,3", nullptr, 0},
        {"1.2,3", nullptr, 0},
        {"--1", nullptr, 0},
        {"1-", nullptr, 0},
        {"-", nullptr, 0},
        {",", nullptr, 0},
        {"+", nullptr, 0},
        {"١٢", nullptr, 0},  // digits of another script
        {"12 руб.", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        if (!c.stored) {
            try {
                ui::typedNumber(typed, "Сумма");
                ADD_FAILURE() << "taken";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.category(), db::Error::Category::Conversion);
                const std::string words = e.what();
                EXPECT_EQ(words.rfind("Поле «Сумма»: «" + typed.trimmed().toStdString() + "» ", 0), 0u) << words;
            }
            continue;
        }
        const std::string stored = ui::typedNumber(typed, "Сумма");
        EXPECT_EQ(stored, c.stored);
        if (!stored.empty()) {
            EXPECT_EQ(db::parseNumber(stored).value_or(-1), c.value);
        }
    }
    // While it is typed, a text says the number its writing will store, or
    // none yet; never one its writing refuses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> value = ui::typedNumberValue(QString::fromUtf8(c.typed));
        if (c.stored && *c.stored) {
            EXPECT_EQ(value, std::optional<double>(c.value));
        } else {
            EXPECT_EQ(value, std::nullopt);
        }
    }
}

// Types into a control key by key, as a user's keyboard would.
void typeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(ControlsTest, DatePickerTakesATypedDateAndRefusesWhatIsNone) {
    ui::DatePicker picker("dteEnd");
    picker.setValue({2010, 1, 31, 15, 8, 32});
    int changes = 0;
    picker.onChange = [&] { ++changes; };

    picker.findChild<QLineEdit*>()->selectAll();
    typeKeys(&picker, "14122026");
    EXPECT_EQ(picker.value(), (db::DateTime{2010, 1, 31, 15, 8, 32}));  // not before Enter
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.value(), (db::DateTime{2026, 12, 14, 15, 8, 32}));  // the time of day stays
    EXPECT_EQ(picker.text(), "14.12.2026");
    EXPECT_EQ(changes, 1);

    picker.findChild<QLineEdit*>()->selectAll();
    typeKeys(&picker, "31.02.2026");
    QTest::keyClick(&picker, Qt::Key_Return);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "\"31.02.2026\" не является датой");
    EXPECT_EQ(picker.value(), (db::DateTime{2026, 12, 14, 15, 8, 32}));  // the date came back
    EXPECT_EQ(picker.text(), "14.12.2026");
    EXPECT_EQ(changes, 1);

    typeKeys(&picker, "abc");  // refused key by key
    EXPECT_EQ(picker.text(), "14.12.2026");
}

// A shown window with a date picker, a date edit and a button after them,
// as a report window or an entry panel lays them out.
struct DateWindow {
    QWidget window;
    ui::DatePicker* picker = new ui::DatePicker("dteBegin", &window);
    ui::DbDateEdit* edit = new ui::DbDateEdit("edtDataIn", &window);
    ui::Button* ok = new ui::Button("btnOK", "OK", &window);
    DateWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(picker);
        layout->addWidget(edit);
        layout->addWidget(ok);
        picker->setValue(db::DateTime::date(2026, 12, 15));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Focus as a window gives it on opening (not by Tab, not by a click).
    static void enter(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();  // the entry's own selection
    }
};

TEST_F(ControlsTest, ADateTypedOverTheShownOneReplacesItAndTabMovesOn) {
    struct Case {
        const char* how;
        std::function<void(QWidget*)> select;
    };
    const Case cases[] = {
        {"as the window opens", [](QWidget* c) { DateWindow::enter(c); }},
        {"Tab", [](QWidget* c) {
             DateWindow::enter(c->previousInFocusChain());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
        {"Ctrl+A", [](QWidget* c) {
             DateWindow::enter(c);
             QTest::keyClick(c, Qt::Key_Right);  // the selection gone first
             QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DateWindow w;
        int changes = 0;
        w.picker->onChange = [&] { ++changes; };
        c.select(w.picker);
        ASSERT_EQ(QApplication::focusWidget(), w.picker);
        QTest::keyClicks(w.picker, "01.03.2026");
        EXPECT_EQ(w.picker->text(), "01.03.2026");
        QTest::keyClick(w.picker, Qt::Key_Tab);
        EXPECT_EQ(w.picker->value(), db::DateTime::date(2026, 3, 1));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(QApplication::focusWidget(), w.edit) << "Tab leaves the picker";
        EXPECT_TRUE(services.messages.empty());
    }
}

// Keys as the system sends them: to the window, which gives them to the
// control that has the focus.
void typeIntoWindow(QWidget& window, const char* text) {
    for (const char* c = text; *c; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
        QApplication::processEvents();  // between keys, as a person types
    }
}

// Every way an office types one date, into a date picker (a report window's)
// and a blank date edit (a blank window's), entered by Tab and left by Tab.
TEST_F(ControlsTest, EveryWayOfTypingADateIsTakenOnTab) {
    const char* typings[] = {"01.12.2026", "01.12.26", "01122026", "011226", "1.12.2026",
                             "1.12.26", "01/12/2026"};
    for (const char* typed : typings) {
        SCOPED_TRACE(typed);
        // As a report window opens on its date on a real display: entered,
        // then only the year selected by Qt.
        {
            DateWindow w;
            DateWindow::enter(w.picker);
            w.picker->findChild<QLineEdit*>()->setSelection(6, 4);
            typeIntoWindow(w.window, typed);
            QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(w.picker->value(), db::DateTime::date(2026, 12, 1)) << "on opening";
        }
        DateWindow w;
        w.edit->setDate(w.edit->minimumDate());  // no date
        QWindow* keys = w.window.windowHandle();
        DateWindow::enter(w.picker);
        QTest::keyClick(keys, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.edit);
        typeIntoWindow(w.window, typed);
        QTest::keyClick(keys, Qt::Key_Tab);
        EXPECT_EQ(w.edit->date(), QDate(2026, 12, 1));
        EXPECT_EQ(w.edit->text(), "01.12.2026");

        QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), w.picker);
        typeIntoWindow(w.window, typed);
        QTest::keyClick(keys, Qt::Key_Tab);
        EXPECT_EQ(w.picker->value(), db::DateTime::date(2026, 12, 1));
        EXPECT_EQ(w.picker->text(), "01.12.2026");
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST_F(ControlsTest, TypingOverAPartOfTheDateReplacesThatPart) {
    DateWindow w;
    DateWindow::enter(w.picker);
    QLineEdit* line = w.picker->findChild<QLineEdit*>();
    QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(line->width() - 12, line->height() / 2));
    line->setSelection(6, 4);  // the year, as the double click on it selects it
    QTest::keyClicks(w.picker, "2025");
    QTest::keyClick(w.picker, Qt::Key_Return);
    EXPECT_EQ(w.picker->value(), db::DateTime::date(2025, 12, 15));
}

TEST_F(ControlsTest, ABlankDateEditTakesATypedDateOnTabAndTabWalksOnWithout) {
    DateWindow w;
    int changes = 0;
    w.edit->onChange = [&] { ++changes; };
    DateWindow::enter(w.edit);
    QTest::keyClick(w.edit, Qt::Key_Tab);  // nothing typed: Tab still moves on
    EXPECT_EQ(QApplication::focusWidget(), w.ok);
    EXPECT_TRUE(w.edit->isBlank());

    DateWindow::enter(w.edit);
    QTest::keyClicks(w.edit, "01032026");
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(w.edit->date(), QDate(2026, 3, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.ok);

    // Shift+Tab goes back from the button through the edit, not into its parts.
    QTest::keyClick(w.ok, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
    QTest::keyClick(w.edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.picker);
    EXPECT_TRUE(services.messages.empty());
}

// Opens a date control's drop-down calendar as a click on its arrow does.
QCalendarWidget* openCalendar(QDateTimeEdit& edit) {
    edit.resize(140, edit.sizeHint().height());
    edit.show();
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
    QCalendarWidget* calendar = edit.calendarWidget();
    return calendar && calendar->isVisible() ? calendar : nullptr;
}

TEST_F(ControlsTest, TheCalendarOpensAtTheDateOrTodayAndSpeaksRussian) {
    ui::DbDateEdit empty("edtDataIn");  // shows no date
    QCalendarWidget* calendar = openCalendar(empty);
    ASSERT_NE(calendar, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_EQ(calendar->locale().language(), QLocale::Russian);
    calendar->window()->hide();
    EXPECT_TRUE(empty.isBlank());  // looking chose nothing

    ui::DatePicker picker("dteBegin");
    picker.setValue(db::DateTime::date(2009, 3, 1));
    calendar = openCalendar(picker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->yearShown(), 2009);
    EXPECT_EQ(calendar->monthShown(), 3);
    calendar->window()->hide();
}

TEST(RussianDesktopTest, MonthsDecimalCommaAndQtsOwnButtons) {
    // Whatever the machine's locale, as the program's Application sets it.
    EXPECT_EQ(QLocale().standaloneMonthName(12), "декабрь");
    EXPECT_EQ(QLocale().dayName(1), "понедельник");
    QDoubleSpinBox number;
    number.setDecimals(2);
    number.setRange(0, 1e6);
    number.setValue(1234.5);
    EXPECT_EQ(number.text(), "1234,50");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Отмена");
}

TEST_F(ControlsTest, HyperlinkOpensOnOneClick) {
    ui::HyperLinkEdit link("dxHyperLinkEdit1");
    link.setLink("http://morvel.example/update");
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(services.openedUrls.size(), 1u);
    EXPECT_EQ(services.openedUrls[0], "http://morvel.example/update");
}

}  // namespace
