// The lab-mode window: key faces from their code bits, indicator panels from their words, the
// parameter editors' modes, the live value, and the two heights.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/LabFace.h"
#include "instrument/frmLabMode.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each case gives a key code and the face LabFace::KeyLook must make of it. 0x0C00 gives a red
// caption, written blue-green-red as 0x0000FF, and 0x0400 a green one. 0x0100 raises the size from
// 8 to 10 and 0x0300 to 14. 0x7000 turns on bold, underline and frame together.
TEST(LabFace, KeyCodesGiveTheKeysTheirFaces) {
    struct Case {
        const char* name;
        int32_t code;
        bool visible;
        int32_t caption;
        int16_t size;
        bool a, b, c;
    };
    // Three codes hide the key: 0x8000 (bit 15 alone), -32768 (the same bit in a cleared key) and
    // 0x10000 (a bit above 15). A hidden key's other fields are not checked.
    const Case cases[] = {
        {"plain", 0, true, 0x000000, 8, false, false, false},
        {"red caption", 0x0C00, true, 0x0000FF, 8, false, false, false},
        {"green caption", 0x0400, true, 0x00C000, 8, false, false, false},
        {"bit 15 hides", 0x8000, false, 0x000000, 8, false, false, false},
        {"a cleared key", -32768, false, 0x000000, 8, false, false, false},
        {"a high bit hides", 0x10000, false, 0x000000, 8, false, false, false},
        {"three look switches", 0x7000, true, 0x000000, 8, true, true, true},
        {"largest size", 0x0300, true, 0x000000, 14, false, false, false},
        {"size 10", 0x0100, true, 0x000000, 10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LabFace::KeyFace face = LabFace::KeyLook(c.code);
        EXPECT_EQ(face.visible, c.visible);
        // A hidden face's caption, size and look switches carry no meaning, so the loop stops
        // checking it here.
        if (!c.visible) continue;
        EXPECT_EQ(face.captionBgr, c.caption);
        EXPECT_EQ(face.pointSize, c.size);
        EXPECT_EQ(face.bold, c.a);
        EXPECT_EQ(face.underlined, c.b);
        EXPECT_EQ(face.framed, c.c);
    }
}

// 0xF800 and 0x7800 differ only in bit 15, and only the value element differs between them, so
// that bit alone switches the value. A word of 0 switches every element off.
TEST(LabFace, IndicatorWordsSwitchThePanelElements) {
    struct Case {
        int32_t word;
        bool value, bar, unit, hi, lo;
    };
    const Case cases[] = {
        {0xF800, true, true, true, true, true},
        {0x7800, false, true, true, true, true},
        {0, false, false, false, false, false},
        {999999999, true, true, false, false, true}, // a cleared script variable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const LabFace::PanelFace face = LabFace::PanelLook(c.word);
        EXPECT_EQ(face.value, c.value);
        EXPECT_EQ(face.bar, c.bar);
        EXPECT_EQ(face.unit, c.unit);
        EXPECT_EQ(face.hiTag, c.hi);
        EXPECT_EQ(face.loTag, c.lo);
    }
}

// Each test writes the saved window rectangle into the configuration, then gets the single lab
// window from the forms registry for the current workspace.
class LabModeTest : public ::testing::Test {
protected:
    // The rectangle is written before Forms::get loads the window, so the saved height decides how
    // tall the window opens. The other three numbers only place and size it.
    frmLabMode* open(double savedHeight) {
        ConfigManager::CfgWinRect()[CfgR::LabLeft] = 150;
        ConfigManager::CfgWinRect()[CfgR::LabTop] = 150;
        ConfigManager::CfgWinRect()[CfgR::LabWidth] = 11300;
        ConfigManager::CfgWinRect()[CfgR::LabHeight] = savedHeight;
        return Forms::get<frmLabMode>(Workspace::get());
    }
    // Heights are read in twips from the window's rectangle and compared within 15 twips of the
    // two named heights.
    static double height(frmLabMode* lab) { return lab->rectTwips().height(); }
    TestSupport::ProgramFolderScope folder;
};

// The key codes repeat cases from the face test. Keys 2 and 3 hide, key 4 gets the three look
// switches and key 5 the largest size. The two panel words are set before the window opens, so
// loading it already applies them.
TEST_F(LabModeTest, DoFusionTakesModelKeysAndPanels) {
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value = QStringLiteral("Pro");
    DevTables::Get().DevVar[DevGroup::Lab][LabTag::PanelOne].Value = int32_t{0x7800};
    DevTables::Get().DevVar[DevGroup::Lab][LabTag::PanelTwo].Value = int32_t{999999999};
    const int32_t codes[9] = {0, 0x0C00, 0x8000, -32768, 0x7000, 0x0300, 0, 0, 0};
    for (int i = 0; i < 9; ++i) DevTables::Get().LabKeys[i] = {QStringLiteral("K%1").arg(i), codes[i]};
    frmLabMode* lab = open(frmLabMode::CompactHeight);
    // The model label joins the model and variant with nothing between them.
    EXPECT_EQ(lab->lblDevModel->text(), "TV-105Pro");
    const bool shown[9] = {true, true, false, false, true, true, true, true, true};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lab->xcmdLabKey[i]->isVisibleTo(lab), shown[i]);
        // Every key is disabled, whether it is shown or hidden.
        EXPECT_FALSE(lab->xcmdLabKey[i]->isEnabled()) << "the keys do not act";
        if (shown[i]) {
            EXPECT_EQ(lab->xcmdLabKey[i]->text(), QStringLiteral("K%1").arg(i));
        }
    }
    // Key 1's caption, 0x0000FF in blue-green-red order, appears in the style sheet as #ff0000.
    EXPECT_TRUE(lab->xcmdLabKey[1]->styleSheet().contains("color: #ff0000"));
    EXPECT_TRUE(lab->xcmdLabKey[5]->styleSheet().contains("font-size: 14pt"));
    EXPECT_TRUE(lab->xcmdLabKey[4]->styleSheet().contains("bold"));
    // Panel one: all but the value; panel two: a cleared variable.
    EXPECT_FALSE(lab->lblMeasureOne->isVisibleTo(lab));
    for (QWidget* w : std::initializer_list<QWidget*>{lab->shpBarBodyOne, lab->shpBarFrameOne,
                                                      lab->lblUnitOne, lab->lblHiTagOne, lab->lblLoTagOne})
        EXPECT_TRUE(w->isVisibleTo(lab));
    EXPECT_TRUE(lab->lblMeasureTwo->isVisibleTo(lab));
    EXPECT_TRUE(lab->shpBarBodyTwo->isVisibleTo(lab));
    EXPECT_FALSE(lab->lblUnitTwo->isVisibleTo(lab));
    EXPECT_FALSE(lab->lblHiTagTwo->isVisibleTo(lab));
    EXPECT_TRUE(lab->lblLoTagTwo->isVisibleTo(lab));
    // A new description, and the window takes it again.
    DevTables::Get().LabKeys[0].Code = 0x8000;
    DevTables::Get().DevVar[DevGroup::Lab][LabTag::PanelOne].Value = int32_t{0};
    // DoFusion reads the tables again. The changed code hides key 0, and panel word 0 hides panel
    // one's hi tag along with the rest of that panel.
    lab->DoFusion();
    EXPECT_FALSE(lab->xcmdLabKey[0]->isVisibleTo(lab));
    EXPECT_FALSE(lab->lblHiTagOne->isVisibleTo(lab));
}

// The window is a display of the instrument's front panel: what does not act is shown unavailable
// with a tip saying why, and a click on it changes nothing and asks nothing; the display's figures
// are told as a pattern.
TEST_F(LabModeTest, WhatDoesNotActIsShownUnavailableWithItsReason) {
    // Only the three texts the test compares are loaded in English, so the tips are non-empty, as
    // checked just below.
    TestSupport::UseEnglishTexts(
        {Txt::LabKeysDoNotAct, Txt::LabStoreBatchDoNotAct, Txt::LabDisplayIsAPattern});
    for (int i = 0; i < 9; ++i) DevTables::Get().LabKeys[i] = {QStringLiteral("K%1").arg(i), 0x0C00};
    frmLabMode* lab = open(frmLabMode::CompactHeight);
    const QString& keys = LanguageManager::LangText()[Txt::LabKeysDoNotAct];
    const QString& storeBatch = LanguageManager::LangText()[Txt::LabStoreBatchDoNotAct];
    ASSERT_FALSE(keys.isEmpty());
    ASSERT_FALSE(storeBatch.isEmpty());
    struct Case {
        QPushButton* control;
        QString tip;
    };
    // The store and batch buttons share one tip. All nine keys share the other.
    std::vector<Case> cases = {{lab->xcmdLabStore, storeBatch}, {lab->xcmdLabBatch, storeBatch}};
    for (QPushButton* key : lab->xcmdLabKey) cases.push_back({key, keys});
    TestSupport::MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->text().toStdString());
        EXPECT_TRUE(c.control->isVisibleTo(lab));
        EXPECT_FALSE(c.control->isEnabled());
        EXPECT_EQ(c.control->toolTip(), c.tip);
        // A click on a disabled button must not change the window state or open a message box; the
        // recorder collects any box that does open.
        QTest::mouseClick(c.control, Qt::LeftButton);
        EXPECT_EQ(LabWinState(), WinState::Compact);
    }
    EXPECT_TRUE(boxes.shown.empty());
    // The disabled key keeps its caption's colour, faded.
    EXPECT_TRUE(
        lab->xcmdLabKey[0]->styleSheet().contains("QPushButton:disabled { color: rgba(255, 0, 0, 60%); }"));
    // Exit stays enabled, since it is the one control that acts.
    EXPECT_TRUE(lab->xcmdLabExit->isEnabled());
    // Before any live reading, the measure shows the fixed pattern 999.99.
    EXPECT_EQ(lab->lblMeasureOne->text(), "999.99");
    EXPECT_EQ(lab->picLabDisplay->toolTip(), LanguageManager::LangText()[Txt::LabDisplayIsAPattern]);
}

// When the window opens, all six editors are hidden and their text boxes disabled.
TEST_F(LabModeTest, ParameterEditorsFollowTheirMode) {
    frmLabMode* lab = open(frmLabMode::CompactHeight);
    // The loop asks for visibility to the window, so the result does not depend on whether the
    // window itself is shown.
    for (int16_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(lab->lblModoLab[i]->isVisibleTo(lab));
        EXPECT_FALSE(lab->shpModoLab[i]->isVisibleTo(lab));
        EXPECT_FALSE(lab->txtModoLabSet[i]->isEnabled());
    }
    struct Case {
        uint8_t mode;
        bool title, box, list, unit, frame;
    };
    // Mode 1 shows a text box with its unit, and mode 2 shows a list without a unit. Both show the
    // title, both arrows and the frame. Mode 0 hides the whole editor.
    int16_t index = 4;
    for (const Case c : {Case{1, true, true, false, true, true}, Case{2, true, false, true, false, true},
                         Case{0, false, false, false, false, false}}) {
        SCOPED_TRACE(c.mode);
        lab->EditParActive(c.mode, index);
        EXPECT_EQ(lab->lblModoLab[4]->isVisibleTo(lab), c.title);
        EXPECT_EQ(lab->lblModoLab[4]->isEnabled(), c.title);
        EXPECT_EQ(lab->xcmdModoLabDn[4]->isVisibleTo(lab), c.title);
        EXPECT_EQ(lab->xcmdModoLabUp[4]->isEnabled(), c.title);
        EXPECT_EQ(lab->txtModoLabSet[4]->isVisibleTo(lab), c.box);
        EXPECT_EQ(lab->txtModoLabSet[4]->isEnabled(), c.box);
        EXPECT_EQ(lab->scmbModoLabSet[4]->isVisibleTo(lab), c.list);
        EXPECT_EQ(lab->lblModoLabUnit[4]->isVisibleTo(lab), c.unit);
        EXPECT_EQ(lab->shpModoLab[4]->isVisibleTo(lab), c.frame);
    }
    lab->EditParActive(1, index);
    // After mode 1, mode 3 leaves the text box as it was, so the box is still visible.
    lab->EditParActive(3, index); // no such mode: nothing changes
    EXPECT_TRUE(lab->txtModoLabSet[4]->isVisibleTo(lab));
}

// The min/max image toggles between the compact and expanded heights and sets the state to Compact
// or Open. A click on a parameter label while compact also expands the window.
TEST_F(LabModeTest, HeightsAfterACompactAndAnExpandedLoad) {
    frmLabMode* lab = open(frmLabMode::CompactHeight);
    EXPECT_EQ(LabWinState(), WinState::Compact);
    QTest::mouseClick(lab->imgMinMax, Qt::LeftButton);
    EXPECT_NEAR(height(lab), frmLabMode::ExpandedHeight, 15);
    EXPECT_EQ(LabWinState(), WinState::Open);
    QTest::mouseClick(lab->imgMinMax, Qt::LeftButton);
    EXPECT_NEAR(height(lab), frmLabMode::CompactHeight, 15);
    EXPECT_EQ(LabWinState(), WinState::Compact);
    QTest::mouseClick(lab->lblPar[2], Qt::LeftButton);
    EXPECT_NEAR(height(lab), frmLabMode::ExpandedHeight, 15);
    EXPECT_EQ(LabWinState(), WinState::Open);
    // Unloading sets the state back to NotLoaded, so the window can open again below.
    lab->unload();
    EXPECT_EQ(LabWinState(), WinState::NotLoaded);

    // Saved expanded: the load starts compact in state, so the first click keeps the height.
    lab = open(frmLabMode::ExpandedHeight);
    // A window saved expanded opens at the expanded height but in the Compact state. The first
    // toggle therefore sets Open and keeps the height, and only the second toggle shrinks the
    // window.
    EXPECT_EQ(LabWinState(), WinState::Compact);
    EXPECT_NEAR(height(lab), frmLabMode::ExpandedHeight, 15);
    QTest::mouseClick(lab->imgMinMax, Qt::LeftButton);
    EXPECT_NEAR(height(lab), frmLabMode::ExpandedHeight, 15);
    QTest::mouseClick(lab->imgMinMax, Qt::LeftButton);
    EXPECT_NEAR(height(lab), frmLabMode::CompactHeight, 15);
    // The exit button closes it.
    QTest::mouseClick(lab->xcmdLabExit, Qt::LeftButton);
    EXPECT_EQ(LabWinState(), WinState::NotLoaded);
    // Closing through exit also stops the measurement timer.
    EXPECT_FALSE(lab->TimerReadMeas->isActive());
}

// The timer is started on load with a 100 ms interval. Calling the tick directly checks each
// reading without waiting.
TEST_F(LabModeTest, LiveValueShowsOnlyAValidReadingOfAKnownUnit) {
    frmLabMode* lab = open(frmLabMode::CompactHeight);
    EXPECT_TRUE(lab->TimerReadMeas->isActive());
    EXPECT_EQ(lab->TimerReadMeas->interval(), 100);
    lab->TimerReadMeas_Timer();
    EXPECT_EQ(lab->lblMeasureOne->text(), "999.99") << "no live values are ever read";
    // Unit 3 is put into use with one decimal and a wide range, so that only the block's own
    // fields decide whether a reading shows.
    UnitManager::Units()[3].InUse = true;
    UnitManager::Units()[3].Decimals = 1;
    UnitManager::Units()[3].Min = -100000;
    UnitManager::Units()[3].Max = 100000;
    UnitManager::Units()[3].Threshold = 100000;
    DevCommands::Get().LiveValuesBlock = {1234, 16, 0x4001};
    lab->TimerReadMeas_Timer();
    // A unit number past the units table leaves the pattern in place.
    EXPECT_EQ(lab->lblMeasureOne->text(), "999.99") << "unit 16 is outside the table";
    DevCommands::Get().LiveValuesBlock = {1234, 3, 0x4000};
    lab->TimerReadMeas_Timer();
    // The same reading and unit with 0x4000 in the third field is still not shown.
    EXPECT_EQ(lab->lblMeasureOne->text(), "999.99");
    DevCommands::Get().LiveValuesBlock = {1234, 3, 0x4001};
    lab->TimerReadMeas_Timer();
    // The shown text is whatever LabFace::LiveValueText makes of the same three fields, so the
    // window and the formatter agree.
    EXPECT_EQ(lab->lblMeasureOne->text(), *LabFace::LiveValueText(1234, 3, 0x4001));
    EXPECT_NE(lab->lblMeasureOne->text(), "999.99");
}

} // namespace
