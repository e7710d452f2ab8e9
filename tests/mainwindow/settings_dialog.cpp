// The program settings dialog driven as a user drives it: what load shows, what OK stores, what
// Cancel leaves, the Bluetooth box and its up-down, the link it opens, the colours and languages.
#include "SerialPlay.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/FileSlot.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/ScriptedPort.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/DualComm.h"
#include "link/TextReception.h"
#include "mainwindow/ConfigSoftRules.h"
#include "mainwindow/MainStartup.h"
#include "mainwindow/frmConfigSoft.h"
#include "menus_fixture.h"
#include "platform/CodePage.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/SerialPortControl.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <unistd.h>

using namespace MainWindowTest;
using namespace ConfigManager;

namespace {

// Texts of language n: "L<n>:<number>", so a test sees which language put a text on a control.
void LanguageTexts() {
    // Every text index from 0 to 1000 gets the current language number and its own index: with
    // language 4, index 35 reads "L4:35". Expectations elsewhere compare against these strings, so
    // a text showing the wrong prefix reveals which language filled it.
    for (int k = 0; k <= 1000; ++k)
        LanguageManager::LangText()[k] = QStringLiteral("L%1:%2").arg(LanguageManager::CurLanguage()).arg(k);
}

// A started main window whose language loading and port opening are swapped for recorders. Tests
// read `tried`, `blueTried` and `languageLoads` after a click to see which ports OK attempted and
// whether a language was reloaded. No real device is touched unless `devicePorts` is set.
class SettingsDialogTest : public StartedMainWindow {
protected:
    // Replaces three of the main window's services. Each replacement records the call before
    // deciding the result.
    void adjust(MDIMain::Services& s) override {
        // Each load counts once and refills the texts for whatever `CurLanguage()` is at that
        // moment. A switch to language 4 therefore shows up as "L4:" prefixes on the controls.
        s.loadLanguage = [this] {
            ++languageLoads;
            LanguageTexts();
        };
        // The service being replaced is captured as `device`, so with `devicePorts` set the real
        // opening runs on the settings string. Otherwise success only depends on whether
        // `LinkState`'s `ComPort` is in `workingPorts`. The port is read from `LinkState`, not
        // from the argument, so code under test must set `ComPort` before each try. Every call is
        // recorded, failed ones included.
        s.openSerialPort = [this, device = s.openSerialPort](const QString& settings) {
            tried.push_back(LinkState::Get().ComPort);
            if (devicePorts) return device(settings);
            return std::find(workingPorts.begin(), workingPorts.end(), LinkState::Get().ComPort) !=
                   workingPorts.end();
        };
        // Records the Bluetooth port read from `LinkState` and answers `blueWorks`; no device is
        // opened.
        s.openBluePort = [this](const QString&) {
            blueTried.push_back(LinkState::Get().BluePort);
            return blueWorks;
        };
    }
    // The counter is cleared after the base set-up, so language loads made while the window starts
    // are not counted against a test.
    void SetUp() override {
        StartedMainWindow::SetUp();
        languageLoads = 0;
    }
    // Removes the common-dialog handler before the base tear-down, since handlers set by tests
    // capture locals by reference, such as the language file path.
    void TearDown() override {
        CommonDialog::SetHandler({});
        StartedMainWindow::TearDown();
    }

    // Triggers the settings command exactly as the menu does and returns the dialog it left open,
    // or null; tests assert on the result before using it.
    frmConfigSoft* open() {
        window->mnuConfigSoft->trigger();
        return Forms::find<frmConfigSoft>();
    }
    // A click as the user gives it: the control's tab comes to the front first.
    static void click(QWidget* control) {
        // The four tab pages are searched for the one containing the control, and that tab is
        // brought forward. The click then lands on a shown control, as a user's would.
        if (frmConfigSoft* d = Forms::find<frmConfigSoft>()) {
            for (int k = 0; k < 4; ++k)
                if (d->picMyTab[k]->isAncestorOf(control)) d->atabConfig->setCurrentIndex(k);
        }
        // Check boxes and options take a click on their mark.
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            // The point 6 pixels from the left at half height lies on the mark at the left edge of
            // a check box or option button.
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        } else {
            // Other controls take the default click, which QTest places at the widget's centre.
            QTest::mouseClick(control, Qt::LeftButton);
        }
    }
    // The colour labels react to a mouse click, so they go through the same tab-raising path as
    // any other control.
    static void clickLabel(QLabel* label) { click(label); }
    // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for user interaction.
    // Emitting it by hand runs the dialog's handlers as a user's choice would.
    static void choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // How many times the language service ran since `SetUp`.
    int languageLoads = 0;
    // Serial ports the open service was asked for, in call order, whether they opened or not.
    std::vector<int16_t> tried;
    // By default ports 1 to 4 open, so any serial port the dialog's four-entry list offers
    // succeeds unless a test narrows this.
    std::vector<int16_t> workingPorts{1, 2, 3, 4};
    bool devicePorts = false; // the ports are opened as the program opens them, by their paths
    // Bluetooth ports the Bluetooth service was asked for, in call order.
    std::vector<int16_t> blueTried;
    // The answer every Bluetooth open gives; a test sets it false to make Bluetooth fail.
    bool blueWorks = true;
};

// Every element the dialog shows, set to a value of its own.
void StoredSettings() {
    // Each of the eight colour elements gets a distinct value: k = 0 gives 0x010101, k = 3 gives
    // 0x040404, k = 4 gives 0x050505 and k = 7 gives 0x080808. A label wired to the wrong element
    // therefore shows a wrong number.
    for (int k = 0; k < 8; ++k) CfgColor()[ConfigSoftRules::ColorElements[k]] = 0x010101 * (k + 1);
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 3;
    LinkState::Get().BluePort = 12;
    CfgInt()[CfgI::StepIndex] = 5;
    CfgInt()[CfgI::ConnectOptions] = 2;
    CfgInt()[CfgI::PlotDirection] = 2;
    CfgInt()[CfgI::DataSeparation] = 2;
    CfgInt()[CfgI::ColumnLabels] = 1;
    CfgInt()[CfgI::RowLabels] = 2;
    CfgInt()[CfgI::CommentMark] = 2;
    CfgInt()[CfgI::PictureMark] = 1;
    CfgInt()[CfgI::OutOfRangeMark] = 7;
    CfgInt()[CfgI::GridEditing] = 1;
    CfgInt()[CfgI::CsvSeparator] = 2;
    CfgInt()[CfgI::CsvTitleLine] = 1;
    CfgInt()[CfgI::CsvScans] = 0;
    SetCfgBits(CfgS::Options, 0x2000);
    // The list is zeroed first, then slots hold 0, 3, a repeat of 3, 255, 250 and 5. Following the
    // slot rules checked in `LanguageSlots`, the repeat, 250 and 255 are not listed, which leaves
    // the three languages the load test counts.
    CfgLangList() = {};
    CfgLangList()[0] = 0;
    CfgLangList()[1] = 3;
    CfgLangList()[2] = 3;
    CfgLangList()[3] = 255;
    CfgLangList()[4] = 250;
    CfgLangList()[5] = 5;
    // Only the language number changes here; no load runs, so the texts already present keep their
    // "L0:" prefix, and the expectations below rely on that.
    LanguageManager::CurLanguage() = 5;
    CfgInt()[CfgI::Language] = 5;
}

// Each row pairs what a control shows with the value `StoredSettings` put behind it. A failure
// names the row, and the last rows check captions by their text index.
TEST_F(SettingsDialogTest, LoadShowsEveryStoredSetting) {
    StoredSettings();
    frmConfigSoft* d = open();
    ASSERT_TRUE(d);
    struct Row {
        const char* what;
        QVariant shown;
        QVariant stored;
    };
    const Row rows[] = {
        {"tab", d->atabConfig->currentIndex(), 0}, // the settings command opens on tab 0
        {"low alarm colour", frmConfigSoft::LabelColor(d->lblAlarmColor[0]), 0x010101},
        {"high warning colour", frmConfigSoft::LabelColor(d->lblAlarmColor[3]), 0x040404},
        {"grid background", frmConfigSoft::LabelColor(d->lblMiscColor[0]), 0x050505},
        {"normal samples", frmConfigSoft::LabelColor(d->lblMiscColor[3]), 0x080808},
        {"RS-232 checked", d->aoptCom[1]->isChecked(), true},
        {"port list enabled", d->scmbCom->isEnabled(), true},
        {"Bluetooth box disabled", d->txtBluecom->isEnabled(), false},
        {"port", d->scmbCom->currentText(), "L0:45 3"},
        {"ports", d->scmbCom->count(), 4},
        {"Bluetooth port", d->txtBluecom->text(), "12"},
        {"auto-connect", d->achkAutoCheck->isChecked(), false},
        {"smart check", d->achkSmartCheck->isChecked(), true},
        {"keep description", d->achkStoScript->isChecked(), true},
        {"instrument language hidden", d->achkDevLang->isHidden(), true},
        {"languages", d->scmbLang->count(), 3},
        {"language in use", d->scmbLang->currentText(), "L0:721"},
        {"second language", d->scmbLang->itemText(1), "L0:719"},
        {"step", d->scmbEditStep->currentText(), "100"},
        {"CSV separator", d->scmbCsvSep->currentText(), ", - L0:46"},
        {"CSV title", d->achkCsvTitle->isChecked(), true},
        {"CSV scans", d->achkCsvScans->isChecked(), false},
        {"columns", d->aoptColAxis[1]->isChecked(), true},
        {"rows", d->aoptRowAxis[2]->isChecked(), true},
        {"comment mark", d->aoptCellComment[2]->isChecked(), true},
        {"picture mark", d->aoptCellImage[1]->isChecked(), true},
        {"alarm colour on the text", d->aoptCellAlarmColor[1]->isChecked(), true},
        {"editing", d->achkCellEditEnable->isChecked(), true},
        {"plotting by rows", d->aoptCellShowCols[2]->isChecked(), true},
        {"split by batch", d->achkCellSplitBatch->isChecked(), false},
        {"split by ID", d->achkCellSplitID->isChecked(), true},
        {"only tool image 0",
         d->imgTools[0]->isVisible() && d->imgTools[1]->isHidden() && d->imgTools[2]->isHidden(), true},
        {"title", d->lblFormTitle->text(), "L0:530"},
        {"tab 3", d->atabConfig->tabText(3), "L0:534"},
        {"Bluetooth option", d->aoptCom[2]->text(), "L0:930"},
        {"USB by itself", d->achkAutoCheck->text(), "L0:961"},
        {"quick USB search", d->achkSmartCheck->text(), "L0:962"},
        {"empty caption 2", d->lblSoftConfig[2]->text(), ""},
    };
    // `QVariant` equality compares each shown value with its expectation, whether it is a number,
    // a flag or a string.
    for (const Row& row : rows) EXPECT_EQ(row.shown, row.stored) << row.what;
    // The dialog's size in twips must fall within 15 of 11020 by 7900.
    EXPECT_NEAR(d->rectTwips().width(), 11020, 15);
    EXPECT_NEAR(d->rectTwips().height(), 7900, 15);
    // The tab shown last is remembered; the dialog opened by itself shows it again.
    d->atabConfig->setCurrentIndex(2);
    // The tab index is written to `CfgDlgTab` as soon as the tab changes, before any OK or Cancel.
    EXPECT_EQ(CfgDlgTab()[0], 2);
    // Cancel closes the dialog, so the `get` below creates a fresh one that is not opened through
    // the menu command. That path shows the remembered tab 2, where the menu command opens on tab
    // 0.
    click(d->xcmdCancel);
    EXPECT_EQ(Forms::get<frmConfigSoft>(Workspace::get())->atabConfig->currentIndex(), 2);
}

// Port 7 is not among the four ports the dialog offers, so it opens with USB checked and the
// RS-232 option disabled. The Bluetooth click does not take, and OK stores USB both in `LinkState`
// and as setting 0.
TEST_F(SettingsDialogTest, PortAboveFiveShowsUsbAndOkTakesIt) {
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 7;
    frmConfigSoft* d = open();
    EXPECT_TRUE(d->aoptCom[0]->isChecked());
    EXPECT_FALSE(d->aoptCom[1]->isEnabled());
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial) << "nothing changes before OK";
    click(d->aoptCom[2]);
    EXPECT_TRUE(d->aoptCom[0]->isChecked()) << "only USB can be chosen";
    click(d->xcmdOk);
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(CfgInt()[CfgI::LinkType], 0);
}

// The settings arrays are copied after the dialog opens, so whatever opening writes is part of the
// baseline. Every colour dialog is answered with 0x123456, and each control below is clicked once,
// before OK.
TEST_F(SettingsDialogTest, OkStoresEveryChoice) {
    LinkState::Get().BluePort = 4;
    CfgInt()[CfgI::BluetoothPort] = 4;
    CfgLangList().fill(0);
    frmConfigSoft* d = open();
    const auto ints = CfgInt();
    const auto singles = CfgSingle();
    const auto colors = CfgColor();
    const auto texts = CfgText();
    CommonDialog::SetHandler([](const CommonDialog::Request&) {
        CommonDialog::Result r;
        r.accepted = true;
        r.color = 0x123456;
        return r;
    });
    clickLabel(d->lblAlarmColor[2]);
    clickLabel(d->lblMiscColor[1]);
    click(d->aoptCom[2]);
    d->txtBluecom->setText(QStringLiteral("9"));
    choose(d->scmbCom, 1);
    choose(d->scmbEditStep, 3);
    choose(d->scmbCsvSep, 1);
    // One click each: check boxes flip, and the listed options become the selected member of their
    // group.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             d->achkAutoCheck, d->achkSmartCheck, d->achkStoScript, d->achkCsvTitle, d->achkCsvScans,
             d->aoptColAxis[2], d->aoptRowAxis[1], d->aoptCellComment[1], d->aoptCellImage[2],
             d->aoptCellAlarmColor[1], d->achkCellEditEnable, d->aoptCellShowCols[1], d->achkCellSplitBatch,
             d->achkCellSplitID})
        click(b);
    click(d->xcmdOk);
    // OK closes the dialog, so no instance remains to be found.
    EXPECT_EQ(Forms::find<frmConfigSoft>(), nullptr);

    struct Row {
        const char* what;
        int now;
        int expected;
    };
    // Each row's name gives the array and index it reads, matching the index list used for the
    // whole-array comparison below.
    const Row rows[] = {
        {"CfgColor(2)", CfgColor()[CfgC::LowWarning], 0x123456},
        {"CfgColor(14)", CfgColor()[CfgC::SpecialCells], 0x123456},
        {"CfgInt(0)", CfgInt()[CfgI::LinkType], 2},
        {"CfgInt(1)", CfgInt()[CfgI::SerialPort], 0},
        {"CfgInt(4)", CfgInt()[CfgI::StepIndex], 4},
        {"CfgInt(5)", CfgInt()[CfgI::BluetoothPort], 9},
        {"CfgInt(6)", CfgInt()[CfgI::ConnectOptions], 3},
        {"CfgInt(16)", CfgInt()[CfgI::PlotDirection], 1},
        {"CfgInt(17)", CfgInt()[CfgI::DataSeparation], 3},
        {"CfgInt(40)", CfgInt()[CfgI::ColumnLabels], 2},
        {"CfgInt(41)", CfgInt()[CfgI::RowLabels], 1},
        {"CfgInt(43)", CfgInt()[CfgI::CommentMark], 1},
        {"CfgInt(44)", CfgInt()[CfgI::PictureMark], 2},
        {"CfgInt(45)", CfgInt()[CfgI::OutOfRangeMark], 1},
        {"CfgInt(46)", CfgInt()[CfgI::GridEditing], 1},
        {"CfgInt(60)", CfgInt()[CfgI::CsvSeparator], 2},
        {"CfgInt(61)", CfgInt()[CfgI::CsvTitleLine], 1},
        {"CfgInt(62)", CfgInt()[CfgI::CsvScans], 1},
        {"CfgSingle(20)", CfgBits(CfgS::Options), 0x2000},
        {"Transport", LinkState::Get().Transport, 2},
        {"ComPort", LinkState::Get().ComPort, 2},
        {"BluePort", LinkState::Get().BluePort, 9},
        {"BlueState", DualComm::Get().BlueState, 1},
        {"Bluetooth poll", window->tmrBlue->isActive(), 1},
    };
    for (const Row& row : rows) EXPECT_EQ(row.now, row.expected) << row.what;
    // Nothing else changed.
    auto expectedInts = ints;
    // For exactly the indices checked in the rows, the expected copy takes the current value. The
    // whole-array comparison therefore fails only if some other element moved. Singles at index 20
    // and the eight colour elements are handled the same way.
    for (int e : {0, 1, 4, 5, 6, 16, 17, 40, 41, 43, 44, 45, 46, 60, 61, 62}) expectedInts[e] = CfgInt()[e];
    EXPECT_EQ(CfgInt(), expectedInts);
    auto expectedSingles = singles;
    expectedSingles[20] = CfgSingle()[CfgS::Options];
    EXPECT_EQ(CfgSingle(), expectedSingles);
    auto expectedColors = colors;
    for (int e : ConfigSoftRules::ColorElements) expectedColors[e] = CfgColor()[e];
    EXPECT_EQ(CfgColor(), expectedColors);
    EXPECT_EQ(CfgText(), texts);
    // OK tried Bluetooth once, on port 9 typed into the box.
    EXPECT_EQ(blueTried, std::vector<int16_t>{9});
    // Every slot of the language list holds 0, so the current language is still chosen and no load
    // runs.
    EXPECT_EQ(languageLoads, 0);
    // Every file slot is flagged for refresh after OK.
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot)
        EXPECT_TRUE(Workspace::get().slot(slot).FileInfo.NeedsRefresh);
}

// Every control is exercised, including adding a language file, before Cancel. Afterwards the
// settings image, the link state and the current language must be as before, and no port or
// language load may have been attempted.
TEST_F(SettingsDialogTest, CancelAfterEveryControlLeavesTheSettingsAsTheyWere) {
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 2;
    LinkState::Get().BluePort = 5;
    CfgInt()[CfgI::BluetoothPort] = 5;
    CfgLangList().fill(0);
    // A byte image of the settings taken before the dialog opens, compared whole after Cancel.
    const QByteArray before = ConfigBytes();
    const auto link = std::make_tuple(LinkState::Get().Transport, LinkState::Get().ComPort,
                                      LinkState::Get().BluePort, LanguageManager::CurLanguage());
    // A one-line language file in a temporary folder. The handler returns it for Open requests, so
    // the add-language button has a file to copy.
    QTemporaryDir source;
    const QString languageFile = source.filePath(QStringLiteral("Lang_07.lng"));
    {
        QFile file(languageFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\xA1Zero\r\n");
    }
    // Colour requests are accepted with 0x00FF00; file requests get the language file written
    // above.
    CommonDialog::SetHandler([&languageFile](const CommonDialog::Request& request) {
        CommonDialog::Result r;
        r.accepted = true;
        r.color = 0x00FF00;
        if (request.kind == CommonDialog::Kind::Open) r.fileName = languageFile;
        return r;
    });
    frmConfigSoft* d = open();
    // Each of the four tab pages is shown once.
    for (int tab = 0; tab < 4; ++tab) d->atabConfig->setCurrentIndex(tab);
    for (QLabel* label : d->lblAlarmColor) clickLabel(label);
    for (QLabel* label : d->lblMiscColor) clickLabel(label);
    click(d->xcmdOriginalColor);
    for (QAbstractButton* option : d->aoptCom) click(option);
    // Up, down, down, then a typed 7, so both arrows and the keyboard path into the Bluetooth box
    // run.
    click(d->udBluecomUp);
    click(d->udBluecomDown);
    click(d->udBluecomDown);
    QTest::keyClicks(d->txtBluecom, QStringLiteral("7"));
    // The file is copied into the program folder when this click is handled, before OK or Cancel,
    // which is why the copy is still there after Cancel.
    click(d->xcmdChgLang);
    // The last entry of the language list.
    choose(d->scmbLang, d->scmbLang->count() - 1);
    // The last entry of each list, which changes the port, the step and the CSV separator shown.
    for (QComboBox* list : {d->scmbCom, d->scmbEditStep, d->scmbCsvSep}) choose(list, list->count() - 1);
    for (QCheckBox* box : {d->achkAutoCheck, d->achkSmartCheck, d->achkStoScript, d->achkCsvTitle,
                           d->achkCsvScans, d->achkCellEditEnable, d->achkCellSplitBatch, d->achkCellSplitID})
        click(box);
    // The third option of each of these groups.
    for (auto* group :
         {&d->aoptColAxis, &d->aoptRowAxis, &d->aoptCellComment, &d->aoptCellImage, &d->aoptCellShowCols})
        click((*group)[2]);
    click(d->aoptCellAlarmColor[1]);
    click(d->xcmdCancel);
    EXPECT_EQ(Forms::find<frmConfigSoft>(), nullptr);
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_EQ(std::make_tuple(LinkState::Get().Transport, LinkState::Get().ComPort, LinkState::Get().BluePort,
                              LanguageManager::CurLanguage()),
              link);
    // Although the link options and port list were changed, Cancel attempted no port at all.
    EXPECT_TRUE(tried.empty());
    EXPECT_TRUE(blueTried.empty());
    EXPECT_EQ(languageLoads, 0);
    // The copied language file stays.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Lang_07.lng"))));
}

// The Bluetooth box keeps two characters, so typing 123 leaves 12. The arrows wrap within 1 to 30:
// down from 1 gives 30, and up from 30 gives 1.
TEST_F(SettingsDialogTest, BluetoothBoxKeepsTwoCharactersAndTheUpDownWraps) {
    LinkState::Get().BluePort = 1;
    frmConfigSoft* d = open();
    // Choosing Bluetooth enables the box, which is disabled while RS-232 is chosen.
    click(d->aoptCom[2]);
    d->txtBluecom->clear();
    QTest::keyClicks(d->txtBluecom, QStringLiteral("123"));
    EXPECT_EQ(d->txtBluecom->text(), QStringLiteral("12"));

    d->txtBluecom->setText(QStringLiteral("1"));
    click(d->udBluecomDown);
    EXPECT_EQ(d->txtBluecom->text(), QStringLiteral("30"));
    click(d->udBluecomUp);
    EXPECT_EQ(d->txtBluecom->text(), QStringLiteral("1"));
    // Text that is not a number counts as 0, so up gives 0 + 1 = 1 and down from 1 wraps to 30.
    d->txtBluecom->setText(QStringLiteral("x"));
    click(d->udBluecomUp);
    EXPECT_EQ(d->txtBluecom->text(), QStringLiteral("1")) << "a box without a number counts as 0";
    click(d->udBluecomDown);
    EXPECT_EQ(d->txtBluecom->text(), QStringLiteral("30"));
    // OK stores 30 in both `LinkState` and the settings, and tries that port exactly once.
    click(d->xcmdOk);
    EXPECT_EQ(LinkState::Get().BluePort, 30);
    EXPECT_EQ(CfgInt()[CfgI::BluetoothPort], 30);
    EXPECT_EQ(blueTried, std::vector<int16_t>{30});
}

// Bluetooth port 8 is chosen while every Bluetooth open fails. OK tries 8 once, shows one warning
// box and moves the link to USB in `LinkState` and the settings. The Bluetooth port stays 6, not
// 8, and the Bluetooth poll timer is stopped.
TEST_F(SettingsDialogTest, FailingBluetoothPortFallsBackToUsbAndKeepsThePort) {
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().BluePort = 6;
    CfgInt()[CfgI::LinkType] = 1;
    CfgInt()[CfgI::BluetoothPort] = 6;
    blueWorks = false;
    frmConfigSoft* d = open();
    click(d->aoptCom[2]);
    d->txtBluecom->setText(QStringLiteral("8"));
    click(d->xcmdOk);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("L0:968"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("L0:969"));
    // Only the bits under 0xF0 are compared with `Exclamation`, so other bits of the style do not
    // affect the check.
    EXPECT_EQ(boxes.shown[0].style & 0xF0, int(MessageBox::Exclamation));
    EXPECT_EQ(blueTried, std::vector<int16_t>{8});
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(CfgInt()[CfgI::LinkType], 0);
    EXPECT_EQ(LinkState::Get().BluePort, 6);
    EXPECT_EQ(CfgInt()[CfgI::BluetoothPort], 6);
    EXPECT_FALSE(window->tmrBlue->isActive());
}

// Traces for port 2 chosen on OK. With no port working, 2 fails and then 1 to 4 are tried, all
// failing, so the link drops to USB with `ComPort` left at 2. With only 3 working, 2, 1 and 2
// fail, 3 opens, and the notice reads "2>3". With 2 working, one try and no notice. In every case
// the stored serial port stays 2.
TEST_F(SettingsDialogTest, MissingSerialPortMakesOkTryPortsOneToFour) {
    struct Case {
        std::vector<int16_t> working;
        std::vector<int16_t> tried;
        QString title;
        QString text;
        int16_t transport;
        int16_t port;
    };
    // None opens: the USB link, in the settings too, with the port chosen kept for the next try.
    const Case cases[] = {
        {{}, {2, 1, 2, 3, 4}, "L0:478 2", "L0:498", 0, 2},
        {{3}, {2, 1, 2, 3}, "L0:478", "L0:856 2>3", 1, 3},
        {{2}, {2}, "", "", 1, 2},
    };
    // The replaced-port text becomes a template, so its two arguments show up as
    // "<chosen>><used>", for example "2>3".
    LanguageManager::LangText()[Txt::SerialPortReplaced] = QStringLiteral("L0:856 %1>%2");
    for (const Case& c : cases) {
        // Each case starts from USB with nothing recorded, so the counts and notices belong to
        // this case only.
        LinkState::Get().Transport = LinkType::Usb;
        CfgInt()[CfgI::LinkType] = 0;
        CfgInt()[CfgI::SerialPort] = 0;
        workingPorts = c.working;
        tried.clear();
        notices.clear();
        frmConfigSoft* d = open();
        click(d->aoptCom[1]);
        // Index 1 of the port list is port 2.
        choose(d->scmbCom, 1);
        click(d->xcmdOk);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(LinkState::Get().Transport, c.transport);
        EXPECT_EQ(LinkState::Get().ComPort, c.port);
        // The stored link type follows the link actually reached, so it matches the notice.
        EXPECT_EQ(CfgInt()[CfgI::LinkType], c.transport) << "the settings keep what the message says";
        EXPECT_EQ(CfgInt()[CfgI::SerialPort], 2) << "the port chosen";
        if (c.title.isEmpty()) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, General::MessageKind::Notice);
        EXPECT_FALSE(notices[0].wait);
        EXPECT_EQ(notices[0].title, c.title);
        EXPECT_EQ(notices[0].text, c.text);
        EXPECT_EQ(notices[0].closeCaption, QStringLiteral("L0:53"));
    }
}

// A pseudo-terminal standing in for a serial device, as port n.
class PortScope {
public:
    // Opens a pseudo-terminal master, grants and unlocks it, and puts the slave's path into port
    // n's environment variable. Opening port n then reaches the pseudo-terminal when ports are
    // opened by path. If any step fails the variable stays unset and port n simply does not open.
    explicit PortScope(int n) : name_(QByteArray("TARNOVISTA_COM") + QByteArray::number(n)) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) qputenv(name_, ptsname(master_));
    }
    // The variable is removed before the master closes, so no later open finds a path whose
    // terminal has gone.
    ~PortScope() {
        qunsetenv(name_);
        if (master_ >= 0) ::close(master_);
    }

private:
    // Name of the environment variable that holds port n's device path.
    QByteArray name_;
    // Master side of the pseudo-terminal, or -1 when opening failed.
    int master_ = -1;
};

// A port chosen that does not open (its path is missing) while port 1 does, on both ways there:
// OK in the program settings, and Search ports at a start whose port failed. The user reads which
// port would not open and which one the link uses, and the link uses it.
TEST_F(SettingsDialogTest, APortThatDoesNotOpenIsNamedWithThePortUsed) {
    // The real language file is loaded, so notices carry readable text such as "Serial port"
    // instead of numbered texts.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    PortScope port1(1);
    const QTemporaryDir dir;
    // Port 3 names a path inside an empty temporary folder, so it fails to open while port 1
    // reaches the pseudo-terminal.
    qputenv("TARNOVISTA_COM3", dir.filePath(QStringLiteral("no-such-port")).toLocal8Bit());
    // Serial opening goes through the real service so paths decide success.
    devicePorts = true;
    struct Way {
        const char* name;
        std::function<void()> take;
        int16_t kept; // the port the settings keep
    };
    // Both ways must name port 3 as failed and move the link to port 1. OK keeps the chosen 3 in
    // the settings, while the start-up search stores the 1 it found.
    const Way ways[] = {
        {"settings OK",
         [this] {
             frmConfigSoft* d = open();
             click(d->aoptCom[1]);
             // Index 2 of the port list is port 3.
             choose(d->scmbCom, 2);
             click(d->xcmdOk);
         },
         3},
        {"start-up, search ports",
         [this] {
             LinkState::Get().Transport = LinkType::Serial;
             LinkState::Get().ComPort = 3;
             // The failure dialog is answered with choice 1 every time, which this test takes as
             // the search-ports choice.
             MainStartup::Rs232FailureDialog(DualComm::OpenSerialPort,
                                             [this](const General::MessageRequest& r) {
                                                 notices.push_back(r);
                                                 return uint8_t{1}; // Search ports
                                             });
         },
         1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The serial port is closed first, so the open state checked afterwards comes from this
        // way alone.
        DualComm::MSComm1().SetPortOpen(false);
        LinkState::Get().Transport = LinkType::Usb;
        CfgInt()[CfgI::SerialPort] = 3;
        notices.clear();
        way.take();
        // The last notice is the one naming both ports.
        ASSERT_FALSE(notices.empty());
        const General::MessageRequest& told = notices.back();
        EXPECT_EQ(told.title, QStringLiteral("Serial port"));
        EXPECT_EQ(
            told.text,
            QStringLiteral("Serial port 3 could not be opened: the instrument link uses serial port 1."));
        EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial);
        EXPECT_EQ(LinkState::Get().ComPort, 1);
        EXPECT_TRUE(DualComm::MSComm1().PortOpen());
        EXPECT_EQ(CfgInt()[CfgI::SerialPort], way.kept);
    }
    // Closes the port and removes port 3's variable; port 1's variable goes when `port1` leaves
    // scope.
    DualComm::MSComm1().SetPortOpen(false);
    qunsetenv("TARNOVISTA_COM3");
}

// Real serial and Bluetooth ports are opened on two pseudo-terminals, and the Bluetooth poll
// starts. Because port 8 is not offered, the dialog shows USB. OK then closes both ports, stops
// the poll and stores USB.
TEST_F(SettingsDialogTest, UsbClosesTheSerialAndBluetoothPorts) {
    PortScope serialDevice(8);
    PortScope blueDevice(9);
    LinkState::Get().ComPort = 8;
    LinkState::Get().BluePort = 9;
    LinkState::Get().Transport = LinkType::Serial;
    ASSERT_TRUE(DualComm::OpenSerialPort(QStringLiteral("38400,n,8,1")));
    ASSERT_TRUE(Bluetooth::OpenPort(QStringLiteral("38400,n,8,1")));
    EXPECT_TRUE(window->tmrBlue->isActive());
    frmConfigSoft* d = open();
    EXPECT_TRUE(d->aoptCom[0]->isChecked()) << "port 8 is none the dialog offers";
    click(d->xcmdOk);
    EXPECT_FALSE(DualComm::MSComm1().PortOpen());
    EXPECT_FALSE(Bluetooth::MSComm2().PortOpen());
    EXPECT_FALSE(window->tmrBlue->isActive());
    EXPECT_EQ(CfgInt()[CfgI::LinkType], 0);
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
}

// Once the settings move the link away from Bluetooth, the status bar says its port is closed
// instead of listening on.
TEST_F(SettingsDialogTest, LinkAwayFromBluetoothShowsItsPortClosed) {
    // For USB (0) and RS-232 (1): the link starts on Bluetooth with state 1 and the status panel
    // shows its listening text. After OK the state is 0 and the panel shows the closed text.
    for (const int option : {0, 1}) {
        LinkState::Get().Transport = LinkType::Bluetooth;
        LinkState::Get().ComPort = 2;
        LinkState::Get().BluePort = 9;
        DualComm::Get().BlueState = 1;
        window->UpdateStatusBar();
        ASSERT_EQ(window->lblPanel[2]->text(), QStringLiteral("L0:114"));
        frmConfigSoft* d = open();
        ASSERT_TRUE(d);
        click(d->aoptCom[option]);
        click(d->xcmdOk);
        // The option index equals the transport number in these tests, so option k selects link
        // type k.
        EXPECT_EQ(LinkState::Get().Transport, option);
        EXPECT_EQ(DualComm::Get().BlueState, 0) << option;
        EXPECT_EQ(window->lblPanel[2]->text(), QStringLiteral("L0:880")) << option;
    }
}

// An open text receiver follows the link the settings change to: its receive formats (two rates of
// the RS-232 port) show only over RS-232.
TEST_F(SettingsDialogTest, AnOpenTextReceiverFollowsTheLink) {
    // The receiver is created before any change. The option sequence 2, 1, 2, 0 switches to and
    // away from RS-232, checking that both receive-format controls are hidden for every link but
    // 1.
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 2;
    LinkState::Get().BluePort = 9;
    frmTextTerminal* receiver = Forms::get<frmTextTerminal>(Workspace::get());
    ASSERT_TRUE(receiver);
    ASSERT_FALSE(receiver->aoptRecvPC->isHidden());
    for (const int option : {2, 1, 2, 0}) {
        frmConfigSoft* d = open();
        ASSERT_TRUE(d);
        click(d->aoptCom[option]);
        click(d->xcmdOk);
        ASSERT_EQ(LinkState::Get().Transport, option);
        for (QWidget* control :
             std::initializer_list<QWidget*>{receiver->aoptRecvPaper, receiver->aoptRecvPC})
            EXPECT_EQ(control->isHidden(), option != 1) << "link " << option;
    }
}

// OK with the link as it was, clicked during a print-out at moments of its own between two of the
// text receiver's ticks, leaves the reception, its port and its rate alone: the text is what was
// sent, without a mark, and the port was opened once. OK with another port ends the reception there:
// what it took stays shown.
TEST_F(SettingsDialogTest, AnOkThatLeavesTheLinkLeavesAPrintoutAlone) {
    // A simulated port on its own clock replaces the RS-232 port. The scope guard unloads the
    // receiver and detaches both ports, even when an assertion ends the test early.
    SerialPlay::Clock clock;
    SerialPlay::Port link(clock);
    DualComm::SetPort(&link);
    const auto restore = qScopeGuard([] {
        if (frmTextTerminal* receiver = Forms::find<frmTextTerminal>()) receiver->unload();
        TextReception::SetPort(nullptr);
        DualComm::SetPort(nullptr);
    });
    // The link is open on RS-232 port 2 at 38400 before any dialog opens.
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 2;
    link.CommPort = 2;
    link.Settings = QStringLiteral("38400,n,8,1");
    ASSERT_TRUE(link.SetPortOpen(true));
    // (the receiver's close question answered: discard)
    General::SetMessagePresenter([this](const General::MessageRequest& r) {
        notices.push_back(r);
        return uint8_t{2};
    });
    // A header line followed by 60 numbered reading lines, all sent as one print-out.
    QByteArray sent("\r\n  RUN0042");
    for (int i = 1; i <= 60; ++i) sent += "\r\n" + QByteArray::number(i) + " 23.5 C";
    // Each outer pass either keeps the link or moves to port 3. Each inner pass lets OK fall 0, 1,
    // 15 or 29 ms after the last 30 ms receiver tick.
    for (const bool portChanged : {false, true}) {
        for (const int64_t afterTick : {0, 1, 15, 29}) {
            SCOPED_TRACE((portChanged ? "another port, " : "the same link, ") + std::to_string(afterTick) +
                         " ms after a tick");
            // Reset every pass, since a port-changing pass leaves `ComPort` at 3.
            LinkState::Get().ComPort = 2;
            // A fresh scripted printer per pass, set as the port text reception reads from.
            ScriptedPort printer;
            TextReception::SetPort(&printer);
            CfgInt()[CfgI::ReceiverFormat] = 0;
            frmTextTerminal* receiver = Forms::get<frmTextTerminal>(Workspace::get());
            printer.send(sent, 0, false);
            int64_t lastTick = 0;
            // Ticks at 0, 30, ..., 270, so `lastTick` ends at 270 and OK comes at 270 +
            // `afterTick`.
            for (; printer.now < 300; printer.now += 30) {
                lastTick = printer.now;
                receiver->TimerForRecv_Timer();
            }
            printer.now = lastTick + afterTick;
            // Bytes taken so far: the whole print-out minus what is still waiting to arrive.
            const qsizetype taken = sent.size() - static_cast<qsizetype>(printer.arrivals.size());
            tried.clear();
            notices.clear();
            frmConfigSoft* d = open();
            ASSERT_TRUE(d);
            // Index 2 of the port list is port 3.
            if (portChanged) choose(d->scmbCom, 2);
            click(d->xcmdOk);
            EXPECT_TRUE(tried.empty() || portChanged) << "no port is opened again";
            if (portChanged) {
                // Changing the port ends the reception at once. The screen keeps exactly the bytes
                // taken before OK, with no loss mark.
                EXPECT_EQ(receiver->ScreenText(), CodePage::ToUnicode(sent.left(taken)));
                EXPECT_TRUE(receiver->LossMarks().empty());
            } else {
                // Ticking goes on every 30 ms until the clock passes the print-out's length plus
                // 2000 and reception has stopped with nothing waiting. The whole print-out must
                // arrive, the printer must have been opened once at 9600, and no notice may
                // appear.
                for (printer.now = lastTick + 30;
                     printer.now < sent.size() + 2000 || TextReception::Receiving() || printer.Waiting() > 0;
                     printer.now += 30)
                    receiver->TimerForRecv_Timer();
                EXPECT_EQ(receiver->ScreenText(), CodePage::ToUnicode(sent));
                EXPECT_TRUE(receiver->LossMarks().empty());
                EXPECT_EQ(printer.opened, QStringList({"9600,n,8,1"}));
                EXPECT_TRUE(notices.empty());
            }
            // Each pass unloads the receiver, so the next pass's `get` builds a new one.
            receiver->unload();
        }
    }
}

// OK with the Bluetooth link as it was leaves its listening port open as it is (a burst it receives
// goes on); another Bluetooth port is opened.
TEST_F(SettingsDialogTest, AnOkThatLeavesTheBluetoothLinkLeavesItsPortListening) {
    // A simulated Bluetooth port, open on 9 with a burst under way (state 2). OK without a change
    // must leave the port open and the state at 2, with no open attempt. OK with port 10 makes
    // exactly one attempt, on 10.
    SerialPlay::Clock clock;
    SerialPlay::Port blue(clock);
    Bluetooth::SetPort(&blue);
    const auto restore = qScopeGuard([] { Bluetooth::SetPort(nullptr); });
    LinkState::Get().Transport = LinkType::Bluetooth;
    LinkState::Get().BluePort = 9;
    blue.CommPort = 9;
    ASSERT_TRUE(blue.SetPortOpen(true));
    DualComm::Get().BlueState = 2; // a burst is being received
    for (const bool portChanged : {false, true}) {
        blueTried.clear();
        frmConfigSoft* d = open();
        ASSERT_TRUE(d);
        if (portChanged) d->txtBluecom->setText(QStringLiteral("10"));
        click(d->xcmdOk);
        EXPECT_EQ(blueTried, portChanged ? std::vector<int16_t>{10} : std::vector<int16_t>{}) << portChanged;
        EXPECT_EQ(LinkState::Get().Transport, LinkType::Bluetooth);
        if (!portChanged) {
            EXPECT_TRUE(blue.PortOpen());
            EXPECT_EQ(DualComm::Get().BlueState, 2) << "the burst goes on";
        }
    }
}

// Colours are zeroed, then the original-colours button fills the four alarm labels with defaults 0
// to 3 and the four other labels with defaults 4 to 7. Cancel must leave the zeros and OK must
// store the defaults.
TEST_F(SettingsDialogTest, OriginalColoursAreStoredByOk) {
    for (const bool ok : {false, true}) {
        CfgColor().fill(0);
        frmConfigSoft* d = open();
        click(d->xcmdOriginalColor);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(frmConfigSoft::LabelColor(d->lblAlarmColor[k]), ConfigSoftRules::DefaultColors[k]);
            EXPECT_EQ(frmConfigSoft::LabelColor(d->lblMiscColor[k]), ConfigSoftRules::DefaultColors[4 + k]);
        }
        click(ok ? d->xcmdOk : d->xcmdCancel);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(CfgColor()[ConfigSoftRules::ColorElements[k]],
                      ok ? ConfigSoftRules::DefaultColors[k] : 0);
    }
    // These pin two default values: element 4, and element 0, which `FromBgr` turns into red 254,
    // green 118, blue 132.
    EXPECT_EQ(ConfigSoftRules::DefaultColors[4], 0xFEFEF1);
    EXPECT_EQ(Colors::FromBgr(ConfigSoftRules::DefaultColors[0]), QColor(254, 118, 132));
}

// The list holds languages 0 and 4, and the tools panel and data window are opened first. OK with
// the current language loads nothing. Choosing language 4 loads once, stores 4, and re-texts the
// main window, data window and tools panel with "L4:" texts. Report and text receiver windows,
// which were not open, are not created.
TEST_F(SettingsDialogTest, LanguageChangeRetextsOnlyTheOpenWindows) {
    CfgLangList().fill(255);
    CfgLangList()[0] = 0;
    CfgLangList()[1] = 4;
    LanguageTexts();
    // `Forms::get` creates the data window next to the tools panel the menu command opened.
    window->mnuToolsDataAnalisis->trigger(); // the tools panel
    Forms::get<frmGrid>(Workspace::get());
    frmTools* tools = Forms::find<frmTools>();
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(tools && grid);
    EXPECT_EQ(tools->lblStatTitle[0]->text(), QStringLiteral("L0:185"));
    EXPECT_FALSE(window->mnuToolsPlugIn->isVisible());

    // The language in use: nothing is loaded.
    frmConfigSoft* d = open();
    click(d->xcmdOk);
    EXPECT_EQ(languageLoads, 0);
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("L0:0"));

    d = open();
    choose(d->scmbLang, 1);
    click(d->xcmdOk);
    EXPECT_EQ(languageLoads, 1);
    EXPECT_EQ(LanguageManager::CurLanguage(), 4);
    EXPECT_EQ(CfgInt()[CfgI::Language], 4);
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("L4:0"));
    EXPECT_EQ(window->lblAlarm[3]->text(), QStringLiteral("L4:35"));
    EXPECT_TRUE(window->mnuToolsPlugIn->isVisible());
    EXPECT_EQ(grid->lblStats[0]->text(), QStringLiteral("L4:185"));
    EXPECT_EQ(grid->imgTools[2]->toolTip(), QStringLiteral("L4:76"));
    EXPECT_EQ(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpHistory->text(),
              QStringLiteral("L4:108"));
    EXPECT_EQ(tools->lblStatTitle[1]->text(), QStringLiteral("L4:184"));
    // The data window's status row, which holds no file's cell.
    EXPECT_TRUE(grid->lblPanel[0]->text().endsWith(QStringLiteral("= L4:88")))
        << grid->lblPanel[0]->text().toStdString();
    EXPECT_EQ(grid->lblPanel[1]->text(), QStringLiteral("L4:82"));
    EXPECT_EQ(tools->xcmdSetClock->text(), QStringLiteral("L4:221"));
    // The panel's title and tabs, which name the group shown.
    const uint8_t group = ToolsShared::ToolGroup();
    EXPECT_EQ(tools->lblFormTitle->text(), QStringLiteral("L4:%1").arg(ToolsShared::GroupTitleText(group)));
    ASSERT_GT(tools->atabTools->count(), 0);
    for (int tab = 0; tab < tools->atabTools->count(); ++tab)
        EXPECT_EQ(tools->atabTools->tabText(tab),
                  QStringLiteral("L4:%1").arg(ToolsShared::TabCaptionText(group, tab)));
    // Re-texting must not create a report or text receiver window that was not open.
    EXPECT_EQ(Forms::find<frmReport>(), nullptr);
    EXPECT_EQ(Forms::find<frmTextTerminal>(), nullptr);
}

// Each case picks a file, or cancels, with a given slot list. It then checks the copy in the
// program folder, any notice, the entry added to the list and the slots after OK. Traces:
// "my07.lng" is copied as "Lang_07.lng"; "Lang_xy.lng" and "7.lng" give notice 611; a full list
// gives 612 with no copy; "Lang_01.lng" is copied, but 1 is already listed so nothing is added.
TEST_F(SettingsDialogTest, AddLanguage) {
    struct Case {
        const char* what;
        QString file; // empty: the dialog is cancelled
        std::array<uint8_t, 10> held;
        QString copy; // the file expected in the program folder
        int told;     // text of the notice, 0 none
        int listed;   // the language added to the list, -1 none
        std::array<uint8_t, 10> afterOk;
    };
    // With every slot at 0, slot 1 is a repeat of slot 0 and counts as free. Language 7 therefore
    // lands in slot 1 after OK.
    const std::array<uint8_t, 10> zeros{};
    // Ten used slots without 7, so language 7 is not listed and no slot is free for it.
    const std::array<uint8_t, 10> full{0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    // Slots 0 and 1 are used and slot 2 is the first 255, so an added language goes to slot 2.
    const std::array<uint8_t, 10> oneFree{0, 1, 255, 255, 255, 255, 255, 255, 255, 255};
    const Case cases[] = {
        {"Lang_07.lng",
         "Lang_07.lng",
         oneFree,
         "Lang_07.lng",
         0,
         7,
         {0, 1, 7, 255, 255, 255, 255, 255, 255, 255}},
        {"my07.lng", "my07.lng", oneFree, "Lang_07.lng", 0, 7, {0, 1, 7, 255, 255, 255, 255, 255, 255, 255}},
        {"Lang_xy.lng", "Lang_xy.lng", oneFree, "", 611, -1, oneFree},
        {"a title under six characters", "7.lng", oneFree, "", 611, -1, oneFree},
        {"cancelled", "", oneFree, "", 0, -1, oneFree},
        {"the start state", "Lang_07.lng", zeros, "Lang_07.lng", 0, 7, {0, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no free slot", "Lang_07.lng", full, "", 612, -1, full},
        {"a language already listed", "Lang_01.lng", oneFree, "Lang_01.lng", 0, -1, oneFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two program-folder scopes: the picked file is written in `source`, and the copy is
        // looked for in `program`.
        TestSupport::ProgramFolderScope source;
        TestSupport::ProgramFolderScope program;
        const QByteArray bytes("716\xBF"
                               "Added\r\n");
        if (!c.file.isEmpty()) source.write(c.file, bytes);
        CfgLangList().fill(0);
        // The case's ten slots are copied over a zeroed list.
        std::copy(c.held.begin(), c.held.end(), CfgLangList().begin());
        // The data folder set here must arrive as the open dialog's starting folder.
        CfgText()[CfgT::DataFolder] = QStringLiteral("/data/folder");
        std::vector<CommonDialog::Request> asked;
        CommonDialog::SetHandler([&](const CommonDialog::Request& request) {
            asked.push_back(request);
            CommonDialog::Result r;
            // An empty file name in the case means the dialog answers cancelled.
            r.accepted = !c.file.isEmpty();
            r.fileName = c.file.isEmpty() ? QString() : source.file(c.file);
            return r;
        });
        notices.clear();
        frmConfigSoft* d = open();
        const int listedBefore = d->scmbLang->count();
        click(d->xcmdChgLang);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("L0:610"));
        EXPECT_EQ(asked[0].filter, QStringLiteral("L0:609L0:43"));
        EXPECT_EQ(asked[0].initDir, QStringLiteral("/data/folder"));
        // Lists the `.lng` files in the program folder, which must be exactly the expected copy or
        // none. The copy's bytes must equal the picked file's.
        const QStringList copies = QDir(program.path()).entryList({QStringLiteral("*.lng")});
        EXPECT_EQ(copies, c.copy.isEmpty() ? QStringList() : QStringList{c.copy});
        if (!c.copy.isEmpty()) {
            EXPECT_EQ(program.read(c.copy), bytes);
        }
        if (c.told) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, QStringLiteral("L0:%1").arg(c.told));
        } else {
            EXPECT_TRUE(notices.empty());
        }
        // The list grows by one only when the case expects a language added, and that entry's data
        // is the language number.
        EXPECT_EQ(d->scmbLang->count(), listedBefore + (c.listed >= 0 ? 1 : 0));
        if (c.listed >= 0) {
            EXPECT_EQ(d->scmbLang->itemData(d->scmbLang->count() - 1).toInt(), c.listed);
        }
        // Nothing is stored before OK; OK stores the slot.
        EXPECT_TRUE(std::equal(c.held.begin(), c.held.end(), CfgLangList().begin()));
        click(d->xcmdOk);
        EXPECT_TRUE(std::equal(c.afterOk.begin(), c.afterOk.end(), CfgLangList().begin()));
        // Adding a language never switches to it; the current language stays 0.
        EXPECT_EQ(LanguageManager::CurLanguage(), 0);
    }
}

// With all slots at 0 the list has one entry. With slots 0, 3, 250, 251, 3 and then zeros it lists
// 0 and 3, since repeats, 250 and 251 are not listed. A repeat or 251 counts as a free slot, while
// 250 does not. Language 3 is therefore found listed, and language 9 gets slot 3, the first free
// one.
TEST(ConfigSoftRules, LanguageSlots) {
    ConfigSoftRules::LanguageSlotList held{};
    EXPECT_EQ(ConfigSoftRules::LanguageList(held).size(), 1u);
    held[1] = 3;
    held[2] = 250;
    held[3] = 251;
    held[4] = 3;
    const auto list = ConfigSoftRules::LanguageList(held);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].number, 3);
    EXPECT_FALSE(ConfigSoftRules::SlotIsFree(held, 2)) << "250 is neither listed nor free";
    EXPECT_TRUE(ConfigSoftRules::SlotIsFree(held, 3));
    EXPECT_TRUE(ConfigSoftRules::SlotIsFree(held, 4));
    EXPECT_EQ(ConfigSoftRules::SlotForLanguage(held, 3).kind, ConfigSoftRules::SlotChoice::Listed);
    const auto free = ConfigSoftRules::SlotForLanguage(held, 9);
    EXPECT_EQ(free.kind, ConfigSoftRules::SlotChoice::Free);
    EXPECT_EQ(free.slot, 3);
}

} // namespace

namespace {

// The dialog with the program's own texts and default settings, as a new user first sees it; the
// picture in docs/ is this one (written there when TARNOVISTA_DOCS_DIR names the folder).
TEST_F(SettingsDialogTest, PictureOfTheDialog) {
    // The program's own language and settings files are loaded, and the link state is taken from
    // the loaded settings. The dialog thus shows what a first start shows, and the OK caption "OK"
    // confirms real texts.
    folder.copyData(QStringLiteral("Lang_00.lng"));
    folder.copyData(QStringLiteral("Tarnovista.cfg"));
    ConfigManager::LoadConfig();
    LinkState::Get().Transport = ConfigManager::CfgInt()[CfgI::LinkType];
    LinkState::Get().ComPort = ConfigManager::CfgInt()[CfgI::SerialPort];
    LinkState::Get().BluePort = ConfigManager::CfgInt()[CfgI::BluetoothPort];
    LanguageManager::CurLanguage() = 0;
    LanguageManager::LoadLanguageFile();
    frmConfigSoft* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->xcmdOk->text(), QStringLiteral("OK"));
    const QString folderName = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // Without the environment variable the test ends after the caption check; no picture is
    // written.
    if (folderName.isEmpty()) return;
    // The tab of the link, the ports and the language.
    d->atabConfig->setCurrentIndex(1);
    // Tab 1 is grabbed and saved as a PNG into the named folder.
    EXPECT_TRUE(d->grab().save(folderName + QStringLiteral("/settings-dialog.png")));
}

} // namespace

namespace {

// An empty settings file holds nothing of the user's: the program starts as it starts without a
// settings file, without a box: on USB, with no alarm limit set.
TEST(SettingsFileAtStartUp, EmptyFileStartsAsWithoutOne) {
    // Modules are reset and the window is built with its own folder and box recorder. An empty
    // settings file is written, and the language and unit services are replaced.
    ResetModules();
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    folder.write(QStringLiteral("Tarnovista.cfg"), QByteArray());
    MDIMain::Services s = MDIMain::DefaultServices();
    s.loadLanguage = NumberTexts;
    s.loadUnits = [] {};
    auto window = std::make_unique<MDIMain>(std::move(s));
    window->Load();
    // The streamed message is only evaluated when the expectation fails, so `front()` is reached
    // only when at least one box was shown.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    // The low alarm must hold the not-set value for index 0.
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], ConfigManager::AlarmLimitNotSet(0));
}

} // namespace
