// The data-analysis pages, driven as a user drives them: whole-file statistics with the histogram and
// its normal curve (rendered), the curve's spin buttons, the zone table and chart, where each page
// applies, and the colours of the zone table's rows.
#include "ToolsPagesFixture.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridStats.h"
#include "platform/StatChart.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace ToolsPagesTest;
using namespace ConfigManager;

namespace {

// Drives the tools panel's statistics and zone pages through real clicks on a file shown in the
// data window. show() turns both pages to the whole file and opens the file, and the helpers read
// back the statistics labels, zone-table cells and zone-chart values. A pixel count of a colour in
// a grabbed widget tells whether histogram bars and the curve were really drawn. Counts and Curve
// are the colours the histogram's two series are expected to use. The tests first change the shown
// data through Fill and ShowGridData and then click a page option, which makes the page recompute
// from that data.
const QColor Counts(80, 80, 80);
const QColor Curve(220, 220, 220);

class AnalysisPage : public ToolsPages {
protected:
    // The file shown in the data window, the panel on the analysis group's tab, both pages set to the
    // whole file (a page set to the selection shows the data window's selection).
    void show(const std::vector<CellRec>& file, int16_t tab = 0) {
        // Both whole-file bits are set before opening, so neither page waits for a selection.
        SetCfgBits(CfgS::WholeFile, ToolsShared::WholeFileStatistics | ToolsShared::WholeFileZones);
        ASSERT_NO_FATAL_FAILURE(openFiles(file, Readings({50}), 3, tab));
    }
    std::vector<QString> stats() const {
        std::vector<QString> texts;
        // One text per statistics label; the tests compare index 5 with the number of values.
        for (QLabel* l : tools->lblStatData) texts.push_back(l->text());
        return texts;
    }
    QString table(int row, int col) const {
        const QTableWidgetItem* item = tools->MSHGridErrors->item(row, col);
        // A missing item gives an empty text, so a test can compare it without a null check.
        return item ? item->text() : QString();
    }
    std::vector<double> zoneChart() const {
        std::vector<double> v;
        // Series 1, points 1 to 6: one value per zone row of the table.
        for (int k = 1; k <= 6; ++k) v.push_back(tools->MSChartErrors->data(1, k));
        return v;
    }
    static int pixels(QWidget* w, const QColor& c) {
        // Rendering into an image and counting only exact colour matches leaves out blended edge
        // pixels.
        const QImage image = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == c) ++n;
        return n;
    }
    // The bin where the curve is highest (the first of equals).
    int curvePeak() const {
        // The 1e-9 margin means a later bin wins only when it is really higher; when the curve is
        // centred between bins 6 and 7, both are equal and 6 is kept.
        int peak = 1;
        for (int b = 2; b <= 12; ++b)
            if (tools->MSChartDistrib->data(b, 2) > tools->MSChartDistrib->data(peak, 2) + 1e-9) peak = b;
        return peak;
    }
    void clickRow(int row, int col) {
        QTableWidget* t = tools->MSHGridErrors;
        // Clicks at the centre of the cell's rectangle, in viewport coordinates.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, col)).center());
    }
};

// n readings of 0 and one of 100: the largest bin holds n.
std::vector<CellRec> Spread(int n) {
    // Spread(10) gives ten zeros and one 100, so bin 1 holds 10 and the file has 11 values.
    std::vector<CellRec> line{RS()};
    for (int i = 0; i < n; ++i) line.push_back(V(0));
    line.push_back(V(100));
    return line;
}

TEST_F(AnalysisPage, HistogramAxisAndCurveOfTheWholeFile) {
    struct Case {
        const char* name;
        std::vector<CellRec> file;
        double axisMax;
        bool bars;
    };
    // The histogram keeps its counts through a file without values: that one comes first.
    const Case cases[] = {
        {"no usable value, every bin empty: an empty chart",
         Readings({}) + std::vector<CellRec>{Empty(), LP(3)}, 0, false},
        {"largest bin 10: axis to 11", Spread(10), 11, true},
        {"largest bin 5: axis to 5", Spread(5), 5, true},
    };
    // Shown once; each case then refills slot 0 and shows it again in the same window.
    ASSERT_NO_FATAL_FAILURE(show(cases[0].file));
    StatChart* chart = tools->MSChartDistrib;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(0, c.file);
        grid->ShowGridData(Workspace::get().slot(0), false);
        // Clicking the whole-file option makes the page recompute from the refilled slot.
        clickBox(tools->aoptStatApplied[0]);
        EXPECT_FALSE(chart->valueAxisAutomatic());
        EXPECT_EQ(chart->valueAxisMinimum(), 0);
        // Expected maxima: a largest bin of 10 gives an axis to 11, and a largest bin of 5 an axis
        // to 5.
        EXPECT_EQ(chart->valueAxisMaximum(), c.axisMax);
        EXPECT_EQ(chart->columnColor(1), Counts);
        EXPECT_EQ(chart->columnColor(2), Curve);
        // Bars, not the few edge pixels of the axis texts.
        EXPECT_EQ(pixels(chart, Counts) > 40, c.bars);
        EXPECT_EQ(pixels(chart, Curve) > 40, c.bars);
        if (c.bars) {
            // Bin 1 holds the zeros: 10 in the first file with bars, 5 in the second.
            EXPECT_EQ(chart->data(1, 1), c.axisMax == 11 ? 10 : 5);
            EXPECT_EQ(curvePeak(), 6) << "mu 0 peaks at bin 6";
            EXPECT_EQ(stats()[5].trimmed(), QString::number(c.axisMax == 11 ? 11 : 6));
        } else {
            // Without a usable value every statistic shows the no-value text.
            EXPECT_EQ(stats(), std::vector<QString>(6, UnitManager::NoValueText()));
        }
    }
}

TEST_F(AnalysisPage, SpinButtonsMoveTheCurveByHalfABinAndKeepSigmaAtHalfABin) {
    ASSERT_NO_FATAL_FAILURE(show(Spread(10)));
    // One step moves mu by half a bin: 0 to 0.5.
    tools->UpDnMu->stepBy(1);
    EXPECT_FLOAT_EQ(ToolsShared::NormMu(), 0.5f);
    EXPECT_EQ(tools->txtMu->text(), Basic::LocaleNumberText(0.5f));
    EXPECT_NEAR(tools->MSChartDistrib->data(6, 2), tools->MSChartDistrib->data(7, 2), 1e-9)
        << "half way between bins 6 and 7";
    tools->UpDnMu->stepBy(1);
    EXPECT_EQ(curvePeak(), 7);
    EXPECT_EQ(tools->MSChartDistrib->data(1, 1), 10) << "the bars stay";

    // Sigma is the spin value times 0.5: 2 gives 1.0, and 1 gives 0.5.
    tools->UpDnSigma->stepBy(-1); // 2 to 1
    EXPECT_FLOAT_EQ(ToolsShared::NormSigma(), 0.5f);
    // Zero is not accepted, so the spin box goes back to 1 and sigma stays 0.5.
    tools->UpDnSigma->stepBy(-1); // 1 to 0, taken back to 1
    EXPECT_EQ(tools->UpDnSigma->value(), 1);
    EXPECT_FLOAT_EQ(ToolsShared::NormSigma(), 0.5f);
    EXPECT_EQ(tools->txtSigma->text(), Basic::LocaleNumberText(0.5f));
    EXPECT_EQ(tools->UpDnMu->minimum(), -22);
    EXPECT_EQ(tools->UpDnMu->maximum(), 22);
    EXPECT_EQ(tools->UpDnSigma->maximum(), 24);
}

TEST_F(AnalysisPage, ZoneTableAndChartOfTheWholeFile) {
    // Values in the zones: 50 normal, 85 warning, 95 high alarm, 5 low alarm.
    ASSERT_NO_FATAL_FAILURE(show(Readings({50, 50, 85, 95, 5}), 1));
    // Row 1 counts the two 50s, row 4 the single value of its zone, and row 7 all five values.
    EXPECT_EQ(table(1, 1).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(table(4, 1).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(table(7, 1).trimmed(), QStringLiteral("5"));
    // The percentage column and the chart take the slot's own figures at index 10.
    EXPECT_EQ(table(1, 2), Workspace::get().slot(0).AlarmStats[10].trimmed());
    EXPECT_EQ(table(7, 2), QStringLiteral("100"));
    EXPECT_EQ(zoneChart()[0], Workspace::get().slot(0).AlarmStatsNum[10]);
    // One value of five is 20 percent.
    EXPECT_FLOAT_EQ(static_cast<float>(zoneChart()[3]), 20.0f);
}

TEST_F(AnalysisPage, NoUsableValuesAndMixedUnits) {
    // A file without usable values: every zone row shows the no-value text and dashes, the total
    // still shows 100, and the chart is zero.
    ASSERT_NO_FATAL_FAILURE(show(Readings({}) + std::vector<CellRec>{Empty()}, 1));
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(table(row, 1), UnitManager::NoValueText()) << row;
        EXPECT_EQ(table(row, 2), QStringLiteral("-----")) << row;
    }
    EXPECT_EQ(table(7, 2), QStringLiteral("100"));
    EXPECT_EQ(zoneChart(), std::vector<double>(6, 0));

    UnitManager::Units()[1] = UnitManager::Units()[0];
    // The second reading carries unit 1, so the file holds mixed units.
    Fill(0, {RS(), V(50), V(60, 0, 1)});
    grid->ShowGridData(Workspace::get().slot(0), false);
    clickBox(tools->aoptErrApplied[0]);
    EXPECT_EQ(table(1, 1), UnitManager::MixedUnitsText());
    EXPECT_EQ(table(7, 1), UnitManager::MixedUnitsText());
    EXPECT_EQ(zoneChart(), std::vector<double>(6, 0));
    // The statistics page is checked as well: each of its labels shows the mixed-units text.
    showTab(0);
    EXPECT_EQ(stats(), std::vector<QString>(6, UnitManager::MixedUnitsText()));
}

TEST_F(AnalysisPage, ChoosingTheSelectionChangesNothingUntilTheNextSelection) {
    ASSERT_NO_FATAL_FAILURE(show(Readings({10, 20, 30, 40})));
    const std::vector<QString> whole = stats();
    ASSERT_EQ(whole[5].trimmed(), QStringLiteral("4"));
    clickBox(tools->aoptStatApplied[1]);
    // Choosing the selection clears bit 0x4000, yet the page keeps its whole-file figures until a
    // selection is made.
    EXPECT_EQ(CfgBits(CfgS::WholeFile) & 0x4000, 0);
    EXPECT_EQ(stats(), whole);
    // A two-row block in column 1 gives a count of 2.
    SelectBlock(grid->MSHGridMain[0], 1, 1, 2, 1);
    EXPECT_EQ(stats()[5].trimmed(), QStringLiteral("2")) << "the selection fills the page";

    clickBox(tools->aoptStatApplied[0]);
    EXPECT_EQ(CfgBits(CfgS::WholeFile) & 0x4000, 0x4000);
    EXPECT_EQ(stats()[5].trimmed(), QStringLiteral("4"));
    // With the whole file chosen, a new selection of three rows leaves the count at 4.
    SelectBlock(grid->MSHGridMain[0], 1, 1, 3, 1);
    EXPECT_EQ(stats()[5].trimmed(), QStringLiteral("4")) << "the page keeps the whole file";

    showTab(1);
    clickBox(tools->aoptErrApplied[0]);
    // The zone page's option sets and clears its own bit, 0x2000.
    EXPECT_EQ(CfgBits(CfgS::WholeFile) & 0x2000, 0x2000);
    clickBox(tools->aoptErrApplied[1]);
    EXPECT_EQ(CfgBits(CfgS::WholeFile) & 0x2000, 0);
}

TEST_F(AnalysisPage, RowColoursOfTheZoneTable) {
    ASSERT_NO_FATAL_FAILURE(show(Readings({50}), 1));
    // Grey on rows 1 and 6 lets the test see which colour the dialog starts from.
    CfgColor()[CfgC::ZoneRow1] = Grey;
    CfgColor()[CfgC::ZoneRow6] = Grey;
    // None of these cells asks for a colour, so asked stays empty.
    for (const auto& [row, col] : {std::pair{0, 1}, {4, 1}, {5, 2}, {7, 1}, {2, 0}}) {
        colours = {Blue};
        clickRow(row, col);
        EXPECT_TRUE(asked.empty()) << row << ',' << col;
    }
    colours = {Blue};
    clickRow(1, 2);
    // The dialog starts from row 1's Grey, and the answer Blue paints both cells of that row.
    EXPECT_EQ(asked, std::vector<int32_t>{Grey});
    EXPECT_EQ(CfgColor()[CfgC::ZoneRow1], Blue);
    EXPECT_EQ(tools->MSHGridErrors->item(1, 1)->background().color(), Colors::FromBgr(Blue));
    EXPECT_EQ(tools->MSHGridErrors->item(1, 2)->background().color(), Colors::FromBgr(Blue));

    colours = {Yellow};
    clickRow(6, 1);
    EXPECT_EQ(CfgColor()[CfgC::ZoneRow6], Yellow);
    // nullopt answers the dialog as a cancel.
    colours = {std::nullopt};
    clickRow(3, 1);
    EXPECT_EQ(CfgColor()[CfgC::ZoneRow3], 0) << "a cancel changes nothing";
    // Three dialogs were asked: rows 1, 6 and 3.
    EXPECT_EQ(asked.size(), 3u);
}

} // namespace

namespace {

// With TARNOVISTA_DOCS_DIR set: the alarms-and-filters and the analysis groups, every tab, with a
// file open in the data window, in the program's own texts.
TEST_F(AnalysisPage, PicturesOfTheAlarmFilterAndAnalysisPages) {
    // The program's own language and settings files, so the pictures show its real texts.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    folder.copyData(QStringLiteral("Tarnovista.cfg"));
    ConfigManager::LoadConfig();
    CfgSingle()[CfgS::LowAlarm] = 10;
    CfgSingle()[CfgS::HighAlarm] = 90;
    CfgSingle()[CfgS::LowWarning] = 20;
    CfgSingle()[CfgS::HighWarning] = 80;
    SetCfgBits(CfgS::AlarmEnables, 0xF000);
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    std::vector<CellRec> file;
    const float readings[] = {42, 47, 51, 55, 58, 49, 53, 61, 44, 57, 85,
                              95, 50, 52, 48, 46, 56, 54, 59, 15, 5,  50};
    for (int line = 0; line < 4; ++line) {
        file.push_back(RS());
        for (int k = 0; k < 11; ++k) file.push_back(V(readings[(line * 5 + k) % 22]));
    }
    ASSERT_NO_FATAL_FAILURE(show(file));
    UnitManager::MixedUnitsText() = LanguageManager::LangText()[Txt::GridMixedUnits];
    ToolsTexts::ApplyToolsTexts(*tools);
    tools->LoadTabs();
    ASSERT_EQ(tools->lblFormTitle->text(), LanguageManager::LangText()[Txt::MenuDataAnalysis]);
    clickBox(tools->aoptStatApplied[0]);
    tools->UpDnSigma->stepBy(2);
    const QString folderName = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // Without the folder the test ends here, after only checking the setup.
    if (folderName.isEmpty()) return;
    const struct {
        int group;
        const char* name;
    } sheets[] = {{2, "alarms-filters"}, {3, "data-analysis"}};
    for (const auto& s : sheets) {
        QTest::mouseClick(tools->imgTools[s.group], Qt::LeftButton);
        const int tabs = ToolsShared::TabCount(s.group);
        // Tabs side by side with 8-pixel gaps; for three tabs the sheet is 3 × width + 16 wide.
        QImage sheet(tools->width() * tabs + 8 * (tabs - 1), tools->height(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int tab = 0; tab < tabs; ++tab) {
            showTab(tab);
            // On the zone tab the whole-file option is clicked so the table is filled before the
            // grab.
            if (s.group == 3 && tab == 1) clickBox(tools->aoptErrApplied[0]);
            painter.drawImage((tools->width() + 8) * tab, 0, tools->grab().toImage());
        }
        painter.end();
        EXPECT_TRUE(sheet.save(folderName + QStringLiteral("/tools-%1.png").arg(QLatin1String(s.name))));
    }
}

} // namespace
