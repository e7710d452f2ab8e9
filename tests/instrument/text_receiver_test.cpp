// The text receiver's reception on a port of the tests: the first-byte rule and the rate switch,
// the end of a reception, the link's busy flag, the port handed back at close, the window's size,
// its tool pictures.
#include "ReceiverFixture.h"
#include "SerialPlay.h"
#include "core/ImageLists.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "link/LinkBusy.h"
#include "mainwindow/MDIMain.h"
#include "platform/CodePage.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <algorithm>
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
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 7: T407");
    w->SetScreenText("before\r\n");
    port.send(Printout(), 0);
    QString panelDuring;
    port.duringRead = [&](int read) {
        if (read == 3) panelDuring = w->lblPanel[0]->text();
    };
    QSignalSpy updates(w->txtScreen, &QPlainTextEdit::textChanged);
    tick(w);
    EXPECT_EQ(w->ScreenText(), "before\r\n" + Text(Printout()));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(panelDuring, "T478 7: T408");
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 7: T407");
    // (the last byte taken by the tick after it came, the silence seen by the tick after 1000 ms)
    const int64_t lastTaken = (Printout().size() - 1 + 29) / 30 * 30;
    EXPECT_GE(port.now, lastTaken + 1000) << "the reception ends after 1000 ms without bytes";
    EXPECT_LE(port.now, lastTaken + 1030);
    EXPECT_EQ(port.opened.size(), 1);
}

TEST_F(ReceiverTest, BytesArrivingMoreOftenThanTheTickAreReceivedWhileTheyGoOn) {
    frmTextTerminal* w = open(true);
    // A sender that never pauses: the port tells of new bytes every 5 ms, far more often than the
    // window's 30 ms tick; the reception hands over what it took at its bound of time.
    TextReception::SetLimits(TextReception::MaxBytes, 200);
    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        port.now += 5;
        port.send("\r\nRUN0042 1 23.5 C", port.now);
        if (DualComm::MSComm1().OnBytesArrived) DualComm::MSComm1().OnBytesArrived();
    });
    sender.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->ScreenText().contains(QStringLiteral("RUN0042")); }, 3000));
}

// The mark of bytes dropped where the port was re-opened at the other rate.
QString RateMark(qsizetype count) {
    return LanguageManager::TextWith(count == 1 ? Txt::ReceiverRateByteLostMark : Txt::ReceiverRateLostMark,
                                     {QString::number(count)});
}

// A print-out at the other rate from its start: the port is re-opened at that rate once, what that
// dropped is marked where it went and told, and later print-outs at that rate keep it.
TEST_F(ReceiverTest, APrintoutAtTheOtherRateFromItsStartSwitchesTheRateOnceAndTellsWhatWent) {
    struct Case {
        bool savedPc;
        const char* settings;
    };
    for (const Case c : {Case{true, "9600,n,8,1"}, Case{false, "38400,n,8,1"}}) {
        SCOPED_TRACE(c.settings);
        port = ScriptedPort();
        messages.clear();
        frmTextTerminal* w = open(c.savedPc);
        w->SetScreenText("cut off");
        const bool senderPc = !c.savedPc;
        port.send(Printout(), 0, senderPc);
        tick(w);
        EXPECT_EQ(port.opened.back(), c.settings);
        EXPECT_EQ(w->aoptRecvPC->isChecked(), senderPc);
        EXPECT_EQ(w->aoptRecvPaper->isChecked(), !senderPc);
        EXPECT_EQ(ConfigManager::CfgInt()[CfgI::ReceiverFormat], c.savedPc ? 1 : 0)
            << "the saved format stays";
        // The byte that showed the wrong rate went, on a line of its own that says so.
        EXPECT_EQ(w->ScreenText(), "cut off\r\n" + RateMark(1) + "\r\n" + Text(Printout().mid(1)));
        ASSERT_EQ(w->LossMarks().size(), 1u);
        EXPECT_EQ(w->ScreenText().mid(w->LossMarks()[0].start + 2, RateMark(1).size()), RateMark(1));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, LanguageManager::LangText()[Txt::ReceiverRateLost]);
        // The next print-out at that rate keeps it.
        const qsizetype openings = port.opened.size();
        port.now += 5000;
        port.send(Printout("RUN0043"), port.now, senderPc);
        tick(w);
        EXPECT_EQ(port.opened.size(), openings);
        EXPECT_TRUE(w->ScreenText().endsWith(Text(Printout().mid(1) + Printout("RUN0043"))));
        w->unload();
    }
}

// A print-out that pauses (longer than the silence that ends a reception), and a poll held up past
// a second while the bytes came: the rate a reception showed right stays, every byte arrives as it
// was sent, and the port is opened once.
TEST_F(ReceiverTest, APrintoutThatPausesOrIsPolledLateKeepsItsRateAndEveryByte) {
    QByteArray lines;
    for (int i = 1; i <= 40; ++i)
        lines += "\r\n" + QByteArray::number(i) + " 23." + QByteArray::number(i % 10) + " C";
    const QByteArray whole = "\r\n  RUN0042" + lines + "\r\n";
    const qsizetype midLine = whole.indexOf("17 23") + 3;
    const qsizetype lineEnd = whole.indexOf("\r\n25 ") + 2;
    struct Case {
        const char* name;
        qsizetype at;      // the pause comes before this byte
        int64_t pauseMs;   // how long it is
        int64_t restGapMs; // the rest comes a byte every restGapMs (0: all at once)
        int64_t heldMs;    // the poll after the pause comes this late instead
    };
    const Case cases[] = {
        {"1 s mid-line", midLine, 1000, 1, 0},
        {"1.5 s mid-line", midLine, 1500, 1, 0},
        {"1 s at a line end", lineEnd, 1000, 1, 0},
        {"1.5 s at a line end", lineEnd, 1500, 1, 0},
        {"1.5 s, the rest at once", midLine, 1500, 0, 0},
        {"a poll held 1.5 s while bytes come", midLine, 0, 1, 1500},
    };
    for (const bool pc : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pc ? ", PC format" : ", paper format"));
            port = ScriptedPort();
            messages.clear();
            frmTextTerminal* w = open(pc);
            port.send(whole.left(c.at), 0, pc);
            const int64_t restAt = c.at - 1 + c.pauseMs;
            port.send(whole.mid(c.at), restAt, pc, c.restGapMs);
            if (c.heldMs > 0) {
                // A reception reaches its bound of bytes where the rest begins, and the thread is
                // held from the poll before the rest until well after it came.
                TextReception::SetLimits(static_cast<int32_t>(c.at), TextReception::MaxMs);
                while (port.now + 30 < restAt) {
                    w->TimerForRecv_Timer();
                    port.now += 30;
                }
                port.now += c.heldMs;
            }
            // Every 30 ms until the last byte came and the reception ended.
            for (int polls = 0; polls < 1000 && (port.now <= restAt + whole.size() ||
                                                 TextReception::Receiving() || port.Waiting() > 0);
                 ++polls) {
                tick(w, 30);
                if (!TextReception::Receiving() && port.Waiting() == 0) port.now += 30;
            }
            EXPECT_EQ(w->ScreenText(), Text(whole)) << qPrintable(w->ScreenText());
            EXPECT_TRUE(w->LossMarks().empty());
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(port.opened, QStringList({TextReception::FormatSettings(pc)}));
            EXPECT_EQ(w->aoptRecvPC->isChecked(), pc);
            TextReception::SetLimits(TextReception::MaxBytes, TextReception::MaxMs);
            w->unload();
        }
    }
}

// A print-out at the other rate from its start, which pauses after the switch (mid-line or at a
// line end, longer than the silence that ends a reception): the rate switched to stays, so the rate is
// switched once, one mark names the bytes that went, the user is told once, and everything after the
// switch arrives as it was sent.
TEST_F(ReceiverTest, ARateTheFirstByteRuleSwitchedToStaysOverAPause) {
    QByteArray lines;
    for (int i = 1; i <= 40; ++i)
        lines += "\r\n" + QByteArray::number(i) + " 23." + QByteArray::number(i % 10) + " C";
    const QByteArray whole = "\r\n  RUN0042" + lines + "\r\n";
    struct Case {
        const char* name;
        qsizetype at; // the pause comes before this byte (0: none)
        int64_t pauseMs;
    };
    const Case cases[] = {
        {"no pause", 0, 0},
        {"1 s mid-line", whole.indexOf("17 23") + 3, 1000},
        {"1.5 s mid-line", whole.indexOf("17 23") + 3, 1500},
        {"1 s at a line end", whole.indexOf("\r\n25 ") + 2, 1000},
        {"1.5 s at a line end", whole.indexOf("\r\n25 ") + 2, 1500},
    };
    for (const bool savedPc : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (savedPc ? ", PC format saved" : ", paper format saved"));
            port = ScriptedPort();
            messages.clear();
            frmTextTerminal* w = open(savedPc);
            const bool senderPc = !savedPc;
            // Three bytes wait when the first is read: all three go at the switch.
            const qsizetype first = c.at > 0 ? c.at : whole.size();
            port.send(whole.left(3), 0, senderPc, 0);
            port.send(whole.mid(3, first - 3), 1, senderPc);
            const int64_t restAt = first + c.pauseMs;
            if (first < whole.size()) port.send(whole.mid(first), restAt, senderPc);
            for (int polls = 0; polls < 1000 && (port.now <= restAt + whole.size() ||
                                                 TextReception::Receiving() || port.Waiting() > 0);
                 ++polls) {
                tick(w, 30);
                if (!TextReception::Receiving() && port.Waiting() == 0) port.now += 30;
            }
            EXPECT_EQ(port.opened.size(), 2) << "the rate is switched once";
            ASSERT_EQ(w->LossMarks().size(), 1u);
            EXPECT_EQ(w->ScreenText(), "\r\n" + RateMark(3) + "\r\n" + Text(whole.mid(3)))
                << qPrintable(w->ScreenText());
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(w->aoptRecvPC->isChecked(), senderPc);
            w->unload();
        }
    }
}

// A mark of one byte reads in the singular, one of more in the plural.
TEST_F(ReceiverTest, AMarkOfOneByteReadsSingular) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    for (const qsizetype waiting : {1, 2}) {
        port = ScriptedPort();
        frmTextTerminal* w = open(true);
        port.send(QByteArray(waiting, 'x'), 0, false, 0);
        port.send(Printout().mid(1), 5, false);
        tick(w);
        ASSERT_EQ(w->LossMarks().size(), 1u);
        const QString mark = w->ScreenText().mid(w->LossMarks()[0].start, w->LossMarks()[0].length).trimmed();
        EXPECT_EQ(mark, waiting == 1
                            ? QStringLiteral("[1 byte dropped here: it came at the other rate, and went "
                                             "when the port was opened at that rate]")
                            : QStringLiteral("[2 bytes dropped here: they came at the other rate, and "
                                             "went when the port was opened at that rate]"));
        w->unload();
    }
}

TEST_F(ReceiverTest, ClearingDuringAReceptionEmptiesTheWindowAndTheReceptionGoesOnInIt) {
    frmTextTerminal* w = open(true);
    w->SetScreenText("kept\r\n");
    port.send(Printout(), 0, true, 10);
    w->TimerForRecv_Timer();
    port.now += 30;
    w->TimerForRecv_Timer();
    ASSERT_TRUE(TextReception::Receiving());
    QTest::mouseClick(w->imgTools[0], Qt::LeftButton);
    EXPECT_TRUE(w->ScreenText().isEmpty());
    EXPECT_EQ(w->imgTools[0]->frameShape(), QFrame::NoFrame);
    tick(w);
    EXPECT_EQ(w->ScreenText(), Text(Printout())) << "what was not shown yet is not cleared away";
    EXPECT_EQ(w->txtScreen->toPlainText(), Text(Printout()).replace("\r\n", "\n"));
}

// Closing asks when the window holds received text not saved since it came (what a running
// reception took included), as the data window asks about an unsaved file; with saved or no text it
// closes at once.
TEST_F(ReceiverTest, ClosingWithReceivedTextNotSavedAsksAndOtherwiseCloses) {
    enum class Then { Nothing, Save, SaveThenReceive, Clear, CloseDuringReception };
    struct Case {
        const char* name;
        bool receive;
        Then then;
        bool asks;
    };
    const Case cases[] = {{"nothing received", false, Then::Nothing, false},
                          {"received", true, Then::Nothing, true},
                          {"received and saved", true, Then::Save, false},
                          {"saved, then more received", true, Then::SaveThenReceive, true},
                          {"received and cleared", true, Then::Clear, false},
                          {"closed while a print-out comes", false, Then::CloseDuringReception, true}};
    const QString path = folder.file("printout.txt");
    CommonDialog::SetHandler([&](const CommonDialog::Request&) {
        CommonDialog::Result result;
        result.accepted = true;
        result.fileName = path;
        return result;
    });
    const QString question = LanguageManager::LangText()[Txt::ReceiverUnsavedText] + "\r\n" +
                             LanguageManager::LangText()[Txt::ReceiverUnsavedQuestion];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port = ScriptedPort();
        QFile::remove(path);
        QPointer<frmTextTerminal> w = open(true);
        if (c.receive) {
            port.send(Printout(), port.now);
            tick(w);
        }
        if (c.then == Then::Save || c.then == Then::SaveThenReceive) w->SaveText();
        if (c.then == Then::SaveThenReceive) {
            port.send(Printout("RUN0043"), port.now);
            tick(w);
        }
        if (c.then == Then::Clear) QTest::mouseClick(w->imgTools[0], Qt::LeftButton);
        if (c.then == Then::CloseDuringReception) {
            port.send(Printout(), port.now, true, 10);
            w->TimerForRecv_Timer();
            port.now += 30;
            w->TimerForRecv_Timer();
            ASSERT_TRUE(TextReception::Receiving());
        }
        messages.clear();
        answer = 1; // cancel
        const bool closed = w->unload();
        const auto asked = [&] {
            return std::count_if(messages.begin(), messages.end(),
                                 [&](const General::MessageRequest& m) { return m.text == question; });
        };
        if (!c.asks) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(asked(), 0);
            continue;
        }
        ASSERT_FALSE(closed) << "cancel keeps the window open";
        EXPECT_EQ(asked(), 1);
        EXPECT_EQ(messages.back().secondCaption, LanguageManager::LangText()[Txt::UnsavedSave]);
        EXPECT_EQ(messages.back().extraCaption, LanguageManager::LangText()[Txt::UnsavedDiscard]);
        EXPECT_FALSE(w->ScreenText().isEmpty()) << "what the reception took is shown";
        if (c.then == Then::CloseDuringReception) {
            // The reception goes on in the window kept open.
            tick(w);
            EXPECT_EQ(w->ScreenText(), Text(Printout()));
        }
        // Saved from the question: the window closes with the text in the file.
        const QString text = w->ScreenText();
        answer = 3;
        EXPECT_TRUE(w->unload());
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), TextExport::TextFileBytes(text));
        EXPECT_EQ(TermWinState(), WinState::NotLoaded);
    }
}

// The user saves while a print-out comes, and the save dialog stays open for 12 s: the reception
// goes on meanwhile (the window's tick comes in the dialog's own loop), nothing is lost at the
// port's bound, and the print-out arrives whole. The link's own port, played with its clock.
TEST_F(ReceiverTest, APrintoutComingWhileTheSaveDialogIsOpenArrivesWhole) {
    SerialPlay::Clock clock;
    SerialPlay::Port played(clock);
    TextReception::SetPort(nullptr);
    DualComm::SetPort(&played);
    DualComm::SetClock(&clock);
    LinkState::Get().ComPort = 1;
    const auto restore = qScopeGuard([] {
        if (frmTextTerminal* w = Forms::find<frmTextTerminal>()) w->unload();
        DualComm::SetPort(nullptr);
        DualComm::SetClock(nullptr);
        LinkState::Get().ComPort = 0;
    });
    frmTextTerminal* w = open(true);
    ASSERT_TRUE(played.PortOpen());
    const int64_t droppedBefore = DualComm::Get().BytesDropped;
    // 20 KB/s for 14 s: 20 bytes every millisecond.
    QByteArray sent("\r\n");
    for (int i = 0; sent.size() < 280000; ++i) sent += "RUN" + QByteArray::number(i) + " 23.5 C\r\n";
    for (qsizetype i = 0; i < sent.size(); ++i) played.Arrive(static_cast<uint8_t>(sent.at(i)), i / 20);
    // The played event loop: each turn 30 ms go by and the window's tick comes, as its timer's does,
    // unless the tick is running already (a timer does not come inside its own handler).
    bool ticking = false;
    const auto turn = [&] {
        clock.Advance(30);
        QCoreApplication::processEvents();
        if (ticking || !w->TimerForRecv->isActive()) return;
        ticking = true;
        w->TimerForRecv_Timer();
        ticking = false;
    };
    int64_t dialogOpenMs = 0;
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("receiver-dialog-open.txt"));
    const auto removeFile = qScopeGuard([&path] { QFile::remove(path); });
    CommonDialog::SetHandler([&](const CommonDialog::Request&) {
        const int64_t opened = clock.NowMs();
        while (clock.NowMs() < opened + 12000) turn();
        dialogOpenMs = clock.NowMs() - opened;
        CommonDialog::Result result;
        result.accepted = true;
        result.fileName = path;
        return result;
    });
    // The user clicks Save a second into the print-out, wherever the program is then.
    QTimer click;
    QObject::connect(&click, &QTimer::timeout, [&] {
        if (clock.NowMs() < 1000) return;
        click.stop();
        QTest::mouseClick(w->imgTools[1], Qt::LeftButton);
    });
    click.start(0);
    while (clock.NowMs() < 30000 && (clock.NowMs() < 16000 || TextReception::Receiving())) turn();
    EXPECT_GE(dialogOpenMs, 12000);
    EXPECT_EQ(DualComm::Get().BytesDropped, droppedBefore);
    EXPECT_TRUE(w->LossMarks().empty());
    EXPECT_EQ(w->ScreenText(), Text(sent));
    // The file holds the text as the window held it when the user chose it: 13 s of the print-out,
    // not the second before the dialog opened.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString inFile = CodePage::ToUnicode(saved.readAll());
    EXPECT_GT(inFile.size(), 12000 * 20);
    // (a file of text ends with a line break of its own)
    EXPECT_EQ(inFile.chopped(2), Text(sent).left(inFile.size() - 2));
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
        tick(w);
        EXPECT_EQ(w->ScreenText(), Text(c.receptions == 1 ? first + second : first));
        port.now = std::max<int64_t>(port.now, first.size() - 1 + c.gapMs);
        tick(w);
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
    tick(w);
    EXPECT_EQ(w->ScreenText(), Text(Printout()));
}

TEST_F(ReceiverTest, AnExchangeOrASecondReceptionDuringAReceptionIsRefused) {
    frmTextTerminal* w = open(true);
    port.send(Printout(), 0, true, 10);
    DualComm::PacketStatus exchange = DualComm::PacketStatus::Done;
    bool busy = false;
    int nestedReads = -1;
    // Between the reception's polls, and inside one.
    w->TimerForRecv_Timer();
    busy = LinkBusy::Busy();
    exchange = DualComm::TransferPacket(0x2010, true, true, 0);
    port.duringRead = [&](int read) {
        if (nestedReads >= 0) return;
        const int before = read;
        w->TimerForRecv_Timer();
        nestedReads = port.reads - before;
    };
    tick(w);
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
            tick(w);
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

// The panel names the port as the messages do and tells what it does now: not open, then open at a
// rate, then, after another opened it (a search for a port that opens), that port at the rate it runs
// at, and a print-out received on it leaves it so.
TEST_F(ReceiverTest, ThePanelNamesThePortAndTellsWhatItDoesNow) {
    port.openFails = true;
    port.number = 3;
    frmTextTerminal* w = open(false);
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 3: T406");
    EXPECT_TRUE(messages.empty());
    port.openFails = false;
    QTest::mouseClick(w->aoptRecvPC, Qt::LeftButton);
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 3: T407");
    // Another finds port 1 and opens it while a print-out's first bytes already wait: nothing waiting
    // is dropped, and the print-out arrives whole.
    QTest::mouseClick(w->aoptRecvPaper, Qt::LeftButton);
    port.number = 1;
    ++port.openings;
    port.pcRate = true;
    port.send(Printout(), port.now, true);
    emit Workspace::get().notices().serialPortOpened();
    EXPECT_TRUE(w->TimerForRecv->isActive());
    tick(w);
    EXPECT_EQ(w->ScreenText(), Text(Printout()));
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 1: T407");
    EXPECT_TRUE(w->lblPanel[0]->toolTip().isEmpty());
    EXPECT_TRUE(messages.empty());
    // With nothing waiting, the port is taken back at the rate of the format chosen.
    ++port.openings;
    emit Workspace::get().notices().serialPortOpened();
    const qsizetype openings = port.opened.size();
    tick(w);
    EXPECT_EQ(port.opened.size(), openings + 1);
    EXPECT_EQ(port.opened.back(), "9600,n,8,1");
    EXPECT_EQ(w->lblPanel[0]->text(), "T478 1: T405");
    EXPECT_TRUE(w->aoptRecvPaper->isChecked());
}

// A panel text longer than the status bar holds is cut with an ellipsis, and its tip holds it whole.
TEST_F(ReceiverTest, APanelTextTooLongForTheBarIsWholeInItsTip) {
    LanguageManager::LangText()[Txt::ReceiverCannotBeOpened] = QString(300, QLatin1Char('x'));
    port.openFails = true;
    frmTextTerminal* w = open(false);
    QLabel* panel = w->lblPanel[0];
    EXPECT_EQ(panel->toolTip(), "T478 7: " + QString(300, QLatin1Char('x')));
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_LE(panel->geometry().right(), w->picMySbar->width());
}

// A sender that never pauses: the reception hands over what it took at its bound (of bytes or of
// time) and goes on with the print-out, nothing lost and nothing put between, and nobody is told of
// it.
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
        // The parts shown before the print-out ended: each time the text grew.
        int parts = 0;
        for (int polls = 0; polls < 2000 && (TextReception::Receiving() || port.Waiting() > 0 || polls == 0);
             ++polls) {
            const qsizetype before = w->ScreenText().size();
            w->TimerForRecv_Timer();
            if (w->ScreenText().size() > before) ++parts;
            port.now += 30;
        }
        EXPECT_EQ(w->ScreenText(), QString::fromLatin1(sent));
        EXPECT_GT(parts, 4);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(port.opened.size(), 1) << "the print-out's middle is not taken for another rate";
        w->unload();
    }
}

// Over Bluetooth each print-out comes as one burst: it follows the text the window holds, on a line
// of its own, so an earlier print-out not saved is never replaced; the RS-232 port is left alone.
TEST_F(ReceiverTest, OverBluetoothEveryBurstFollowsTheTextAndNothingIsPolled) {
    struct Case {
        const char* name;
        QStringList bursts;
        QString text;
    };
    const Case cases[] = {
        {"print-outs ending their lines", {"first\r\n", "second\r\n"}, "first\r\nsecond\r\n"},
        {"a print-out beginning with its line end", {"first", "\rsecond"}, "first\rsecond"},
        {"print-outs without line ends", {"first", "second", "third"}, "first\r\nsecond\r\nthird"},
    };
    LinkState::Get().Transport = LinkType::Bluetooth;
    auto main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    recordMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& burst : c.bursts) emit Notices::get().printedTextReceived(burst);
        frmTextTerminal* w = Forms::find<frmTextTerminal>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ScreenText(), c.text);
        EXPECT_TRUE(w->HoldsUnsavedText());
        EXPECT_FALSE(w->aoptRecvPC->isVisibleTo(w));
        EXPECT_FALSE(w->aoptRecvPaper->isVisibleTo(w));
        EXPECT_FALSE(w->lblPanel[0]->isVisibleTo(w));
        EXPECT_FALSE(w->TimerForRecv->isActive());
        EXPECT_TRUE(port.opened.isEmpty());
        answer = 2; // discard
        EXPECT_TRUE(w->unload());
        EXPECT_TRUE(port.opened.isEmpty()) << "the Bluetooth mode leaves the RS-232 port alone";
    }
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
