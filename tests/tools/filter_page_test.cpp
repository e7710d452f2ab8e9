// The filter page, driven as a user drives it: the date checks that exclude each other, the dates-only
// window of whole days, applying over the whole file or a selection (made upwards, on a rotated grid),
// and undoing every filter of a file, also one saved and read back.
#include "ToolsPagesFixture.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/DataFile.h"
#include "data/GridSelect.h"
#include "data/GridStats.h"
#include "link/DevScript.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <functional>
#include <set>

using namespace ToolsPagesTest;
using namespace ConfigManager;

namespace {

class FilterPage : public ToolsPages {
protected:
    void SetUp() override {
        ToolsPages::SetUp();
        // Three lines of four readings, each a value of its own; 95 and 5 lie in the alarms.
        ASSERT_NO_FATAL_FAILURE(
            openFiles(Readings({31, 32, 95, 34}) + Readings({41, 42, 43, 44}) + Readings({5, 52, 53, 54}),
                      Readings({60}), 2, 1));
    }
    static void click(QAbstractButton* b) { clickBox(b); }
    // The values of slot 0 that carry the hidden mark.
    static std::set<float> hidden() {
        std::set<float> values;
        for (const GridShared::CellRec& r : Workspace::get().slot(0).Cells)
            if ((r.Flags & GridShared::MarkHidden) && GridShared::KindOf(r) == GridShared::ItemValue)
                values.insert(r.Value);
        return values;
    }
    // The values the grid shows in a block.
    std::set<float> shownIn(int row1, int col1, int row2, int col2) const {
        std::set<float> values;
        FlexGrid* cells = grid->MSHGridMain[0];
        for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
            for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
                if (const auto v = Basic::LocaleTextToNumber(cells->TextMatrix(r, c)))
                    values.insert(float(*v));
        return values;
    }
};

TEST_F(FilterPage, InsideAndOutsideExcludeEachOtherAndDatesOnlyTakesWholeDays) {
    tools->DTPickTimeFrom->setTime(QTime(10, 15, 20));
    tools->DTPickTimeTo->setTime(QTime(11, 0, 0));
    EXPECT_EQ(tools->filterWindow().TimeFrom, QTime(10, 15, 20));
    click(tools->achkDelDate[0]);
    EXPECT_EQ(CfgBits(CfgS::Filter), 0x400);
    click(tools->achkDelDate[1]);
    EXPECT_FALSE(tools->achkDelDate[0]->isChecked());
    EXPECT_EQ(CfgBits(CfgS::Filter), 0x200);
    click(tools->achkDelDate[0]);
    EXPECT_FALSE(tools->achkDelDate[1]->isChecked());
    EXPECT_EQ(CfgBits(CfgS::Filter), 0x400);
    click(tools->achkDelDate[0]);
    EXPECT_EQ(CfgBits(CfgS::Filter), 0) << "both may be unticked";

    click(tools->achkDelDate[2]);
    click(tools->achkDelDate[1]);
    EXPECT_EQ(CfgBits(CfgS::Filter), 0x300) << "dates only goes with either";
    EXPECT_EQ(tools->filterWindow().TimeFrom, QTime(0, 0, 0));
    EXPECT_EQ(tools->filterWindow().TimeTo, QTime(23, 59, 59));
    tools->DTPickTimeTo->setTime(QTime(12, 30, 0));
    EXPECT_EQ(tools->filterWindow().TimeTo, QTime(23, 59, 59)) << "the pickers' times are ignored";
    tools->DTPickDateFrom->setDate(QDate(2024, 3, 1));
    tools->DTPickDateTo->setDate(QDate(2024, 3, 2));
    EXPECT_EQ(tools->filterWindow().DateFrom, QDate(2024, 3, 1));
    EXPECT_EQ(tools->filterWindow().DateTo, QDate(2024, 3, 2));

    click(tools->achkDelDate[2]);
    EXPECT_EQ(tools->filterWindow().TimeFrom, QTime(10, 15, 20));
    EXPECT_EQ(tools->filterWindow().TimeTo, QTime(12, 30, 0));
    EXPECT_EQ(CfgBits(CfgS::Filter), 0x200);
}

TEST_F(FilterPage, TheCellChecksSetTheirBitsAndADatesOnlyWordAloneRunsTheFilter) {
    for (int i = 0; i < 5; ++i) click(tools->achkDelCell[i]);
    EXPECT_EQ(CfgBits(CfgS::Filter), 0xF800);
    for (int i = 0; i < 5; ++i) click(tools->achkDelCell[i]);
    EXPECT_EQ(CfgBits(CfgS::Filter), 0);

    // Without a filter chosen, apply does nothing.
    click(tools->aoptFilterApplied[0]);
    EXPECT_EQ(CfgBits(CfgS::WholeFile), 0x8000);
    Workspace::get().slot(0).SelStats[5] = QStringLiteral("x");
    click(tools->xcmdDoFilter);
    EXPECT_EQ(Workspace::get().slot(0).SelStats[5], QStringLiteral("x")) << "no statistics computed";

    click(tools->achkDelDate[2]);
    click(tools->xcmdDoFilter);
    EXPECT_TRUE(hidden().empty()) << "dates only hides nothing by date";
    EXPECT_EQ(Workspace::get().slot(0).SelStats[5].trimmed(), QStringLiteral("12"))
        << "the whole grid's statistics";
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[6].trimmed(), QStringLiteral("12"));
}

TEST_F(FilterPage, TheWholeFileOrASelectionMadeUpwardsOrOnARotatedGrid) {
    click(tools->achkDelCell[0]); // alarm values
    click(tools->aoptFilterApplied[0]);
    click(tools->xcmdDoFilter);
    EXPECT_EQ(hidden(), (std::set<float>{95, 5}));
    const int rowsLeft = grid->MSHGridMain[0]->Rows();
    click(tools->xcmdUndoFilter);
    EXPECT_TRUE(hidden().empty());
    EXPECT_GE(grid->MSHGridMain[0]->Rows(), rowsLeft) << "the hidden cells show again";

    // Normal values of a block selected from its lower right corner up.
    click(tools->achkDelCell[0]);
    click(tools->achkDelCell[2]);
    click(tools->aoptFilterApplied[1]);
    EXPECT_EQ(CfgBits(CfgS::WholeFile), 0);
    FlexGrid* cells = grid->MSHGridMain[0];
    SelectBlock(cells, 4, 3, 2, 2);
    const std::set<float> upwards = shownIn(4, 3, 2, 2);
    ASSERT_EQ(upwards.size(), 6u);
    click(tools->xcmdDoFilter);
    EXPECT_EQ(hidden(), upwards);
    click(tools->xcmdUndoFilter);

    // The same on a grid that shows data lines as rows.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Type = 2;
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t(0x2000);
    ASSERT_TRUE(GridShared::IsGridRotated());
    grid->RefreshGridTab(false);
    SelectBlock(cells, 3, 4, 2, 2);
    const std::set<float> rotated = shownIn(3, 4, 2, 2);
    ASSERT_EQ(rotated.size(), 6u);
    click(tools->xcmdDoFilter);
    EXPECT_EQ(hidden(), rotated);
}

TEST_F(FilterPage, UndoAllShowsCellsHiddenBeforeASaveAndReopen) {
    click(tools->achkDelCell[0]);
    click(tools->aoptFilterApplied[0]);
    click(tools->xcmdDoFilter);
    ASSERT_EQ(hidden(), (std::set<float>{95, 5}));
    ASSERT_TRUE(GridShared::WriteDataFile(Workspace::get().slot(0), folder.path() + QLatin1Char('/'),
                                          QStringLiteral("RUN.WXX"))
                    .ok);
    GridShared::FreeSlot(Workspace::get().slot(0));
    ASSERT_TRUE(GridShared::ReadDataFile(Workspace::get().slot(0), folder.path() + QLatin1Char('/'),
                                         QStringLiteral("RUN.WXX"))
                    .ok);
    grid->RefreshGridTab(false);
    ASSERT_EQ(hidden(), (std::set<float>{95, 5})) << "the marks were saved";
    EXPECT_TRUE(shownIn(1, 1, grid->MSHGridMain[0]->Rows() - 1, 3).count(95) == 0);

    click(tools->xcmdUndoFilter);
    EXPECT_TRUE(hidden().empty());
    EXPECT_TRUE(shownIn(1, 1, grid->MSHGridMain[0]->Rows() - 1, 3).count(95) == 1);
}

// A date window that ends before it starts holds no moment: hiding what lies outside it would hide
// every cell, inside it none. Either way the filter is refused with a word and nothing is hidden;
// the dates-only window of one day and a window of one moment are no such window.
TEST_F(FilterPage, ADateWindowEndingBeforeItStartsIsRefusedAndHidesNothing) {
    click(tools->aoptFilterApplied[0]);
    const struct {
        const char* name;
        int check; // inside or outside
        bool datesOnly;
        QDate from, to;
        QTime timeFrom, timeTo;
    } cases[] = {
        {"outside, days backwards", 1, false, {2024, 3, 10}, {2024, 3, 1}, {10, 0}, {11, 0}},
        {"inside, days backwards, dates only", 0, true, {2024, 3, 10}, {2024, 3, 1}, {10, 0}, {11, 0}},
        {"outside, one day, times backwards", 1, false, {2024, 3, 1}, {2024, 3, 1}, {11, 0}, {10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        CfgSingle()[CfgS::Filter] = 0;
        for (QCheckBox* box : tools->achkDelDate) box->setChecked(false);
        if (c.datesOnly) click(tools->achkDelDate[2]);
        click(tools->achkDelDate[c.check]);
        tools->DTPickDateFrom->setDate(c.from);
        tools->DTPickDateTo->setDate(c.to);
        tools->DTPickTimeFrom->setTime(c.timeFrom);
        tools->DTPickTimeTo->setTime(c.timeTo);
        click(tools->xcmdDoFilter);
        EXPECT_TRUE(hidden().empty());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, LanguageManager::LangText()[Txt::FilterWindowBackwards]);
    }

    // One day, dates only, with the times backwards: the whole day, taken.
    notices.clear();
    CfgSingle()[CfgS::Filter] = 0;
    for (QCheckBox* box : tools->achkDelDate) box->setChecked(false);
    click(tools->achkDelDate[2]);
    click(tools->achkDelDate[1]);
    tools->DTPickDateFrom->setDate({2024, 3, 1});
    tools->DTPickDateTo->setDate({2024, 3, 1});
    click(tools->xcmdDoFilter);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(hidden().size(), 12u) << "the undated readings lie outside the day";
}

// What the data window's statistics boxes show after a command that lays the grid out again under a
// selection: the figures of the selection now on the grid, as a new selection of it gives them.
TEST_F(FilterPage, TheStatisticsBoxesFollowTheGridLaidOutAgain) {
    FlexGrid* cells = grid->MSHGridMain[0];
    const auto boxes = [&] {
        QStringList texts;
        for (QLineEdit* box : grid->txtStats) texts << box->text();
        return texts.join(QLatin1Char('|')).toStdString();
    };
    const auto recomputed = [&] {
        FileSlot& fs = Workspace::get().slot(0);
        GridShared::ComputeSelectionStats(fs, cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel(),
                                          GridShared::StatValues, GridShared::IsGridRotated());
        const auto texts = fs.SelFigures.shownIn(UnitManager::UnitAt(UnitManager::CurUnit())).texts();
        return QStringList(texts.begin(), texts.end()).join(QLatin1Char('|')).toStdString();
    };
    click(tools->achkDelCell[0]); // alarm values
    click(tools->aoptFilterApplied[1]);
    const struct {
        const char* path;
        std::function<void()> run;
    } paths[] = {
        {"the filter's apply button", [&] { click(tools->xcmdDoFilter); }},
        {"the filter's undo button", [&] { click(tools->xcmdUndoFilter); }},
        {"the cell menu's unit conversion", [&] { grid->mnuGridCellPopUpUnit_Click(); }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        SelectBlock(cells, 1, 1, 4, 1); // the first line: 31, 32, 95, 34, or without 95 when filtered
        ASSERT_EQ(boxes(), recomputed());
        ASSERT_NE(cells->Row(), cells->RowSel()) << "a block";
        p.run();
        EXPECT_EQ(boxes(), recomputed());
    }
}

} // namespace
