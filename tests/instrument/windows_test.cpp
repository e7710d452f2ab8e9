// The first forms of the instrument windows: their states and saved rectangles, the lab-mode
// window's colours and the settings dialogs' placement.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "mainwindow/MDIMain.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

class InstrumentWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // As large as on a common desktop: every window stands where its geometry puts it.
        main->resize(1200, 900);
        main->show();
    }
    void TearDown() override { main.reset(); }

    // The rectangle the configuration writer would store for the window at firstElement.
    QRectF written(int firstElement) {
        ConfigManager::ApplyConfigBytes(ConfigManager::ConfigBytes());
        const auto& r = ConfigManager::CfgWinRect();
        return QRectF(r[firstElement], r[firstElement + 1], r[firstElement + 2], r[firstElement + 3]);
    }

    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(InstrumentWindowsTest, LabModeOpensCompactOnItsSavedRectangleAndKeepsItLive) {
    ConfigManager::CfgWinRect()[CfgR::LabLeft] = 300;
    ConfigManager::CfgWinRect()[CfgR::LabTop] = 600;
    ConfigManager::CfgWinRect()[CfgR::LabWidth] = 12000;
    ConfigManager::CfgWinRect()[CfgR::LabHeight] = 2820;
    frmLabMode* lab = Forms::get<frmLabMode>(Workspace::get());
    EXPECT_EQ(LabWinState(), WinState::Compact);
    EXPECT_EQ(lab->rectTwips(), QRectF(300, 600, 12000, 2820));
    lab->moveTwips(1500, 750);
    EXPECT_EQ(written(16), QRectF(1500, 750, 12000, 2820));
    lab->unload();
    EXPECT_EQ(LabWinState(), WinState::NotLoaded);
    ConfigManager::CfgWinRect()[CfgR::LabLeft] = 45;
    EXPECT_EQ(written(16).left(), 45) << "a closed window's stored rectangle is written as it stands";

    // A width saved narrower than its display and keys take opens as wide as they need: the last
    // column of keys stays in the window.
    ConfigManager::CfgWinRect()[CfgR::LabWidth] = 6000;
    lab = Forms::get<frmLabMode>(Workspace::get());
    EXPECT_EQ(lab->rectTwips().topLeft(), QPointF(45, 750));
    EXPECT_NEAR(lab->rectTwips().width(), 11300, 15) << "in whole pixels";
    EXPECT_EQ(lab->rectTwips().height(), 2820);
    lab->unload();
}

TEST_F(InstrumentWindowsTest, LabModeRepaintTakesTheConfiguredColours) {
    ConfigManager::CfgColor()[CfgC::LabGradient] = Colors::Rgb(0, 0, 200);
    ConfigManager::CfgColor()[CfgC::LabValueBoxes] = Colors::Rgb(10, 200, 10);
    frmLabMode* lab = Forms::get<frmLabMode>(Workspace::get());
    QCoreApplication::processEvents(); // the display takes its size
    lab->Repaint();
    const QColor top = lab->picLabDisplay->surface().pixelColor(2, 0);
    EXPECT_EQ(top.blue(), 200);
    EXPECT_LT(top.red(), 20);
    EXPECT_TRUE(lab->txtModoLabSet[0]->styleSheet().contains(QStringLiteral("#0ac80a")));
}

TEST_F(InstrumentWindowsTest, TextReceiverKeepsItsRectangleLiveWhileOpen) {
    ConfigManager::CfgWinRect()[CfgR::TerminalLeft] = 150;
    ConfigManager::CfgWinRect()[CfgR::TerminalTop] = 150;
    ConfigManager::CfgWinRect()[CfgR::TerminalWidth] = 4500;
    ConfigManager::CfgWinRect()[CfgR::TerminalHeight] = 3000;
    frmTextTerminal* receiver = Forms::get<frmTextTerminal>(Workspace::get());
    EXPECT_EQ(TermWinState(), WinState::Open);
    receiver->moveTwips(900, 300);
    EXPECT_EQ(written(24), QRectF(900, 300, 4500, 3000));
}

TEST_F(InstrumentWindowsTest, SettingsDialogOpensWhereTheCommandPlacedIt) {
    CfgDlgLeft() = 1200;
    CfgDlgTop() = 450;
    EXPECT_EQ(Forms::get<frmConfigDev>(Workspace::get())->rectTwips().topLeft(), QPointF(1200, 450));
}

} // namespace
