// The logger directory: 32-byte entries into DeviceDir, and the logger without a directory.
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/ProgramSettings.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"
#include "link/Link.h"

#include <gtest/gtest.h>
#include <vector>

using namespace DevScript;

namespace {

struct EntrySpec {
    QByteArray name;
    uint32_t packed = 0;
    uint32_t start = 0;
    uint16_t end = 0;
    uint8_t first = 1;
    uint8_t step = 1;
};

std::vector<uint8_t> Table(const std::vector<EntrySpec>& entries) {
    std::vector<uint8_t> t(entries.size() * DlogEntrySize, 0xAA);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = t.data() + i * DlogEntrySize;
        const EntrySpec& s = entries[i];
        // Zeroing the 14 name bytes keeps the 0xAA fill out of short names, and std::copy then
        // writes the name over them; a 15-byte name such as "FOURTEEN CHARSX" also fills byte 14,
        // which the reader must drop.
        std::fill(e, e + 14, 0);
        std::copy(s.name.begin(), s.name.end(), e);
        // The packed value goes high byte first into bytes 15 to 18; k = 0 shifts by 24, so
        // 0x6B9A0A1E lands as 6B 9A 0A 1E.
        for (int k = 0; k < 4; ++k) e[15 + k] = static_cast<uint8_t>(s.packed >> (24 - 8 * k));
        // The start is three bytes, high first, at bytes 19 to 21: 0x010040 becomes 01 00 40.
        // Bytes 26 onward keep the 0xAA fill.
        for (int k = 0; k < 3; ++k) e[19 + k] = static_cast<uint8_t>(s.start >> (16 - 8 * k));
        e[22] = static_cast<uint8_t>(s.end >> 8);
        e[23] = static_cast<uint8_t>(s.end);
        e[24] = s.first;
        e[25] = s.step;
    }
    return t;
}

class LoggerDirectoryTest : public ::testing::Test {
protected:
    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    // Both texts are set because FillDlogTable names the single entry of a logger without a
    // directory from them, and the third test compares against these strings.
    void SetUp() override {
        GridShared::ResetDataModel(Workspace::get());
        LanguageManager::LangText()[Txt::LoggedData] = "Logged data";
        LanguageManager::LangText()[Txt::NoLoggedData] = "No logged data";
    }
    void TearDown() override { GridShared::ResetDataModel(Workspace::get()); }
    // DlogTable is set to the byte length first because FillDlogTable reads only that many bytes
    // of the table it is given; the second test depends on this by setting a shorter length.
    void fill(const std::vector<uint8_t>& table) {
        LinkState::Get().DlogTable = static_cast<int32_t>(table.size());
        ClearDlogTable();
        FillDlogTable(table);
    }
};

TEST_F(LoggerDirectoryTest, ValidAndInvalidEntries) {
    // DlogLast is the end used for an entry whose end field is 0xFFFF: 0x012000 - 0x011000 gives
    // the 0x1000 expected for "OPEN".
    LinkState::Get().DlogLast = 0x012000;
    const uint32_t packed = 0x6B9A0A1E; // 3 December 2026, 10:30
    fill(Table({
        {"  RUN 1  ", packed, 0x010040, 0x0050, 5, 2}, // 16 bytes
        {"", packed, 0x010100, 0x0200},                // no name
        {"BAD", packed, 0xFFFFF0, 0x0010},             // start out of the logger
        {"OPEN", packed, 0x011000, 0xFFFF},            // runs to the last logged byte
        {"WRAPPED", packed, 0x01FFF0, 0x0008},         // end below its start in the bank
        {"FOURTEEN CHARSX", packed, 0x010000, 0x0002}, // the name is cut at 14 bytes
    }));
    // Four of the six entries count. The nameless entry and the entry that starts outside the
    // logger do not.
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 4);
    const auto& e = LoggerDirectory::Get().DeviceDir;
    EXPECT_TRUE(e[0].InUse);
    EXPECT_EQ(e[0].Name, "RUN 1");
    EXPECT_EQ(e[0].Start, 0x010040);
    // The size is the end field minus the start's low 16 bits: 0x0050 - 0x0040 = 16.
    EXPECT_EQ(e[0].Size, 16);
    EXPECT_EQ(e[0].RowLabelFirst, 5);
    EXPECT_EQ(e[0].RowLabelStep, 2);
    EXPECT_EQ(e[0].DateText, DateTimeText(General::PackedToDate(packed)));
    EXPECT_FALSE(e[1].InUse);
    EXPECT_FALSE(e[2].InUse);
    // An entry rejected for its start also keeps no name, even though "BAD" was given.
    EXPECT_EQ(e[2].Name, "");
    EXPECT_TRUE(e[3].InUse);
    EXPECT_EQ(e[3].Size, 0x1000);
    EXPECT_TRUE(e[4].InUse);
    // The expected size is the plain difference of the end and the start's low 16 bits, 8 - 65520
    // = -65512, and the entry still counts as in use.
    EXPECT_EQ(e[4].Size, 0x0008 - 0xFFF0);
    EXPECT_EQ(e[5].Name, "FOURTEEN CHARS");
    // Slot 6 lies past the six entries of the table, so it stays as ClearDlogTable left it.
    EXPECT_FALSE(e[6].InUse);
}

TEST_F(LoggerDirectoryTest, AtMost101EntriesAndOnlyWholeOnes) {
    // DirCount + 5 identical valid entries, so the count can only be capped by the directory's
    // size and not by invalid entries.
    std::vector<EntrySpec> many(DirCount + 5, EntrySpec{"F", 0, 0x010000, 0x0010});
    fill(Table(many));
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, DirCount);

    // A table length that cuts an entry short of its fields reads only the whole ones.
    std::vector<uint8_t> table = Table({{"A", 0, 0x010000, 0x10}, {"B", 0, 0x010000, 0x10}});
    // The length covers the first entry and 20 bytes of the second, which stop before the end
    // field at bytes 22 and 23.
    LinkState::Get().DlogTable = 32 + 20;
    ClearDlogTable();
    // The table still holds both entries; only DlogTable limits what is read.
    FillDlogTable(table);
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 1);
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[1].InUse);
}

TEST_F(LoggerDirectoryTest, LoggerWithoutDirectoryKeepsOneUnnamedFile) {
    LinkState::Get().DlogTable = 0;
    LinkState::Get().DlogBegin = 0x010000;
    LinkState::Get().DlogSize = 0x200;
    // A leftover size must not survive into the new single entry; it is expected to be 0.
    LoggerDirectory::Get().DeviceDir[0].Size = 1234; // from an earlier instrument
    ClearDlogTable();
    FillDlogTable({});
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 1);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "Logged data");
    EXPECT_TRUE(LoggerDirectory::Get().DeviceDir[0].InUse);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Start, 0x010000);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, 0); // the download asks
    // The date of the unnamed file is today at midnight.
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].DateText,
              DateTimeText(QDateTime(QDate::currentDate(), QTime(0, 0))));

    // With no logged bytes there is no file. Slot 0 carries the "No logged data" text but is
    // neither in use nor counted.
    LinkState::Get().DlogSize = 0;
    ClearDlogTable();
    FillDlogTable({});
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "No logged data");
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[0].InUse);
}

TEST_F(LoggerDirectoryTest, ClearingResetsEntriesAndLeavesTheSlots) {
    // These slot values are set so that the test can show ClearDlogTable leaves them alone.
    Workspace::get().slot(1).FileInfo.InUse = true;
    Workspace::get().slot(1).ScanCount = 7;
    Workspace::get().slot(0).ScanCount = 7;
    Workspace::get().slot(0).RowStart[3] = 9;
    LoggerDirectory::Get().DeviceDir[4].Name = "X";
    LoggerDirectory::Get().DeviceDir[4].InUse = true;
    LoggerDirectory::Get().DeviceDir[4].Downloaded = true;
    ClearDlogTable();
    // The directory is the instrument's; the slots belong to the files open in them.
    EXPECT_EQ(Workspace::get().slot(0).ScanCount, 7);
    EXPECT_EQ(Workspace::get().slot(0).RowStart[3], 9);
    EXPECT_EQ(Workspace::get().slot(1).ScanCount, 7);
    EXPECT_TRUE(LoggerDirectory::Get().DeviceDir[4].Name.isEmpty());
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[4].InUse);
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[4].Downloaded);
    // A cleared entry has NoStart, a LineCount of 1 and a fixed default date, not the current
    // date.
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[4].Start, NoStart);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[4].LineCount, 1);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[4].DateText,
              DateTimeText(QDateTime(QDate(2009, 1, 1), QTime(12, 0))));
}

} // namespace
