// The data window's tab bookkeeping and pane arithmetic, without the window.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/GridTabs.h"
#include "data/PaneLayout.h"
#include "graphs/GraphShared.h"
#include "link/DlogTable.h"
#include "link/Link.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GridShared;

namespace {

class GridTabsTest : public ::testing::Test {
protected:
    // Each test starts with no file open. The two language texts supply the title suffix and the
    // empty-strip caption that the expectations spell out.
    void SetUp() override {
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
        LanguageManager::LangText()[Txt::GridFile] = QStringLiteral("Data");
        LanguageManager::LangText()[Txt::GridNoFileOpen] = QStringLiteral("No file");
    }
    void TearDown() override {
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
    }
    // A fresh link for each test (the instrument's logger directory among it), made first.
    const LinkScope link;
    // A file arrives as the open command and the download leave it: in the lowest free slot,
    // counted, then shown as a tab.
    uint8_t open(const char* name, bool fromDisk = false, int32_t start = 0) {
        // FindFreeSlot gives the lowest free slot, so a file opened after slot 0 closes reuses it.
        const uint8_t slot = FindFreeSlot(Workspace::get());
        Workspace::get().slot(slot).FileInfo.Name = QString::fromLatin1(name);
        Workspace::get().slot(slot).FileInfo.InUse = true;
        Workspace::get().slot(slot).FileInfo.FromDisk = fromDisk;
        Workspace::get().slot(slot).FileInfo.Start = start;
        // The open count is raised before Add, because Add refuses once the count shows a sixth
        // file, as the sixth-tab test shows.
        ++Workspace::get().OpenGridCount;
        uint8_t old = 0;
        EXPECT_TRUE(GridTabs::Add(strip, Workspace::get().slot(slot), old));
        return slot;
    }
    std::string captions() const {
        std::string all;
        // Joins the tab captions with commas, for example "A,B,C".
        for (const QString& c : strip.captions) all += (all.empty() ? "" : ",") + c.toStdString();
        return all;
    }
    std::vector<int> tabSlots() const {
        // Returns the first OpenGridCount entries of TabSlot, the slot each tab shows. At least
        // one entry is kept, so the tab 0 of an empty strip is still listed.
        return std::vector<int>(Workspace::get().TabSlot.begin(),
                                Workspace::get().TabSlot.begin() +
                                    std::max<int>(Workspace::get().OpenGridCount, 1));
    }
    GridTabs::Strip strip;
};

TEST_F(GridTabsTest, TabsFollowFilesOpenedClosedAndSelected) {
    struct Step {
        const char* what;
        std::string captions;
        std::vector<int> tabSlots;
        int current;
        int slot;
        const char* title;
    };
    // Compares the captions, tab slots, current tab, the workspace's current slot and the window
    // title for one step.
    const auto check = [&](const Step& s) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(captions(), s.captions);
        EXPECT_EQ(tabSlots(), s.tabSlots);
        EXPECT_EQ(strip.current, s.current);
        EXPECT_EQ(Workspace::get().CurGridSlot, s.slot);
        EXPECT_EQ(strip.title, QString::fromLatin1(s.title));
    };
    open("A");
    open("B");
    open("C");
    check({"open A, B, C", "A,B,C", {0, 1, 2}, 2, 2, "C: Data"});
    // Remove closes the current tab, so tab 0 and slot 0 are made current first in order to close
    // A.
    strip.current = 0;
    Workspace::get().CurGridSlot = 0;
    GridTabs::Remove(Workspace::get(), strip);
    check({"close A", "B,C", {1, 2}, 0, 1, "B: Data"});
    // D takes slot 0, the lowest free one, yet its tab goes at the end, so TabSlot becomes 1, 2,
    // 0.
    open("D");
    check({"open D: slot 0, tab 2", "B,C,D", {1, 2, 0}, 2, 0, "D: Data"});
    uint8_t old = 0;
    // Select reports through old the slot that was current before, here 0 for D.
    EXPECT_TRUE(GridTabs::Select(Workspace::get(), strip, 0, old));
    EXPECT_EQ(old, 0);
    check({"select tab 0", "B,C,D", {1, 2, 0}, 0, 1, "B: Data"});
    EXPECT_TRUE(GridTabs::Select(Workspace::get(), strip, 2, old));
    check({"select tab 2", "B,C,D", {1, 2, 0}, 2, 0, "D: Data"});
    // Selecting the tab that is already current, or one past the last, returns false and changes
    // nothing.
    EXPECT_FALSE(GridTabs::Select(Workspace::get(), strip, 2, old))
        << "the tab already shows the current slot";
    EXPECT_FALSE(GridTabs::Select(Workspace::get(), strip, 3, old)) << "past the last tab";
    check({"nothing selected", "B,C,D", {1, 2, 0}, 2, 0, "D: Data"});
}

TEST_F(GridTabsTest, ClosingTheLastTabLeavesTabZeroForNoFile) {
    // Removing the only tab frees its slot, reports and clears its graph, and resets the open
    // count and file extension. It leaves tab 0 captioned with the no-file text.
    const uint8_t slot = open("A");
    Workspace::get().slot(slot).FileInfo.MaxLineLen = 7;
    Workspace::get().slot(slot).GraphInfo.Present = true;
    const GridTabs::Removal r = GridTabs::Remove(Workspace::get(), strip);
    EXPECT_TRUE(r.freed);
    EXPECT_TRUE(r.hadGraph);
    EXPECT_FALSE(Workspace::get().slot(slot).GraphInfo.Present);
    EXPECT_EQ(captions(), "No file");
    EXPECT_EQ(strip.title, QStringLiteral("No file"));
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_EQ(Workspace::get().OpenFileExt, QStringLiteral("*"));
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
    EXPECT_EQ(Workspace::get().slot(slot).Cells.size(), static_cast<size_t>(FreeCellCount))
        << "the slot is back to its free state";

    // Removing again: the slot is free, nothing more happens.
    EXPECT_FALSE(GridTabs::Remove(Workspace::get(), strip).freed);
    EXPECT_EQ(captions(), "No file");
}

TEST_F(GridTabsTest, AFileFromDiskIsCaptionedInBracketsAndTitledWithout) {
    // A file from disk is captioned in brackets. Add titles it with the bare name, while Retitle
    // uses the caption.
    open("DISK", true);
    EXPECT_EQ(captions(), "[DISK]");
    EXPECT_EQ(strip.title, QStringLiteral("DISK: Data")) << "a new tab titles with the bare name";
    GridTabs::Retitle(Workspace::get(), strip);
    EXPECT_EQ(strip.title, QStringLiteral("[DISK]: Data")) << "a refresh titles with the caption";
}

TEST_F(GridTabsTest, NoSlotOrASixthTabChangesNothing) {
    // Five files fill slots 0 to 4. Add refuses both the NoSlot slot and a count of six, leaving
    // the strip and the current slot 4 as they were.
    for (const char* name : {"A", "B", "C", "D", "E"}) open(name);
    const std::string before = captions();
    uint8_t old = 0;
    EXPECT_FALSE(GridTabs::Add(strip, Workspace::get().slot(NoSlot), old));
    ++Workspace::get().OpenGridCount; // a caller that counted a sixth file
    EXPECT_FALSE(GridTabs::Add(strip, Workspace::get().slot(0), old));
    --Workspace::get().OpenGridCount;
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(Workspace::get().CurGridSlot, 4);
}

TEST_F(GridTabsTest, ClosingTheWindowReleasesDownloadsAndTheirGraphs) {
    // Three directory entries are marked downloaded with starts 100, 200 and 300, the starts the
    // opened files get. LOG1's entry carries trailing spaces that the file's name lacks, yet its
    // flag is still cleared.
    LoggerDirectory::Get().DeviceDir[3].Name = QStringLiteral("LOG1  ");
    LoggerDirectory::Get().DeviceDir[3].Start = 100;
    LoggerDirectory::Get().DeviceDir[100].Name = QStringLiteral("LOG2");
    LoggerDirectory::Get().DeviceDir[100].Start = 200;
    LoggerDirectory::Get().DeviceDir[7].Name = QStringLiteral("LOG3");
    LoggerDirectory::Get().DeviceDir[7].Start = 300;
    for (int i : {3, 100, 7}) {
        LoggerDirectory::Get().DeviceDir[i].InUse = true;
        LoggerDirectory::Get().DeviceDir[i].Downloaded = true;
    }
    const uint8_t a = open("LOG1", false, 100);
    const uint8_t b = open("LOG2", false, 200);
    // A copy of LOG3 read from disk while the download of LOG3 is open elsewhere.
    open("LOG3", true, 300);
    Workspace::get().slot(a).GraphInfo.Present = true;
    Workspace::get().slot(b).GraphInfo.Present = true;

    // CloseAll returns the freed slots in order and clears Downloaded for the two downloads, but
    // not for LOG3's entry, whose open copy came from disk. It also drops their graphs and leaves
    // every slot free.
    const std::vector<uint8_t> freed = GridTabs::CloseAll(Workspace::get());
    EXPECT_EQ(freed, (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[3].Downloaded);
    EXPECT_FALSE(LoggerDirectory::Get().DeviceDir[100].Downloaded)
        << "the last directory entry is searched too";
    EXPECT_TRUE(LoggerDirectory::Get().DeviceDir[7].Downloaded)
        << "closing a copy from disk keeps the download's entry";
    EXPECT_FALSE(Workspace::get().slot(a).GraphInfo.Present);
    EXPECT_FALSE(Workspace::get().slot(b).GraphInfo.Present);
    EXPECT_EQ(Workspace::get().OpenGridCount, 0);
    EXPECT_EQ(Workspace::get().OpenFileExt, QStringLiteral("*"));
    for (int slot = 0; slot < SlotCount; ++slot)
        EXPECT_FALSE(Workspace::get().slot(slot).FileInfo.InUse) << slot;
    EXPECT_EQ(FindFreeSlot(Workspace::get()), 0);
}

TEST(PaneLayoutTest, PanesAndGridsInTheirContainer) {
    using namespace PaneLayout;
    struct Row {
        const char* what;
        Size result;
        Size expected;
    };
    // GridFor is 80 smaller each way. A pane too large for its container shrinks to 30 under it,
    // with 680 more off the height when the strip shows, while modes 1 and 0 keep the pane
    // unchanged.
    const Row rows[] = {
        {"resize 6000 x 3000", Resized({6000, 3000}), {6000, 3000}},
        {"its grid", GridFor(Resized({6000, 3000})), {5920, 2920}},
        {"too large, no strip", Adjusted({9000, 7000}, {8000, 6000}, false, 2), {7970, 5970}},
        {"too large, with the strip", Adjusted({9000, 7000}, {8000, 6000}, true, 2), {7970, 5290}},
        {"fits: kept", Adjusted({5000, 3000}, {8000, 6000}, false, 2), {5000, 3000}},
        {"rolled up: kept", Adjusted({9000, 7000}, {8000, 6000}, false, 1), {9000, 7000}},
        {"not loaded: kept", Adjusted({9000, 7000}, {8000, 6000}, false, 0), {9000, 7000}},
        {"tiny container", Adjusted({9000, 7000}, {50, 20}, true, 2), {MinPane, MinPane}},
        {"its grid", GridFor(Adjusted({9000, 7000}, {50, 20}, true, 2)), {0, 0}},
        {"dragged below nothing", Resized({-300, 10}), {MinPane, MinPane}},
        {"double click", Enlarged({8000, 6000}, false), {7970, 5970}},
        {"double click with the strip", Enlarged({8000, 6000}, true), {7970, 5290}},
        {"tab strip of a 4000 x 2000 window", TabStripFor({4000, 2000}), {3850, 420}},
        {"its container", ContainerFor(TabStripFor({4000, 2000})), {3730, 0}},
        {"window below its minimum", WindowAtLeast({3000, 1000}), {4000, 2000}},
    };
    // A tiny container or a negative drag clamps to MinPane, and that pane's grid is 0 by 0. The
    // tab strip is 150 narrower than the window and its container 120 narrower again, and a window
    // is raised to at least 4000 by 2000.
    for (const Row& r : rows) {
        EXPECT_EQ(r.result.width, r.expected.width) << r.what;
        EXPECT_EQ(r.result.height, r.expected.height) << r.what;
    }
    // In these cases mode 2 comes with only the right edge in reach, 3 with only the bottom, 1
    // with both and 0 with neither.
    struct Edge {
        double x, y;
        uint8_t mode;
    };
    // A pane of 6000 x 3000: 150 inside an edge is in its zone, 180 inside is not.
    for (const Edge& e : {Edge{5850, 1000, 2}, Edge{5850, 2850, 1}, Edge{1000, 2850, 3}, Edge{5820, 2820, 0}})
        EXPECT_EQ(EdgeMode(e.x, e.y, 6000, 3000), e.mode) << e.x << "," << e.y;
}

} // namespace
