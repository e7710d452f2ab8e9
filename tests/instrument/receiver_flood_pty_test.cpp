// The text receiver open on a pseudo-terminal whose instrument never stops printing: the window
// keeps a bounded text (the newest receptions), says once that older text went, and nothing it holds
// grows with the flood: the text box keeps no history of its changes and the kept text's storage
// follows its bound. (The program's memory itself is measured by bench/bench_textreceiver.cpp.)
#include "PrinterPty.h"
#include "data/Workspace.h"
#include "platform/Platform.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Small bounds, so a flood of a few seconds passes them many times.
class ReceiverFloodTest : public PrinterPty<> {
protected:
    ReceiverFloodTest() : PrinterPty(ReceptionBytes) {}
    void SetUp() override {
        PrinterPty::SetUp();
        LanguageManager::LangText()[Txt::ReceiverOlderDropped] = QStringLiteral("older text went, %1 kept");
    }

    static constexpr qsizetype KeptChars = 24 * 1024;
    static constexpr int32_t ReceptionBytes = 8 * 1024;
};

TEST_F(ReceiverFloodTest, TextAndMemoryStayBoundedAndTheDropIsToldOnce) {
    frmTextTerminal* w = Forms::get<frmTextTerminal>(Workspace::get());
    w->SetKeptChars(KeptChars);
    ASSERT_TRUE(DualComm::MSComm1().PortOpen());
    // The test ticks the reception itself: the window's own tick, woken by the arriving bytes, would
    // take them during the test's wait for them.
    DualComm::MSComm1().OnBytesArrived = nullptr;
    w->TimerForRecv->stop();
    // A print-out line after line, without a pause.
    printer.pushEndless(QByteArray("\r\n  RUN0042  1 23.5 C  Temp 21.5 C  Range 0 100"));
    // A first reception and the text it leaves, then the flood: its memory is measured from there.
    ASSERT_TRUE(DualComm::MSComm1().WaitForInput(5000, true));
    w->TimerForRecv_Timer();
    const size_t toldBefore = told.size();
    int receptions = 0;
    // Twenty-five receptions, each cut at its bound: eight times the text the window keeps.
    while (receptions < 25) {
        // A tick takes what waits: with a reception's bound of bytes waiting, each tick cuts one.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return DualComm::MSComm1().InBufferCount() >= ReceptionBytes; }, 10000))
            << "the flood goes on";
        w->TimerForRecv_Timer();
        ++receptions;
        ASSERT_LE(w->ScreenText().size(), KeptChars);
        ASSERT_LE(w->txtScreen->document()->characterCount(), KeptChars + 1);
        // What holds the text holds no more than a bounded text needs: its storage is not carried
        // from reception to reception, and the box remembers no earlier text for an undo.
        ASSERT_LE(w->ScreenText().capacity(), 2 * (KeptChars + ReceptionBytes)) << "reception " << receptions;
        ASSERT_EQ(w->txtScreen->document()->availableUndoSteps(), 0) << "reception " << receptions;
    }
    // A reception that ends at its bound loses nothing and tells nothing: the next goes on.
    EXPECT_EQ(std::count(told.begin() + static_cast<std::ptrdiff_t>(toldBefore), told.end(),
                         QStringLiteral("T417")),
              0);
    // The box shows the text that is kept, with its line ends as the box shows them.
    QString shown = w->ScreenText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(w->txtScreen->toPlainText(), shown);
    EXPECT_TRUE(w->ScreenText().endsWith(QStringLiteral("Range 0 100")) ||
                w->ScreenText().contains(QStringLiteral("RUN0042")));
    // Told once that older text went, whatever the number of drops.
    const auto drops = std::count_if(told.begin(), told.end(), [](const QString& m) {
        return m.startsWith(QStringLiteral("older text went"));
    });
    EXPECT_EQ(drops, 1);
}

} // namespace
