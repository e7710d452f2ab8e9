// The instrument information window, the two instrument-facing settings dialogs and the consoles
// are out of the user's reach: every way in is hidden and disabled. Their pictures in docs/ come
// from here (written when TARNOVISTA_DOCS_DIR names the folder).
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/Form1.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "instrument/frmDebug.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmFactoryConfig.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/MainStatus.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test builds a fresh main window with its default services and runs Load, so the menus stand
// as the program sets them up. Main is declared last and goes first.
class HiddenWindows : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        main->Load();
        main->show();
    }
    void TearDown() override { main.reset(); }

    // True when any of the six instrument windows is loaded. It checks that opening the software
    // settings and the tools window loads none of them.
    static bool anyLoaded() {
        return Forms::find<frmDevInfo>() || Forms::find<frmConfigDev>() || Forms::find<frmConfigLab>() ||
               Forms::find<frmDebug>() || Forms::find<Form1>() || Forms::find<frmFactoryConfig>();
    }

    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    std::unique_ptr<MDIMain> main;
};

TEST_F(HiddenWindows, NoWayInIsOffered) {
    // Each of the three menu entries must be hidden and disabled alike. The expectation fails if
    // either holds.
    for (QAction* entry : {main->mnuHelpDevInfo, main->mnuConfigDev, main->mnuConfigLab})
        EXPECT_FALSE(entry->isVisible() || entry->isEnabled()) << entry->text().toStdString();
    // The software settings dialog opens through its menu handler. Its tool pictures at indices 1
    // and 2 must be neither visible nor enabled.
    main->mnuConfigSoft_Click();
    frmConfigSoft* soft = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(soft);
    for (int k : {1, 2}) EXPECT_FALSE(soft->imgTools[k]->isVisible() || soft->imgTools[k]->isEnabled()) << k;
    soft->xcmdCancel->click();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    EXPECT_FALSE(tools->Command2->isVisible() || tools->Command2->isEnabled());
    EXPECT_FALSE(anyLoaded());
    // Behind the hidden test button: the developer window, on its own.
    tools->Command2_Click();
    // Calling the handler directly gets past the hidden button. A top-level window with no MDI
    // sub-window is what standing on its own means here.
    frmDebug* debug = Forms::find<frmDebug>();
    ASSERT_TRUE(debug);
    EXPECT_TRUE(debug->isWindow());
    EXPECT_FALSE(debug->subWindow());
}

// A linked instrument as the pictures show it.
void describeInstrument() {
    // The identity cells and the link state match the information-window tests, with Connected
    // set. Memory is 131072 bytes, which is 128Kb, and VersionBuild is 0x0203.
    MainStatus::Get().ModelNameSep = QStringLiteral("-");
    LinkState::Get().Connected = true;
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-105");
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value = QStringLiteral("Pro");
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value = int32_t(12345);
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::MadeOn].Value =
        QDateTime(QDate(2024, 5, 17), QTime(10, 20), QTimeZone::utc());
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::ProcessorRevision].Value = QStringLiteral("C3");
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::ApplicationRevision].Value =
        QStringLiteral("A7");
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::FirmwareDate].Value =
        QDateTime(QDate(2025, 1, 2), QTime(0, 0), QTimeZone::utc());
    LinkState::Get().DlogSize = 131072;
    LinkState::Get().What = 1;
    LinkState::Get().How = 1;
    LinkState::Get().VersionBuild = 0x0203;
    LinkState::Get().Enables = DevCommands::EnableLabMode | DevCommands::EnableUpgrade;
    LinkState::Get().DlogTableSize = 32;
    LinkState::Get().HardCfg = 0x80;
    LinkState::Get().OneUnit = 0;
    // OneUnit 0 selects the first unit, which is then given one decimal, its limits and the in-use
    // mark.
    auto& unit = UnitManager::Units()[0];
    unit.Decimals = 1;
    unit.Threshold = 100000;
    unit.Max = 60000;
    unit.InUse = true;
    // Each alarm, reference, auto-off, tick-scale and keyboard cell is written whole: type 2 first
    // and a whole number last.
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::LowAlarm] = {2, 0, 0, 0, int32_t(500)};
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm] = {2, 0, 0, 0, int32_t(1500)};
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Reference] = {2, 0, 0, 0, int32_t(1000)};
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::AutoOff] = {2, 0, 0, 0, int32_t(900)};
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::TickScale] = {2, 0, 0, 0, int32_t(100)};
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Keyboard] = {2, 0, 0, 0, int32_t(60)};
    // Two instrument languages, each a number with its name.
    DevTables::Get().DevLangs[0] = {1, QStringLiteral("English")};
    DevTables::Get().DevLangs[1] = {2, QStringLiteral("Deutsch")};
    // The four owner texts fill consecutive cells from OwnerData onwards, each as text of type 4.
    const char* owner[4] = {"Lab 3", "+00 555 0100", "lab3", "example.invalid"};
    for (int k = 0; k < 4; ++k)
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::OwnerData + k] = {
            4, 0, 0, 0, QString::fromLatin1(owner[k])};
    // Three live values at addresses 0x300 to 0x302, named Gain 1 to Gain 3, holding 100, 110 and
    // 120, each with the dB symbol.
    for (int i = 0; i < 3; ++i) {
        DevTables::Get().LiveVars2[i].Addr = 0x300 + i;
        DevTables::Get().LiveVars2[i].Name = QStringLiteral("Gain %1").arg(i + 1);
        DevTables::Get().LiveVars2[i].Value = int32_t(100 + 10 * i);
        UnitManager::LiveVar2Units()[i].Symbol = QStringLiteral("dB");
    }
}

TEST_F(HiddenWindows, PicturesOfTheFiveWindows) {
    // The language file is copied into the program folder and loaded as language 0, so the windows
    // show the texts from that file.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    describeInstrument();
    // A fixed position for the settings dialogs.
    CfgDlgLeft() = 300;
    CfgDlgTop() = 150;
    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // Every window must give a non-null grab. The file is written only when TARNOVISTA_DOCS_DIR is
    // set, into that folder under the given name.
    const auto picture = [&docs](QWidget* window, const char* name) {
        EXPECT_FALSE(window->grab().isNull()) << name;
        if (!docs.isEmpty()) {
            EXPECT_TRUE(window->grab().save(docs + QLatin1Char('/') + QLatin1String(name)));
        }
    };
    frmDevInfo* info = Forms::get<frmDevInfo>();
    // 0x0203 has the high byte 0x02, so the firmware row reads 1.02.
    EXPECT_EQ(info->lblDevInfo[8]->text(), QStringLiteral("1.02"));
    picture(info, "instrument-information.png");
    // Each window is closed, by unload or its Cancel button, before the next one opens.
    info->unload();
    frmConfigDev* dev = Forms::get<frmConfigDev>(Workspace::get());
    picture(dev, "instrument-settings.png");
    dev->xcmdCancel->click();
    frmConfigLab* lab = Forms::get<frmConfigLab>(Workspace::get());
    picture(lab, "lab-settings.png");
    lab->xcmdCancel->click();
    frmDebug* debug = Forms::get<frmDebug>();
    debug->Timer1->stop();
    picture(debug, "developer-window.png");
    debug->unload();
    Form1* console = Forms::get<Form1>(Workspace::get());
    // The service console is asked to show its debug part before its picture is taken.
    console->ShowDebug();
    picture(console, "service-console.png");
}

} // namespace
