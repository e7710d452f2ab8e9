// Decoding of logger word streams into the records and side tables of a file slot.
#include "core/ProgramSettings.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"
#include "link/Link.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GridShared;
using DevScript::DecodeDlogWords;
using DevScript::DlogDecoded;
using DevScript::DlogWordReader;

namespace {

// One record as a test expects it: kind, value, and the unit (values) or Extra (scans, parameters).
struct Item {
    // Compared with KindOf of the decoded record, so a case names the kind, not the raw word that
    // made it.
    int32_t kind;
    float value;
    // Checked against the record's Unit when the kind is ItemValue and against its Extra
    // otherwise; the default of 0 means a case that leaves it out expects zero there.
    int32_t other = 0;
};

// Splits each word into two bytes, high byte first: 0xFFC0 becomes 0xFF, 0xC0. Only the low 16
// bits survive, so the test of words above 16 bits feeds them through FromWords instead.
std::vector<uint8_t> Bytes(const std::vector<int32_t>& words) {
    std::vector<uint8_t> bytes;
    for (int32_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        bytes.push_back(static_cast<uint8_t>(w));
    }
    return bytes;
}

class LoggerDecodeTest : public ::testing::Test {
protected:
    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    // Every unit gets no decimals and limits wide enough that raw values pass unscaled and
    // unrejected; unit 3 alone gets one decimal, so a value under unit 3 shows the scaling (123
    // becomes 12.3).
    void SetUp() override {
        for (auto& unit : UnitManager::Units()) {
            unit.Decimals = 0;
            unit.Threshold = 1'000'000'000;
            unit.Min = -1'000'000'000;
            unit.Max = 1'000'000'000;
            unit.InUse = true;
        }
        UnitManager::Units()[3].Decimals = 1;
    }
    // Some tests store a decoded file into workspace slots, so the data model is reset after each
    // test as well as before those stores.
    void TearDown() override { ResetDataModel(Workspace::get()); }

    // The bytes are kept in the fixture member, which NothingIsTakenBeyondTheBytesRead also fills
    // directly before building its own reader.
    DlogDecoded decode(const std::vector<int32_t>& words) {
        bytes = Bytes(words);
        return DecodeDlogWords(DlogWordReader::FromBytes(bytes));
    }

    // The records up to and with the end record.
    static void ExpectItems(const DlogDecoded& file, const std::vector<Item>& items) {
        // One record more than the expected items is needed, because the end record must follow
        // them.
        ASSERT_GE(file.Cells.size(), items.size() + 1);
        for (size_t k = 0; k < items.size(); ++k) {
            const CellRec& r = file.Cells[k];
            EXPECT_EQ(KindOf(r), items[k].kind) << "record " << k;
            EXPECT_FLOAT_EQ(r.Value, items[k].value) << "record " << k;
            // The third field of an Item means the unit for values and Extra for every other kind.
            const int32_t other = items[k].kind == ItemValue ? r.Unit : r.Extra;
            EXPECT_EQ(other, items[k].other) << "record " << k;
        }
        const CellRec& end = file.Cells[items.size()];
        EXPECT_TRUE(IsEndRecord(end)) << "no end record after " << items.size() << " items";
        EXPECT_EQ(KindOf(end), ItemEmpty);
    }

    std::vector<uint8_t> bytes;
};

TEST_F(LoggerDecodeTest, ClosedFileOfOneLineFillsItsSlot) {
    // A row-start record keeps its word as its value (0xFFC0 is 65472), and the closing word
    // 0xFFFF becomes a parameter with value 0 and Extra 0xFFFF. Cells holds five records more than
    // Count here: 4 items give 9 cells, as an empty stream gives 5.
    const DlogDecoded file = decode({0xFFC0, 100, 200, 0xFFFF});
    ExpectItems(file, {{ItemRowStart, 65472}, {ItemValue, 100}, {ItemValue, 200}, {ItemParam, 0, 0xFFFF}});
    EXPECT_TRUE(file.Closed);
    EXPECT_FALSE(file.Dropped);
    EXPECT_EQ(file.Count, 4);
    EXPECT_EQ(file.Cells.size(), 9u);
    EXPECT_EQ(file.LineCount, 1);
    EXPECT_EQ(file.MaxLineLen, 3); // the closing parameter counts as an item

    ResetDataModel(Workspace::get());
    // Counters left by whatever the slot held before are not the downloaded file's.
    Workspace::get().slot(1).ScanCount = 7;
    Workspace::get().slot(1).CommentCount = 5;
    Workspace::get().slot(1).ImageCount = 5;
    Workspace::get().slot(1).RowStart[3] = 9;
    GridShared::FileInfoRec entry;
    entry.Name = "  RUN 1 ";
    entry.Start = 0x10040;
    entry.DateText = "date";
    entry.RowLabelFirst = 5;
    entry.RowLabelStep = 2;
    DevScript::StoreDlogFile(file, Workspace::get().slot(1), entry);
    const FileInfoRec& info = Workspace::get().slot(1).FileInfo;
    EXPECT_TRUE(info.InUse);
    EXPECT_EQ(info.Size, 8);
    EXPECT_EQ(info.Name, "RUN 1");
    EXPECT_EQ(info.LineCount, 1);
    EXPECT_EQ(info.MaxLineLen, 3);
    EXPECT_TRUE(info.Downloaded);
    EXPECT_FALSE(info.FromDisk);
    EXPECT_EQ(info.ViewRow, 1);
    EXPECT_EQ(info.RowLabelFirst, 5);
    EXPECT_EQ(info.Start, 0x10040);
    EXPECT_EQ(Workspace::get().slot(1).Cells.size(), 9u);
    EXPECT_EQ(Workspace::get().slot(1).RowStart[0], 0);
    EXPECT_EQ(Workspace::get().slot(1).RowParam[0], NoRowParam);
    EXPECT_EQ(Workspace::get().slot(1).RowStart[3], 0);
    EXPECT_EQ(Workspace::get().slot(1).ScanCount, 0);
    EXPECT_EQ(Workspace::get().slot(1).CommentCount, 0);
    EXPECT_EQ(Workspace::get().slot(1).ImageCount, 0);
    // Slot 1 is now in use and slot 0 is still free, so the first free slot is 0.
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
}

// enables is written to LinkState before decoding, as it changes how words are read; rowParam0 and
// lines default to a file with one line and no line parameter.
struct StreamCase {
    const char* name;
    int32_t enables;
    std::vector<int32_t> words;
    std::vector<Item> items;
    std::vector<float> scans;
    int32_t rowParam0 = NoRowParam;
    int16_t lines = 1;
};

class LoggerStreamTable : public LoggerDecodeTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(LoggerStreamTable, Decodes) {
    const StreamCase& c = GetParam();
    LinkState::Get().Enables = c.enables;
    const DlogDecoded file = decode(c.words);
    ExpectItems(file, c.items);
    EXPECT_EQ(file.Scans, c.scans);
    EXPECT_EQ(file.LineCount, c.lines);
    // A file that records no row parameters has nothing to compare, so the check is skipped.
    if (!file.RowParam.empty()) {
        EXPECT_EQ(file.RowParam[0], c.rowParam0);
    }
    EXPECT_FALSE(file.Dropped);
}

const int32_t Param = ItemParam;
// Examples traced from the cases: with 0x200 set two words form one value, 0x0001 then 0x0002
// giving 1*65536+2 = 65538; with 0x001 set 0x8005 reads as -5 and 0x8000 as 0, while with neither
// it stays 32773. A scan opened by 0xFFC1 stores its points in Scans until a 0 or 0xFFC2, ending
// each with 65535; its item's Extra is the index of its first point, 0 and then 3. 0xFFD0 plus n
// selects unit n for the next value and adds no item.
INSTANTIATE_TEST_SUITE_P(
    Streams, LoggerStreamTable,
    ::testing::Values(
        StreamCase{"TwoWordValues",
                   0x200,
                   {0xFFC0, 0x0001, 0x0002, 0x3FFF, 0xFFFE},
                   {{ItemRowStart, 65472}, {ItemValue, 65538}, {ItemValue, -1}},
                   {}},
        StreamCase{"TwoWordValueOf65535DoesNotEndTheFile",
                   0x200,
                   {0xFFC0, 0x0000, 0xFFFF, 0x0000, 0x0005},
                   {{ItemRowStart, 65472}, {ItemValue, 65535}, {ItemValue, 5}},
                   {}},
        StreamCase{"SignedValues",
                   0x001,
                   {0xFFC0, 0x8005, 0x8000, 0x0007},
                   {{ItemRowStart, 65472}, {ItemValue, -5}, {ItemValue, 0}, {ItemValue, 7}},
                   {}},
        StreamCase{
            "UnsignedWordsAreRaw", 0, {0xFFC0, 0x8005}, {{ItemRowStart, 65472}, {ItemValue, 32773}}, {}},
        StreamCase{"ScanWithPointsAndTerminator",
                   0,
                   {0xFFC0, 0xFFC1, 10, 20, 0, 5, 0xFFC1, 7, 0xFFC2, 0xFFC2},
                   {{ItemRowStart, 65472}, {ItemScan, 1, 0}, {ItemValue, 5}, {ItemScan, 2, 3}},
                   {10, 20, 65535, 7, 65535}},
        StreamCase{"UnitSelectStoresNoItem",
                   0,
                   {0xFFC0, 0xFFD3, 123, 0xFFD0, 4},
                   {{ItemRowStart, 65472}, {ItemValue, 12.3f, 3}, {ItemValue, 4, 0}},
                   {}},
        StreamCase{"MarkersOfBothGroups",
                   0,
                   {0xFFC0, 0xFFC3, 0xFFCF, 0xFFE0, 0xFFEF},
                   {{ItemRowStart, 65472},
                    {ItemMarker0, 65475},
                    {ItemMarker0, 65487},
                    {ItemMarker1, 65504},
                    {ItemMarker1, 65519}},
                   {}},
        StreamCase{"LineParameterBeforeTheFirstValue",
                   0,
                   {0xFFC0, 0xFFFE, 42, 7, 0xFFFE, 43},
                   {{ItemRowStart, 65472}, {Param, 42, 0xFFFE}, {ItemValue, 7}, {Param, 43, 0xFFFE}},
                   {},
                   42},
        StreamCase{"LineParameterBeforeAnyLineSetsNone",
                   0,
                   {0xFFFE, 9, 0xFFC0, 1},
                   {{Param, 9, 0xFFFE}, {ItemRowStart, 65472}, {ItemValue, 1}},
                   {}},
        StreamCase{"DateAndTimeWords",
                   0,
                   {0xFFC0, 0xFFFD, 0x6B9A, 0xFFFC, 0x0A1E},
                   {{ItemRowStart, 65472}, {Param, 0x6B9A, 0xFFFD}, {Param, 0x0A1E, 0xFFFC}},
                   {}},
        StreamCase{"ParameterArgumentOf65535DoesNotEndTheFile",
                   0,
                   {0xFFC0, 0xFFF3, 0xFFFF, 7, 0xFFFF},
                   {{ItemRowStart, 65472}, {Param, 65535, 0xFFF3}, {ItemValue, 7}, {Param, 0, 0xFFFF}},
                   {}},
        StreamCase{"ScanEndOutsideAScanIsIgnored",
                   0,
                   {0xFFC2, 0xFFC0, 0xFFC2, 3},
                   {{ItemRowStart, 65472}, {ItemValue, 3}},
                   {}},
        StreamCase{"ClosingWordEndsAnOpenScan",
                   0,
                   {0xFFC0, 0xFFC1, 4, 0xFFFF, 99},
                   {{ItemRowStart, 65472}, {ItemScan, 1, 0}, {Param, 0, 0xFFFF}},
                   {4, 65535}},
        StreamCase{"TwoLines",
                   0,
                   {0xFFC0, 1, 2, 3, 0xFFC0, 4},
                   {{ItemRowStart, 65472},
                    {ItemValue, 1},
                    {ItemValue, 2},
                    {ItemValue, 3},
                    {ItemRowStart, 65472},
                    {ItemValue, 4}},
                   {},
                   NoRowParam,
                   2}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST_F(LoggerDecodeTest, DecimalsTagSetsTheDecimalsOfTwoWordValues) {
    LinkState::Get().Enables = 0x300;
    // 0xFFF0 with 2 gives 0 then 1234 two decimals, 12.34; the later tag with 1 gives 123.4.
    // DlogDecimals reports the last tag, DlogMaxDecimals the largest.
    DlogDecoded file = decode({0xFFF0, 2, 0xFFC0, 0, 1234, 0xFFF0, 1, 0, 1234});
    ExpectItems(file, {{Param, 2, 0xFFF0},
                       {ItemRowStart, 65472},
                       {ItemValue, 12.34f},
                       {Param, 1, 0xFFF0},
                       {ItemValue, 123.4f}});
    EXPECT_EQ(UnitManager::DlogDecimals(), 1);
    EXPECT_EQ(UnitManager::DlogMaxDecimals(), 2);

    // Without the capability bit the tag is only an item.
    LinkState::Get().Enables = 0x200;
    file = decode({0xFFF0, 2, 0xFFC0, 0, 1234});
    // Without bit 0x100 the tag sets no decimals: the value after the tag and the row start is the
    // plain 1234.
    EXPECT_FLOAT_EQ(file.Cells[2].Value, 1234);
    EXPECT_EQ(UnitManager::DlogMaxDecimals(), 0);
}

TEST_F(LoggerDecodeTest, NothingIsTakenBeyondTheBytesRead) {
    // Three bytes hold one whole word; a value that wants a second word gets 0 for it.
    LinkState::Get().Enables = 0x200;
    // 0x00, 0x01 make the word 1 and the lone 0x7F is not a word; the value's second word is taken
    // as 0, so it reads 1*65536 = 65536 and the file is not closed.
    bytes = {0x00, 0x01, 0x7F};
    DlogDecoded file = DecodeDlogWords(DlogWordReader::FromBytes(bytes));
    EXPECT_EQ(file.Count, 1);
    ExpectItems(file, {{ItemValue, 65536}});
    EXPECT_FALSE(file.Closed);

    // A parameter at the very end has argument 0; a file without the closing word still ends.
    LinkState::Get().Enables = 0;
    file = decode({0xFFC0, 0xFFF1});
    ExpectItems(file, {{ItemRowStart, 65472}, {Param, 0, 0xFFF1}});
    EXPECT_EQ(file.Count, 2);

    // Even an empty stream yields an end record at the start and five cells, with no lines.
    file = decode({});
    EXPECT_TRUE(IsEndRecord(file.Cells[0]));
    EXPECT_EQ(file.Cells.size(), 5u);
    EXPECT_EQ(file.LineCount, 0);
}

TEST_F(LoggerDecodeTest, LinesBeyondTheLineTableAreCutAndTold) {
    std::vector<int32_t> words;
    // Each line is a row start and its line number, so the last kept line's value is MaxRowStart
    // itself.
    for (int line = 0; line < MaxRowStart + 3; ++line) {
        words.push_back(0xFFC0);
        words.push_back(line);
    }
    words.push_back(0xFFFF);
    const DlogDecoded file = decode(words);
    EXPECT_TRUE(file.Dropped);
    EXPECT_EQ(file.LineCount, MaxRowStart + 1);
    EXPECT_EQ(file.RowStart.size(), static_cast<size_t>(MaxRowStart + 1));
    // Only the kept lines add items, two each; the cut lines and the closing word add none, and
    // the end record sits right at Count.
    EXPECT_EQ(file.Count, 2 * (MaxRowStart + 1));
    EXPECT_FLOAT_EQ(file.Cells[file.RowStart.back() + 1].Value, MaxRowStart);
    EXPECT_TRUE(IsEndRecord(file.Cells[file.Count]));

    ResetDataModel(Workspace::get());
    DevScript::StoreDlogFile(file, Workspace::get().slot(0), FileInfoRec());
    // The stored slot keeps the last row start at the table's last index, MaxRowStart.
    EXPECT_EQ(Workspace::get().slot(0).RowStart[MaxRowStart], file.RowStart.back());
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.LineCount, MaxRowStart + 1);
}

TEST_F(LoggerDecodeTest, ScanPointsBeyondTheScanTableAreDroppedNotReadAsValues) {
    std::vector<int32_t> words{0xFFC0, 0xFFC1};
    // The points stay between 1 and 1000, so none of them is the 0 that ends a scan or a word in
    // the 0xFFxx tag range.
    for (int k = 0; k < MaxScans + 10; ++k) words.push_back(1 + k % 1000);
    // After the overflowing scan, 0 ends it and 77 is a value; the second 0xFFC1 finds no room, so
    // it, its points 5 and 6 and its 0 leave no item, and 88 is the next value.
    words.insert(words.end(), {0, 77, 0xFFC1, 5, 6, 0, 88, 0xFFFF});
    const DlogDecoded file = decode(words);
    EXPECT_TRUE(file.Dropped);
    ASSERT_EQ(file.Scans.size(), static_cast<size_t>(MaxScans + 1));
    EXPECT_EQ(file.Scans.back(), ScanEnd);
    // The points that did not fit, and the scan with no room left, leave no item behind.
    ExpectItems(
        file,
        {{ItemRowStart, 65472}, {ItemScan, 1, 0}, {ItemValue, 77}, {ItemValue, 88}, {Param, 0, 0xFFFF}});

    ResetDataModel(Workspace::get());
    DevScript::StoreDlogFile(file, Workspace::get().slot(2), FileInfoRec());
    EXPECT_EQ(Workspace::get().slot(2).ScanCount, MaxScans + 1);
    EXPECT_EQ(Workspace::get().slot(2).Scans[MaxScans], ScanEnd);
}

TEST_F(LoggerDecodeTest, BluetoothWordsAboveSixteenBits) {
    // A word with nothing in its low half is skipped; any other stops the decoding there.
    const std::vector<int32_t> words{0xFFC0, 0x10000, 5, 0x12345, 6};
    // 0x10000 has nothing in its low half and is skipped; 0x12345 stops the decoding, so 6 is
    // never read and the file is not closed.
    const DlogDecoded file = DecodeDlogWords(DlogWordReader::FromWords(words));
    ExpectItems(file, {{ItemRowStart, 65472}, {ItemValue, 5}});
    EXPECT_EQ(file.Count, 3);
    EXPECT_FALSE(file.Closed);
}

TEST_F(LoggerDecodeTest, LongLineKeepsItsLengthWithinTheGrid) {
    std::vector<int32_t> words{0xFFC0};
    // One row start followed by 32772 values, five more than a line may hold.
    words.insert(words.end(), 32767 + 5, 1);
    const DlogDecoded file = decode(words);
    EXPECT_TRUE(file.Dropped);
    EXPECT_EQ(file.MaxLineLen, 32767);
    // The row start plus the 32767 values that fit; the rest are dropped and Dropped is set.
    EXPECT_EQ(file.Count, 1 + 32767);
}

TEST(LoggerEndRecord, OnlyAnEmptyRecordEndsAStream) {
    // An end record needs 65535 in its first field and an empty kind, whether written as 0 or as
    // ItemEmpty; a value or parameter kind, or a first field of 0, does not end the stream.
    EXPECT_TRUE(IsEndRecord(CellRec{65535, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(IsEndRecord(CellRec{65535, 0, ItemEmpty, 0, 0, 0}));
    EXPECT_FALSE(IsEndRecord(CellRec{65535, 0, ItemValue, 0, 0, 0}));
    EXPECT_FALSE(IsEndRecord(CellRec{65535, 0, ItemParam, 0xFFF3, 0, 0}));
    EXPECT_FALSE(IsEndRecord(CellRec{0, 0, ItemEmpty, 0, 0, 0}));
}

} // namespace
