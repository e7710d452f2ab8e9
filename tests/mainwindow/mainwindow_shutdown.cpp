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
            calls.push_back(QStringLiteral("end %1 (receiver %2)").arg(value).arg(TermWinState()));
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
    LinkState::Get().Connected = true;
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    Report::get().RptObjs[1][0].Used = true; // an object the report was not saved with
    Report::get().RptSaved = false;
    Forms::get<frmTextTerminal>(Workspace::get());
    ASSERT_EQ(RptWinState(), WinState::Open);
    ASSERT_EQ(TermWinState(), WinState::Open);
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
    EXPECT_EQ(TermWinState(), WinState::Open);
    EXPECT_TRUE(calls.empty()) << "no closing command, the USB device stays open";
}

TEST_F(MainShutdownTest, AcceptedExitClosesWindowsThenEndsTheSession) {
    LinkState::Get().Connected = true;
    const QPointer<frmReport> editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    Report::get().RptObjs[1][0].Used = true; // an object the report was not saved with
    Report::get().RptSaved = false;
    Forms::get<frmTextTerminal>(Workspace::get());
    MessageUser user({2}); // the extra button: close the editor
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(configWritten());
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
    EXPECT_EQ(editor ? editor->RptCloseCancel : 0, 0) << "an editor that is gone closed";
    EXPECT_FALSE(Forms::find<frmReport>());
    EXPECT_EQ(TermWinState(), WinState::NotLoaded);
    EXPECT_EQ(calls,
              (std::vector<QString>{QStringLiteral("end 800 (receiver 0)"), QStringLiteral("close usb")}));
}

TEST_F(MainShutdownTest, InstrumentInBootLoaderGetsNoClosingCommand) {
    LinkState::Get().Connected = true;
    LinkState::Get().BootLoaderFlags = 0x80;
    EXPECT_FALSE(window->QueryUnload());
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("close usb")});
}

TEST_F(MainShutdownTest, WithoutInstrumentNothingIsSent) {
    EXPECT_FALSE(window->QueryUnload());
    EXPECT_TRUE(configWritten());
    EXPECT_TRUE(calls.empty());
}

// A settings file that did not read at start-up is the user's: the program ran on what it could
// read and on the fall-backs of its loaders (those are no change by the user), and the exit leaves
// the file as it was: a damaged field (the first, or the language's, which the language loader
// then falls back from), an empty file, a file of too many fields.
TEST(MainShutdown, SettingsFileThatDidNotReadOutlivesTheExit) {
    struct Row {
        const char* name;
        std::function<QByteArray(QList<QByteArray>)> damage;
    };
    const Row rows[] = {
        {"first field",
         [](QList<QByteArray> fields) {
             fields[0] = "red";
             return fields.join('|');
         }},
        {"language field",
         [](QList<QByteArray> fields) {
             fields[28] = "p";
             return fields.join('|');
         }},
        {"202 fields",
         [](const QList<QByteArray>& fields) { return fields.join('|') + QByteArray(202, '|'); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetModules();
        TestSupport::ProgramFolderScope folder;
        TestSupport::MessageBoxRecorder boxes;
        for (const char* name : {"Tarnovista.cfg", "Lang_00.lng", "basics.uni"})
            folder.copyData(QString::fromLatin1(name));
        const QByteArray damaged = row.damage(folder.read(QStringLiteral("Tarnovista.cfg")).split('|'));
        folder.write(QStringLiteral("Tarnovista.cfg"), damaged);
        auto window = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        window->Load();
        ASSERT_GE(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error: Get Config"));
        EXPECT_TRUE(window->close());
        EXPECT_EQ(folder.read(QStringLiteral("Tarnovista.cfg")), damaged);
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Tarnovista.cfg.bak"))));
        window.reset();
    }
}

// An empty settings file holds nothing of the user's: the program starts as without one, without a
// word, the exit writes it whole, and the next start reads it.
TEST(MainShutdown, EmptySettingsFileIsWrittenWholeAtTheExit) {
    ResetModules();
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    for (const char* name : {"Lang_00.lng", "basics.uni"}) folder.copyData(QString::fromLatin1(name));
    folder.write(QStringLiteral("Tarnovista.cfg"), QByteArray());
    auto window = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    window->Load();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(folder.read(QStringLiteral("Tarnovista.cfg")).count('|'), ConfigManager::FieldCount);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Tarnovista.cfg.bak"))));

    ResetModules();
    window = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    window->Load();
    EXPECT_TRUE(boxes.shown.empty()) << "the next start reads the file";
    window.reset();
}

} // namespace
