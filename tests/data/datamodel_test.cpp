#include "NoticeLog.h"
#include "data/GridShared.h"

#include <gtest/gtest.h>

using namespace GridShared;

class DataModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDataModel(); }
    void TearDown() override { ResetDataModel(); }
};

TEST_F(DataModelTest, FreeSlotsHoldAnEmptyStream) {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        ASSERT_FALSE(Cells[slot].empty());
        EXPECT_TRUE(IsEndRecord(Cells[slot][0]));
        EXPECT_EQ(RowParam[slot][0], NoRowParam);
        EXPECT_EQ(RowParam[slot][MaxRowStart], NoRowParam);
        EXPECT_EQ(Scans[slot][0], -1.0f);
        EXPECT_EQ(CommentCount[slot], 1);
        EXPECT_EQ(ImageCount[slot], 1);
    }
}

TEST_F(DataModelTest, FreeSlotSearchNeverReturnsTheSentinelEntry) {
    EXPECT_EQ(FindFreeSlot(), 0);
    FileInfo[0].InUse = true;
    FileInfo[2].InUse = true;
    EXPECT_EQ(FindFreeSlot(), 1);
    for (int slot = 0; slot < SlotCount; ++slot) FileInfo[slot].InUse = true;
    EXPECT_EQ(FindFreeSlot(), NoSlot);
    FileInfo[3].InUse = false;
    EXPECT_EQ(FindFreeSlot(), 3);
}

TEST_F(DataModelTest, ClosedSlotStartsItsTablesAgain) {
    const uint8_t slot = 2;
    FileInfo[slot].InUse = true;
    Cells[slot].assign(5, CellRec{1.5f, 0, ItemValue, 0, 0, 0});
    Scans[slot][0] = 3.0f;
    Scans[slot][1] = ScanEnd;
    ScanCount[slot] = 2;
    Comments[slot][1] = "note";
    RowParam[slot][7] = 12;
    CommentCount[slot] = 4;

    FreeSlot(slot);
    EXPECT_FALSE(FileInfo[slot].InUse);
    EXPECT_TRUE(IsEndRecord(Cells[slot][0]));
    EXPECT_EQ(ScanCount[slot], 0);
    EXPECT_EQ(Scans[slot][0], -1.0f);
    EXPECT_TRUE(Comments[slot][1].isEmpty());
    EXPECT_EQ(RowParam[slot][7], NoRowParam);
    EXPECT_EQ(CommentCount[slot], 1);
    EXPECT_EQ(FindFreeSlot(), 0);
}

TEST_F(DataModelTest, OpenInFreeSlotKeepsOnlyWhatLoaded) {
    ResetGridWindowState();
    NoticeLog notices;
    FileInfo[0].InUse = true;

    // A load that fails half-way leaves nothing of itself: the slot is free and empty again.
    const auto halfThenFail = [](uint8_t slot) {
        FileInfo[slot].InUse = true;
        FileInfo[slot].Name = QStringLiteral("HALF");
        Cells[slot].assign(3, CellRec{1.5f, 0, ItemValue, 0, 0, 0});
        Scans[slot][0] = 2.0f;
        return false;
    };
    EXPECT_EQ(OpenInFreeSlot(halfThenFail), NoSlot);
    EXPECT_EQ(FileInfo[1].InUse, 0);
    EXPECT_TRUE(FileInfo[1].Name.isEmpty());
    ASSERT_EQ(Cells[1].size(), static_cast<size_t>(FreeCellCount));
    EXPECT_TRUE(IsEndRecord(Cells[1][0]));
    EXPECT_EQ(Scans[1][0], -1.0f);
    EXPECT_EQ(OpenGridCount, 0);
    EXPECT_TRUE(notices.lines.empty());

    // One that succeeds fills the first free slot, counts as open and tells the data window.
    uint8_t loaded = NoSlot;
    EXPECT_EQ(OpenInFreeSlot([&](uint8_t slot) {
                  loaded = slot;
                  FileInfo[slot].InUse = true;
                  return true;
              }),
              1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(OpenGridCount, 1);
    EXPECT_EQ(notices.lines, std::vector<std::string>{"fileSlotFilled 1"});

    // No free slot: the load is not tried.
    for (int slot = 0; slot < SlotCount; ++slot) FileInfo[slot].InUse = true;
    bool tried = false;
    EXPECT_EQ(OpenInFreeSlot([&](uint8_t) { return tried = true; }), NoSlot);
    EXPECT_FALSE(tried);
    EXPECT_EQ(OpenGridCount, 1);
    ResetGridWindowState();
}
