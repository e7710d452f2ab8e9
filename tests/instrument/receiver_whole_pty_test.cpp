// The text receiver open on a pseudo-terminal, fed a numbered print-out as fast as the terminal takes
// it: what it saves is what was sent, byte for byte, across the receptions its bounds make of a long
// print-out; where the port dropped bytes while the program did not read, a line of its own names
// how many were lost at that very place, no line is joined from text of two places, the table leaves
// the mark out, and the loss is told once. Bytes the line loses (overruns the system counts) are
// marked the same way, after the bytes the port had taken in before the count rose.
#include "PrinterPty.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Numbered readings as the instrument prints them, after a name line; the degree sign a byte above
// 127.
QByteArray NumberedPrintout(int lines) {
    QByteArray out("\r\nTarnovista TV-1 printed data\r\n  RUN0042");
    for (int i = 0; i < lines; ++i)
        out += QStringLiteral("\r\n%1  10:%2.%3 \u00B0C")
                   .arg(i, 7, 10, QLatin1Char('0'))
                   .arg(i % 997, 3, 10, QLatin1Char('0'))
                   .arg(i % 10)
                   .toLatin1();
    return out;
}

struct Case {
    const char* name;
    int lines;
    // Sent while the program does not read, from this share of the print-out to the next (none
    // when equal): the port keeps only its bound of it.
    double stallFrom = 0, stallTo = 0;
    // Bytes the line loses at the end of the stall, counted by the system as overruns; the rest
    // comes after them. None: the port's bound is what loses bytes in the stall.
    int lineLoses = 0;
};

// The port on the pseudo-terminal, with an overrun count the test sets (a pseudo-terminal keeps
// none: its sender waits instead).
class CountingPort : public SerialPortControl {
public:
    qint64 overruns = 0;

protected:
    std::optional<qint64> LineLossCount() override { return overruns; }
};

// Small bounds, so a print-out of a few dozen KB passes them.
class ReceiverWholeTest : public PrinterPty<::testing::TestWithParam<Case>> {
protected:
    ReceiverWholeTest() : PrinterPty(ReceptionBytes) {}
    void SetUp() override {
        PrinterPty::SetUp();
        DualComm::SetPort(&port);
        LanguageManager::LangText()[Txt::ReceiverBytesLostMark] = QStringLiteral("[%1 bytes lost here]");
        LanguageManager::LangText()[Txt::ReceiverBytesLost] = QStringLiteral("bytes were lost");
        LanguageManager::LangText()[Txt::ReceiverLineLostMark] =
            QStringLiteral("[at least %1 bytes lost here]");
        LanguageManager::LangText()[Txt::ReceiverLineLost] = QStringLiteral("the line lost bytes");
        CommonDialog::SetHandler([this](const CommonDialog::Request&) {
            CommonDialog::Result result;
            result.accepted = true;
            result.fileName = chosen;
            return result;
        });
    }
    void TearDown() override {
        PrinterPty::TearDown();
        CommonDialog::SetHandler({});
    }

    // Pumps events until the condition holds (false after 15 s).
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 15000) return false;
            WaitPumping(10);
        }
        return true;
    }

    // The received text as a file (in the system's encoding), without the line break the save adds.
    QString saved(frmTextTerminal* w) {
        chosen = folder.file("printout.txt");
        EXPECT_TRUE(w->SaveText());
        QFile file(chosen);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        bytes.chop(2);
        EXPECT_EQ(CodePage::ToSystemEncoding(QString::fromLocal8Bit(bytes)), bytes);
        return QString::fromLocal8Bit(bytes);
    }

    static constexpr int32_t ReceptionBytes = 16 * 1024;
    static constexpr qint64 PortKeeps = 24 * 1024;
    QString chosen;
    CountingPort port;
};

TEST_P(ReceiverWholeTest, SavedTextIsWhatWasSentOrMarksEachLossWhereItHappened) {
    const Case& c = GetParam();
    const QByteArray sent = NumberedPrintout(c.lines);
    const QString sentText = CodePage::ToUnicode(sent);
    const QString lastLine = sentText.mid(sentText.lastIndexOf(QLatin1Char('\n')) + 1);
    frmTextTerminal* w = Forms::get<frmTextTerminal>(Workspace::get());
    ASSERT_TRUE(DualComm::MSComm1().PortOpen());
    const auto all = [&](qsizetype end) {
        return [w, end, &sentText] {
            return !TextReception::Receiving() && TextExport::WithoutMarks(w->ScreenText(), w->LossMarks())
                                                      .endsWith(QStringView(sentText).first(end).last(12));
        };
    };
    const qsizetype stallFrom = static_cast<qsizetype>(c.stallFrom * static_cast<double>(sent.size()));
    qsizetype stallTo = static_cast<qsizetype>(c.stallTo * static_cast<double>(sent.size()));
    const auto lostSoFar = [] { return DualComm::Get().BytesDropped + DualComm::Get().LineLost; };
    const int64_t droppedBefore = lostSoFar();
    // Where the print-out loses bytes: at the start of the stall when the port's bound drops the
    // oldest it keeps, at its end when the line loses them.
    const qsizetype lossAt = c.lineLoses > 0 ? stallTo : stallFrom;
    if (stallTo > stallFrom) {
        // The print-out up to the middle of a line, received; then the program stops reading while the
        // next part comes: the port keeps the newest of it, up to its bound.
        if (stallFrom > 0) {
            printer.push(sent.first(stallFrom));
            ASSERT_TRUE(WaitFor(all(stallFrom)));
        }
        ASSERT_EQ(&DualComm::MSComm1(), &port);
        // A smaller bound than the port's own, so that what it keeps makes a table (above what the
        // terminal holds, so that only the stall loses bytes).
        if (c.lineLoses == 0) port.InBufferLimit = PortKeeps;
        const std::function<void()> wake = port.OnBytesArrived;
        port.OnBytesArrived = nullptr;
        w->TimerForRecv->stop();
        printer.push(sent.sliced(stallFrom, stallTo - stallFrom));
        ASSERT_TRUE(WaitFor(
            [&] { return lostSoFar() - droppedBefore + port.InBufferCount() == stallTo - stallFrom; }));
        if (c.lineLoses > 0) {
            // The driver had no room for the next bytes; what came after them waits behind.
            port.overruns += c.lineLoses;
            printer.push(sent.sliced(stallTo + c.lineLoses));
            ASSERT_TRUE(
                WaitFor([&] { return port.InBufferCount() == sent.size() - stallFrom - c.lineLoses; }));
            stallTo = sent.size();
            // The loss is the receiver's only once the bytes before it are read.
            ASSERT_EQ(lostSoFar(), droppedBefore);
        } else {
            ASSERT_GT(lostSoFar() - droppedBefore, 0);
        }
        port.OnBytesArrived = wake;
        w->TimerForRecv->start();
        if (stallTo < sent.size()) printer.push(sent.sliced(stallTo));
    } else {
        printer.push(sent);
    }
    ASSERT_TRUE(WaitFor(all(sent.size()))) << "received " << w->ScreenText().size() << " of " << sent.size();
    // Everything the port dropped (what came before the receiver read again included).
    const int64_t dropped = lostSoFar() - droppedBefore;

    // The saved text, cut at its marks: each piece goes on in the print-out where the one before
    // ended, but for the bytes its mark names.
    const QString text = saved(w);
    static const QRegularExpression mark(
        QStringLiteral("\r\n\\[(?:at least )?(\\d+) bytes lost here\\]\r\n"));
    qsizetype at = 0;   // in what was sent
    qsizetype from = 0; // in what was saved
    qint64 marked = 0;
    for (const QRegularExpressionMatch& m : mark.globalMatch(text)) {
        const QStringView piece = QStringView(text).sliced(from, m.capturedStart() - from);
        ASSERT_EQ(piece, QStringView(sentText).sliced(at, std::min(piece.size(), sentText.size() - at)))
            << "before the mark at " << m.capturedStart();
        EXPECT_EQ(at + piece.size(), lossAt) << "the mark stands where the bytes were lost";
        at += piece.size() + m.captured(1).toLongLong();
        marked += m.captured(1).toLongLong();
        from = m.capturedEnd();
    }
    ASSERT_EQ(QStringView(text).sliced(from), QStringView(sentText).sliced(std::min(at, sentText.size())));
    EXPECT_EQ(marked, dropped);
    // No line of it is joined from two places of the print-out.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        EXPECT_TRUE(sentText.contains(line) || mark.match("\r\n" + line + "\r\n").hasMatch())
            << qPrintable(line);
    // A loss is told once; a print-out that only passed the reception's bounds is not told of at all.
    const QString toldOfLoss =
        c.lineLoses > 0 ? QStringLiteral("the line lost bytes") : QStringLiteral("bytes were lost");
    EXPECT_EQ(told, dropped > 0 ? std::vector<QString>{toldOfLoss} : std::vector<QString>{});

    if (dropped > 0) {
        // The table holds the received text's rows, the pieces on either side of the mark apart, and
        // no row for the mark.
        chosen = folder.file("printout.csv");
        ASSERT_TRUE(w->ExportTextTable());
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString table = QString::fromLocal8Bit(file.readAll());
        const QString apart = sentText.first(lossAt) + QStringLiteral("\r\n") +
                              sentText.sliced(lossAt + static_cast<qsizetype>(dropped));
        const TextExport::NameLine name = TextExport::FindNameLine(apart, QStringLiteral("x"));
        EXPECT_EQ(table, TextExport::BuildTable(apart, name.start) + QStringLiteral("\r\n"));
        EXPECT_FALSE(table.contains(QStringLiteral("lost here")));
    }
}

INSTANTIATE_TEST_SUITE_P(Printouts, ReceiverWholeTest,
                         ::testing::Values(Case{"UnderTheReceptionBound", 300},
                                           Case{"AcrossOneReceptionBound", 1000},
                                           Case{"AcrossThreeReceptionBounds", 2600},
                                           // 2.6 KB, then 48 KB while the program does not read, the port
                                           // keeping 24 KiB of it, then the last 1.6 KB.
                                           Case{"PastThePortsBufferWhileNotReading", 2400, 0.0503, 0.97},
                                           // 19 KB while the program does not read (past a reception's
                                           // bound), 123 bytes lost on the line, then the rest.
                                           Case{"LostOnTheLineWhileNotReading", 1350, 0.0, 0.6, 123}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
