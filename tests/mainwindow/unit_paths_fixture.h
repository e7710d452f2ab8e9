#pragma once
// A started main window with the simulated instrument on the USB link (its display in micrometres,
// millimetres or mils), a data file of millimetres to save and open, and the alarm boxes as the
// user types them.
#include "../link/BluetoothTestSupport.h"
#include "../link/ConnectTestSupport.h"
#include "SimBluetooth.h"
#include "core/AlarmLimits.h"
#include "core/SettingNames.h"
#include "data/DataFile.h"
#include "datawindow/frmGrid.h"
#include "menus_fixture.h"
#include "platform/FlexGrid.h"

#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace MainWindowTest {

// The simulator's unit 0 counts micrometres without decimals, unit 1 millimetres with two,
// unit 2 mils with one; its
// alarms are 500 and 1500 micrometres.
inline QString Fixture(int unit) {
    return QStringLiteral("model = 0x0105\nunit = %1\nfile = RUN-1\nline = 640 700 910\n").arg(unit);
}

class UnitPathsFixture : public StartedMainWindow {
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
    // A data file of the instrument's units whose readings are millimetres: one in each zone of the
    // limits 0.65/0.95/0.7/0.9 mm, two of them on a limit.
    static constexpr int MillimetreReadings = 5;
    void saveMillimetreFile(const QString& name) {
        FileSlot& fs = Workspace::get().slot(4);
        GridShared::FreeSlot(fs);
        using namespace GridShared;
        fs.Cells = {CellRec{RowStartValue, 0, ItemRowStart, 0, 0, 0},
                    CellRec{0.6f, 1, ItemValue, 0, 0, 0},
                    CellRec{0.7f, 1, ItemValue, 0, 0, 0},
                    CellRec{0.8f, 1, ItemValue, 0, 0, 0},
                    CellRec{0.9f, 1, ItemValue, 0, 0, 0},
                    CellRec{1.2f, 1, ItemValue, 0, 0, 0},
                    CellRec{EndValue, 0, ItemEmpty, 0, 0, 0},
                    CellRec{0, 0, ItemEmpty, 0, 0, 0}};
        fs.RowStart[0] = 0;
        fs.FileInfo.InUse = true;
        fs.FileInfo.Name = QStringLiteral("MM");
        fs.FileInfo.LineCount = 1;
        fs.FileInfo.MaxLineLen = MillimetreReadings;
        fs.FileInfo.RowLabelFirst = fs.FileInfo.RowLabelStep = 1;
        ASSERT_TRUE(WriteDataFile(fs, files.path(), name).ok);
        fs.FileInfo = FileInfoRec();
        GridShared::FreeSlot(fs);
    }
    // The mm file saved, opened from the file menu.
    void openFile() {
        dialogs.answers.push_back(files.filePath(QStringLiteral("mm.tvd")));
        window->mnuFileDataOpen->trigger();
        ASSERT_EQ(Workspace::get().OpenGridCount, 1);
    }
    // The colours (back, text) of the readings of the mm file the data window shows, in the grid's
    // order (the instrument's grid shows a data line as a row).
    std::vector<std::pair<QColor, QColor>> coloursShown() const {
        std::vector<std::pair<QColor, QColor>> colours;
        const frmGrid* grid = Forms::find<frmGrid>();
        if (!grid) return colours;
        const FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
        for (int row = 1; row < cells->Rows(); ++row)
            for (int col = 1; col < cells->Cols(); ++col) {
                if (cells->TextMatrix(row, col).trimmed().isEmpty()) continue;
                const QModelIndex at = cells->model()->index(row, col);
                colours.emplace_back(at.data(Qt::BackgroundRole).value<QBrush>().color(),
                                     at.data(Qt::ForegroundRole).value<QBrush>().color());
            }
        return colours;
    }

    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    CommandTest::SimPath path;
    SimBluetoothLink blue;
    QTemporaryDir files;
    TestSupport::FileDialogAnswers dialogs;
    TestSupport::LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

inline const QStringList Micrometres{"650", "950", "700", "900"};
inline const QStringList Millimetres{"0.65", "0.95", "0.7", "0.9"};

} // namespace MainWindowTest
