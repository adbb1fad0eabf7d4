// Plain controls and number display formats.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QMouseEvent>
#include <QTest>

#include "platform/ui/controls.h"
#include "platform/ui/display_format.h"
#include "platform/ui/recording_services.h"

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

TEST_F(ControlsTest, HyperlinkOpensOnOneClick) {
    ui::HyperLinkEdit link("dxHyperLinkEdit1");
    link.setLink("http://morvel.example/update");
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(services.openedUrls.size(), 1u);
    EXPECT_EQ(services.openedUrls[0], "http://morvel.example/update");
}

}  // namespace
