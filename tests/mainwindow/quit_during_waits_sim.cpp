// The desktop ending its session (SIGTERM) at each kind of wait the program runs: a download over
// USB and over RS-232, a connection, a reception of printed text, a Bluetooth burst, the questions
// about an unsaved report and an unsaved data file, File > Exit chosen during a download, and File >
// Exit's questions on screen (the unsaved data file, then the unsaved report). Each wait gives up as its
// Cancel would, nothing half-received is kept, no question is asked after the signal, the settings are
// written and the main window closes, without waiting for the rest of the wait.
#include "../link/ConnectTestSupport.h"
#include "SimBluetooth.h"
#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/frmError.h"
#include "data/DataFile.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/TextReception.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "reports/Report.h"
#include "reports/frmReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <csignal>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

// Unit 0 counts micrometres; one long file in the logger, so its download takes many packets.
QString Instrument() {
    QString text = QStringLiteral("model = 0x0105\nunit = 0\nfile = LONG\n");
    for (int line = 0; line < 400; ++line) text += QStringLiteral("line = 11 12 13 14 15 16 17 18 19 20\n");
    return text;
}

class QuitDuringWaitTest;

struct Case {
    const char* name;
    Path path = Path::Usb;
    bool connect = true;
    // Sets the wait up and runs it; the signal comes inside it (at the instrument's nth request
    // from now, or as the row arranges).
    std::function<void(QuitDuringWaitTest&)> run;
    int atRequest = 0; // 0: the row raises the signal itself
    std::function<void(QuitDuringWaitTest&)> check = [](QuitDuringWaitTest&) {};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void RaiseSoon() {
    QMetaObject::invokeMethod(
        qApp, [] { std::raise(SIGTERM); }, Qt::QueuedConnection);
}

class QuitDuringWaitTest : public ::testing::TestWithParam<Case> {
public:
    void SetUp() override {
        ResetProgramState();
        UseProgramSettingsAndTexts(folder);
    }
    void TearDown() override {
        TextReception::SetPort(nullptr);
        if (frmTextTerminal* w = Forms::find<frmTextTerminal>()) w->unload();
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        main.reset();
        General::SetMessagePresenter({});
        General::SetMessageCloser({});
        blue.close();
        qunsetenv("TARNOVISTA_COM8");
        path.detach();
        commands.reset();
        instrument.reset();
        ResetProgramState();
        LanguageManager::Reset();
    }

    void start(const Case& c) {
        ASSERT_NO_FATAL_FAILURE(StartSimulator(Instrument(), c.path, path, instrument, commands));
        MDIMain::Services services;
        services.endSession = [](int16_t value) { DevCommands::EndSession(value); };
        services.closeUsbDevice = MyUSB_Lib::CloseDevice;
        main = std::make_unique<MDIMain>(std::move(services));
        main->show();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            if (r.wait) questions.push_back(r.title + QStringLiteral(": ") + r.text);
            return uint8_t{1};
        });
        QObject::connect(&Notices::get(), &Notices::autoConnectPaused, main.get(),
                         [this](int) { paused = QuitSignals::Requested(); });
        if (!c.connect) return;
        ASSERT_TRUE(ConnectInstrument());
    }

    // The signal posted when the instrument sees the nth request from now: it comes inside the wait
    // for that request's answer.
    void signalAtRequest(int nth) {
        auto seen = std::make_shared<std::atomic<int>>(0);
        instrument->setObserver([seen, nth, this](const SimInstrument::Packet&) {
            ++requestsSeen;
            if (++*seen == nth) RaiseSoon();
        });
    }

    void download() { DoubleClickListedFile(*Forms::find<frmTools>(), 0); }

    // File > Exit over a downloaded file never saved (and, with a report, over an unsaved report):
    // the message window asks, as it asks the user. The signal comes while the question whose text
    // starts with text `signalAt` is on screen; a question before it is answered with Discard. A
    // question still on screen once the signal was taken up counts as asked after it.
    void exitWhileAsked(int signalAt, bool withReport) {
        download();
        ASSERT_TRUE(AnySlotFilled());
        if (withReport) {
            QPointer<frmReport> report = Forms::get<frmReport>(Workspace::get(), Report::get());
            report->xcmdPageAdd_Click();
            ASSERT_TRUE(Report::get().HasContent());
            Report::get().RptSaved = false;
        }
        frmError::InstallPresenter();
        const auto& t = LanguageManager::LangText();
        bool raised = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            frmError* question = Forms::find<frmError>();
            if (!question || !question->isVisible()) return;
            const QString text = question->lblErrorMsg->text();
            if (QuitSignals::Requested()) {
                // Still asking after the signal: recorded, and answered so the test ends.
                user.stop();
                questions.push_back(question->lblErrorTitle->text() + QStringLiteral(": ") + text);
                question->xcmdClose->click();
            } else if (!raised && text.startsWith(t[signalAt])) {
                raised = true;
                std::raise(SIGTERM);
            } else if (!raised && text.startsWith(t[Txt::UnsavedChanges])) {
                question->xcmdExtraKey->click(); // Discard
            }
        });
        user.start(5);
        main->mnuFileExit->trigger();
        EXPECT_TRUE(raised) << "the question was on screen";
    }

    static bool AnySlotFilled() {
        for (int s = 0; s < GridShared::SlotCount; ++s)
            if (Workspace::get().slot(s).FileInfo.InUse) return true;
        return false;
    }

    TestSupport::MessageBoxRecorder boxes;
    LinkTest::LinkStateScope scope;
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    SimBluetoothLink blue;
    std::unique_ptr<MDIMain> main;
    std::vector<QString> questions;
    std::atomic<int> requestsSeen{0};
    bool paused = false; // the USB device's settling pause ran after the signal
    int received = 0;    // what a reception took
};

// A port that never stops sending: a print-out that runs on.
class EndlessPort : public TextReception::Port {
public:
    std::function<void(int)> onRead;
    std::optional<uint8_t> ReadByte() override {
        DoEvents();
        ++reads;
        if (onRead) onRead(reads);
        return reads == 1 ? uint8_t{13} : uint8_t{'x'};
    }
    int Waiting() override { return 64; }
    void Drop(int) override {}
    bool Open(const QString&) override { return true; }
    int16_t Number() override { return 1; }
    int64_t NowMs() override { return clock.elapsed(); }
    int reads = 0;
    QElapsedTimer clock;
};

const Case Cases[] = {
    {.name = "UsbDownload",
     .run = [](QuitDuringWaitTest& t) { t.download(); },
     .atRequest = 4,
     .check = [](QuitDuringWaitTest&) { EXPECT_FALSE(QuitDuringWaitTest::AnySlotFilled()); }},
    {.name = "SerialDownload",
     .path = Path::Serial,
     .run = [](QuitDuringWaitTest& t) { t.download(); },
     .atRequest = 4,
     .check = [](QuitDuringWaitTest&) { EXPECT_FALSE(QuitDuringWaitTest::AnySlotFilled()); }},
    {.name = "Connect",
     .connect = false,
     .run =
         [](QuitDuringWaitTest&) {
             RecordingDisplay display;
             EXPECT_NE(ConnectSequence::DoConnect(Workspace::get(), display), Outcome::Connected);
         },
     .atRequest = 2,
     .check =
         [](QuitDuringWaitTest&) { EXPECT_FALSE(LinkState::Get().Connected) << "no half-made connection"; }},
    {.name = "TextReception",
     .connect = false,
     .run =
         [](QuitDuringWaitTest& t) {
             EndlessPort port;
             port.clock.start();
             port.onRead = [](int reads) {
                 if (reads == 2000) RaiseSoon();
             };
             TextReception::SetPort(&port);
             LinkState::Get().Transport = LinkType::Serial;
             QPointer<frmTextTerminal> w = Forms::get<frmTextTerminal>(Workspace::get());
             // The window's timer takes what waits at every tick; the signal comes inside the
             // reception, which asks nothing of the closing program.
             EXPECT_TRUE(QTest::qWaitFor([] { return QuitSignals::Requested(); }, 10000));
             t.received = port.reads;
             TextReception::SetPort(nullptr);
         },
     .check = [](QuitDuringWaitTest& t) { EXPECT_LT(t.received, 100000) << "the reception ran on"; }},
    {.name = "BluetoothReception",
     .connect = false,
     .run =
         [](QuitDuringWaitTest& t) {
             QString error;
             ASSERT_TRUE(t.blue.open(&error)) << qPrintable(error);
             qputenv("TARNOVISTA_COM8", t.blue.path().toLocal8Bit());
             LinkState::Get().BluePort = 8;
             ASSERT_TRUE(Bluetooth::OpenPort(QStringLiteral("38400,n,8,1")));
             t.blue.pushEndless(QByteArray("\x7FKLV 1 2 F1 25/12/19 10:30\r\nROW= 1 10 20\r\n"));
             ASSERT_TRUE(Bluetooth::MSComm2().WaitForInput(5000, true));
             RaiseSoon(); // taken up inside the reception's waits
             Bluetooth::PollReception();
             EXPECT_TRUE(Bluetooth::Get().BlueText.isEmpty()) << "nothing half-received is kept";
             t.blue.close();
         }},
    {.name = "UnsavedReportQuestion",
     .connect = false,
     .run =
         [](QuitDuringWaitTest&) {
             QPointer<frmReport> report = Forms::get<frmReport>(Workspace::get(), Report::get());
             report->xcmdPageAdd_Click();
             ASSERT_TRUE(Report::get().HasContent());
             Report::get().RptSaved = false;
             std::raise(SIGTERM);
         }},
    {.name = "UnsavedFileQuestion",
     .run =
         [](QuitDuringWaitTest& t) {
             // A downloaded file was never saved: closing its window asks whether to discard it.
             t.download();
             ASSERT_TRUE(QuitDuringWaitTest::AnySlotFilled());
             std::raise(SIGTERM);
         }},
    {.name = "ExitChosenDuringADownload",
     .run =
         [](QuitDuringWaitTest& t) {
             // The user's File > Exit inside the download waits for it; the signal comes later in
             // the same wait, and the unsaved report is never asked about.
             QPointer<frmReport> report = Forms::get<frmReport>(Workspace::get(), Report::get());
             report->xcmdPageAdd_Click();
             ASSERT_TRUE(Report::get().HasContent());
             Report::get().RptSaved = false;
             t.instrument->setObserver([&t](const SimInstrument::Packet&) {
                 ++t.requestsSeen;
                 if (t.requestsSeen == 3)
                     QMetaObject::invokeMethod(
                         qApp, [&t] { t.main->mnuFileExit->trigger(); }, Qt::QueuedConnection);
                 if (t.requestsSeen == 6) RaiseSoon();
             });
             t.download();
         }},
    {.name = "ExitUnsavedFileQuestionOnScreen",
     .run = [](QuitDuringWaitTest& t) { t.exitWhileAsked(Txt::UnsavedChanges, false); }},
    {.name = "ExitUnsavedReportQuestionOnScreen",
     .run = [](QuitDuringWaitTest& t) { t.exitWhileAsked(Txt::ReportDiscardQuestion, true); }},
};

TEST_P(QuitDuringWaitTest, ProgramEndsWithoutWaitingForTheWait) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c));
    QuitSignals quit(main.get());
    ASSERT_TRUE(quit.installed());
    // The settings come anew from the close.
    const QString settings = ConfigManager::ConfigPath();
    ASSERT_TRUE(QFile::remove(settings));
    if (c.atRequest > 0) signalAtRequest(c.atRequest);
    int requestsAtSignal = -1;
    QElapsedTimer sinceSignal;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QuitSignals::Requested() && !sinceSignal.isValid()) {
            sinceSignal.start();
            requestsAtSignal = requestsSeen;
        }
    });
    watch.start(1);

    c.run(*this);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->isVisible(); }, 10000))
        << "the main window stays open";
    watch.stop();
    ASSERT_TRUE(QuitSignals::Requested()) << "the signal came inside the wait";
    if (instrument) instrument->setObserver({});
    c.check(*this);
    EXPECT_TRUE(questions.empty()) << qPrintable(questions.empty() ? QString() : questions.front());
    EXPECT_FALSE(paused) << "the USB device's pause held the end";
    EXPECT_TRUE(QFile::exists(settings)) << "settings written at the close";
    // No save was cut off in the program folder.
    const QStringList leftovers =
        QDir(folder.path()).entryList({QStringLiteral(".*.saving-*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(' '));
    // After the signal at most the exchange under way, the stop of a long read and the closing
    // command went out.
    if (c.atRequest > 0 && requestsAtSignal >= 0) {
        EXPECT_LE(requestsSeen - requestsAtSignal, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, QuitDuringWaitTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
