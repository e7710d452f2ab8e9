// Downloads from the file list that the user can follow and stop, with the real message window: a
// notice of the user's on screen when a long download starts, an instrument that answers slowly and
// the Cancel button, and an instrument unplugged part-way.
#include "../link/ConnectTestSupport.h"
#include "core/LinkState.h"
#include "core/frmError.h"
#include "datawindow/frmGrid.h"
#include "link/LinkBusy.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

using namespace ConnectTest;
using ConnectSequence::Outcome;
using namespace General::MessageKind;

namespace {

// One file of that many readings, two bytes each.
QString OneFile(int readings) {
    QString text = QStringLiteral("model = 0x0105\nfile = LONG\nline =");
    for (int i = 0; i < readings; ++i) text += QStringLiteral(" %1").arg(i % 500);
    return text + QLatin1Char('\n');
}

QString T(int n) {
    return QStringLiteral("T%1").arg(n);
}

class DownloadProgressTest : public ConnectSimTest {
protected:
    void SetUp() override {
        ConnectSimTest::SetUp();
        for (int n : {0, 38, 39, 52, 208, 517, 518, 820, 821, 822, 823})
            LanguageManager::LangText()[n] = T(n);
    }
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        if (frmError* window = message()) window->unload();
        frmError::Reset();
        ConnectSimTest::TearDown();
    }

    // The instrument linked, the main window on screen with its message window.
    frmTools* connectTo(const QString& fixture) {
        start(fixture);
        useRealWindows();
        main->show();
        return ConnectInstrument();
    }

    static frmError* message() { return Forms::find<frmError>(); }
    static QString title() { return message() ? message()->lblErrorTitle->text() : QString(); }
    static void settle() { QTest::qWait(30); }
    int count(int command) const {
        const auto words = commandWords();
        return static_cast<int>(std::count(words.begin(), words.end(), command));
    }
};

TEST_P(DownloadProgressTest, ANoticeOnScreenOutlivesALongDownloadAndTheNextQuestionGetsItsAnswer) {
    frmTools* tools = connectTo(OneFile(2600));
    ASSERT_TRUE(tools);
    ASSERT_GT(LoggerDirectory::Get().DeviceDir[0].Size, DevScript::LongFileBytes);
    General::ShowNotice(Notice, QStringLiteral("Mine"), QStringLiteral("read me"));

    // The progress notice waits behind the user's; the download's end takes only its own away.
    EXPECT_EQ(tools->OpenListedFile(0), 0);
    settle();
    EXPECT_EQ(title(), QStringLiteral("Mine"));
    ASSERT_EQ(frmError::QueuedCount(), 0) << "the progress notice left the line";
    message()->xcmdClose->click();
    settle();
    ASSERT_FALSE(message()) << "no notice is left on screen for good";

    // A question asked now is shown and answered.
    QTimer::singleShot(30, [] {
        if (title() == QStringLiteral("Save?")) message()->xcmdExtraKey->click();
    });
    General::MessageRequest question;
    question.kind = Question | ExtraButton;
    question.title = QStringLiteral("Save?");
    question.wait = true;
    EXPECT_EQ(General::ShowMessage(question), 2);
}

TEST_P(DownloadProgressTest, ASlowInstrumentShowsProgressAndCancelStopsBetweenPackets) {
    // 3,000 bytes: below the size that shows the notice at once, 47 packets.
    frmTools* tools = connectTo(OneFile(1500));
    ASSERT_TRUE(tools);
    ASSERT_LT(LoggerDirectory::Get().DeviceDir[0].Size, DevScript::LongFileBytes);
    const int packets = (LoggerDirectory::Get().DeviceDir[0].Size + 63) / 64;
    instrument->switches.replyDelayMs = 60;

    QString shownText;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (title() != T(518) + QLatin1Char(' ') + T(0)) return;
        // Progress is told before the user stops it.
        if (!message()->lblErrorMsg->text().contains(QStringLiteral(" / "))) return;
        watch.stop();
        shownText = message()->lblErrorMsg->text();
        EXPECT_EQ(message()->xcmdClose->text(), T(52));
        message()->xcmdClose->click();
    });
    watch.start();
    instrument->clearRequests();
    EXPECT_EQ(tools->OpenListedFile(0), GridShared::NoSlot);
    EXPECT_FALSE(watch.isActive()) << "the progress notice showed";
    EXPECT_TRUE(shownText.startsWith(T(517) + QStringLiteral("\r\n") + T(820) + QStringLiteral(": ")))
        << qPrintable(shownText);

    // Stopped between two packets: the read ends with its closing request, long before the file's end.
    const auto words = commandWords();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), SimInstrument::CmdLast);
    EXPECT_EQ(count(SimInstrument::CmdLast), 1);
    EXPECT_LT(count(SimInstrument::CmdContinue), packets - 5);
    EXPECT_TRUE(LinkState::Get().Connected);
    EXPECT_FALSE(LinkBusy::Busy());
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[0].Downloaded);
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_FALSE(Forms::find<frmGrid>());
    // The user is told that nothing was opened.
    settle();
    EXPECT_EQ(title(), T(518) + QStringLiteral(" (LONG)"));
    ASSERT_TRUE(message());
    EXPECT_EQ(message()->lblErrorMsg->text(), T(821));
    message()->xcmdClose->click();

    // The link is sound: the same file comes in full.
    instrument->switches.replyDelayMs = 0;
    EXPECT_EQ(tools->OpenListedFile(0), 0);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, QStringLiteral("LONG"));
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.MaxLineLen, 1501);
}

TEST_P(DownloadProgressTest, UnpluggedPartWayTheLinkEndsTheListEmptiesAndTheUserIsTold) {
    frmTools* tools = connectTo(OneFile(1500));
    ASSERT_TRUE(tools);
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    ASSERT_EQ(main->lblPanel[1]->text().left(3), T(39));
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (count(SimInstrument::CmdContinue) < 3) return;
        watch.stop();
        instrument->switches.unplugged = true;
    });
    instrument->clearRequests();
    watch.start();
    EXPECT_EQ(tools->OpenListedFile(0), GridShared::NoSlot);
    EXPECT_FALSE(watch.isActive());

    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_FALSE(path.backend->isOpen());
    EXPECT_EQ(main->lblPanel[1]->text(), T(38));
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), T(38)) << "no instrument, not an empty logger";
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    settle();
    EXPECT_EQ(title(), T(518) + QStringLiteral(" (LONG)"));
    ASSERT_TRUE(message());
    EXPECT_EQ(message()->lblErrorMsg->text(), T(822) + QStringLiteral("\r\n") + T(823));
    EXPECT_TRUE(boxes.shown.empty()) << "no diagnostic box for a device that is gone";
    message()->xcmdClose->click();

    // Plugged in again, it is linked and its file comes.
    instrument->switches.unplugged = false;
    ASSERT_TRUE(ConnectInstrument());
    EXPECT_EQ(tools->OpenListedFile(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Usb, DownloadProgressTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
