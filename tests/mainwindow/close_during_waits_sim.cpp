// Every window whose handler waits on the link (or on a question) closed by the user during that
// wait, against the simulated instrument: the handler ends as if nothing happened, the window closes
// once the wait is over, the files taken stay open, and the program's closing command never goes out
// inside an exchange or sequence.
#include "../link/ConnectTestSupport.h"
#include "core/ConfigManager.h"
#include "core/DevVarTags.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "core/frmError.h"
#include "data/DataFile.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/Form1.h"
#include "instrument/frmDebug.h"
#include "link/LinkBusy.h"
#include "platform/Basic.h"
#include "platform/Platform.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

// Unit 0 counts micrometres; two files in the logger.
const char* Instrument = "model = 0x0105\n"
                         "unit = 0\n"
                         "file = F0\nline = 11 12 7\n"
                         "file = F1\nline = 21 22 7\n";

class CloseDuringWaitTest;

// One waiting handler of one window: open what it needs (false when the set-up failed), run the
// handler, the user's close, and what must hold after the handler returned.
struct Case {
    const char* name;
    bool connect = true;
    std::function<QWidget*(CloseDuringWaitTest&)> prepare; // the window the user closes
    std::function<void(CloseDuringWaitTest&)> close;
    std::function<void(CloseDuringWaitTest&)> run;
    std::function<void(CloseDuringWaitTest&)> check;
    int atRequest = 1;        // the user closes when the instrument sees this request of the handler
    bool windowStays = false; // the user's act during the wait is a command, not a close
    // Files downloaded by the handler are new, so the close asks about each once the wait is over;
    // the user discards them.
    int unsavedQuestions = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CloseDuringWaitTest : public ConnectSimFixture<Case> {
public:
    void SetUp() override {
        ConnectSimFixture::SetUp();
        for (int n : {339, 340}) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
    void TearDown() override {
        if (instrument) instrument->setObserver({});
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        ConnectSimFixture::TearDown();
    }

    // The simulator, the main window on screen with a recorded closing command, and the
    // connection made (the tools panel opens on the file list).
    void start(bool connect) {
        ASSERT_NO_FATAL_FAILURE(ConnectSimFixture::start(QString::fromLatin1(Instrument)));
        MDIMain::Services services;
        services.endSession = [this](int16_t) {
            sessionEndedInsideWait.push_back(InsideWait() || LinkBusy::Busy());
        };
        services.openDataFile = [this] { main->OpenDataFile(); };
        main = std::make_unique<MDIMain>(std::move(services));
        main->show();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            if (r.kind & General::MessageKind::SecondExtraButton) {
                ++unsavedAsked;
                return uint8_t{2}; // discard
            }
            messages.push_back(r.text);
            return uint8_t{0};
        });
        if (!connect) return;
        ASSERT_TRUE(ConnectInstrument());
        main->scmbUnit_Click(2); // millimetres shown: the instrument holds micrometres
        ASSERT_EQ(UnitManager::CurUnit(), 1);
    }

    // The user's close, posted when the instrument sees the nth request from now: it runs inside
    // the wait for that request's answer, as a click would.
    void closeAtRequest(int nth, std::function<void()> close) {
        auto seen = std::make_shared<std::atomic<int>>(0);
        instrument->setObserver([this, seen, nth, close](const SimInstrument::Packet&) {
            if (++*seen != nth) return;
            QMetaObject::invokeMethod(
                qApp,
                [this, close] {
                    closedInsideWait = InsideWait();
                    ++closes;
                    close();
                },
                Qt::QueuedConnection);
        });
    }

    static int slotNamed(const QString& name) {
        for (int s = 0; s < GridShared::SlotCount; ++s)
            if (Workspace::get().slot(s).FileInfo.InUse && Workspace::get().slot(s).FileInfo.Name == name)
                return s;
        return -1;
    }
    void download(int item) { DoubleClickListedFile(*Forms::find<frmTools>(), item); }
    // The instrument's logger file `entry` as a data file on disk, saved as name (the slot it
    // passed through is free again and the entry not taken).
    void saveLoggerFile(int16_t entry, const QString& name) {
        FileSlot& spare = Workspace::get().slot(4);
        ASSERT_TRUE(DevScript::DownloadDlogFile(entry, spare));
        ASSERT_TRUE(GridShared::WriteDataFile(spare, dir.path(), name).ok);
        GridShared::FreeSlot(spare);
        LoggerDirectory::Get().DeviceDir[static_cast<size_t>(entry)].Downloaded = false;
    }

    using ConnectSimFixture::commands;
    using ConnectSimFixture::held;
    using ConnectSimFixture::main;
    using ConnectSimFixture::type;
    std::vector<QString> messages;
    int unsavedAsked = 0;
    std::vector<bool> sessionEndedInsideWait;
    bool closedInsideWait = false;
    int closes = 0;
    // Set by the rows: what the handler left, read before the window's deferred close runs.
    bool handlerResult = false;
    QTemporaryDir dir;
    TestSupport::FileDialogAnswers dialogs;
};

// The user's close icon of the tools panel, the data window and the report editor.
void CloseTools(CloseDuringWaitTest&) {
    if (frmTools* tools = Forms::find<frmTools>()) tools->imgClose_Click();
}

const Case Cases[] = {
    {.name = "ToolsPanelDownload",
     .prepare = [](CloseDuringWaitTest&) -> QWidget* { return Forms::find<frmTools>(); },
     .close = CloseTools,
     .run = [](CloseDuringWaitTest& t) { t.download(0); },
     .check =
         [](CloseDuringWaitTest&) {
             EXPECT_GE(CloseDuringWaitTest::slotNamed(QStringLiteral("F0")), 0) << "the file is open";
             EXPECT_TRUE(Forms::find<frmGrid>());
         },
     .atRequest = 2},
    {.name = "ToolsPanelReadAlarms",
     .prepare = [](CloseDuringWaitTest& t) -> QWidget* {
         t.commands->setMemory(
             static_cast<uint32_t>(
                 DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm].FarAddr),
             {0x07, 0xD0});
         return Forms::find<frmTools>();
     },
     .close = CloseTools,
     .run = [](CloseDuringWaitTest&) { Forms::find<frmTools>()->xcmdGetDevAlarms_Click(); },
     .check =
         [](CloseDuringWaitTest&) { EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 2.0f); }},
    {.name = "ToolsPanelSendAlarms",
     .prepare = [](CloseDuringWaitTest&) -> QWidget* {
         frmTools* tools = Forms::find<frmTools>();
         CloseDuringWaitTest::type(tools->txtAlarm[1], 2.5f);
         return tools;
     },
     .close = CloseTools,
     .run = [](CloseDuringWaitTest&) { Forms::find<frmTools>()->xcmdSendDevAlarms_Click(); },
     .check =
         [](CloseDuringWaitTest& t) {
             EXPECT_EQ(t.held(17), (std::vector<uint8_t>{0x09, 0xC4}));
             EXPECT_FALSE(DevCommands::Get().WriteEnabled) << "writing disabled again after the values";
         }},
    {.name = "ToolsPanelSetClock",
     .prepare = [](CloseDuringWaitTest&) -> QWidget* { return Forms::find<frmTools>(); },
     .close = CloseTools,
     .run = [](CloseDuringWaitTest&) { Forms::find<frmTools>()->xcmdSetClock_Click(); },
     .check = [](CloseDuringWaitTest& t) { EXPECT_TRUE(t.closedInsideWait); }},
    {.name = "DataWindowDuringADownloadIntoIt",
     .prepare = [](CloseDuringWaitTest& t) -> QWidget* {
         t.download(0);
         return Forms::find<frmGrid>();
     },
     .close = [](CloseDuringWaitTest&) { Forms::find<frmGrid>()->imgClose_Click(); },
     .run =
         [](CloseDuringWaitTest& t) {
             t.download(1);
             // The files close with the window, after the download has taken its file.
             t.handlerResult = CloseDuringWaitTest::slotNamed(QStringLiteral("F1")) >= 0;
         },
     .check =
         [](CloseDuringWaitTest& t) { EXPECT_TRUE(t.handlerResult) << "the download ended in its slot"; },
     .atRequest = 2,
     .unsavedQuestions = 2},
    {.name = "ServiceConsoleReadClock",
     .prepare = [](CloseDuringWaitTest&) -> QWidget* { return Forms::get<Form1>(Workspace::get()); },
     .close = [](CloseDuringWaitTest&) { Forms::find<Form1>()->unload(); },
     .run =
         [](CloseDuringWaitTest&) { Forms::find<Form1>()->button(QStringLiteral("cmd_ReadClock"))->click(); },
     .check = [](CloseDuringWaitTest& t) { EXPECT_TRUE(t.closedInsideWait); }},
    {.name = "DeveloperWindowRawPacket",
     .prepare = [](CloseDuringWaitTest&) -> QWidget* { return Forms::get<frmDebug>(); },
     .close = [](CloseDuringWaitTest&) { Forms::find<frmDebug>()->unload(); },
     .run = [](CloseDuringWaitTest&) { Forms::find<frmDebug>()->Command2_Click(); },
     .check = [](CloseDuringWaitTest& t) { EXPECT_TRUE(t.closedInsideWait); }},
    {.name = "MainWindowDuringADownload",
     .prepare = [](CloseDuringWaitTest& t) -> QWidget* { return t.main.get(); },
     .close = [](CloseDuringWaitTest& t) { t.main->mnuFileExit->trigger(); },
     .run = [](CloseDuringWaitTest& t) { t.download(0); },
     .check =
         [](CloseDuringWaitTest&) {
             EXPECT_GE(CloseDuringWaitTest::slotNamed(QStringLiteral("F0")), 0);
             EXPECT_TRUE(Forms::find<frmTools>()) << "the tools panel outlives the wait";
         },
     .atRequest = 2,
     .unsavedQuestions = 1},
    {.name = "FileOpenDuringADownload",
     .prepare = [](CloseDuringWaitTest& t) -> QWidget* {
         t.saveLoggerFile(1, QStringLiteral("DISK.tvd"));
         return Forms::find<frmTools>();
     },
     .close =
         [](CloseDuringWaitTest& t) {
             t.dialogs.answers.push_back(t.dir.filePath(QStringLiteral("DISK.tvd")));
             t.main->mnuFileDataOpen->trigger();
         },
     .run = [](CloseDuringWaitTest& t) { t.download(0); },
     .check =
         [](CloseDuringWaitTest&) {
             // The disk file took a slot of its own: the download, which had reserved its slot
             // before the wait, filled that one and wrote over nothing.
             const int downloaded = CloseDuringWaitTest::slotNamed(QStringLiteral("F0"));
             const int read = CloseDuringWaitTest::slotNamed(QStringLiteral("DISK"));
             ASSERT_GE(downloaded, 0);
             ASSERT_GE(read, 0) << "the disk file is still open";
             EXPECT_NE(downloaded, read);
             EXPECT_TRUE(Workspace::get().slot(read).FileInfo.FromDisk);
             EXPECT_FALSE(Workspace::get().slot(downloaded).FileInfo.FromDisk);
             std::vector<float> values;
             for (const GridShared::CellRec& r : Workspace::get().slot(read).Cells)
                 if (GridShared::KindOf(r) == GridShared::ItemValue) values.push_back(r.Value);
             EXPECT_EQ(values.size(), 3u) << "the disk file's readings (21 22 7), not the download's";
             EXPECT_EQ(Workspace::get().OpenGridCount, 2);
             ASSERT_TRUE(Forms::find<frmGrid>());
             const auto tabs = frmGrid::OpenFileSlots(Workspace::get());
             EXPECT_EQ(tabs,
                       (std::vector<uint8_t>{static_cast<uint8_t>(read), static_cast<uint8_t>(downloaded)}))
                 << "one tab for each file";
         },
     .atRequest = 2,
     .windowStays = true},
    {.name = "MainWindowDuringTheConnectSequence",
     .connect = false,
     .prepare = [](CloseDuringWaitTest& t) -> QWidget* { return t.main.get(); },
     .close = [](CloseDuringWaitTest& t) { t.main->close(); },
     .run =
         [](CloseDuringWaitTest& t) {
             RecordingDisplay display;
             t.handlerResult = ConnectSequence::DoConnect(Workspace::get(), display) == Outcome::Connected;
         },
     .check = [](CloseDuringWaitTest& t) { EXPECT_TRUE(t.handlerResult) << "the sequence ran to its end"; },
     .atRequest = 3},
};

TEST_P(CloseDuringWaitTest, WindowClosesAfterTheWaitAndTheHandlerEndsWhole) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.connect));
    QPointer<QWidget> window = c.prepare(*this);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isVisible());
    sessionEndedInsideWait.clear();
    instrument->clearRequests();
    closeAtRequest(c.atRequest, [this, &c] { c.close(*this); });

    c.run(*this);

    ASSERT_EQ(closes, 1) << "the user closed during the handler";
    EXPECT_TRUE(closedInsideWait);
    c.check(*this);
    if (c.windowStays) {
        EXPECT_TRUE(window && window->isVisible());
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 5000));
    }
    // The closing command went out once the link was free, and only when a session was open.
    for (bool inside : sessionEndedInsideWait) EXPECT_FALSE(inside) << "closing command inside a wait";
    EXPECT_TRUE(messages.empty()) << qPrintable(messages.empty() ? QString() : messages.front());
    EXPECT_EQ(unsavedAsked, c.unsavedQuestions) << "a question for each file downloaded, after the wait";
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseDuringWaitTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The report editor's question waits in the message window: the editor closed while it asks
// is closed after the answer, and the answer still acts on the report.
class ReportQuestionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override {
        main.reset();
        General::SetMessagePresenter({});
        General::SetMessageCloser({});
        ResetProgramState();
        LanguageManager::Reset();
    }
    const LinkScope link;
    TestSupport::MessageBoxRecorder boxes;
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(ReportQuestionTest, EditorClosedDuringItsQuestionClosesAfterTheAnswer) {
    main = std::make_unique<MDIMain>(MDIMain::Services{});
    main->show();
    frmError::InstallPresenter();
    QPointer<frmReport> report = Forms::get<frmReport>(Workspace::get(), Report::get());
    report->xcmdPageAdd_Click();
    ASSERT_EQ(Report::get().RptPageCount, 2);
    bool closedInsideWait = false;
    // The user closes the editor while the question is on screen, then answers it with yes.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        frmError* question = Forms::find<frmError>();
        if (!question || !question->isVisible() || !report) return;
        user.stop();
        closedInsideWait = InsideWait();
        report->imgClose_Click();
        question->xcmdExtraKey->click();
    });
    user.start(5);
    report->xcmdPageDel_Click();
    EXPECT_TRUE(closedInsideWait);
    EXPECT_EQ(Report::get().RptPageCount, 1) << "the answer deleted the page";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !report; }, 5000));
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
}

} // namespace
