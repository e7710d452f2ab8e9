// The text receiver's reception on a port of the tests: the first-byte rule and the rate switch,
// the end of a reception, the link's busy flag, the port handed back at close, the window's size,
// its tool pictures.
#include "ReceiverFixture.h"
#include "core/ImageLists.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "link/LinkBusy.h"
#include "mainwindow/MDIMain.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <memory>

static void LoadIcons() {
    Q_INIT_RESOURCE(Icons);
}

namespace {

QString Text(const QByteArray& bytes) {
    return CodePage::ToUnicode(bytes);
}

TEST_F(ReceiverTest, RightRateIsAppendedWholeInOneUpdateAfterASecondOfSilence) {
    frmTextTerminal* w = open(true);
    EXPECT_EQ(port.opened, QStringList({"38400,n,8,1"}));
    EXPECT_TRUE(w->aoptRecvPC->isChecked());
    EXPECT_EQ(w->lblPanel[0]->text(), "T407");
    w->SetScreenText("before\r\n");
    port.send(Printout(), 0);
    QString panelDuring;
    port.duringRead = [&](int read) {
        if (read == 3) panelDuring = w->lblPanel[0]->text();
    };
    QSignalSpy updates(w->txtScreen, &QPlainTextEdit::textChanged);
    w->TimerForRecv_Timer();
    EXPECT_EQ(w->ScreenText(), "before\r\n" + Text(Printout()));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(panelDuring, "T408");
    EXPECT_EQ(w->lblPanel[0]->text(), "T407");
    EXPECT_EQ(port.now, Printout().size() - 1 + 1000) << "the reception ends after 1000 ms without bytes";
    EXPECT_EQ(port.opened.size(), 1);
}

TEST_F(ReceiverTest, BytesArrivingMoreOftenThanTheTickAreReceivedWhileTheyGoOn) {
    frmTextTerminal* w = open(true);
    // A sender that never pauses: the port tells of new bytes every 5 ms, far more often than the
    // window's 30 ms tick.
    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        port.send("\r\nRUN0042 1 23.5 C", port.now);
        if (DualComm::MSComm1().OnBytesArrived) DualComm::MSComm1().OnBytesArrived();
    });
    sender.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->ScreenText().contains(QStringLiteral("RUN0042")); }, 3000));
}

TEST_F(ReceiverTest, FirstByteOfTheOtherRateSwitchesTheRateOnceAndIsLost) {
    struct Case {
        bool savedPc;
        const char* settings;
    };
    for (const Case c : {Case{true, "9600,n,8,1"}, Case{false, "38400,n,8,1"}}) {
        SCOPED_TRACE(c.settings);
        port = ScriptedPort();
        frmTextTerminal* w = open(c.savedPc);
        const bool senderPc = !c.savedPc;
        port.send(Printout(), 0, senderPc);
        w->TimerForRecv_Timer();
        EXPECT_EQ(port.opened.back(), c.settings);
        EXPECT_EQ(w->aoptRecvPC->isChecked(), senderPc);
        EXPECT_EQ(w->aoptRecvPaper->isChecked(), !senderPc);
        EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], c.savedPc ? 1 : 0)
            << "the saved format stays";
        EXPECT_EQ(w->ScreenText(), Text(Printout().mid(1)))
            << "the byte that showed the wrong rate is dropped";
        // The next print-out at that rate keeps it.
        const qsizetype openings = port.opened.size();
        port.now += 5000;
        port.send(Printout("RUN0043"), port.now, senderPc);
        w->TimerForRecv_Timer();
        EXPECT_EQ(port.opened.size(), openings);
        EXPECT_EQ(w->ScreenText(), Text(Printout().mid(1) + Printout("RUN0043")));
        w->unload();
    }
}

TEST_F(ReceiverTest, PrintoutsThatAlternateRatesAllArriveAndThePanelNamesTheRate) {
    // Saved PC format; the instrument prints at these rates in turn.
    struct Printed {
        bool pc;
        const char* name;
        bool switches; // its first byte shows the port at the other rate
    };
    const Printed printed[] = {{true, "RUN0001", false},
                               {false, "RUN0002", true},
                               {true, "RUN0003", true},
                               {true, "RUN0004", false},
                               {false, "RUN0005", true}};
    frmTextTerminal* w = open(true);
    QByteArray expected;
    for (const Printed& p : printed) {
        SCOPED_TRACE(p.name);
        port.now += 5000;
        port.send(Printout(p.name), port.now, p.pc);
        w->TimerForRecv_Timer();
        expected += p.switches ? Printout(p.name).mid(1) : Printout(p.name);
        EXPECT_EQ(w->ScreenText(), Text(expected));
        EXPECT_EQ(port.opened.back(), p.pc ? "38400,n,8,1" : "9600,n,8,1");
        EXPECT_EQ(w->lblPanel[0]->text(), p.pc ? "T407" : "T405");
        EXPECT_EQ(w->aoptRecvPC->isChecked(), p.pc);
        EXPECT_EQ(w->aoptRecvPaper->isChecked(), !p.pc);
    }
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], 1) << "the saved format stays";
}

TEST_F(ReceiverTest, EachReceptionStartsOnALineOfItsOwn) {
    frmTextTerminal* w = open(true);
    // The last reception ended inside a line; the next one lost its carriage return to the rate.
    w->SetScreenText("cut off");
    port.send("\rRUN0042\r\n", 0, false);
    w->TimerForRecv_Timer();
    EXPECT_EQ(w->ScreenText(), "cut off\r\nRUN0042\r\n");
    EXPECT_EQ(w->txtScreen->toPlainText(), "cut off\nRUN0042\n");
}

TEST_F(ReceiverTest, ClearingDuringAReceptionIsUndoneAtItsEnd) {
    frmTextTerminal* w = open(true);
    w->SetScreenText("kept\r\n");
    port.send(Printout(), 0);
    port.duringRead = [&](int read) {
        if (read == 5) QTest::mouseClick(w->imgTools[0], Qt::LeftButton);
    };
    w->TimerForRecv_Timer();
    EXPECT_EQ(w->ScreenText(), "kept\r\n" + Text(Printout()));
    // Outside a reception the same click clears the text.
    QTest::mouseClick(w->imgTools[0], Qt::LeftButton);
    EXPECT_TRUE(w->ScreenText().isEmpty());
    EXPECT_EQ(w->imgTools[0]->frameShape(), QFrame::NoFrame);
}

TEST_F(ReceiverTest, ClosedDuringAReceptionClosesAfterItWithTheTextTaken) {
    QPointer<frmTextTerminal> w = open(true);
    port.send(Printout(), 0);
    bool closedInsideWait = false;
    // The user closes the window while the reception waits for its next bytes (the serial port
    // handles events while it waits).
    port.duringRead = [&](int read) {
        if (read == 5)
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    closedInsideWait = InsideWait();
                    if (w) w->unload();
                },
                Qt::QueuedConnection);
        DoEvents();
    };
    w->TimerForRecv_Timer();
    EXPECT_TRUE(closedInsideWait);
    ASSERT_TRUE(w) << "the window outlives the reception";
    EXPECT_EQ(w->ScreenText(), Text(Printout()));
    // (QTRY_VERIFY would end the test quietly on a time-out: its failure is not the test's.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 5000));
    EXPECT_EQ(TermWinState(), WinState::NotLoaded);
}

TEST_F(ReceiverTest, ASilenceOfASecondEndsAReception) {
    struct Case {
        int gapMs;
        int receptions;
    };
    for (const Case c : {Case{900, 1}, Case{1100, 2}}) {
        SCOPED_TRACE(c.gapMs);
        port = ScriptedPort();
        frmTextTerminal* w = open(true);
        const QByteArray first = "\r\nFIRST";
        const QByteArray second = "\r\nSECOND";
        port.send(first, 0);
        port.send(second, first.size() - 1 + c.gapMs);
        w->TimerForRecv_Timer();
        EXPECT_EQ(w->ScreenText(), Text(c.receptions == 1 ? first + second : first));
        port.now = std::max<int64_t>(port.now, first.size() - 1 + c.gapMs);
        w->TimerForRecv_Timer();
        EXPECT_EQ(w->ScreenText(), Text(first + second));
        w->unload();
    }
}

TEST_F(ReceiverTest, TakesNoByteWhileAnExchangeRuns) {
    frmTextTerminal* w = open(true);
    port.send(Printout(), 0);
    DualComm::Get().LinkBusy = true; // as an exchange holds the link
    w->TimerForRecv_Timer();
    DualComm::Get().LinkBusy = false;
    EXPECT_EQ(port.reads, 0);
    EXPECT_EQ(port.arrivals.size(), static_cast<size_t>(Printout().size()));
    w->TimerForRecv_Timer();
    EXPECT_EQ(w->ScreenText(), Text(Printout()));
}

TEST_F(ReceiverTest, AnExchangeOrASecondReceptionDuringAReceptionIsRefused) {
    frmTextTerminal* w = open(true);
    port.send(Printout(), 0);
    DualComm::PacketStatus exchange = DualComm::PacketStatus::Done;
    bool busy = false;
    int nestedReads = -1;
    port.duringRead = [&](int read) {
        if (read != 4) return;
        busy = LinkBusy::Busy();
        exchange = DualComm::TransferPacket(0x2010, true, true, 0);
        const int before = port.reads;
        w->TimerForRecv_Timer();
        nestedReads = port.reads - before;
    };
    w->TimerForRecv_Timer();
    EXPECT_TRUE(busy);
    EXPECT_EQ(exchange, DualComm::PacketStatus::Busy);
    EXPECT_EQ(nestedReads, 0);
    EXPECT_EQ(w->ScreenText(), Text(Printout()));
    EXPECT_FALSE(LinkBusy::Busy()) << "the link is free again after the reception";
}

TEST_F(ReceiverTest, ClosingHandsThePortBackAtTheLinkRate) {
    struct Case {
        const char* name;
        bool savedPc;
        bool otherRateSender;
        bool reopened;
    };
    for (const Case c : {Case{"paper format", false, false, true}, Case{"PC format", true, false, false},
                         Case{"PC format switched to 9600", true, true, true}}) {
        SCOPED_TRACE(c.name);
        port = ScriptedPort();
        frmTextTerminal* w = open(c.savedPc);
        if (c.otherRateSender) {
            port.send(Printout(), 0, false);
            w->TimerForRecv_Timer();
        }
        const qsizetype openings = port.opened.size();
        w->unload();
        ASSERT_EQ(port.opened.size(), openings + (c.reopened ? 1 : 0));
        if (c.reopened) {
            EXPECT_EQ(port.opened.back(), "38400,n,8,1");
        }
    }
}

TEST_F(ReceiverTest, FormatOptionsStoreTheFormatAndReopenThePort) {
    frmTextTerminal* w = open(true);
    QTest::mouseClick(w->aoptRecvPaper, Qt::LeftButton);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], 0);
    EXPECT_FALSE(LinkState::Get().TermPcFormat);
    EXPECT_FALSE(w->aoptRecvPC->isChecked());
    EXPECT_EQ(port.opened.back(), "9600,n,8,1");
    QTest::mouseClick(w->aoptRecvPC, Qt::LeftButton);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], 1);
    EXPECT_TRUE(LinkState::Get().TermPcFormat);
    EXPECT_EQ(port.opened.back(), "38400,n,8,1");
}

TEST_F(ReceiverTest, APortThatCannotBeOpenedIsNamedInThePanel) {
    port.openFails = true;
    frmTextTerminal* w = open(false);
    EXPECT_EQ(w->lblPanel[0]->text(), "/dev/ttyTEST: T406");
    EXPECT_TRUE(messages.empty());
    port.openFails = false;
    QTest::mouseClick(w->aoptRecvPC, Qt::LeftButton);
    EXPECT_EQ(w->lblPanel[0]->text(), "T407");
}

// A sender that never pauses: each reception ends at its bound (of bytes or of time) and the next
// one goes on with the print-out, nothing lost and nothing put between, and nobody is told of it.
TEST_F(ReceiverTest, ALongPrintoutGoesOnAcrossTheReceptionsItsBoundsMake) {
    struct Case {
        const char* name;
        int32_t maxBytes;
        int32_t maxMs;
        int64_t gapMs;
    };
    for (const Case c :
         {Case{"size", 100, TextReception::MaxMs, 0}, Case{"time", TextReception::MaxBytes, 2000, 1}}) {
        SCOPED_TRACE(c.name);
        port = ScriptedPort();
        messages.clear();
        TextReception::SetLimits(c.maxBytes, c.maxMs);
        frmTextTerminal* w = open(true);
        QByteArray sent("\r");
        for (int i = 0; sent.size() < 9000; ++i) sent += QByteArray::number(i) + ' ';
        port.send(sent, 0, true, c.gapMs);
        int receptions = 0;
        while (w->ScreenText().size() < sent.size() && receptions < 200) {
            if (port.Waiting() == 0) ++port.now;
            w->TimerForRecv_Timer();
            ++receptions;
        }
        EXPECT_EQ(w->ScreenText(), QString::fromLatin1(sent));
        EXPECT_GT(receptions, 4);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(port.opened.size(), 1) << "the print-out's middle is not taken for another rate";
        w->unload();
    }
}

TEST_F(ReceiverTest, OverBluetoothEveryBurstReplacesTheTextAndNothingIsPolled) {
    LinkState::Get().Transport = LinkType::Bluetooth;
    auto main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    emit Notices::get().printedTextReceived("first\r\n");
    frmTextTerminal* w = Forms::find<frmTextTerminal>();
    ASSERT_TRUE(w);
    emit Notices::get().printedTextReceived("second\r\n");
    EXPECT_EQ(w->ScreenText(), "second\r\n");
    EXPECT_FALSE(w->aoptRecvPC->isVisibleTo(w));
    EXPECT_FALSE(w->aoptRecvPaper->isVisibleTo(w));
    EXPECT_FALSE(w->lblPanel[0]->isVisibleTo(w));
    EXPECT_FALSE(w->TimerForRecv->isActive());
    EXPECT_TRUE(port.opened.isEmpty());
    w->unload();
    EXPECT_TRUE(port.opened.isEmpty()) << "the Bluetooth mode leaves the RS-232 port alone";
}

TEST_F(ReceiverTest, CloseImageLooksPressedAndClosesOnRelease) {
    frmTextTerminal* w = open(true);
    const QImage normal = w->imgClose->pixmap().toImage();
    QTest::mousePress(w->imgClose, Qt::LeftButton);
    EXPECT_NE(w->imgClose->pixmap().toImage(), normal);
    EXPECT_EQ(TermWinState(), WinState::Open);
    QTest::mouseRelease(w->imgClose, Qt::LeftButton);
    EXPECT_EQ(TermWinState(), WinState::NotLoaded);
    EXPECT_EQ(Forms::find<frmTextTerminal>(), nullptr);
}

QImage Shown(const QLabel* image) {
    return image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A tool picture as a tool bar shows it: the drawing of that name over the dark button.
QImage ToolPicture(const char* drawing) {
    LoadIcons();
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(drawing)));
    EXPECT_TRUE(renderer.isValid()) << drawing;
    QPixmap picture(64, 56);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    return ImageLists::Overlay(ImageLists::ToolImage(1), picture)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(ReceiverTest, EachToolShowsThePictureOfItsOwnCommand) {
    struct Picture {
        const char* command;
        const char* drawing;
    };
    // The tools from the left.
    const Picture tools[] = {{"clear", "tool_clear"},
                             {"save", "tool_save"},
                             {"export as a table", "tool_table"},
                             {"print", "tool_print"}};
    // The main tool bar's commands: a receiver tool shows none of their pictures but its own
    // command's (every save shows the one save picture).
    const Picture mainBar[] = {{"connect", "tool_connect"}, {"open", "tool_open"},
                               {"save", "tool_save"},       {"settings", "tool_tools"},
                               {"report", "tool_report"},   {"lab mode", "tool_lab"},
                               {"upgrade", "tool_upgrade"}};
    frmTextTerminal* w = open(true);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tools[i].command);
        const QImage shown = Shown(w->imgTools[i]);
        EXPECT_TRUE(shown == ToolPicture(tools[i].drawing)) << "not the drawing " << tools[i].drawing;
        for (int other = 0; other < 4; ++other) {
            if (other != i) {
                EXPECT_FALSE(shown == Shown(w->imgTools[other])) << "the picture of " << tools[other].command;
            }
        }
        for (const Picture& other : mainBar) {
            if (qstrcmp(other.command, tools[i].command) != 0) {
                EXPECT_FALSE(shown == ToolPicture(other.drawing)) << "the main window's " << other.command;
            }
        }
    }
}

TEST_F(ReceiverTest, NeverSmallerThanItsBars) {
    frmTextTerminal* w = open(true);
    w->outer()->resize(60, 40);
    const QRectF r = w->rectTwips();
    EXPECT_GE(r.width(), 4000 - 15);
    EXPECT_GE(r.height(), 2000 - 15);
    w->outer()->resize(900, 600);
    EXPECT_NEAR(w->txtScreen->width(), 900 - 8, 1);
}

} // namespace
