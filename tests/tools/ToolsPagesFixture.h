#pragma once
// The tools panel's alarm, filter, reference and analysis pages beside a data window with two files,
// driven as the user drives them: typing and Tab, clicks, the colour dialog answered by the test.
#include "../mainwindow/menus_fixture.h"
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/GridStreams.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "platform/Basic.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <deque>
#include <optional>

namespace ToolsPagesTest {

using namespace GridStreams;

// Colours in blue-green-red order that a rendered picture shows apart.
constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00, Yellow = 0x00FFFF, Grey = 0x808080;

class ToolsPages : public MainWindowTest::StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        using namespace ConfigManager;
        // One unit of range 0..100 with one decimal, the instrument's and the display's.
        UnitManager::UnitDef& unit = UnitManager::Units()[0];
        unit.Name = QStringLiteral("Units");
        unit.Decimals = 1;
        unit.Threshold = 99999999;
        unit.Min = 0;
        unit.Max = 1000;
        unit.ConvId = 254;
        unit.InUse = true;
        LinkState::Get().OneUnit = 0;
        UnitManager::CurUnit() = 0;
        // Limits 10, 90, 20, 80, all on; a zone colour each, cells coloured in their background.
        CfgSingle()[CfgS::LowAlarm] = 10;
        CfgSingle()[CfgS::HighAlarm] = 90;
        CfgSingle()[CfgS::LowWarning] = 20;
        CfgSingle()[CfgS::HighWarning] = 80;
        SetCfgBits(CfgS::AlarmEnables, 0xF000);
        AlarmLimits::get().announceAll(); // the main window's boxes show them
        CfgColor()[CfgC::LowAlarm] = Blue;
        CfgColor()[CfgC::HighAlarm] = Red;
        CfgColor()[CfgC::LowWarning] = Yellow;
        CfgColor()[CfgC::HighWarning] = Grey;
        CfgColor()[CfgC::Normal] = Green;
        CfgInt()[CfgI::OutOfRangeMark] = 0;
        CommonDialog::SetHandler([this](const CommonDialog::Request& r) {
            asked.push_back(r.color);
            CommonDialog::Result result;
            if (!colours.empty()) {
                result.accepted = colours.front().has_value();
                result.color = colours.front().value_or(0);
                colours.pop_front();
            }
            return result;
        });
    }
    void TearDown() override {
        CommonDialog::SetHandler({});
        StartedMainWindow::TearDown();
    }

    // Files in slots 0 and 1, the data window showing slot 0, the panel open on group and tab.
    void openFiles(const std::vector<CellRec>& first, const std::vector<CellRec>& second, uint8_t group = 2,
                   int16_t tab = 0) {
        using namespace GridShared;
        Fill(0, first);
        Fill(1, second);
        Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
        Workspace::get().slot(1).FileInfo.Name = QStringLiteral("SECOND");
        Workspace::get().OpenGridCount = 2;
        Workspace::get().TabSlot[0] = 0;
        Workspace::get().TabSlot[1] = 1;
        Workspace::get().CurGridSlot = 0;
        window->resize(1400, 1000);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid = Forms::get<frmGrid>(Workspace::get());
        ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(group);
        ToolsShared::ToolGroupTab()[group] = tab;
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // The user clicks a check box, an option or a button near its left end (on its box, not beyond
    // its caption).
    static void clickBox(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The user clicks a tab of the panel's strip.
    void showTab(int tab) {
        QTest::mouseClick(tools->atabTools, Qt::LeftButton, {}, tools->atabTools->tabRect(tab).center());
    }
    // The user clicks into a box, deletes its text, types and leaves the box with Tab.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        const bool focused = box->hasFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        if (focused) {
            QTest::keyClick(box, Qt::Key_Tab);
            if (box->hasFocus()) box->clearFocus();
        } else {
            // Without an active window the focus cannot move: the box is told it lost it.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
    }
    // Pixels of a colour (blue-green-red) in what a widget shows.
    static int pixelsOf(QWidget* w, int32_t bgr) {
        const QImage image = w->grab().toImage();
        const QRgb want = Colors::FromBgr(bgr).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == want) ++n;
        return n;
    }
    // Every slot's grid and graph marked for redoing or not: "rg" per slot, "-" for a clear flag.
    static std::string marks() {
        std::string s;
        for (int slot = 0; slot < 2; ++slot) {
            s += Workspace::get().slot(slot).FileInfo.NeedsRefresh ? 'r' : '-';
            s += Workspace::get().slot(slot).GraphInfo.NeedsRedraw ? 'g' : '-';
            s += ' ';
        }
        return s;
    }
    static void clearMarks() {
        for (int slot = 0; slot < GridShared::SlotCount; ++slot) {
            Workspace::get().slot(slot).FileInfo.NeedsRefresh = false;
            Workspace::get().slot(slot).GraphInfo.NeedsRedraw = false;
        }
    }

    std::deque<std::optional<int32_t>> colours; // the dialog's answers: a colour, or a cancel
    std::vector<int32_t> asked;                 // the colours the dialog started from
    frmGrid* grid = nullptr;
    frmTools* tools = nullptr;
};

// A line of readings.
inline std::vector<CellRec> Readings(std::initializer_list<float> values) {
    std::vector<CellRec> line{RS()};
    for (float v : values) line.push_back(V(v));
    return line;
}
inline std::vector<CellRec> operator+(std::vector<CellRec> a, const std::vector<CellRec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace ToolsPagesTest
