// Reading the logger directory and downloading files from the simulator, over the USB stand-in and
// over the pseudo-terminal.
#include "CommandTestSupport.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "link/Bluetooth.h"
#include "link/DlogTable.h"

#include <vector>

using namespace GridShared;
using CommandTest::Path;

namespace {

// The values of a slot's value items, in stream order.
std::vector<float> SlotValues(uint8_t slot) {
    std::vector<float> values;
    for (const CellRec& r : Workspace::get().slot(slot).Cells) {
        if (IsEndRecord(r)) break;
        if (KindOf(r) == ItemValue) values.push_back(r.Value);
    }
    return values;
}

std::vector<float> AsValues(const std::vector<int32_t>& readings) {
    return std::vector<float>(readings.begin(), readings.end());
}

const char* const TwoFiles = "enables = 0x0001\n"
                             "file = RUN-1\n"
                             "file_time = 2026-12-01T10:30\n"
                             "file_labels = 3 2\n"
                             "line = lp=7 100 -5 200 at=2026-12-01T10:31\n"
                             "line = u3 123 scan:10,20 m0:2 m1:5 p3=65534 300\n"
                             "file = SECOND\n"
                             "file_end = open\n"
                             "line = 1 2 3\n";

class LoggerDownloadTest : public CommandTest::CommandSimTest {
protected:
    void SetUp() override {
        CommandTest::CommandSimTest::SetUp();
        ResetDataModel(Workspace::get());
        for (auto& unit : UnitManager::Units()) {
            unit.Threshold = 1'000'000'000;
            unit.Min = -1'000'000'000;
            unit.Max = 1'000'000'000;
            unit.InUse = true;
        }
        for (int n : {47, 48, 57, 500, 501, 502, 517, 518})
            LanguageManager::LangText()[n] = QString("text %1").arg(n);
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
        General::SetMessageCloser([this](General::MessageId id) { closed.push_back(id); });
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        General::SetMessageCloser({});
        ResetDataModel(Workspace::get());
        CommandTest::CommandSimTest::TearDown();
    }

    // Starts the simulator as the instrument of the fixture text and takes its identity block.
    SimLogger::Built connect(const QString& text) {
        QString error;
        const auto fixture = SimFixture::parse(text, &error);
        EXPECT_TRUE(fixture.has_value()) << qPrintable(error);
        if (!fixture) return {};
        start(*fixture);
        if (HasFatalFailure()) return {};
        // The instrument describes itself too: its memory holds script data and logger side by side.
        InstallScript(*commands, EncodeScript(SimScriptDescription{}));
        EXPECT_TRUE(DevCommands::GetDeviceInfo(true).ok());
        EXPECT_FALSE(LinkState::Get().DevInfoBad);
        return SimLogger::build(fixture->logger, fixture->enables);
    }

    std::vector<General::MessageRequest> messages;
    std::vector<General::MessageId> closed;
};

TEST_P(LoggerDownloadTest, DirectoryAndFilesAreTheSimulatorsReadings) {
    const SimLogger::Built built = connect(TwoFiles);
    ASSERT_TRUE(DevScript::ReadDlogTable());
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "RUN-1");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].DateText,
              DevScript::DateTimeText(QDateTime(QDate(2026, 12, 1), QTime(10, 30))));
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[1].Name, "SECOND");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[1].Start, static_cast<int32_t>(built.starts[1]));

    for (int16_t file = 0; file < 2; ++file) {
        const uint8_t slot = FindFreeSlot(Workspace::get());
        ASSERT_EQ(slot, file);
        ASSERT_TRUE(DevScript::DownloadDlogFile(file, Workspace::get().slot(slot)));
        EXPECT_EQ(SlotValues(slot), AsValues(built.readings[file])) << "file " << file;
        EXPECT_TRUE(LoggerDirectory::Get().DeviceDir[file].Downloaded);
        EXPECT_TRUE(Workspace::get().slot(slot).FileInfo.InUse);
        EXPECT_EQ(LoggerDirectory::Get().DeviceDir[file].Size,
                  static_cast<int32_t>(built.memory[file + 1].bytes.size()));
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 2);

    // The first file's structure: two lines, its line parameter, the scan, a parameter of 65534 (the largest
    // argument).
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, "RUN-1");
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.LineCount, 2);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.RowLabelFirst, 3);
    EXPECT_EQ(Workspace::get().slot(0).RowParam[0], 7);
    EXPECT_EQ(Workspace::get().slot(0).RowParam[1], NoRowParam);
    EXPECT_EQ(Workspace::get().slot(0).ScanCount, 3);
    EXPECT_EQ(Workspace::get().slot(0).Scans[0], 10);
    EXPECT_EQ(Workspace::get().slot(0).Scans[2], ScanEnd);
    const CellRec& secondLine = Workspace::get().slot(0).Cells[Workspace::get().slot(0).RowStart[1]];
    EXPECT_EQ(KindOf(secondLine), ItemRowStart);
    EXPECT_EQ(Workspace::get().slot(0).Cells[Workspace::get().slot(0).RowStart[1] + 1].Unit, 3);

    // A closed tab frees its slot, which is the first one found again.
    FreeSlot(Workspace::get().slot(0));
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
}

TEST_P(LoggerDownloadTest, FailedReadsLeaveNothingHalfFilled) {
    TestSupport::MessageBoxRecorder boxes; // a USB time-out shows its diagnostic box
    connect(TwoFiles);
    instrument->switches.silent = true;
    EXPECT_FALSE(DevScript::ReadDlogTable());
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[0].InUse);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 4);

    instrument->switches.silent = false;
    ASSERT_TRUE(DualComm::OpenLink()); // a USB time-out closes the device
    ASSERT_TRUE(DevScript::ReadDlogTable());
    instrument->switches.silent = true;
    EXPECT_FALSE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    EXPECT_TRUE(IsEndRecord(Workspace::get().slot(0).Cells[0]));
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[0].Downloaded);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].kind, 4);
}

TEST_P(LoggerDownloadTest, FileOfALoggerWithoutDirectoryAsksForItsSize) {
    const SimLogger::Built built = connect("line = 4 5\nline = 6\n");
    ASSERT_TRUE(DevScript::ReadDlogTable());
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 1);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "text 47");
    ASSERT_TRUE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 1);
    EXPECT_TRUE(messages[0].wait);
    EXPECT_EQ(messages[0].title, "text 500 (text 47)");
    EXPECT_EQ(messages[0].text, "text 501\r\ntext 502");
    EXPECT_EQ(messages[0].closeCaption, "text 57");
    EXPECT_EQ(SlotValues(0), AsValues(built.readings[0]));
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.LineCount, 2);
}

// A directory may give a file more room than its stream fills: the stream ends at its closing
// word and the entry's size becomes what it filled. An instrument may also give the end at the
// closing word, or a word before it: the words are taken up to two past the end given, so the
// closing word is still found. A stream without its closing word there is not the file listed (a
// reply garbled on its way, a directory out of step): it is refused with a message, not opened.
TEST_P(LoggerDownloadTest, StreamIsTakenUpToItsClosingWord) {
    constexpr int32_t AsListed = -1;
    struct Row {
        const char* name;
        int16_t entry;     // 0: the directory's end is past the closing word, 1: at it
        int32_t entrySize; // the size the entry is given (AsListed: the directory's); the stream
                           // closes after 8 bytes
        bool opened;
    };
    const Row rows[] = {
        {"entry as long as the stream", 0, AsListed, true},
        {"entry of 16 bytes, stream closes after 8", 0, 16, true},
        {"directory's end at the closing word", 1, AsListed, true},
        {"entry ends a word before the closing word", 0, 4, true},
        {"entry ends two words before the closing word", 0, 2, false},
    };
    connect("file = SHORT\nline = 100 200\nfile = AT-CLOSE\nfile_end = closing\nline = 100 200\n"
            "file = NEXT\nline = 1 2 3\n");
    ASSERT_TRUE(DevScript::ReadDlogTable());
    ASSERT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, 8);
    ASSERT_EQ(LoggerDirectory::Get().DeviceDir[1].Size, 6) << "the end the instrument gives";
    LanguageManager::LangText()[Txt::FileDisagreesWithList] = QStringLiteral("not the file listed");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        messages.clear();
        ASSERT_TRUE(DevScript::ReadDlogTable());
        FileInfoRec& listed = LoggerDirectory::Get().DeviceDir[static_cast<size_t>(row.entry)];
        if (row.entrySize != AsListed) listed.Size = row.entrySize;
        FileSlot& fs = Workspace::get().slot(0);
        EXPECT_EQ(DevScript::DownloadDlogFile(row.entry, fs).Filled, row.opened);
        EXPECT_EQ(fs.FileInfo.InUse, row.opened);
        EXPECT_EQ(listed.Downloaded, row.opened);
        if (row.opened) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(SlotValues(0), (std::vector<float>{100, 200}));
            EXPECT_EQ(fs.FileInfo.LineCount, 1);
            EXPECT_EQ(fs.FileInfo.MaxLineLen, 3);
            EXPECT_EQ(listed.Size, 8);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith("not the file listed")) << messages[0].text.toStdString();
        }
        FreeSlot(fs);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, LoggerDownloadTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

class LoggerDownloadUsbTest : public LoggerDownloadTest {};

TEST_P(LoggerDownloadUsbTest, LongFileShowsANoticeAndWhatDoesNotFitIsTold) {
    QString text = "file = LONG\n";
    for (int line = 0; line < MaxRowStart + 3; ++line) text += "line = 11 12 13 14 15 16 17 18 19 20\n";
    const SimLogger::Built built = connect(text);
    ASSERT_GT(built.memory[1].bytes.size(), 5000u);
    ASSERT_TRUE(DevScript::ReadDlogTable());
    ASSERT_TRUE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    ASSERT_EQ(messages.size(), 2u);
    // The progress notice, with its Cancel button, shows from the start; the download closes it.
    EXPECT_EQ(messages[0].kind, 7);
    EXPECT_EQ(messages[0].title, "text 518 " + LanguageManager::LangText()[Txt::File]);
    EXPECT_TRUE(messages[0].text.startsWith("text 517\r\n"));
    EXPECT_EQ(messages[0].closeCaption, LanguageManager::LangText()[Txt::Cancel]);
    EXPECT_FALSE(messages[0].wait);
    EXPECT_EQ(closed, std::vector<General::MessageId>{messages[0].id});
    EXPECT_EQ(messages[1].kind, 2); // the lines beyond the line table were left out
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.LineCount, MaxRowStart + 1);
    EXPECT_EQ(SlotValues(0).size(), 10u * (MaxRowStart + 1));
}

TEST_P(LoggerDownloadUsbTest, RefusedDownloadsTouchNothing) {
    connect(TwoFiles);
    ASSERT_TRUE(DevScript::ReadDlogTable());
    instrument->clearRequests();
    Workspace::get().slot(0).FileInfo.InUse = true; // holds a file
    EXPECT_FALSE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    EXPECT_FALSE(DevScript::DownloadDlogFile(-1, Workspace::get().slot(1)));
    EXPECT_FALSE(DevScript::DownloadDlogFile(DevScript::DirCount, Workspace::get().slot(1)));
    LoggerDirectory::Get().DeviceDir[1].Size = 0xFFFF;
    EXPECT_FALSE(DevScript::DownloadDlogFile(1, Workspace::get().slot(1)));
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_FALSE(Workspace::get().slot(1).FileInfo.InUse);
}

TEST_P(LoggerDownloadUsbTest, BluetoothFilesComeFromTheWordBuffer) {
    LinkState::Get().Transport = LinkType::Bluetooth;
    instrument->clearRequests();
    const std::vector<int32_t> words{0xFFC0, 4, 5, 0xFFC0, 6};
    std::copy(words.begin(), words.end(), Bluetooth::Get().BlueWords.begin() + 100);
    LoggerDirectory::Get().DeviceDir[0].Name = "BT";
    LoggerDirectory::Get().DeviceDir[0].Start = 100;
    LoggerDirectory::Get().DeviceDir[0].Size = 5;
    ASSERT_TRUE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    EXPECT_EQ(SlotValues(0), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Size, 9);
    EXPECT_TRUE(instrument->requests().empty());

    // A file said to run past the buffer keeps what is there and says the rest is missing.
    std::copy(words.begin(), words.end(), Bluetooth::Get().BlueWords.end() - 5);
    LoggerDirectory::Get().DeviceDir[1].Start = Bluetooth::BlueWordCount - 5;
    LoggerDirectory::Get().DeviceDir[1].Size = 50;
    ASSERT_TRUE(DevScript::DownloadDlogFile(1, Workspace::get().slot(1)));
    EXPECT_EQ(SlotValues(1), (std::vector<float>{4, 5, 6}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 2);
    Bluetooth::Get().BlueWords.fill(0);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoggerDownloadUsbTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
