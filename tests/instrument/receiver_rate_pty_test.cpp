// The text receiver on a pseudo-terminal whose instrument prints at the other rate than the format
// chosen, from the print-out's start: the first byte shows the wrong rate, the rate is switched once,
// and one mark names every byte that went (those that waited when the rule decided and those that
// came while the rate was switched, also when the program reads late); everything after the switch
// arrives as it was sent, also where the print-out pauses after the switch (mid-line or at a line
// end) for longer than the silence that ends a reception, and the user is told once.
#include "ReceiverFixture.h"
#include "SimSerialLink.h"
#include "core/LinkState.h"
#include "link/Link.h"
#include "link/TextReception.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

struct Case {
    const char* name;
    bool savedPc;     // the format chosen; the instrument prints at the other's rate
    double pauseAt;   // the share of the print-out after which it pauses (0: none)
    bool atLineEnd;   // the pause comes at the line end nearest (else in the middle of a line)
    int pauseMs;      //
    int readLateFrom; // the program reads nothing until this many bytes wait (0: it reads at once)
};

class ReceiverRateTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (int n = 400; n <= 417; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        LanguageManager::LangText()[Txt::ReceiverRateLostMark] = QStringLiteral("[%1 bytes dropped here]");
        LanguageManager::LangText()[Txt::ReceiverRateByteLostMark] = QStringLiteral("[%1 byte dropped here]");
        LanguageManager::LangText()[Txt::ReceiverRateLost] = QStringLiteral("another rate");
        QString error;
        ASSERT_TRUE(printer.open(&error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM7", printer.path().toLocal8Bit());
        LinkState::Get().ComPort = 7;
        LinkState::Get().Transport = LinkType::Serial;
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return uint8_t{2}; // (the close question is answered: discard)
        });
    }
    void TearDown() override {
        if (frmTextTerminal* w = Forms::find<frmTextTerminal>()) w->unload();
        DualComm::MSComm1().SetPortOpen(false);
        printer.close();
        qunsetenv("TARNOVISTA_COM7");
        General::SetMessagePresenter({});
    }

    // Pumps events until the condition holds (false after 20 s).
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 20000) return false;
            WaitPumping(5);
        }
        return true;
    }

    const LinkScope link;
    SimInstrument instrument;
    SimSerialLink printer{instrument};
    std::vector<QString> told;
    TestSupport::ProgramFolderScope folder;
};

TEST_P(ReceiverRateTest, OneSwitchOneMarkThatCountsEveryByteThatWentAndTheRestWhole) {
    const Case& c = GetParam();
    const int baud = c.savedPc ? 9600 : 38400;
    // At 9600 a short print-out, so that the test stays short.
    const QByteArray sent =
        SimSerialLink::Printout(QStringLiteral("TV-105"), QStringLiteral("RUN0042"), c.savedPc ? 60 : 200);
    ConfigManager::CfgInt()[CfgI::ReceiverFormat] = c.savedPc ? 1 : 0;
    frmTextTerminal* w = Forms::get<frmTextTerminal>(Workspace::get());
    ASSERT_TRUE(DualComm::MSComm1().PortOpen());
    SerialPortControl& port = DualComm::MSComm1();
    const std::function<void()> wake = port.OnBytesArrived;
    if (c.readLateFrom > 0) {
        // The program is held up: what comes waits at the port.
        port.OnBytesArrived = nullptr;
        w->TimerForRecv->stop();
    }
    qsizetype pauseAt = sent.size();
    if (c.pauseAt > 0) {
        pauseAt = static_cast<qsizetype>(c.pauseAt * static_cast<double>(sent.size()));
        if (c.atLineEnd) pauseAt = sent.indexOf("\r\n", pauseAt) + 2;
    }
    printer.print(sent.first(pauseAt), baud);
    if (c.readLateFrom > 0) {
        ASSERT_TRUE(WaitFor([&] { return port.InBufferCount() >= c.readLateFrom; }));
        port.OnBytesArrived = wake;
        w->TimerForRecv->start();
    }
    if (pauseAt < sent.size()) {
        ASSERT_TRUE(WaitFor([&] { return !printer.printing(); }));
        // The instrument pauses (the sender's time, not a wait for the program).
        QTest::qWait(c.pauseMs);
        printer.print(sent.sliced(pauseAt), baud, false);
    }
    const QString sentText = CodePage::ToUnicode(sent);
    ASSERT_TRUE(WaitFor([&] {
        return !printer.printing() && !TextReception::Receiving() && port.InBufferCount() == 0 &&
               w->ScreenText().endsWith(sentText.right(20));
    })) << qPrintable(w->ScreenText());

    // One mark, at the start, whose number is every byte missing there; the rest as it was sent.
    ASSERT_EQ(w->LossMarks().size(), 1u) << qPrintable(w->ScreenText());
    EXPECT_EQ(w->LossMarks()[0].start, 0);
    static const QRegularExpression mark(QStringLiteral("^\r\n\\[(\\d+) bytes? dropped here\\]\r\n"));
    const QRegularExpressionMatch m = mark.match(w->ScreenText());
    ASSERT_TRUE(m.hasMatch()) << qPrintable(w->ScreenText().left(80));
    const qsizetype dropped = m.captured(1).toLongLong();
    EXPECT_GE(dropped, c.readLateFrom);
    EXPECT_GE(dropped, printer.garbled()) << "every byte that came at the other rate went";
    EXPECT_EQ(QStringView(w->ScreenText()).sliced(m.capturedEnd()), QStringView(sentText).sliced(dropped));
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("another rate")});
    EXPECT_EQ(w->aoptRecvPC->isChecked(), !c.savedPc);
    EXPECT_EQ(port.Settings, TextReception::FormatSettings(!c.savedPc));
}

INSTANTIATE_TEST_SUITE_P(
    Printouts, ReceiverRateTest,
    ::testing::Values(Case{"PaperChosenNoPause", false, 0, false, 0, 0},
                      Case{"PaperChosenOneSecondMidLine", false, 0.5, false, 1000, 0},
                      Case{"PaperChosenOneAndAHalfSecondsAtALineEnd", false, 0.5, true, 1500, 0},
                      // The program reads late: a kilobyte waits when the rule decides, and more comes
                      // while the rate is switched.
                      Case{"PaperChosenReadLateThenOneSecondAtALineEnd", false, 0.6, true, 1000, 1000},
                      Case{"PcChosenReadLateThenOneAndAHalfSecondsMidLine", true, 0.7, false, 1500, 300}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
