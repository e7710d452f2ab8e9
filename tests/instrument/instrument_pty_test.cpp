// The instrument windows end to end with the simulator on a pseudo-terminal: print-outs received
// at both rates and exported, and the lab-mode window over a real connection.
#include "../link/ConnectTestSupport.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/TextExport.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/MDIMain.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace ConnectTest;

namespace {

// Waits, handling events, until the condition holds or the limit passes.
bool WaitFor(const std::function<bool()>& condition, int limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        WaitPumping(20);
    }
    return true;
}

// With TARNOVISTA_DOCS_DIR set, the window's picture for the README.
void SaveDocsPicture(ChildWindow& window, const char* name) {
    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (!docs.isEmpty()) {
        EXPECT_TRUE(window.outer()->grab().save(docs + QLatin1Char('/') + QLatin1String(name)));
    }
}

class InstrumentPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        for (int n : {43, 44, 50, 493, 494, 495, 509})
            LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        for (int n = 400; n <= 417; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{2}; // (the receiver's close question: discard)
        });
    }
    void TearDown() override {
        main.reset();
        path.detach();
        commands.reset();
        instrument.reset();
        General::SetMessagePresenter({});
        General::SetMessageCloser({});
        CommonDialog::SetHandler({});
        ResetProgramState();
        LanguageManager::Reset();
    }

    void start(const QString& fixture) {
        path.detach();
        commands.reset();
        instrument.reset();
        ASSERT_NO_FATAL_FAILURE(StartSimulator(fixture, Path::Serial, path, instrument, commands));
    }

    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    LinkTest::LinkStateScope scope;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    std::unique_ptr<MDIMain> main;
    std::vector<General::MessageRequest> messages;
};

TEST_F(InstrumentPtyTest, PrintoutsArriveWholeAtTheRightRateAndAfterTheSwitchAtTheOther) {
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("model = 0x0105\n")));
    ConfigManager::CfgInt()[CfgI::ReceiverFormat] = 1; // PC format
    frmTextTerminal* receiver = Forms::get<frmTextTerminal>(Workspace::get());
    const QByteArray first = SimSerialLink::Printout(QStringLiteral("TV-105"), QStringLiteral("RUN0042"), 12);
    path.serial->print(first, 38400);
    ASSERT_TRUE(WaitFor([&] { return receiver->ScreenText() == CodePage::ToUnicode(first); }))
        << qPrintable(receiver->ScreenText());
    EXPECT_EQ(path.serial->garbled(), 0);
    if (!qEnvironmentVariableIsEmpty("TARNOVISTA_DOCS_DIR")) {
        // The picture shows the program's own texts.
        folder.copyData(QStringLiteral("Lang_00.lng"));
        LanguageManager::LoadLanguageFile();
        InstrumentTexts::ApplyTerminalTexts(*receiver);
        SaveDocsPicture(*receiver, "text-receiver.png");
        for (int n = 400; n <= 417; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }

    // The instrument now prints on paper at 9600, into a receiver opened anew in the PC format: the
    // first byte shows the wrong rate. (A receiver that received a print-out at a rate keeps it.)
    receiver->unload();
    receiver = Forms::get<frmTextTerminal>(Workspace::get());
    const QByteArray second =
        SimSerialLink::Printout(QStringLiteral("TV-105"), QStringLiteral("RUN0043"), 12);
    path.serial->print(second, 9600);
    ASSERT_TRUE(WaitFor([&] {
        return !path.serial->printing() && receiver->lblPanel[0]->text().endsWith(": T405") &&
               !receiver->ScreenText().isEmpty();
    }));
    ASSERT_TRUE(WaitFor([&] { return receiver->ScreenText().size() > 60; }));
    EXPECT_TRUE(receiver->aoptRecvPaper->isChecked());
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], 1);
    // What was sent before the switch is lost, and a line of its own says how much; the rest arrived
    // as sent.
    ASSERT_EQ(receiver->LossMarks().size(), 1u);
    const QString got = TextExport::WithoutMarks(receiver->ScreenText(), receiver->LossMarks());
    EXPECT_GT(path.serial->garbled(), 0);
    EXPECT_LT(got.size(), second.size());
    const QString rest = CodePage::ToUnicode(second.right(got.size() - 1));
    EXPECT_TRUE(got.endsWith(rest)) << qPrintable(got);
    EXPECT_EQ(receiver->LossMarks()[0].start, 0);
    messages.clear();

    // And exported as a table.
    const QString file = folder.file("table.csv");
    CommonDialog::SetHandler([&](const CommonDialog::Request&) {
        CommonDialog::Result r;
        r.accepted = true;
        r.fileName = file;
        return r;
    });
    EXPECT_TRUE(receiver->ExportTextTable());
    for (const auto& m : messages) ADD_FAILURE() << qPrintable(m.text);
    QFile table(file);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString written = TestSupport::SystemText(table.readAll());
    EXPECT_TRUE(written.startsWith(QStringLiteral("\"  RUN0043\"\r\n\"  \";1;21.5\r\n\"\u00B0C\"\r\n")))
        << qPrintable(written.left(80));
    EXPECT_TRUE(messages.empty());

    // Closed (the text discarded), the receiver hands the port back at the link's rate.
    receiver->unload();
    EXPECT_EQ(DualComm::MSComm1().Settings, "38400,n,8,1");
}

TEST_F(InstrumentPtyTest, LabModeOverARealConnection) {
    main = std::make_unique<MDIMain>(MDIMain::Services{});
    main->resize(1200, 900); // room for the whole lab-mode window
    // The main window's message window takes the messages; the test records them instead.
    General::SetMessagePresenter([this](const General::MessageRequest& r) {
        messages.push_back(r);
        return uint8_t{0};
    });
    // Not linked.
    main->mnuWinLab->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().text, "T494");

    struct Case {
        const char* fixture;
        ConnectSequence::Outcome outcome;
        const char* refusal;
    };
    const Case refused[] = {
        {"model = 0x0105\nbootloader = 0x80\n", ConnectSequence::Outcome::BootLoader, "T493"},
        {"model = 0x0105\nenables = 0\n", ConnectSequence::Outcome::Connected, "T495"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.refusal);
        // Each refused instrument on a fresh link.
        const LinkScope fresh;
        ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.fixture)));
        RecordingDisplay display;
        ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), c.outcome);
        messages.clear();
        main->mnuWinLab->trigger();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.back().text, c.refusal);
        EXPECT_EQ(Forms::find<frmLabMode>(), nullptr);
        path.detach();
        ResetProgramState();
    }

    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral(
        "model = 0x0105\nenables = 0x400\nscript.labkey = Zero, 0x0C00\nscript.labkey = Hold, 0x8000\n")));
    RecordingDisplay display;
    ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), ConnectSequence::Outcome::Connected);
    if (!qEnvironmentVariableIsEmpty("TARNOVISTA_DOCS_DIR")) {
        // The picture shows the program's own texts, which the window takes when it is made.
        folder.copyData(QStringLiteral("Lang_00.lng"));
        LanguageManager::LoadLanguageFile();
    }
    messages.clear();
    main->mnuWinLab->trigger();
    EXPECT_TRUE(messages.empty());
    frmLabMode* lab = Forms::find<frmLabMode>();
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->lblDevModel->text(), "TV-105Pro");
    EXPECT_TRUE(lab->xcmdLabKey[0]->isVisibleTo(lab));
    EXPECT_EQ(lab->xcmdLabKey[0]->text(), "Zero");
    EXPECT_FALSE(lab->xcmdLabKey[1]->isVisibleTo(lab));

    // Two seconds open: the live-value timer never asks the instrument.
    const size_t before = instrument->requests().size();
    WaitPumping(2000);
    // A copy of the requests: each call makes a new one.
    const auto requests = instrument->requests();
    for (size_t i = before; i < requests.size(); ++i) {
        const auto& r = requests[i];
        EXPECT_NE((r[0] << 8) | r[1], 0x2113);
    }
    EXPECT_EQ(lab->lblMeasureOne->text(), "999.99");
    SaveDocsPicture(*lab, "lab-mode.png");

    // A new connection runs DoFusion: the key table changed meanwhile.
    DevTables::Get().LabKeys[0].Code = 0x8000;
    lab->DoFusion();
    EXPECT_FALSE(lab->xcmdLabKey[0]->isVisibleTo(lab));
    LinkState::Get().Connected = false;
    ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), ConnectSequence::Outcome::Connected);
    EXPECT_TRUE(lab->xcmdLabKey[0]->isVisibleTo(lab));
}

} // namespace
