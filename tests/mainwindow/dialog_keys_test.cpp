// Enter and Escape as a user presses them wherever the keyboard is: in the message window's notices
// and questions and in the program's dialogs Enter takes the default button (or the push button
// that has the focus) and Escape the close or cancel button.
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "link/frmConnect.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "menus_fixture.h"
#include "reports/Report.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace MainWindowTest;
using namespace General::MessageKind;

namespace {

// Presses a key on the control that has the keyboard, as the user does.
void press(Qt::Key key, int tabsBefore = 0) {
    for (int k = 0; k < tabsBefore; ++k) {
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the keyboard";
    QTest::keyClick(focus, key);
}

class DialogKeysTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        frmError::InstallPresenter();
        window->resize(1200, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        frmError::RemovePresenter();
        StartedMainWindow::TearDown();
    }
};

TEST_F(DialogKeysTest, TheMessageWindowAnswersEnterAndEscape) {
    struct Case {
        const char* name;
        int16_t kind;
        int tabs; // presses of Tab before the key
        Qt::Key key;
        uint8_t answer;           // 0: the key does nothing, the message stays
        bool destructive = false; // the extra button loses something
    };
    const int16_t twoButtons = Warning | ExtraButton;                        // start with USB, units file
    const int16_t threeButtons = Question | ExtraButton | SecondExtraButton; // unsaved file
    const Case cases[] = {
        {"notice, Enter closes", Notice, 0, Qt::Key_Return, 1},
        {"notice, Escape closes", Notice, 0, Qt::Key_Escape, 1},
        {"question, Enter takes the extra button", twoButtons, 0, Qt::Key_Return, 2},
        {"question, the keypad's Enter as well", twoButtons, 0, Qt::Key_Enter, 2},
        {"question, Escape takes the close button", twoButtons, 0, Qt::Key_Escape, 1},
        {"question, Enter on the focused close button", twoButtons, 1, Qt::Key_Return, 1},
        {"three buttons, Enter takes the first", threeButtons, 0, Qt::Key_Return, 3},
        {"three buttons, Escape takes the close button", threeButtons, 0, Qt::Key_Escape, 1},
        {"no close button, Enter takes the extra", Success | ExtraButton | NoCloseButton, 0, Qt::Key_Return,
         2},
        {"no close button, Escape does nothing", Success | ExtraButton | NoCloseButton, 0, Qt::Key_Escape, 0},
        {"destructive, Enter takes the close button", twoButtons, 0, Qt::Key_Return, 1, true},
        {"destructive, the keypad's Enter as well", twoButtons, 0, Qt::Key_Enter, 1, true},
        {"destructive, Escape takes the close button", twoButtons, 0, Qt::Key_Escape, 1, true},
        {"destructive, the extra button reached with Tab", twoButtons, 1, Qt::Key_Return, 2, true},
        {"destructive of three, Enter takes the close button", threeButtons, 0, Qt::Key_Return, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        General::MessageRequest request;
        request.kind = c.kind;
        request.title = QStringLiteral("Title");
        request.text = QStringLiteral("Text");
        request.destructive = c.destructive;
        const General::MessageId id = General::OpenMessage(request);
        QPointer<frmError> shown = Forms::find<frmError>();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        ASSERT_TRUE(shown->isAncestorOf(QApplication::focusWidget())) << "the question has the keyboard";
        press(c.key, c.tabs);
        if (c.answer == 0) {
            EXPECT_TRUE(shown && shown->isVisible());
            General::CloseMessage(id);
        } else {
            EXPECT_FALSE(Forms::find<frmError>());
            EXPECT_EQ(General::Channel().ErrorResult, c.answer);
        }
        QTest::qWait(5); // the next message opens a window of its own
    }
}

TEST_F(DialogKeysTest, DialogsTakeEnterAndEscape) {
    using ConfigManager::CfgInt;
    struct Case {
        const char* name;
        std::function<ChildWindow*()> open;
        Qt::Key key;
        std::function<bool()> done; // what the button the key stands for did
    };
    const auto settings = [this] {
        window->mnuConfigSoft->trigger();
        frmConfigSoft* d = Forms::find<frmConfigSoft>();
        // A choice that only OK stores.
        if (d) d->achkCsvTitle->setChecked(!d->achkCsvTitle->isChecked());
        return d;
    };
    const auto about = [this] {
        window->mnuHelpAboutSoft->trigger();
        return Forms::find<frmAbout>();
    };
    const auto connectDialog = [] {
        frmConnect::Open(Workspace::get());
        return Forms::find<frmConnect>();
    };
    const auto closedAbout = [] { return !Forms::find<frmAbout>(); };
    const auto closeAsked = [] {
        return Forms::find<frmConnect>() && Forms::find<frmConnect>()->CloseRequested;
    };
    const Case cases[] = {
        {"program settings, Enter is OK", settings, Qt::Key_Return,
         [] { return !Forms::find<frmConfigSoft>() && CfgInt()[CfgI::CsvTitleLine] == 1; }},
        {"program settings, Escape is Cancel", settings, Qt::Key_Escape,
         [] { return !Forms::find<frmConfigSoft>() && CfgInt()[CfgI::CsvTitleLine] == 0; }},
        {"about, Enter closes", about, Qt::Key_Return, closedAbout},
        {"about, Escape closes", about, Qt::Key_Escape, closedAbout},
        {"connect dialog, Escape asks to stop", connectDialog, Qt::Key_Escape, closeAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CfgInt()[CfgI::CsvTitleLine] = 0;
        ChildWindow* dialog = c.open();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the dialog has the keyboard";
        press(c.key);
        QTest::qWait(5);
        EXPECT_TRUE(c.done());
        if (frmConnect* connect = Forms::find<frmConnect>()) connect->unloadAtOnce();
    }
}

// A push button that has the focus answers Enter itself, as it answers Space.
TEST_F(DialogKeysTest, EnterOnTheFocusedCancelButtonCancels) {
    ConfigManager::CfgInt()[CfgI::CsvTitleLine] = 0;
    window->mnuConfigSoft->trigger();
    frmConfigSoft* d = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(d);
    d->achkCsvTitle->setChecked(true);
    d->xcmdCancel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), d->xcmdCancel);
    press(Qt::Key_Return);
    EXPECT_FALSE(Forms::find<frmConfigSoft>());
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::CsvTitleLine], 0);
}

// The questions that lose work when agreed to, answered with Enter as they show: nothing is lost.
TEST_F(DialogKeysTest, EnterAnswersADestructiveQuestionWithItsSafeButton) {
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    editor->xcmdPageAdd_Click();
    ASSERT_EQ(Report::get().RptPageCount, 2);
    // Enter where the keyboard is once the question shows; a question without the keyboard is
    // closed instead, so the wait ends either way.
    QTimer::singleShot(0, [] {
        frmError* shown = Forms::find<frmError>();
        if (!shown) return;
        if (shown->isAncestorOf(QApplication::focusWidget()))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            shown->unload();
    });
    editor->xcmdPageDel_Click();
    EXPECT_EQ(General::Channel().ErrorResult, 1) << "answered with the close button";
    EXPECT_EQ(Report::get().RptPageCount, 2) << "the page stays";
}

} // namespace
