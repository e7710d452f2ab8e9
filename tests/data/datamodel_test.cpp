/*
 * Tests the workspace's slot tables: what a free slot holds, how the search for a free slot picks
 * the lowest free index, what freeing a slot resets, and how opening into a free slot undoes a
 * failed load and reports a good one. Each test starts and ends with ResetDataModel, so slot state
 * changed by one test does not reach the next. NoticeLog gathers the notices that an open sends,
 * which the last test reads as text lines.
 */
#include "NoticeLog.h"
#include "data/GridShared.h"

#include <gtest/gtest.h>

using namespace GridShared;

class DataModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDataModel(Workspace::get()); }
    // The reset after the test keeps the shared workspace clean for later test files even when a
    // test fails part way.
    void TearDown() override { ResetDataModel(Workspace::get()); }
};

TEST_F(DataModelTest, FreeSlotsHoldAnEmptyStream) {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        ASSERT_FALSE(Workspace::get().slot(slot).Cells.empty());
        EXPECT_TRUE(IsEndRecord(Workspace::get().slot(slot).Cells[0]));
        // Both ends of RowParam, index 0 and MaxRowStart, are checked so that a table filled short
        // of its end would show.
        EXPECT_EQ(Workspace::get().slot(slot).RowParam[0], NoRowParam);
        EXPECT_EQ(Workspace::get().slot(slot).RowParam[MaxRowStart], NoRowParam);
        EXPECT_EQ(Workspace::get().slot(slot).Scans[0], -1.0f);
        EXPECT_EQ(Workspace::get().slot(slot).CommentCount, 1);
        EXPECT_EQ(Workspace::get().slot(slot).ImageCount, 1);
    }
}

// With slots 0 and 2 taken, the search gives 1; with every slot from 0 to SlotCount - 1 taken it
// gives NoSlot rather than an index past them; freeing slot 3 alone brings 3 back.
TEST_F(DataModelTest, FreeSlotSearchNeverReturnsTheSentinelEntry) {
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
    Workspace::get().slot(0).FileInfo.InUse = true;
    Workspace::get().slot(2).FileInfo.InUse = true;
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 1);
    for (int slot = 0; slot < SlotCount; ++slot) Workspace::get().slot(slot).FileInfo.InUse = true;
    EXPECT_EQ(FindFreeSlot(Workspace::get()), NoSlot);
    Workspace::get().slot(3).FileInfo.InUse = false;
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 3);
}

TEST_F(DataModelTest, ClosedSlotStartsItsTablesAgain) {
    const uint8_t slot = 2;
    Workspace::get().slot(slot).FileInfo.InUse = true;
    Workspace::get().slot(slot).Cells.assign(5, CellRec{1.5f, 0, ItemValue, 0, 0, 0});
    Workspace::get().slot(slot).Scans[0] = 3.0f;
    Workspace::get().slot(slot).Scans[1] = ScanEnd;
    Workspace::get().slot(slot).ScanCount = 2;
    Workspace::get().slot(slot).Comments[1] = "note";
    Workspace::get().slot(slot).RowParam[7] = 12;
    Workspace::get().slot(slot).CommentCount = 4;

    // FreeSlot must undo each table set above, counts included: ScanCount returns to 0 and
    // CommentCount to 1.
    FreeSlot(Workspace::get().slot(slot));
    EXPECT_FALSE(Workspace::get().slot(slot).FileInfo.InUse);
    EXPECT_TRUE(IsEndRecord(Workspace::get().slot(slot).Cells[0]));
    EXPECT_EQ(Workspace::get().slot(slot).ScanCount, 0);
    EXPECT_EQ(Workspace::get().slot(slot).Scans[0], -1.0f);
    EXPECT_TRUE(Workspace::get().slot(slot).Comments[1].isEmpty());
    EXPECT_EQ(Workspace::get().slot(slot).RowParam[7], NoRowParam);
    EXPECT_EQ(Workspace::get().slot(slot).CommentCount, 1);
    // Slot 0 was free all along, so the search still returns 0 after the freed slot.
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
}

TEST_F(DataModelTest, OpenInFreeSlotKeepsOnlyWhatLoaded) {
    // resetTabs at both ends keeps OpenGridCount, which this test counts, from carrying over; the
    // count is expected to be 0 after it.
    Workspace::get().resetTabs();
    NoticeLog notices;
    // Slot 0 is taken so that each load goes to slot 1.
    Workspace::get().slot(0).FileInfo.InUse = true;

    // A load that fails half-way leaves nothing of itself: the slot is free and empty again.
    const auto halfThenFail = [](FileSlot& fs) {
        fs.FileInfo.InUse = true;
        fs.FileInfo.Name = QStringLiteral("HALF");
        fs.Cells.assign(3, CellRec{1.5f, 0, ItemValue, 0, 0, 0});
        fs.Scans[0] = 2.0f;
        return false;
    };
    EXPECT_EQ(OpenInFreeSlot(Workspace::get(), halfThenFail), NoSlot);
    EXPECT_EQ(Workspace::get().slot(1).FileInfo.InUse, 0);
    EXPECT_TRUE(Workspace::get().slot(1).FileInfo.Name.isEmpty());
    // The failed load must leave slot 1 as freshly freed: FreeCellCount cells starting with an end
    // record, no name, no open count and no notice.
    ASSERT_EQ(Workspace::get().slot(1).Cells.size(), static_cast<size_t>(FreeCellCount));
    EXPECT_TRUE(IsEndRecord(Workspace::get().slot(1).Cells[0]));
    EXPECT_EQ(Workspace::get().slot(1).Scans[0], -1.0f);
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_TRUE(notices.lines.empty());

    // One that succeeds fills the first free slot, counts as open and tells the data window.
    uint8_t loaded = NoSlot;
    // The loader receives the slot already chosen and reads its index; the open returns that index
    // and sends one fileSlotFilled notice.
    EXPECT_EQ(OpenInFreeSlot(Workspace::get(),
                             [&](FileSlot& fs) {
                                 loaded = static_cast<uint8_t>(fs.Index);
                                 fs.FileInfo.InUse = true;
                                 return true;
                             }),
              1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    EXPECT_EQ(notices.lines, std::vector<std::string>{"fileSlotFilled 1"});

    // No free slot: the load is not tried.
    for (int slot = 0; slot < SlotCount; ++slot) Workspace::get().slot(slot).FileInfo.InUse = true;
    bool tried = false;
    // The loader would set tried; it stays false because no free slot was found, so no load was
    // tried.
    EXPECT_EQ(OpenInFreeSlot(Workspace::get(), [&](FileSlot&) { return tried = true; }), NoSlot);
    EXPECT_FALSE(tried);
    EXPECT_EQ(Workspace::get().OpenGridCount, 1);
    Workspace::get().resetTabs();
}
