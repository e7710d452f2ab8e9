// The instrument information window: its fifteen rows from the identity block and the
// description, its one stored choice, its place and size.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "instrument/DevInfoRows.h"
#include "instrument/frmDevInfo.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/MainStatus.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

void setCell(int group, int tag, DevScript::DevValue value, uint8_t type = 4) {
    DevTables::Get().DevVar[group][tag].Type = type;
    DevTables::Get().DevVar[group][tag].Value = std::move(value);
}

// An instrument whose every row has a value of its own.
void describeInstrument() {
    // The flag rows borrow the yes and no texts. Each list entry is set at the index the rows
    // read.
    auto& t = LanguageManager::LangText();
    t[Txt::Yes] = QStringLiteral("yes");
    t[Txt::No] = QStringLiteral("no");
    t[Txt::MeasureTypeNames + 2] = QStringLiteral("measure 3");
    t[Txt::PrincipleNames + 1] = QStringLiteral("principle 2");
    setCell(0, 16, QStringLiteral("TV-105"));
    setCell(0, 18, QStringLiteral("Pro"));
    setCell(0, 22, int32_t(12345), 2);
    setCell(0, 21, QDateTime(QDate(2024, 5, 17), QTime(10, 20), QTimeZone::utc()), 6);
    setCell(0, 23, QStringLiteral("C3"));
    setCell(0, 24, QStringLiteral("A7"));
    setCell(1, 16, QDateTime(QDate(2025, 1, 2), QTime(0, 0), QTimeZone::utc()), 6);
    // 32768 bytes show as 32768 / 1024 = 32Kb. VersionBuild 0x0105 shows as 1.01, the high byte
    // 0x01 after "1.". Only the lab-mode bit is enabled, so row 10 reads yes and row 11 no.
    // HardCfg 0 reads no in row 14.
    LinkState::Get().DlogSize = 32768;
    LinkState::Get().What = 3;
    LinkState::Get().How = 2;
    LinkState::Get().VersionBuild = 0x0105;
    LinkState::Get().Enables = DevCommands::EnableLabMode;
    LinkState::Get().DlogTableSize = 32;
    LinkState::Get().HardCfg = 0;
}

// Row 0 joins model and variant with the separator passed in, giving TV-105-Pro. Row 4 takes the
// measure-type text at What − 1, so What 3 reads PrincipleNames' neighbour list entry
// MeasureTypeNames + 2, and row 5 likewise takes PrincipleNames + How − 1.
TEST(DevInfoRows, FifteenRowsFromTheIdentityAndTheDescription) {
    describeInstrument();
    const auto rows = DevInfoRows::Values(QStringLiteral("-"));
    // Rows 2 and 9 are the two dates, as day/month/two-digit year. Row 13 reads yes because
    // DlogTableSize is 32.
    const char* expected[DevInfoRows::RowCount] = {"TV-105-Pro",  "12345", "17/05/24", "32Kb", "measure 3",
                                                   "principle 2", "C3",    "A7",       "1.01", "02/01/25",
                                                   "yes",         "no",    "0Kb",      "yes",  "no"};
    for (int i = 0; i < DevInfoRows::RowCount; ++i)
        EXPECT_EQ(rows[i], QString::fromUtf8(expected[i])) << "row " << i;
}

// Each case changes one value of the described instrument and checks the one row that value feeds.
TEST(DevInfoRows, RowsThatDependOnOneValue) {
    describeInstrument();
    struct Case {
        const char* name;
        std::function<void()> change;
        int row;
        const char* shown;
    };
    // In the first case, 20000 / 1024 = 19.53125Kb. VersionBuild 0x2AFF keeps only its high byte
    // 0x2A = 42, so it reads 1.42. A date cell that is absent, empty or holds text shows five
    // dashes and a trailing space.
    const Case cases[] = {
        {"memory with decimals", [] { LinkState::Get().DlogSize = 20000; }, 3, "19.53125Kb"},
        {"firmware version from the high byte", [] { LinkState::Get().VersionBuild = 0x2AFF; }, 8, "1.42"},
        {"upgrade bit", [] { LinkState::Get().Enables = DevCommands::EnableUpgrade; }, 11, "yes"},
        {"lab mode without its bit", [] { LinkState::Get().Enables = DevCommands::EnableUpgrade; }, 10, "no"},
        {"no file names", [] { LinkState::Get().DlogTableSize = 0; }, 13, "no"},
        {"a clock", [] { LinkState::Get().HardCfg = 0x80; }, 14, "yes"},
        {"absent manufacturing date", [] { setCell(0, 21, int32_t(DevScript::NoValue), 255); }, 2, "----- "},
        {"absent software date", [] { setCell(1, 16, std::monostate(), 255); }, 9, "----- "},
        {"a date cell holding text", [] { setCell(0, 21, QStringLiteral("soon")); }, 2, "----- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The instrument is described anew before each case so that no earlier change carries
        // over. The upgrade case sets Enables without the lab-mode bit.
        describeInstrument();
        c.change();
        EXPECT_EQ(DevInfoRows::Values(QStringLiteral("-"))[c.row], QString::fromUtf8(c.shown));
    }
}

TEST(DevInfoRows, MemoryInTheLocalesForm) {
    // The scope sets the default locale while it lives. German rules turn the decimal point of
    // 19.53125 into a comma, and a whole number of kilobytes gets no decimals.
    const TestSupport::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(DevInfoRows::KilobyteText(20000), QStringLiteral("19,53125Kb"));
    EXPECT_EQ(DevInfoRows::KilobyteText(32768), QStringLiteral("32Kb"));
}

TEST(DevInfoRows, DatesWithTheLocalesSeparator) {
    // Only the separator follows the locale. The day, month, two-digit-year order is the same for
    // all three.
    const QDateTime when(QDate(2024, 5, 17), QTime(10, 20), QTimeZone::utc());
    const struct {
        QLocale locale;
        const char* shown;
    } cases[] = {{QLocale(QLocale::German, QLocale::Germany), "17.05.24"},
                 {QLocale(QLocale::Dutch, QLocale::Netherlands), "17-05-24"},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), "17/05/24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const TestSupport::LocaleScope scope{c.locale};
        EXPECT_EQ(DevInfoRows::DateText(when), QString::fromLatin1(c.shown));
    }
}

class DevInfoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // As large as on a common desktop: the window stands where its geometry puts it.
        main->resize(1200, 900);
        main->show();
        // The window joins model and variant with this separator, so its first row reads
        // TV-105-Pro.
        MainStatus::Get().ModelNameSep = QStringLiteral("-");
        describeInstrument();
    }
    void TearDown() override { main.reset(); }

    // Declared before main, so it outlives the main window, which TearDown resets first anyway.
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(DevInfoWindow, ShowsTheRowsWithTheirTagsAndStandsAtTheRightEdge) {
    // Each text 680 to 700 becomes T and its number, so every label shows which text it took. The
    // title takes 680, the tag of row i takes 683 + i (1 → 684, 8 → 691, 14 → 697), and info title
    // 2 takes 695.
    for (int n = 680; n <= 700; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    frmDevInfo* info = Forms::get<frmDevInfo>();
    EXPECT_EQ(info->lblFormTitle->text(), QStringLiteral("T680"));
    EXPECT_EQ(info->lblDevTag[1]->text(), QStringLiteral("T684")) << "the serial number's tag";
    EXPECT_EQ(info->lblDevTag[8]->text(), QStringLiteral("T691")) << "the firmware version's tag";
    EXPECT_EQ(info->lblDevTag[14]->text(), QStringLiteral("T697"));
    EXPECT_EQ(info->lblInfoTitle[2]->text(), QStringLiteral("T695"));
    EXPECT_EQ(info->lblDevInfo[0]->text(), QStringLiteral("TV-105-Pro"));
    EXPECT_EQ(info->lblDevInfo[3]->text(), QStringLiteral("32Kb"));
    // Place and size are in twips, and the tolerance of 15 twips is one pixel at 96 dots per inch
    // (1440 / 96). The window's right edge meets the frame's, and its top stands 1000 twips above
    // the vertically centred position.
    const QRectF place = info->rectTwips();
    const MdiFrame* frame = MdiFrame::instance();
    EXPECT_NEAR(place.width(), 9825, 15);
    EXPECT_NEAR(place.height(), 6045, 15);
    EXPECT_NEAR(place.right(), frame->widthTwips(), 15);
    EXPECT_NEAR(place.top(), (frame->heightTwips() - 6045) / 2.0 - 1000, 15);
    // Shrinking the outer frame to 200 × 100 pixels must not change the size read back.
    info->outer()->resize(200, 100);
    EXPECT_EQ(info->rectTwips().size(), place.size()) << "the size comes back after any resize";
}

TEST_F(DevInfoWindow, TheCloseButtonAloneStoresTheChoice) {
    // Options 0xC000 ticks the box. Unticking it and closing with the button leaves 0x8000, so the
    // box owns bit 0x4000 and the other bit is kept.
    ConfigManager::SetCfgBits(CfgS::Options, 0xC000);
    frmDevInfo* info = Forms::get<frmDevInfo>();
    EXPECT_TRUE(info->chkAutoInfo->isChecked());
    info->chkAutoInfo->click();
    info->xcmdClose->click();
    EXPECT_EQ(ConfigManager::CfgBits(CfgS::Options), 0x8000);
    EXPECT_FALSE(Forms::find<frmDevInfo>());

    // Ticked again, but closed another way: nothing stored.
    info = Forms::get<frmDevInfo>();
    info->chkAutoInfo->click();
    // Unload closes the window without the button, so the tick just made is dropped. The stored
    // 0x8000 stays, and the reopened window shows the box unticked.
    info->unload();
    EXPECT_EQ(ConfigManager::CfgBits(CfgS::Options), 0x8000);
    info = Forms::get<frmDevInfo>();
    EXPECT_FALSE(info->chkAutoInfo->isChecked());
    // The report button is disabled, so its click does nothing and the window stays loaded.
    EXPECT_FALSE(info->xcmdMakeReport->isEnabled()) << "the window makes no report";
    info->xcmdMakeReport->click();
    EXPECT_TRUE(Forms::find<frmDevInfo>());
}

} // namespace
