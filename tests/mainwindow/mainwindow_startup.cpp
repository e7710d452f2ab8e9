// The main window's start-up: the state it leaves, the alarm boxes, the Bluetooth and RS-232 link
// openings and the dialog after a failed RS-232 opening.
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "link/Link.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmConfigSoft.h"
#include "mainwindow_fixture.h"
#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

using namespace MainWindowTest;

namespace {

class MainStartupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { window.reset(); }

    // Writes a configuration file with the given settings, then puts the arrays back to zero so that
    // only the file can bring them back (the link's values come from them when the window starts).
    template <class Change> void writeConfig(Change change) {
        change();
        folder.write(QStringLiteral("Tarnovista.cfg"), ConfigManager::ConfigBytes());
        ConfigManager::Reset();
    }

    // A serial port double: records the port each opening asks for; the ports in `working` open.
    MDIMain::Services services(std::vector<int16_t> working = {}) {
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        s.openSerialPort = [this, working](const QString& settings) {
            portSettings.push_back(settings);
            tried.push_back(LinkState::Get().ComPort);
            for (int16_t p : working)
                if (p == LinkState::Get().ComPort) return true;
            return false;
        };
        s.openBluePort = [this](const QString& settings) {
            blueOpened.push_back(LinkState::Get().BluePort);
            portSettings.push_back(settings);
            return blueWorks;
        };
        return s;
    }

    void start(MDIMain::Services s) {
        window = std::make_unique<MDIMain>(std::move(s));
        window->Load();
    }

    // A fresh link for each test, made first.
    const LinkScope link;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    std::unique_ptr<MDIMain> window;
    std::vector<int16_t> tried;
    std::vector<int16_t> blueOpened;
    std::vector<QString> portSettings;
    bool blueWorks = true;
};

TEST_F(MainStartupTest, WithoutConfigurationStartsOnUsbWithNoAlarmBoxAndNoThresholds) {
    // Left from an earlier run of the windows.
    ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
    Workspace::get().slot(1).FileInfo.InUse = true;
    Workspace::get().slot(0).GraphInfo.Present = true;
    start(services());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("  Klv Tarnovista"));
    EXPECT_FALSE(window->windowIcon().pixmap(64).isNull()) << "the program's icon";
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(LinkState::Get().BluePort, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(window->txtAlarm[k]->text(), QStringLiteral("----- ")) << k;
        EXPECT_FALSE(window->txtAlarm[k]->isEnabled()) << k;
    }
    EXPECT_TRUE(tried.empty());
    EXPECT_TRUE(blueOpened.empty()) << "no Bluetooth port is held for a USB link";
    EXPECT_FALSE(window->tmrBlue->isActive());
    EXPECT_TRUE(window->trmAutoConnectUSB->isActive());
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T36"));
    EXPECT_EQ(window->lblPanel[1]->text(), QStringLiteral("T38"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(Forms::find<frmError>());

    // Shared state put to its start values.
    EXPECT_TRUE(DualComm::Get().AutoConnectArmed);
    EXPECT_FALSE(DualComm::Get().UsbKnown);
    EXPECT_EQ(DualComm::Get().BlueState, 0);
    EXPECT_EQ(Bluetooth::Get().BlueFlags, 0);
    EXPECT_EQ(Workspace::get().OpenFileExt, QStringLiteral("*"));
    EXPECT_EQ(UnitManager::MixedUnitsText(), QStringLiteral("T89"));
    EXPECT_EQ(UnitManager::NoValueText(), QStringLiteral("----- "));
    EXPECT_EQ(MainStatus::Get().ModelNameSep, QStringLiteral("-"));
    EXPECT_EQ(ToolsShared::NormSigma(), 1.0f);
    EXPECT_EQ(Workspace::get().FileDevInfo[9].toInt(), 0);
    EXPECT_EQ(ToolsShared::ToolGroup(), 0);
    EXPECT_FALSE(Workspace::get().slot(1).FileInfo.InUse);
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present);
}

TEST_F(MainStartupTest, DressesTheWindowWithTextsColoursAndPlaces) {
    TestSupport::LocaleScope comma{QLocale(QLocale::German)};
    writeConfig([] {
        ConfigManager::CfgColor()[CfgC::LowAlarm] = 0x0000FF; // red in blue-green-red order
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 12.5f;
        ConfigManager::CfgSingle()[CfgS::LowAlarm] = -99999.0f; // switched off
    });
    start(services());
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("T0"));
    EXPECT_EQ(menus[4]->text(), QStringLiteral("T4"));
    EXPECT_EQ(window->mnuFileExit->text(), QStringLiteral("T10"));
    EXPECT_EQ(window->menuBar()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window->mnuHelpOpenManual->text(), QStringLiteral("T27"));
    EXPECT_EQ(window->imgMainTools[3]->toolTip(), QStringLiteral("T1"));
    EXPECT_EQ(window->imgMainTools[6]->toolTip(), QStringLiteral("T30"));
    EXPECT_EQ(window->lblAlarm[2]->text(), QStringLiteral("T34"));
    EXPECT_EQ(window->lblUnit->text(), QStringLiteral("T31"));
    EXPECT_EQ(window->txtAlarm[1]->text(), QStringLiteral("12,5"));
    EXPECT_EQ(window->txtAlarm[0]->text(), QStringLiteral("----- ")) << "a limit switched off shows no value";
    EXPECT_EQ(window->lblColorAlarm[0]->fillColor(), QColor(255, 0, 0));
    EXPECT_EQ(window->shpAlarm[0]->borderColor(), Colors::FromBgr(0xE3F5FF));
    EXPECT_FALSE(window->imgMainTools[0]->pixmap().isNull());
    // Entries the program keeps out of reach.
    for (QAction* hidden :
         {window->mnuToolsPlugIn, window->mnuConfigDev, window->mnuConfigLab, window->mnuHelpDevInfo})
        EXPECT_FALSE(hidden->isVisible() || hidden->isEnabled()) << hidden->text().toStdString();
    EXPECT_TRUE(window->mnuToolsDataAnalisis->isVisible());
    EXPECT_FALSE(window->mnuFileDataSave->isEnabled());
    // Strips painted: the tool strip runs from its light colour at the top to black at the bottom.
    const QImage& strip = window->picMyMenu->surface();
    EXPECT_EQ(strip.pixelColor(5, 0), Colors::FromBgr(0x635B49));
    EXPECT_LT(strip.pixelColor(5, strip.height() - 4).lightness(), 20);

    // A language change puts the plug-ins entry back.
    LanguageManager::LangText()[Txt::MenuPlugIns] = QStringLiteral("Plug-ins");
    MainTexts::ApplyMainTexts();
    EXPECT_TRUE(window->mnuToolsPlugIn->isVisible());
    EXPECT_EQ(window->mnuToolsPlugIn->text(), QStringLiteral("Plug-ins"));
}

TEST_F(MainStartupTest, AlarmEnableBitsChooseTheEditableBoxes) {
    writeConfig([] { ConfigManager::CfgSingle()[CfgS::AlarmEnables] = 40960.0f; });
    start(services());
    EXPECT_TRUE(window->txtAlarm[0]->isEnabled());
    EXPECT_FALSE(window->txtAlarm[1]->isEnabled());
    EXPECT_TRUE(window->txtAlarm[2]->isEnabled());
    EXPECT_FALSE(window->txtAlarm[3]->isEnabled());
}

TEST(MainStartupLayout, AlarmBoxesSitSideBySideWithTheirFramesAndMarks) {
    const MainStartup::AlarmBoxLayout box = MainStartup::AlarmBox(2);
    EXPECT_EQ(box.text, QRect(12660, 480, 975, 285));
    EXPECT_EQ(box.label.left(), 12540);
    EXPECT_EQ(box.label.width(), 1125);
    EXPECT_EQ(box.frame, QRect(12540, 460, 1125, 315));
    EXPECT_EQ(box.mark.left(), 12560);
    EXPECT_EQ(MainStartup::StatusPanels({}).separatorX[4], 12250);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(MainStartup::AlarmBoxEnabled(0xF000, k));
        EXPECT_FALSE(MainStartup::AlarmBoxEnabled(0x0FFF, k));
    }
}

// The status panels in a bar of a given room (twips): each as wide as its text, and within the room
// wherever the texts together fit it (the panels with room to spare give it up to a wider text); a bar
// whose texts pass it is as wide as they need.
TEST(MainStartupLayout, StatusPanelsKeepWithinTheBarWhereTheirTextsFit) {
    constexpr int margin = 120, gap = 50;
    struct Case {
        const char* what;
        std::array<int, 5> text;
        int room;
        bool fits;
    };
    const Case cases[] = {
        {"designed panels", {600, 2000, 1500, 0, 0}, 5 * 2450, true},
        {"a wide second text in a roomy bar", {600, 3000, 1500, 0, 0}, 5 * 2450, true},
        {"a wide second text in a narrow bar", {600, 2280, 1500, 0, 0}, 11505, true},
        {"every text wide in a narrow bar", {2000, 2280, 2000, 900, 900}, 9000, true},
        {"texts wider than the bar", {3000, 3000, 3000, 0, 0}, 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MainStartup::StatusBarLayout layout = MainStartup::StatusPanels(c.text, c.room);
        int needed = 0;
        for (int k = 0; k < 5; ++k) {
            EXPECT_GE(layout.panel[k].width(), c.text[k] + margin) << "panel " << k;
            needed += c.text[k] + margin + gap;
            if (k > 0) EXPECT_EQ(layout.panel[k].left(), layout.separatorX[k - 1]);
        }
        if (c.fits)
            EXPECT_LE(layout.separatorX[4], c.room);
        else
            EXPECT_EQ(layout.separatorX[4], needed);
    }
}

// A caption wider than designed (a longer text, a larger font) gets room of its own: every caption
// shows whole, starts no further left than designed (the unit selector's caption ends there), and no
// caption or frame reaches into the next box.
TEST(MainStartupLayout, WiderCaptionsMoveTheBoxesApartAndKeepClearOfTheUnitSelector) {
    for (const int caption : {0, 1065, 1500, 2600}) {
        SCOPED_TRACE(caption);
        for (int k = 0; k < 4; ++k) {
            const MainStartup::AlarmBoxLayout box = MainStartup::AlarmBox(k, caption);
            EXPECT_GE(box.label.width(), caption);
            EXPECT_GE(box.label.left(), 12540 - 2 * 1380) << "clear of the unit selector";
            EXPECT_EQ(box.label.left() + box.label.width(), box.frame.left() + box.frame.width())
                << "over its own box";
            EXPECT_EQ(box.text.width(), 975);
            if (k == 0) continue;
            const MainStartup::AlarmBoxLayout before = MainStartup::AlarmBox(k - 1, caption);
            EXPECT_LE(before.frame.left() + before.frame.width(), box.label.left());
        }
    }
}

// On a strip narrower than the row (a large font on a small screen) the gaps before and between the
// boxes narrow by what is missing, shared by the four gaps, down to a least gap: the boxes stay apart
// and clear of the unit selector (whose right edge is at 9495).
TEST(MainStartupLayout, ANarrowStripNarrowsTheGapsButKeepsTheBoxesApart) {
    const int last = MainStartup::AlarmBox(3).frame.right();
    EXPECT_EQ(MainStartup::AlarmGapSqueezeFor(last, 150, last + 150), 0);
    EXPECT_EQ(MainStartup::AlarmGapSqueezeFor(last, 150, last + 150 - 401), 101);
    EXPECT_EQ(MainStartup::AlarmGapSqueezeFor(last, 150, 0), MainStartup::AlarmGapSqueeze);
    for (const int caption : {0, 1500}) {
        SCOPED_TRACE(caption);
        const int squeeze = MainStartup::AlarmGapSqueeze;
        EXPECT_EQ(MainStartup::AlarmBox(3, caption, squeeze).frame.right(),
                  MainStartup::AlarmBox(3, caption).frame.right() - 4 * squeeze);
        EXPECT_GT(MainStartup::AlarmBox(0, caption, squeeze).label.left(), 9495);
        for (int k = 1; k < 4; ++k)
            EXPECT_LT(MainStartup::AlarmBox(k - 1, caption, squeeze).frame.right(),
                      MainStartup::AlarmBox(k, caption, squeeze).label.left());
    }
}

// A language whose warning caption is longer than the box it sits over: after the texts change the
// caption shows whole and overlaps neither its neighbour nor the unit selector's caption.
TEST_F(MainStartupTest, ALongerAlarmCaptionShowsWholeAfterTheTextsChange) {
    start(services());
    LanguageManager::LangText()[Txt::HighWarning] = QStringLiteral("Upper warning threshold");
    MainTexts::ApplyMainTexts(*window);
    QLabel* caption = window->lblAlarm[3];
    ASSERT_EQ(caption->text(), QStringLiteral("Upper warning threshold"));
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_FALSE(caption->geometry().intersects(window->lblAlarm[2]->geometry()));
    EXPECT_FALSE(window->lblAlarm[0]->geometry().intersects(window->lblUnit->geometry()));
    EXPECT_GE(window->txtAlarm[3]->geometry().left(), caption->geometry().left());
}

TEST_F(MainStartupTest, BluetoothLinkOpensOnlyItsOwnPortAndStartsThePoll) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 2;
        ConfigManager::CfgInt()[CfgI::BluetoothPort] = 7;
    });
    start(services());
    EXPECT_EQ(blueOpened, std::vector<int16_t>{7});
    EXPECT_EQ(portSettings, std::vector<QString>{QStringLiteral("38400,n,8,1")});
    EXPECT_TRUE(tried.empty()) << "the first serial port stays free";
    EXPECT_TRUE(window->tmrBlue->isActive());
    EXPECT_EQ(DualComm::Get().BlueState, 1);
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T930 (Com 7)"));
    EXPECT_EQ(window->lblPanel[2]->text(), QStringLiteral("T114")) << "the status bar says the port listens";
}

TEST_F(MainStartupTest, FailedBluetoothOpeningIsQuiet) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 2;
        ConfigManager::CfgInt()[CfgI::BluetoothPort] = 7;
    });
    blueWorks = false;
    start(services());
    EXPECT_FALSE(window->tmrBlue->isActive());
    EXPECT_EQ(DualComm::Get().BlueState, 0);
    EXPECT_EQ(window->lblPanel[2]->text(), QStringLiteral("T880"));
    EXPECT_FALSE(Forms::find<frmError>());
}

TEST_F(MainStartupTest, Rs232OnAWorkingPortAsksNothing) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 1;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 2;
    });
    start(services({2}));
    EXPECT_EQ(tried, std::vector<int16_t>{2});
    EXPECT_FALSE(Forms::find<frmError>());
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T37 (Com 2)"));
}

TEST_F(MainStartupTest, Rs232FailureExtraButtonRunsOnUsbAndKeepsTheConfiguration) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 1;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 5;
    });
    MessageUser user({2});
    start(services());
    ASSERT_EQ(user.seen.size(), 1u);
    const SeenMessage& ask = user.seen[0];
    EXPECT_EQ(ask.title, QStringLiteral("T478 5"));
    EXPECT_EQ(ask.text, QStringLiteral("T479\r\nT480\r\nT481"));
    EXPECT_EQ(ask.icon, 4);
    EXPECT_EQ(ask.extraCaption, QStringLiteral("T496"));
    EXPECT_EQ(ask.closeCaption, QStringLiteral("T497"));
    EXPECT_TRUE(ask.extraVisible && ask.closeVisible);
    EXPECT_EQ(tried, std::vector<int16_t>{5});
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(LinkState::Get().ComPort, 5) << "the port stays named";
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::LinkType], 1);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 5);
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T36"));
}

TEST_F(MainStartupTest, Rs232FailureCloseButtonScansAndStoresTheFirstPortThatOpens) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 1;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 6;
    });
    MessageUser user({1});
    start(services({3, 4}));
    EXPECT_EQ(tried, (std::vector<int16_t>{6, 1, 2, 3}));
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial);
    EXPECT_EQ(LinkState::Get().ComPort, 3);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::LinkType], 1);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 3);
    // The notice is not waited for: start-up has finished while it shows.
    frmError* notice = Forms::find<frmError>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblErrorTitle->text(), QStringLiteral("T478"));
    EXPECT_EQ(notice->lblErrorMsg->text(), QStringLiteral("T856")) << "port 6 would not open, 3 is used";
    EXPECT_EQ(notice->xcmdClose->text(), QStringLiteral("T53"));
    EXPECT_FALSE(notice->xcmdExtraKey->isVisible());
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T37 (Com 3)"));
    // The outcome is what the next start reads.
    EXPECT_FALSE(window->QueryUnload());
    ConfigManager::Reset();
    ConfigManager::LoadConfig();
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 3);
}

TEST_F(MainStartupTest, Rs232FailureCloseButtonWithNoWorkingPortSwitchesToUsb) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 1;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 2;
    });
    MessageUser user({1});
    start(services());
    EXPECT_EQ(tried, (std::vector<int16_t>{2, 1, 2, 3, 4}));
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(LinkState::Get().ComPort, 2) << "kept for the next try";
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::LinkType], 0);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 2);
    frmError* notice = Forms::find<frmError>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblErrorTitle->text(), QStringLiteral("T478 2"));
    EXPECT_EQ(notice->lblErrorMsg->text(), QStringLiteral("T498"));
    EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T36"));
}

// Calls a function at a watched object's first showing.
class FirstShowing : public QObject {
public:
    explicit FirstShowing(std::function<void()> look) : look_(std::move(look)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && look_) std::exchange(look_, nullptr)();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> look_;
};

// The tool bar shows its icons and the menus hide the entries the program keeps out of reach from
// the window's first showing, a start that asks about its RS-232 port included: its question waits
// with the window open to the user.
TEST_F(MainStartupTest, IconsDrawnAndEntriesHiddenFromTheFirstShowing) {
    struct Look {
        bool iconsDrawn = false;
        bool entriesHidden = false;
    };
    const auto look = [this] {
        Look seen{true, true};
        for (const QLabel* icon : window->imgMainTools) seen.iconsDrawn &= !icon->pixmap().isNull();
        for (const QAction* entry :
             {window->mnuToolsPlugIn, window->mnuConfigDev, window->mnuConfigLab, window->mnuHelpDevInfo})
            seen.entriesHidden &= !entry->isVisible();
        return seen;
    };
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "an RS-232 port that does not open" : "USB");
        writeConfig([serial] {
            ConfigManager::CfgInt()[CfgI::LinkType] = serial ? 1 : 0;
            ConfigManager::CfgInt()[CfgI::SerialPort] = 2;
        });
        window = std::make_unique<MDIMain>(services());
        Look atShowing, atQuestion;
        FirstShowing showing([&] { atShowing = look(); });
        window->installEventFilter(&showing);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (frmError* question = Forms::find<frmError>(); question && question->isVisible()) {
                atQuestion = look();
                question->xcmdExtraKey->click(); // Use USB
            }
        });
        answer.start(5);
        window->Load();
        window->removeEventFilter(&showing);
        EXPECT_TRUE(atShowing.iconsDrawn);
        EXPECT_TRUE(atShowing.entriesHidden);
        if (serial) {
            EXPECT_TRUE(atQuestion.iconsDrawn);
            EXPECT_TRUE(atQuestion.entriesHidden);
        }
        window.reset();
    }
}

TEST_F(MainStartupTest, TimersKeepRunningWhileTheFailureDialogWaits) {
    writeConfig([] {
        ConfigManager::CfgInt()[CfgI::LinkType] = 1;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 1;
    });
    // The answer comes from a timer that must tick ten times while the question waits.
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        frmError* w = Forms::find<frmError>();
        if (w && ++ticks == 10) w->xcmdExtraKey->click();
    });
    ticking.start(5);
    start(services());
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
}

// Every way a port choice is kept when the port would not open, and the next start with the port
// back: what the message says is what the settings keep (the USB link, the chosen port kept for the
// next try), and the settings dialog always shows a port its list offers.
TEST_F(MainStartupTest, APortThatWouldNotOpenLeavesThePortChosenAndNeverNoPort) {
    struct Case {
        const char* way;
        std::function<void()> settings; // the settings file before the first start
        std::deque<int> answers;        // the user's answers at the first start
        bool choosePortInDialog;        // the user chooses RS-232 port 1 in the settings dialog
        int16_t keptLink;               // the link the settings keep
        QString nextLink;               // the status bar at the next start, the port back
    };
    const auto serialOn = [](int16_t port) {
        return [port] {
            ConfigManager::CfgInt()[CfgI::LinkType] = LinkType::Serial;
            ConfigManager::CfgInt()[CfgI::SerialPort] = port;
        };
    };
    const Case cases[] = {
        {"OK in the settings dialog with the port missing", [] {}, {}, true, LinkType::Usb, "T36"},
        {"a start with the port missing, the ports searched", serialOn(1), {1}, false, LinkType::Usb, "T36"},
        {"a start with the port missing, USB this time",
         serialOn(1),
         {2},
         false,
         LinkType::Serial,
         "T37 (Com 1)"},
        {"a settings file that names no port", serialOn(0), {1}, false, LinkType::Usb, "T36"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ResetModules();
        tried.clear();
        writeConfig(c.settings);
        {
            MessageUser user(c.answers);
            start(services());
            if (c.choosePortInDialog) {
                window->mnuConfigSoft->trigger();
                frmConfigSoft* d = Forms::find<frmConfigSoft>();
                ASSERT_TRUE(d);
                d->aoptCom[1]->click();
                d->scmbCom->setCurrentIndex(0);
                d->xcmdOk->click();
            }
            // The user read "No serial port could be opened. The program uses the USB link." or
            // chose USB for this run.
            QTRY_VERIFY(!user.seen.empty());
            if (c.answers != std::deque<int>{2}) {
                QTRY_VERIFY(user.seen.size() >= 1 && user.seen.back().text == QStringLiteral("T498"));
            }
            EXPECT_EQ(window->lblPanel[0]->text(), QStringLiteral("T36"));
            window->mnuConfigSoft->trigger();
            frmConfigSoft* d = Forms::find<frmConfigSoft>();
            ASSERT_TRUE(d);
            EXPECT_EQ(d->scmbCom->currentText(), QStringLiteral("T45 1"));
            EXPECT_TRUE(d->aoptCom[0]->isChecked()) << "the link in use is USB";
            d->xcmdCancel->click();
            EXPECT_FALSE(window->QueryUnload());
            if (frmError* notice = Forms::find<frmError>()) notice->xcmdClose->click();
            window.reset();
        }
        ConfigManager::Reset();
        ConfigManager::LoadConfig();
        EXPECT_EQ(ConfigManager::CfgInt()[CfgI::LinkType], c.keptLink);
        EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 1);

        // The next start, the device back on port 1.
        ResetModules();
        ConfigManager::Reset();
        MessageUser user;
        start(services({1}));
        EXPECT_EQ(window->lblPanel[0]->text(), c.nextLink);
        EXPECT_TRUE(user.seen.empty()) << "nothing to ask";
        window->mnuConfigSoft->trigger();
        frmConfigSoft* d = Forms::find<frmConfigSoft>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->scmbCom->currentText(), QStringLiteral("T45 1"));
        d->xcmdCancel->click();
        window.reset();
    }
}

} // namespace
