// The main window's shut-down: configuration first, the report editor may refuse, then the text
// receiver, the closing command and the USB device.
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"
#include "reports/Report.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <memory>

using namespace MainWindowTest;

namespace {

class MainShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        s.endSession = [this](int16_t value) {
            calls.push_back(QStringLiteral("end %1 (receiver %2)").arg(value).arg(TermWinState));
        };
        s.closeUsbDevice = [this] { calls.push_back(QStringLiteral("close usb")); };
        window = std::make_unique<MDIMain>(std::move(s));
        window->Load();
    }
    void TearDown() override { window.reset(); }

    bool configWritten() const { return QFileInfo::exists(folder.file(QStringLiteral("Tarnovista.cfg"))); }

    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    std::unique_ptr<MDIMain> window;
    std::vector<QString> calls;
};

TEST_F(MainShutdownTest, RefusingReportEditorKeepsEverythingOpenButTheConfigurationIsWritten) {
    LinkState::Connected = true;
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    Report::get().RptObjs[1][0].Used = true; // an object the report was not saved with
    Report::get().RptSaved = false;
    Forms::get<frmTextTerminal>();
    ASSERT_EQ(RptWinState, WinState::Open);
    ASSERT_EQ(TermWinState, WinState::Open);
    MessageUser user({1}); // the close button of the question: keep the editor
    window->mnuFileExit->trigger();
    ASSERT_EQ(user.seen.size(), 1u);
    EXPECT_EQ(user.seen[0].title, QStringLiteral("T920"));
    EXPECT_EQ(user.seen[0].text, QStringLiteral("T507"));
    EXPECT_EQ(user.seen[0].extraCaption, QStringLiteral("T53"));
    EXPECT_EQ(editor->RptCloseCancel, 1);
    EXPECT_TRUE(configWritten());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Forms::find<frmReport>());
    EXPECT_EQ(TermWinState, WinState::Open);
    EXPECT_TRUE(calls.empty()) << "no closing command, the USB device stays open";
}

TEST_F(MainShutdownTest, AcceptedExitClosesWindowsThenEndsTheSession) {
    LinkState::Connected = true;
    const QPointer<frmReport> editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    Report::get().RptObjs[1][0].Used = true; // an object the report was not saved with
    Report::get().RptSaved = false;
    Forms::get<frmTextTerminal>();
    MessageUser user({2}); // the extra button: close the editor
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(configWritten());
    EXPECT_EQ(RptWinState, WinState::NotLoaded);
    EXPECT_EQ(editor ? editor->RptCloseCancel : 0, 0) << "an editor that is gone closed";
    EXPECT_FALSE(Forms::find<frmReport>());
    EXPECT_EQ(TermWinState, WinState::NotLoaded);
    EXPECT_EQ(calls,
              (std::vector<QString>{QStringLiteral("end 800 (receiver 0)"), QStringLiteral("close usb")}));
}

TEST_F(MainShutdownTest, InstrumentInBootLoaderGetsNoClosingCommand) {
    LinkState::Connected = true;
    LinkState::BootLoaderFlags = 0x80;
    EXPECT_FALSE(window->QueryUnload());
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("close usb")});
}

TEST_F(MainShutdownTest, WithoutInstrumentNothingIsSent) {
    EXPECT_FALSE(window->QueryUnload());
    EXPECT_TRUE(configWritten());
    EXPECT_TRUE(calls.empty());
}

// A settings file that did not read at start-up is the user's: the program ran on what it could
// read, nothing was changed, and the exit leaves the file as it was.
TEST(MainShutdown, SettingsFileThatDidNotReadOutlivesTheExit) {
    ResetModules();
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    folder.copyData(QStringLiteral("Tarnovista.cfg"));
    QList<QByteArray> fields = folder.read(QStringLiteral("Tarnovista.cfg")).split('|');
    fields[0] = "red";
    const QByteArray damaged = fields.join('|');
    folder.write(QStringLiteral("Tarnovista.cfg"), damaged);
    MDIMain::Services s = MDIMain::DefaultServices();
    s.loadLanguage = NumberTexts;
    s.loadUnits = [] {};
    auto window = std::make_unique<MDIMain>(std::move(s));
    window->Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error: Get Config"));
    EXPECT_EQ(ConfigManager::CfgLangList[9], 255) << "the fields after the bad one are read";
    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.read(QStringLiteral("Tarnovista.cfg")), damaged);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Tarnovista.cfg.bak"))));
}

} // namespace
