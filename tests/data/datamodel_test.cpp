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
