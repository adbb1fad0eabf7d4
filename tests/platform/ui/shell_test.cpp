// The application shell: child windows and their life, the menu by
// position, tool buttons bound to items, the default error display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/main_window_base.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_services.h"

namespace {

// Drives a main window with child windows, a menu and tool buttons, and checks what they leave
// behind. The test windows write their handler calls to one global journal, while message boxes
// land in the fixture's recording services, where the tests read them back. No application loop is
// started here, so a test delivers deferred deletes and posted work by hand before it looks at the
// outcome. Errors thrown in handlers are expected to end as recorded messages instead of reaching
// the caller.
std::vector<std::string> g_journal;  // what the windows did, in order

// Qt holds a deferred delete until control returns to an event loop, and no loop runs here. The
// null receiver means the pending deletes of all objects are carried out now.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Writes its handler calls to the journal under its tag and fails on request, in create or in
// close. Each entry is written before the throw, so a handler that failed still leaves its trace.
class TestChild : public ui::ChildWindow {
public:
    // The create failure has to be a constructor argument, because FormCreate runs inside
    // openChild, before the caller holds a pointer. The form name is the same for all instances,
    // so the tag is what tells two windows apart in the journal.
    explicit TestChild(std::string tag, bool failCreate = false)
        : ui::ChildWindow("frmTest"), m_tag(std::move(tag)), m_failCreate(failCreate) {}

    int activations = 0;
    // Can be set after opening, since closing comes later; a throw from FormClose then keeps the
    // window open.
    bool failClose = false;

protected:
    void FormCreate() override {
        g_journal.push_back(m_tag + " create");
        if (m_failCreate) throw std::runtime_error("no settings for " + m_tag);
    }
    void FormActivate() override {
        ++activations;
        g_journal.push_back(m_tag + " activate");
    }
    void FormClose() override {
        g_journal.push_back(m_tag + " close");
        if (failClose) throw std::runtime_error("commit failed");
    }

private:
    std::string m_tag;
    bool m_failCreate;
};

class ShellTest : public ::testing::Test {
protected:
    // The journal is global and outlives a test, so entries of the previous test would otherwise
    // break the exact comparisons.
    void SetUp() override { g_journal.clear(); }
    // Runs before the fixture's members are destroyed, so windows waiting for deletion go while
    // the main window and the services still exist.
    void TearDown() override { flushDeletes(); }

    // Declared before the main window, so it is built first and destroyed last: it is there for as
    // long as the main window lives.
    ui::RecordingServices services;
    ui::MainWindowBase main{"frmMain"};
};

TEST_F(ShellTest, ChildRunsCreateThenActivateAndEveryReturnActivatesAgain) {
    TestChild* first = main.openChild<TestChild>("A");
    TestChild* second = main.openChild<TestChild>("B");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(main.childWindows().size(), 2);  // two of one class at once
    EXPECT_EQ(main.activeChild(), second);

    main.mdiArea()->setActiveSubWindow(first->subWindow());
    main.mdiArea()->setActiveSubWindow(second->subWindow());
    main.mdiArea()->setActiveSubWindow(second->subWindow());  // already active: nothing

    // Opening gives the first four entries, A being activated before B is even created. The
    // switches to A and back to B add one each, and the repeated switch to B adds none.
    const std::vector<std::string> expected{"A create", "A activate", "B create",
                                            "B activate", "A activate", "B activate"};
    EXPECT_EQ(g_journal, expected);
    EXPECT_EQ(first->objectName(), "frmTest");
}

TEST_F(ShellTest, ClosingFreesTheWindowAndActivatesTheNext) {
    // A QPointer turns null when its object is destroyed, which a raw pointer could not show.
    QPointer<TestChild> first = main.openChild<TestChild>("A");
    QPointer<TestChild> second = main.openChild<TestChild>("B");
    // Drops the four entries made by opening, so that what remains comes from the close alone.
    g_journal.clear();

    second->closeWindow();
    flushDeletes();

    EXPECT_TRUE(second.isNull());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(main.childWindows().size(), 1);
    // The order matters: B's close handler has run before A is activated in its place.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"B close", "A activate"}));
}

// A window whose content asks for more room than the size it was given.
class CrowdedChild : public ui::ChildWindow {
public:
    CrowdedChild() : ui::ChildWindow("frmCrowded") {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 8; ++i)
            layout->addWidget(new ui::Label(QString("Label%1").arg(i),
                                            "Дата поступления бланков на склад кассы", this));
        // Far less than eight stacked labels need, so the window fits its content only if opening
        // it enlarges it.
        resize(60, 40);
    }
};

// A window laid out by hand, as a form designer places controls: no layout,
// a size of its own, and a control its activation shows below the rest.
class PlacedChild : public ui::ChildWindow {
public:
    // Without a layout the widget has no size hint to offer, so the room it needs can be learned
    // only from where its children stand.
    PlacedChild() : ui::ChildWindow("frmImport") {
        resize(239, 326);
        (new ui::Label("Label1", "Дата импортирумого файла", this))->move(16, 32);
        m_late = new ui::Button("BitBtn1", "OK", this);
        // The bottom edge is at 330 + 25 = 355, below the form's own height of 326.
        m_late->setGeometry(80, 330, 75, 25);
        // Qt leaves hidden children out of childrenRect, so a size worked out before activation
        // would miss this button.
        m_late->hide();
    }

protected:
    // Shows the button late on purpose: the window fits it only if its size is settled after this
    // handler has run.
    void FormActivate() override { m_late->show(); }

private:
    ui::Button* m_late;
};

TEST_F(ShellTest, AChildOpensNoSmallerThanItsContentAsks) {
    main.resize(1000, 700);
    main.show();
    CrowdedChild* crowded = main.openChild<CrowdedChild>();
    ASSERT_NE(crowded, nullptr);
    // The frame is the MDI window around the child. Both are measured, since a frame that is large
    // enough does not by itself prove that the content got its room.
    QMdiSubWindow* frame = crowded->subWindow();
    EXPECT_GE(frame->width(), frame->sizeHint().width());
    EXPECT_GE(frame->height(), frame->sizeHint().height());
    EXPECT_GE(crowded->width(), crowded->sizeHint().width());
    EXPECT_GE(crowded->height(), crowded->minimumSizeHint().height());

    PlacedChild* placed = main.openChild<PlacedChild>();
    ASSERT_NE(placed, nullptr);
    EXPECT_GE(placed->width(), 239);
    EXPECT_GE(placed->height(), 355);  // the button its activation showed
    EXPECT_TRUE(placed->rect().contains(placed->childrenRect())) << placed->width() << "x" << placed->height();
}

TEST_F(ShellTest, FailedCloseIsShownAndTheWindowStaysOpen) {
    QPointer<TestChild> child = main.openChild<TestChild>("A");
    child->failClose = true;

    // The exception from FormClose must not come out of this call; it becomes the message checked
    // below.
    child->closeWindow();
    flushDeletes();

    ASSERT_FALSE(child.isNull());
    EXPECT_EQ(main.childWindows().size(), 1);
    // An ASSERT, because the next lines index the vector and must not run when it is empty.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "commit failed");
    EXPECT_EQ(services.messages[0].icon, ui::Icon::Error);
}

TEST_F(ShellTest, FailedCreateIsShownAndNoWindowRemains) {
    // The failure is reported by a null result, not by an exception, so callers of openChild have
    // to check the pointer.
    EXPECT_EQ(main.openChild<TestChild>("A", /*failCreate=*/true), nullptr);
    flushDeletes();
    EXPECT_TRUE(main.childWindows().isEmpty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "no settings for A");
    // There is no "A activate": a window whose create failed is never activated.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A create"}));
}

TEST_F(ShellTest, HandlerErrorIsShownAndTheProgramGoesOn) {
    ui::Button button("btnOK", "OK");
    int clicks = 0;
    button.onClick = [&] {
        ++clicks;
        throw std::runtime_error("Ошибка записи");
    };
    // Clicked twice to show that a throwing handler stays connected: two clicks, two runs, two
    // messages.
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, "Ошибка записи");
    EXPECT_EQ(services.messages[0].caption, "");  // the program's title
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::Ok);
}

// An object whose event handling throws, as code that reaches Qt directly may.
class ThrowingObject : public QObject {
public:
    // Throws on the User event alone; the rest goes to QObject, so the object otherwise behaves
    // normally.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("raw handler failed");
        return QObject::event(e);
    }
};

TEST_F(ShellTest, ApplicationShowsErrorsEscapingAnyEvent) {
    ThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers at once through the application's notify, so the throw happens within
    // this call and the message is already recorded when it returns.
    QCoreApplication::sendEvent(&object, &event);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "raw handler failed");
}

// An event whose handler asks for work after it, then shows a box.
class AskingObject : public QObject {
public:
    // Must be set before a User event is sent, as the handler writes through it without a check.
    std::vector<std::string>* journal = nullptr;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        // Copies the pointer instead of capturing this, so the task does not depend on the object
        // when it runs later.
        ui::Application::afterEvent([j = journal] { j->push_back("after the action"); });
        journal->push_back("handler");
        ui::showMessage("Продажа не сохранена", "");
        // A box's own loop handles events inside the action: the task still waits.
        QEvent inner(static_cast<QEvent::Type>(QEvent::User + 1));
        // This nested event ends while the outer one is still being handled. If the end of any
        // event released the task, its entry would fall between "handler" and "handler done".
        QCoreApplication::sendEvent(this, &inner);
        journal->push_back("handler done");
        return true;
    }
};

TEST_F(ShellTest, WorkAskedForDuringAnActionRunsOnceTheActionIsOver) {
    std::vector<std::string> journal;
    AskingObject object;
    object.journal = &journal;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    EXPECT_EQ(journal, (std::vector<std::string>{"handler", "handler done", "after the action"}));

    // Asked for outside any event (another thread, the start-up): on the next pass of the loop.
    journal.clear();
    ui::Application::afterEvent([&] { journal.push_back("queued"); });
    EXPECT_TRUE(journal.empty());
    // Stands in for one pass of the loop; up to here the task has been queued but not run.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"queued"}));
}

// Work asked for while such work runs (the question over a lost link that
// finds the link lost again under its own boxes) runs once that work is
// over, never inside its boxes, whichever thread asks: one question is open
// at a time.
TEST_F(ShellTest, WorkAskedForDuringWorkAfterAnActionWaitsUntilThatWorkIsOver) {
    std::vector<std::string> journal;
    ui::Application::afterEvent([&journal] {
        journal.push_back("first");
        ui::Application::afterEvent([&journal] { journal.push_back("asked inside"); });
        // Joined at once, so the thread's request is surely made after the one above and the
        // expected order is fixed. The join also keeps the two threads from using the journal
        // together.
        std::thread([&journal] {
            ui::Application::afterEvent([&journal] { journal.push_back("asked from a thread"); });
        }).join();
        // Its box's own loop handles the events that wait.
        ui::showMessage("Связь с базой данных потеряна.", "");
        // Delivers posted events while the first task is still running; the two new tasks must not
        // slip in here, before "first done".
        QCoreApplication::sendPostedEvents();
        journal.push_back("first done");
    });
    QCoreApplication::sendPostedEvents();
    // The next event's end runs what waited.
    QObject object;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&object, &event);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first done", "asked inside",
                                                 "asked from a thread"}));
}

class MenuTest : public ShellTest {
protected:
    // Builds a tree three levels deep. At the top stand mnuSell 0, mnuReport 1 and mnuExit 2;
    // under mnuReport stand N3 0, the hidden ReportIA 1, ReportRP 2 and N74 3. The tests depend on
    // these positions, so a new item belongs after its siblings. The base SetUp is called first to
    // clear the journal.
    void SetUp() override {
        ShellTest::SetUp();
        ui::MainMenu& menu = main.mainMenu();
        menu.add("mnuSell", "Продажа", "Продажа билетов");
        ui::MenuItem& reports = menu.add("mnuReport", "Отчеты");
        reports.add("N3", "Отчет для бухгалтерии");
        reports.add("ReportIA", "Ежедневный").setVisible(false);
        ui::MenuItem& letters = reports.add("ReportRP", "Расчетное письмо");
        letters.add("N30", "Орисант");
        letters.add("N31", "АК Ангара");
        ui::MenuItem& zarvik = reports.add("N74", "Зарвик");
        zarvik.add("N75", "Реестр ТКП");
        // Only the parent is disabled, so a refused click on N75 shows that the state of the
        // parent counts.
        zarvik.setEnabled(false);
        menu.add("mnuExit", "Выход", "Выход из программы");
    }
};

TEST_F(MenuTest, ItemsAreAddressedByPositionHiddenOnesIncluded) {
    const ui::MainMenu& menu = main.mainMenu();
    struct Case {
        std::vector<int> path;
        const char* name;
    };
    const std::vector<Case> cases{
        {{0}, "mnuSell"},      {{1, 0}, "N3"},  {{1, 1}, "ReportIA"}, {{1, 2}, "ReportRP"},
        {{1, 2, 1}, "N31"}, {{1, 3, 0}, "N75"}, {{2}, "mnuExit"},
    };
    for (const Case& c : cases) {
        // The path length picks the overload: {1, 2, 1} becomes find(1, 2, 1), the second letter
        // under the third report.
        const ui::MenuItem* item = c.path.size() == 1   ? menu.find(c.path[0])
                                   : c.path.size() == 2 ? menu.find(c.path[0], c.path[1])
                                                        : menu.find(c.path[0], c.path[1], c.path[2]);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->objectName(), c.name);
    }
    // mnuReport holds positions 0 to 3, so 4 is the first one past the end. For such a position
    // find gives null, while at throws.
    EXPECT_EQ(menu.find(1, 4), nullptr);
    EXPECT_THROW(menu.at(3), std::out_of_range);
    EXPECT_THROW(menu.at(1, 2, 2), std::out_of_range);
    // Compares addresses: both ways must lead to the same item, not to an equal one.
    EXPECT_EQ(menu.byName("N75"), &menu.at(1, 3, 0));
}

TEST_F(MenuTest, HiddenAndDisabledItemsCannotBeClicked) {
    ui::MainMenu& menu = main.mainMenu();
    int daily = 0, registry = 0, letter = 0;
    menu.at(1, 1).onClick = [&] { ++daily; };
    menu.at(1, 3, 0).onClick = [&] { ++registry; };
    menu.at(1, 2, 0).onClick = [&] { ++letter; };

    // click tells by its result whether the item could be clicked; the counters below confirm that
    // a refused click ran no handler.
    EXPECT_FALSE(menu.at(1, 1).click());
    EXPECT_FALSE(menu.at(1, 3, 0).click());  // its parent is disabled
    EXPECT_TRUE(menu.at(1, 2, 0).click());
    menu.at(1, 1).setVisible(true);
    EXPECT_TRUE(menu.at(1, 1).click());
    EXPECT_EQ(daily, 1);
    EXPECT_EQ(registry, 0);
    EXPECT_EQ(letter, 1);

    // Hiding a top-level item keeps the positions of the others.
    menu.at(0).setVisible(false);
    EXPECT_EQ(menu.at(2).objectName(), "mnuExit");
    EXPECT_FALSE(menu.at(0).isVisible());
}

TEST_F(MenuTest, ToolButtonActsAsItsMenuItem) {
    auto* bar = new QToolBar(&main);
    bar->setObjectName("tbMain");
    int sells = 0, finds = 0;
    main.mainMenu().at(0).onClick = [&] { ++sells; };
    QToolButton* sell = main.addToolButton(bar, "ToolButton2", main.mainMenu().at(0));
    // This button has no menu item behind it, so its text, hint and handler are given directly.
    QToolButton* find =
        main.addToolButton(bar, "ToolButton11", "Поиск", "Поиск авиабилета", [&] { ++finds; });
    QToolButton* letters =
        main.addToolButton(bar, "ToolButton7", main.mainMenu().at(1, 2));

    ASSERT_EQ(main.findChild<QToolButton*>("ToolButton2"), sell);
    EXPECT_EQ(sell->text(), "Продажа");
    EXPECT_EQ(sell->toolTip(), "Продажа билетов");
    sell->click();
    find->click();
    EXPECT_EQ(sells, 1);
    EXPECT_EQ(finds, 1);
    // An item with a submenu has nothing to run itself, so its button opens the menu at once, and
    // it is the item's own submenu, not a copy.
    EXPECT_EQ(letters->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(letters->defaultAction()->menu(), main.mainMenu().at(1, 2).submenu());

    // Changed after the button was made, to show that the button follows its item and did not just
    // copy its state.
    main.mainMenu().at(0).setEnabled(false);
    EXPECT_FALSE(sell->isEnabled());
}

TEST_F(ShellTest, ModalDialogIsDrivenByTheTest) {
    QDialog dialog;
    {
        // Answers modal dialogs while it lives. The inner block ends its life, so the call after
        // the block meets no driver and throws.
        ui::ModalDriver driver([](QDialog& d) {
            d.accept();
            return d.result();
        });
        EXPECT_EQ(ui::showModal(dialog), QDialog::Accepted);
        EXPECT_EQ(driver.dialogsShown(), 1);
    }
    // With no driver the headless platform refuses rather than hang.
    EXPECT_THROW(ui::showModal(dialog), std::logic_error);
}

}  // namespace
