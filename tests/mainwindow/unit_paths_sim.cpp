// Every way the unit selector is set (a connection, a second connection, a Bluetooth transfer, a
// language change, a data file opened) with the limits kept in another unit: the selector names the
// display unit, the four boxes of the main window and of the tools panel read the limits in it, and a
// step button steps from what the boxes show.
#include "../link/BluetoothTestSupport.h"
#include "../link/ConnectTestSupport.h"
#include "SimBluetooth.h"
#include "core/AlarmLimits.h"
#include "core/SettingNames.h"
#include "data/DataFile.h"
#include "mainwindow/frmConfigSoft.h"
#include "menus_fixture.h"
#include "platform/Basic.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace MainWindowTest;

namespace {

// The simulator's unit 0 counts micrometres without decimals, unit 1 millimetres with two; its
// alarms are 500 and 1500 micrometres.
QString Fixture(int unit) {
    return QStringLiteral("model = 0x0105\nunit = %1\nfile = RUN-1\nline = 640 700 910\n").arg(unit);
}

class UnitPathsTest;
// One way to the unit selector: what comes before it (the limits set in another unit), the way
// itself, what the boxes then show (low alarm, high alarm, low warning, high warning) and what the
// high alarm shows after a step up.
struct UnitPath {
    const char* name;
    std::function<void(UnitPathsTest&)> before;
    std::function<void(UnitPathsTest&)> setSelector;
    QStringList shown;
    QString steppedHigh;
};

class UnitPathsTest : public StartedMainWindow, public ::testing::WithParamInterface<UnitPath> {
public:
    void adjust(MDIMain::Services& s) override {
        const MDIMain::Services real = MDIMain::DefaultServices();
        s.openDataFile = real.openDataFile;
    }
    void SetUp() override {
        StartedMainWindow::SetUp();
        ConfigManager::CfgInt()[CfgI::StepIndex] = 3; // steps of 1
        for (int k = 0; k < 4; ++k) AlarmLimits::get().setEnabled(k, true);
    }
    void TearDown() override {
        blue.close();
        TestSupport::CloseBluetoothPort();
        path.detach();
        commands.reset();
        instrument.reset();
        StartedMainWindow::TearDown();
    }

    MDIMain& main() { return *window; }
    // The simulated instrument on the USB link, its display in unit `unit`.
    void plugIn(int unit) {
        path.detach();
        ASSERT_NO_FATAL_FAILURE(
            ConnectTest::StartSimulator(Fixture(unit), CommandTest::Path::Usb, path, instrument, commands));
    }
    // The connect icon's sequence: it links the instrument, or takes a linked one off.
    void connectIcon(ConnectSequence::Outcome expected) {
        ConnectTest::RecordingDisplay display;
        ASSERT_EQ(ConnectSequence::DoConnect(Workspace::get(), display), expected);
    }
    void connect() { ASSERT_NO_FATAL_FAILURE(connectIcon(ConnectSequence::Outcome::Connected)); }
    void disconnect() { ASSERT_NO_FATAL_FAILURE(connectIcon(ConnectSequence::Outcome::Disconnected)); }
    // The user picks the unit named `name` in the selector.
    void choose(const QString& name) {
        const int entry = window->scmbUnit->findText(name);
        ASSERT_GE(entry, 0) << qPrintable(name);
        window->scmbUnit->setCurrentIndex(entry);
        emit window->scmbUnit->activated(entry);
    }
    // The user types the four limits (the high ones first: a low limit above its high one is refused).
    void typeLimits(const char* low, const char* high, const char* lowWarning, const char* highWarning) {
        for (const auto& [k, typed] :
             {std::pair{1, high}, std::pair{3, highWarning}, std::pair{0, low}, std::pair{2, lowWarning}}) {
            QLineEdit* box = window->txtAlarm[k];
            box->setText(QString::fromLatin1(typed));
            box->setModified(true);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
    }
    QStringList mainBoxes() const {
        QStringList texts;
        for (QLineEdit* box : window->txtAlarm) texts << box->text();
        return texts;
    }
    QStringList toolBoxes() const {
        QStringList texts;
        if (frmTools* tools = Forms::find<frmTools>())
            for (int k = 0; k < 4; ++k) texts << tools->txtAlarm[k]->text();
        return texts;
    }
    // A data file of the instrument's units whose readings are millimetres.
    void saveMillimetreFile(const QString& name) {
        FileSlot& fs = Workspace::get().slot(4);
        GridShared::FreeSlot(fs);
        using namespace GridShared;
        fs.Cells = {CellRec{RowStartValue, 0, ItemRowStart, 0, 0, 0}, CellRec{0.7f, 1, ItemValue, 0, 0, 0},
                    CellRec{1.2f, 1, ItemValue, 0, 0, 0}, CellRec{EndValue, 0, ItemEmpty, 0, 0, 0},
                    CellRec{0, 0, ItemEmpty, 0, 0, 0}};
        fs.RowStart[0] = 0;
        fs.FileInfo.InUse = true;
        fs.FileInfo.Name = QStringLiteral("MM");
        fs.FileInfo.LineCount = 1;
        fs.FileInfo.MaxLineLen = 2;
        fs.FileInfo.RowLabelFirst = fs.FileInfo.RowLabelStep = 1;
        ASSERT_TRUE(WriteDataFile(fs, files.path(), name).ok);
        fs.FileInfo = FileInfoRec();
        GridShared::FreeSlot(fs);
    }

    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    SimBluetoothLink blue;
    QTemporaryDir files;
    TestSupport::FileDialogAnswers dialogs;
    TestSupport::LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

const QStringList Micrometres{"650", "950", "700", "900"};
const QStringList Millimetres{"0.65", "0.95", "0.7", "0.9"};

// Linked over USB, the user shows millimetres and types the limits in them.
void MillimetresOnUsb(UnitPathsTest& t) {
    ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
    ASSERT_NO_FATAL_FAILURE(t.connect());
    ASSERT_NO_FATAL_FAILURE(t.choose(QStringLiteral("Millimetre")));
    t.typeLimits("0.65", "0.95", "0.7", "0.9");
}

TEST_P(UnitPathsTest, TheBoxesReadTheLimitsInTheUnitTheSelectorNamesAndStepFromThere) {
    const UnitPath& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
    ASSERT_NO_FATAL_FAILURE(c.setSelector(*this));
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    ASSERT_TRUE(shown);
    EXPECT_EQ(window->scmbUnit->currentText(), shown->Name) << "the selector names the display unit";
    EXPECT_EQ(mainBoxes(), c.shown);
    EXPECT_EQ(toolBoxes(), c.shown);
    QTest::mouseClick(tools->xcmdAlarmUp[1], Qt::LeftButton);
    EXPECT_EQ(tools->txtAlarm[1]->text(), c.steppedHigh);
    EXPECT_EQ(window->txtAlarm[1]->text(), c.steppedHigh);
    EXPECT_EQ(Basic::LocaleNumberText(AlarmLimits::get().value(1)), c.steppedHigh);
    if (LinkState::Get().Connected) {
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnitPathsTest,
    ::testing::Values(UnitPath{"AnotherInstrumentConnected",
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(
                                       t.plugIn(1)); // an instrument that shows millimetres
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                                   t.typeLimits("0.65", "0.95", "0.7", "0.9");
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                               },
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                               },
                               Micrometres, "951"},
                      UnitPath{"DisconnectedAndConnectedAgain", MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                               },
                               Micrometres, "951"},
                      UnitPath{"ABluetoothTransfer",
                               MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                                   // The transfer brings the instrument's alarms, 500 and 1500 micrometres,
                                   // as numbers of its own unit; the warnings follow from them.
                                   const QByteArray transfer = BluetoothTest::TransferOf(Fixture(0));
                                   ASSERT_NO_FATAL_FAILURE(BluetoothTest::ReceiveTransfer(t.blue, transfer));
                               },
                               {"500", "1500", "600", "1200"},
                               "1501"},
                      UnitPath{"ALanguageChange", MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ConfigManager::CfgLangList().fill(255);
                                   ConfigManager::CfgLangList()[0] = 0;
                                   ConfigManager::CfgLangList()[1] = 4;
                                   t.main().mnuConfigSoft->trigger();
                                   frmConfigSoft* d = Forms::find<frmConfigSoft>();
                                   ASSERT_TRUE(d);
                                   d->scmbLang->setCurrentIndex(1);
                                   emit d->scmbLang->activated(1);
                                   QTest::mouseClick(d->xcmdOk, Qt::LeftButton);
                                   ASSERT_EQ(LanguageManager::CurLanguage(), 4);
                               },
                               Millimetres, "1.95"},
                      UnitPath{"ADataFileOpened",
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                                   t.typeLimits("650", "950", "700", "900");
                                   ASSERT_NO_FATAL_FAILURE(t.saveMillimetreFile(QStringLiteral("mm.tvd")));
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                               },
                               [](UnitPathsTest& t) {
                                   t.dialogs.answers.push_back(t.files.filePath(QStringLiteral("mm.tvd")));
                                   t.main().mnuFileDataOpen->trigger();
                                   ASSERT_EQ(Workspace::get().OpenGridCount, 1);
                               },
                               Millimetres, "1.95"}),
    [](const ::testing::TestParamInfo<UnitPath>& info) { return std::string(info.param.name); });

} // namespace
