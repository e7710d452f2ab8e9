// The simulator's fixture reader: lines the instrument could not hold are refused with their line,
// and the shipped demo instrument works over the Bluetooth side as well.
#include "SimBluetooth.h"
#include "SimFixture.h"
#include "SimLogger.h"
#include "SimScript.h"
#include "core/ConfigManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/ProgramSettings.h"
#include "core/UnitManager.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SimFixtureTest, LoggerLinesTheInstrumentCannotHoldAreRefusedNamingThem) {
    struct Case {
        const char* text;
        int line;        // the line named, 0: the fixture is good
        const char* why; // part of the message
    };
    const Case cases[] = {
        // Sign and magnitude: -32704 and below would be &HFFC0 and above.
        {"enables = 0x0001\nline = -32703 32767", 0, ""},
        {"enables = 0x0001\nline = 5 -32704", 2, "-32704 would be the reserved word &HFFC0"},
        {"enables = 0x0001\nline = 1\nline = -32767", 3, "&HFFFF"},
        // The capability bits may follow the lines they decide on.
        {"line = -32705\nenables = 1", 1, "&HFFC1"},
        // Two words: a low word of &HFFFF would end the file.
        {"enables = 0x0200\nline = 65534 65536 -65535", 0, ""},
        {"enables = 0x0200\nfile = A\nline = 65535", 3, "would end the file"},
        {"enables = 0x0200\nline = 1\nline = 2 -65536", 3, "would end the file"},
        {"enables = 0x0200\nline = 131071", 2, "would end the file"},
        // Arguments: 65535 would end the file.
        {"line = p3=65534 lp=65534", 0, ""},
        {"file = A\n\nline = 1 p3=65535", 3, "argument 65535"},
        {"line = lp=65535", 1, "argument 65535"},
        // A typo.
        {"# two files\nfile = A\nline = 100 2OO", 3, "bad logger item: 2OO"},
        // A name with a blank would not stand as one word of a Bluetooth transfer.
        {"model = 0x0105\nfile = RUN 1", 2, "no blanks"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto fixture = SimFixture::parse(c.text, &error);
        if (c.line == 0) {
            EXPECT_TRUE(fixture) << c.text << ": " << qPrintable(error);
            continue;
        }
        EXPECT_FALSE(fixture) << c.text;
        EXPECT_TRUE(error.startsWith(QString("line %1: ").arg(c.line)))
            << c.text << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(c.why)) << c.text << ": " << qPrintable(error);
    }
    QString error;
    EXPECT_FALSE(SimFixture::parse("enables = 1\nline = 5 -32704  # too low", &error));
    EXPECT_EQ(error, "line 2: reading -32704 would be the reserved word &HFFC0: line = 5 -32704");
}

// The shipped demo instrument pushed over Bluetooth, read by the program's transfer parser.
class DemoTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        General::SetMessagePresenter([this](const General::MessageRequest&) {
            ++messages;
            return uint8_t{1};
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }

    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    int messages = 0;
    QSignalSpy listed{&Notices::get(), &Notices::transferDone}; // the windows are to list the files
};

TEST_F(DemoTransfer, TheProgramListsTheDemoFilesWithTheirWords) {
    const QString path = QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/demo.fixture");
    QString error;
    auto fixture = SimFixture::load(path, &error);
    ASSERT_TRUE(fixture) << qPrintable(error);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto description = SimScriptDescription::parse(QString::fromUtf8(file.readAll()), &error);
    ASSERT_TRUE(description) << qPrintable(error);
    // The demo's first file holds a scan for the data window, and a transfer's text has no form for
    // one: the instrument as it stands is refused; without its scans every file goes over.
    EXPECT_FALSE(SimBluetoothText::Transfer(*fixture, *description, &error));
    EXPECT_EQ(error, "a scan has no Bluetooth form");
    for (SimLoggerFile& logged : fixture->logger.files) {
        for (QString& line : logged.lines) {
            QStringList items = line.split(' ', Qt::SkipEmptyParts);
            items.removeIf([](const QString& item) { return item.startsWith("scan:"); });
            line = items.join(' ');
        }
    }
    const auto transfer = SimBluetoothText::Transfer(*fixture, *description, &error);
    ASSERT_TRUE(transfer) << qPrintable(error);

    // The reception takes the lead byte and hands the rest of the burst to the parser.
    Bluetooth::Get().BlueText = CodePage::ToUnicode(transfer->mid(1));
    Bluetooth::ParseTransfer();

    EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000);
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(messages, 0);
    const std::vector<SimLoggerFile>& files = fixture->logger.files;
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(LoggerDirectory::Get().DeviceFileCount, 3);
    for (size_t k = 0; k < files.size(); ++k) {
        const GridShared::FileInfoRec& entry = LoggerDirectory::Get().DeviceDir[k];
        EXPECT_TRUE(entry.InUse);
        EXPECT_EQ(entry.Name, files[k].name);
        // The date as a logger directory entry of the same date and time reads.
        EXPECT_EQ(entry.DateText, DevScript::DateTimeText(files[k].when));
        // The file's words as the instrument's logger writes them, up to its closing word.
        const auto words = SimLogger::encode(files[k], fixture->enables, nullptr, &error);
        ASSERT_TRUE(words) << qPrintable(error);
        ASSERT_EQ(entry.Size + 1, static_cast<int32_t>(words->size())) << entry.Name.toStdString();
        const std::vector<int32_t> received(Bluetooth::Get().BlueWords.begin() + entry.Start,
                                            Bluetooth::Get().BlueWords.begin() + entry.Start + entry.Size +
                                                1);
        EXPECT_EQ(received, std::vector<int32_t>(words->begin(), words->end())) << entry.Name.toStdString();
    }
}

} // namespace
