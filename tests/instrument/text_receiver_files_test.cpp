// The text receiver's save, table export and print, driven from its tool images as a user would:
// the length gates, the dialogs and the folder they keep, the bytes written, failures told.
#include "ReceiverFixture.h"
#include "TestSupport.h"
#include "core/SettingNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <deque>

namespace {

class ReceiverFilesTest : public ReceiverTest {
protected:
    void SetUp() override {
        ReceiverTest::SetUp();
        CommonDialog::SetHandler([this](const CommonDialog::Request& r) {
            requests.push_back(r);
            CommonDialog::Result result;
            result.accepted = accept;
            if (r.kind == CommonDialog::Kind::Printer && r.printer) {
                r.printer->setOutputFormat(QPrinter::PdfFormat);
                r.printer->setOutputFileName(folder.file("out.pdf"));
            } else {
                result.fileName = chosen;
            }
            return result;
        });
        ConfigManager::CfgText()[CfgT::DataFolder] = QStringLiteral("/start/");
        QDir(folder.path()).mkdir("out");
        chosen = folder.path() + "/out/chosen.txt";
        window = open(true);
    }

    // A click on tool image i; the image's pressed look after the press.
    bool pressedAfterClick(int i) {
        QTest::mousePress(window->imgTools[i], Qt::LeftButton);
        const bool pressed = window->imgTools[i]->frameShape() == QFrame::Box;
        QTest::mouseRelease(window->imgTools[i], Qt::LeftButton);
        return pressed;
    }

    std::vector<CommonDialog::Request> requests;
    bool accept = true;
    QString chosen;
    frmTextTerminal* window = nullptr;
};

// A print-out of `length` characters with a name line.
QString Printed(int length) {
    QString text = QStringLiteral("\r\nPrinted data\r\n  RUN0042\r\nTemp 21.5 \u00B0C\r\n");
    while (text.size() < length) text += QStringLiteral("1 2 3\r\n");
    return text.left(length);
}

// A text too short for a command opens no dialog and says why: what the window holds and what the
// command takes, under the command's name.
TEST_F(ReceiverFilesTest, TooShortTextsOpenNoDialogAndSayWhy) {
    LanguageManager::LangText()[Txt::ReceiverTextTooShort] = QStringLiteral("holds %1, takes more than %2");
    struct Case {
        int tool;
        int shortest; // characters the action needs
        const char* told;
    };
    for (const Case c : {Case{1, 51, "T402: holds 50, takes more than 50"},
                         Case{2, 101, "T403: holds 100, takes more than 100"},
                         Case{3, 51, "T404: holds 50, takes more than 50"}}) {
        SCOPED_TRACE(c.tool);
        requests.clear();
        messages.clear();
        window->SetScreenText(Printed(c.shortest - 1));
        accept = false;
        EXPECT_TRUE(pressedAfterClick(c.tool)) << "nothing happened: the image stays pressed until released";
        EXPECT_TRUE(requests.empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title + QStringLiteral(": ") + messages[0].text, QLatin1String(c.told));
        messages.clear();
        window->SetScreenText(Printed(c.shortest));
        EXPECT_FALSE(pressedAfterClick(c.tool));
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_TRUE(messages.empty()) << "long enough: nothing to tell";
    }
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::DataFolder], "/start/") << "a cancelled dialog keeps the folder";
}

TEST_F(ReceiverFilesTest, SaveWritesTheTextAndALineBreakAndKeepsTheFolder) {
    const QString text = Printed(120);
    window->SetScreenText(text);
    EXPECT_FALSE(pressedAfterClick(1));
    ASSERT_EQ(requests.size(), 1u);
    const CommonDialog::Request& r = requests[0];
    EXPECT_EQ(r.kind, CommonDialog::Kind::Save);
    EXPECT_EQ(r.title, "T402");
    EXPECT_EQ(r.filter, "T410T43");
    EXPECT_EQ(r.initDir, "/start/");
    EXPECT_EQ(r.fileName, "RUN0042");
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Written for the system's programs: the degree sign reads back in the system's encoding.
    bool valid = false;
    EXPECT_EQ(TestSupport::SystemText(bytes, &valid), text + "\r\n");
    EXPECT_TRUE(valid);
    EXPECT_TRUE(text.contains(QChar(0xB0)));
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::DataFolder], folder.path() + "/out/");
}

// A name typed without an ending is saved as a text file; a name with one is kept as typed.
TEST_F(ReceiverFilesTest, SaveAddsTheTextEndingToANameWithoutOne) {
    window->SetScreenText(Printed(120));
    for (const char* typed : {"plain", "notes.log", "archive.txt"}) {
        SCOPED_TRACE(typed);
        chosen = folder.path() + "/out/" + typed;
        EXPECT_FALSE(pressedAfterClick(1));
        const QString written = QFileInfo(chosen).suffix().isEmpty() ? chosen + ".txt" : chosen;
        EXPECT_TRUE(QFile::exists(written)) << written.toStdString();
        EXPECT_FALSE(written != chosen && QFile::exists(chosen)) << "no file without the ending";
    }
}

// The ending added after the dialog confirmed the name may name a file the dialog never asked about:
// it is asked about, Cancel keeps it, Replace writes the text.
TEST_F(ReceiverFilesTest, SaveAsksBeforeTheAddedEndingReplacesAFile) {
    window->SetScreenText(Printed(120));
    const QString existing = folder.path() + "/out/plain.txt";
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\r\n");
    }
    std::deque<uint8_t> replies = {1, 2}; // Cancel, then Replace
    General::SetMessagePresenter([&](const General::MessageRequest& r) {
        messages.push_back(r);
        if (!r.wait || replies.empty()) return uint8_t{0};
        const uint8_t reply = replies.front();
        replies.pop_front();
        return reply;
    });
    const auto contents = [&] {
        QFile file(existing);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    chosen = folder.path() + "/out/plain";
    pressedAfterClick(1);
    EXPECT_EQ(replies.size(), 1u) << "asked before the file is replaced";
    EXPECT_EQ(contents(), "old contents\r\n") << "Cancel keeps it";
    pressedAfterClick(1);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(contents().startsWith("\r\nPrinted data")) << contents().toStdString();
}

// The view follows the newest print-out: after a long text the last line is in sight.
TEST_F(ReceiverFilesTest, TheViewShowsTheNewestPrintOut) {
    window->resize(600, 300);
    QString text;
    for (int line = 1; line <= 200; ++line) text += QStringLiteral("line %1\r\n").arg(line);
    window->SetScreenText(text);
    QScrollBar* bar = window->txtScreen->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "more lines than the view shows";
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ReceiverFilesTest, CancelledDialogWritesNothing) {
    accept = false;
    window->SetScreenText(Printed(150));
    for (int tool : {1, 2}) pressedAfterClick(tool);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::DataFolder], "/start/");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ReceiverFilesTest, FailedWriteLeavesTheOldFileAndIsTold) {
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\r\n");
    }
    window->SetScreenText(Printed(4000));
    {
        TestSupport::FileSizeLimitScope limit(100);
        for (int tool : {1, 2}) pressedAfterClick(tool);
    }
    QFile old(chosen);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents\r\n");
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) EXPECT_EQ(m.text, "T413");
}

TEST_F(ReceiverFilesTest, ExportWritesTheTableOrSaysWhyNot) {
    window->SetScreenText(Printed(101));
    pressedAfterClick(2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "T403");
    EXPECT_EQ(requests[0].filter, "T409T43");
    EXPECT_EQ(requests[0].fileName, "RUN0042");
    QFile table(chosen);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_TRUE(TestSupport::SystemText(table.readAll())
                    .startsWith(QStringLiteral("\"  RUN0042\"\r\n\"  \";Temp;21.5\r\n\"\u00B0C\"\r\n")));

    struct Case {
        const char* name;
        QString text;
        const char* told;
    };
    const Case cases[] = {
        {"no name line", QString(150, QLatin1Char('x')), "T415"},
        {"too long", Printed(TextExport::MaxTableLength + 1), "T416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        messages.clear();
        window->SetScreenText(c.text);
        EXPECT_FALSE(pressedAfterClick(2));
        EXPECT_TRUE(requests.empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.told);
    }
    // Saving has no such limit.
    requests.clear();
    window->SetScreenText(Printed(TextExport::MaxTableLength + 1));
    pressedAfterClick(1);
    EXPECT_EQ(requests.size(), 1u);
}

// Save and the table export take the name from the print-out alike, also where the text begins with
// a mark of bytes that went: at a switch of the rate, or where the port dropped bytes.
TEST_F(ReceiverFilesTest, SaveAndExportProposeTheSameNameWhateverMarkTheTextBeginsWith) {
    // The marks as the program words them (with a "d" near their start, as a title line has).
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    QByteArray sent = Printout();
    for (int i = 0; i < 4; ++i) sent += "2 24.5 C\r\n";
    struct Case {
        const char* name;
        bool otherRate;
        int64_t lostBefore;
        size_t marks;
    };
    for (const Case c : {Case{"clean", false, 0, 0}, Case{"rate mark first", true, 0, 1},
                         Case{"loss mark first", false, 5, 1}}) {
        SCOPED_TRACE(c.name);
        window->unload();
        port = ScriptedPort();
        window = open(true);
        port.lost = c.lostBefore;
        port.send(sent, 0, !c.otherRate);
        tick(window);
        ASSERT_EQ(window->LossMarks().size(), c.marks);
        if (c.marks > 0) {
            ASSERT_EQ(window->LossMarks()[0].start, 0);
        }
        requests.clear();
        pressedAfterClick(1);
        pressedAfterClick(2);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].fileName, "RUN0042");
        EXPECT_EQ(requests[1].fileName, "RUN0042");
    }
}

TEST_F(ReceiverFilesTest, ProposedNameFromTheTextStaysInTheChosenFolder) {
    window->SetScreenText(QStringLiteral("\r\nPrinted data\r\n../../x\r\n") + QString(100, QLatin1Char('y')));
    pressedAfterClick(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileName, "______xy") << "the line end within the ten characters is dropped";
}

TEST_F(ReceiverFilesTest, PrintsOnPagesOfThePrinter) {
    // Long enough for more than one A4 page, with a line wider than the page.
    QString text =
        QStringLiteral("\r\nPrinted data\r\n") + QString(400, QLatin1Char('w')) + QStringLiteral("\r\n");
    for (int i = 0; i < 120; ++i) text += QStringLiteral("Line %1 23.5 C\r\n").arg(i);
    window->SetScreenText(text);
    EXPECT_FALSE(pressedAfterClick(3));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "T974");
    QFile pdf(folder.file("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const qsizetype pages =
        QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(messages.empty());
    // A cancelled printer dialog prints nothing.
    accept = false;
    pdf.close();
    QFile::remove(folder.file("out.pdf"));
    pressedAfterClick(3);
    EXPECT_FALSE(QFile::exists(folder.file("out.pdf")));
}

} // namespace
