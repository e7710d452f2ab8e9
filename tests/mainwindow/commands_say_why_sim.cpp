// Commands the program does not carry out, as a user meets them on every path that links, unlinks
// or re-texts the windows: each button shows itself unavailable, its own tip says why (and shows on
// the disabled button), and a click on it changes nothing.
#include "core/Notices.h"
#include "instrument/frmDevInfo.h"
#include "link/ConnectTestSupport.h"
#include "reports/Report.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace ConnectTest;

namespace {

class UnavailableCommandsTest : public ConnectSimTest {
protected:
    void TearDown() override {
        QToolTip::hideText();
        if (frmDevInfo* info = Forms::find<frmDevInfo>()) info->unload();
        ConnectSimTest::TearDown();
    }
    void clickConnectIcon() {
        QLabel* icon = main->imgMainTools[0];
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    }
};

TEST_P(UnavailableCommandsTest, EachShowsItselfUnavailableWithItsTipOnEveryPath) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    main->resize(1200, 900);
    main->show();
    TestSupport::UseEnglishTexts({});
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());

    struct Button {
        const char* name;
        std::function<QPushButton*()> button;
        int reason;
    };
    const auto devInfo = [] { return Forms::find<frmDevInfo>(); };
    const Button buttons[] = {
        {"Rename", [tools] { return tools->xcmdRename; }, Txt::ToolsNoFileChanges},
        {"Delete", [tools] { return tools->xcmdDelete; }, Txt::ToolsNoFileChanges},
        {"Restore the configuration", [tools] { return tools->xcmdRestoreConfig; },
         Txt::ToolsNoConfigChanges},
        {"Edit the configuration", [tools] { return tools->xcmdEditConfig; }, Txt::ToolsNoConfigChanges},
        {"Save the configuration", [tools] { return tools->xcmdSaveConfig; }, Txt::ToolsNoConfigChanges},
        {"Send the reference", [tools] { return tools->xcmdSendDevDiff; }, Txt::ToolsNoReferenceSent},
        {"Make a report", [devInfo] { return devInfo() ? devInfo()->xcmdMakeReport : nullptr; },
         Txt::InfoNoReport},
    };
    // The link of the test's path, while a Bluetooth transfer stands in for it.
    int16_t linked = LinkType::Usb;
    struct Reach {
        const char* name;
        std::function<void()> reach;
    };
    const Reach paths[] = {
        {"the panel without an instrument", [] {}},
        {"connected by the connect icon",
         [this, tools] {
             clickConnectIcon();
             ASSERT_TRUE(LinkState::Get().Connected);
             // The information window opens for a linked instrument only.
             main->mnuHelpDevInfo_Click();
             ASSERT_TRUE(Forms::find<frmDevInfo>());
             // What connecting enables is enabled: the buttons that do talk to the instrument.
             EXPECT_TRUE(tools->xcmdGetDevAlarms->isEnabled());
             EXPECT_TRUE(tools->xcmdOpen->isEnabled());
         }},
        {"the language re-applied",
         [] {
             for (int n : {Txt::ToolsNoFileChanges, Txt::ToolsNoConfigChanges, Txt::ToolsNoReferenceSent,
                           Txt::InfoNoReport, Txt::ToolsRename, Txt::InfoMakeReport})
                 LanguageManager::LangText()[n] += QStringLiteral(" (B)");
             emit Notices::get().languageChanged();
             // The information window takes the language when it opens.
             Forms::find<frmDevInfo>()->unload();
             Forms::get<frmDevInfo>();
         }},
        {"disconnected by the connect icon",
         [this] {
             clickConnectIcon();
             ASSERT_FALSE(LinkState::Get().Connected);
         }},
        {"a Bluetooth transfer taken",
         [&linked] {
             linked = LinkState::Get().Transport;
             LinkState::Get().Transport = LinkType::Bluetooth;
             emit Notices::get().transferDone();
         }},
        {"connected again",
         [this, &linked] {
             LinkState::Get().Transport = linked;
             clickConnectIcon();
             ASSERT_TRUE(LinkState::Get().Connected);
         }},
    };
    for (const Reach& path : paths) {
        SCOPED_TRACE(path.name);
        ASSERT_NO_FATAL_FAILURE(path.reach());
        ASSERT_EQ(Forms::find<frmTools>(), tools);
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.name);
            QPushButton* button = b.button();
            if (!button) continue; // the information window is not open yet
            EXPECT_FALSE(button->isEnabled());
            const QString tip = LanguageManager::LangText()[b.reason];
            ASSERT_FALSE(tip.isEmpty());
            EXPECT_EQ(button->toolTip(), tip);
            EXPECT_FALSE(button->text().isEmpty()) << "the button keeps its caption";

            // The user rests the pointer on it: the disabled button shows its tip.
            QToolTip::hideText();
            const QPoint centre = button->rect().center();
            QHelpEvent rest(QEvent::ToolTip, centre, button->mapToGlobal(centre));
            QApplication::sendEvent(button, &rest);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), tip);

            // A click changes nothing: no command, nothing sent, no message.
            QSignalSpy clicked(button, &QPushButton::clicked);
            instrument->clearRequests();
            const size_t shown = boxes.shown.size();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(clicked.count(), 0);
            EXPECT_TRUE(instrument->requests().empty());
            EXPECT_EQ(boxes.shown.size(), shown);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, UnavailableCommandsTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

} // namespace
