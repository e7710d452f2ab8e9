// tarnovista-demo: the program with the simulated instrument on its USB port, for trying it without
// hardware. TARNOVISTA_SIM_USB names the simulator's fixture file (the instrument it plays); the
// program itself is the unchanged main window, which finds the instrument through its USB
// auto-connect as it would find a real one. Once the instrument is taken over, the demo opens the
// logger's first file in the data window as a double click in the file list does.
//
// TARNOVISTA_DEMO_PICTURE names a PNG file: the demo then saves a picture of its main window with the
// file open into it and ends (the pictures in docs/ are made so, offscreen). TARNOVISTA_DEMO_STAGE
// takes the picture earlier: "start" the main window as the program shows it at a first start,
// before the demo brings its limits; "connecting" the connect dialog halfway; "connected" the
// instrument's file list before a file is opened; "firmware" the tools panel's upgrade tab with the
// demo's firmware file chosen. TARNOVISTA_DEMO_GRAPH
// "range" or "scan" first does what a user does for a graph: the data window made larger, then the
// first three lines selected and a new trace made, or the file's scan double-clicked.
#include "DemoLook.h"
#include "SimCommands.h"
#include "SimFixture.h"
#include "SimHidBackend.h"
#include "SimInstrument.h"
#include "SimScript.h"
#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "link/MyUSB_Lib.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PlainLook.h"
#include "platform/QuitSignals.h"
#include "platform/Twips.h"
#include "tools/frmTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// What a user does for a graph of the open file: a larger main window and data window, the demo's
// alarm limits with every zone ticked in the tools panel, the look of graphs as the graph menu leaves
// it (coloured by zone, alarm lines and horizontal divisions; the mean for scans), then a new trace
// of the file's readings or a double click on the scan.
void MakeGraph(MDIMain& main, const QString& kind) {
    using namespace GridShared;
    using namespace GraphShared::StyleBit;
    frmGrid* grid = Forms::find<frmGrid>();
    if (!grid || Workspace::get().CurGridSlot >= SlotCount) return;
    main.resize(1280, 960);
    QApplication::processEvents();
    grid->outer()->setGeometry(QRect(QPoint(0, 0), grid->outer()->parentWidget()->size()));
    DemoLook::SetLimits();
    emit Notices::get().thresholdsChanged();
    if (frmTools* tools = Forms::find<frmTools>())
        for (auto* zone : tools->achkAlarm) zone->setChecked(true);
    grid->RefreshGridTab(false);
    ConfigManager::SetCfgBits(30, ColorByAlarm | AlarmLines | DivisionsHorizontal);
    ConfigManager::SetCfgBits(31, ColorByAlarm | MeanLine | DivisionsHorizontal);
    FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
    if (kind == QStringLiteral("range")) {
        cells->SetRow(1);
        cells->SetCol(1);
        cells->SetRowSel(cells->Rows() - 1);
        cells->SetColSel(cells->Cols() - 1);
        Workspace::get().CurRow = 1;
        Workspace::get().CurCol = 1;
        grid->mnuGridCellPopUpGraph_Click();
        return;
    }
    for (int r = 1; r < cells->Rows(); ++r) {
        for (int c = 1; c < cells->Cols(); ++c) {
            if (!cells->TextMatrix(r, c).startsWith(QStringLiteral("Scan"))) continue;
            cells->SetRow(r);
            cells->SetCol(c);
            Workspace::get().CurRow = r;
            Workspace::get().CurCol = c;
            grid->MSHGridMain_DblClick(Workspace::get().CurGridSlot);
            return;
        }
    }
}

void SavePicture(QWidget& window, const QString& picture) {
    if (!window.grab().save(picture))
        std::fprintf(stderr, "tarnovista-demo: cannot write %s\n", qPrintable(picture));
}

// Ends the demo after its picture. Nobody is there to answer the question about the downloaded
// file: it is dropped, as the question's discard button would.
void EndWithoutQuestions(MDIMain& window) {
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot)
        Workspace::get().slot(slot).FileChanged = false;
    window.close();
}

// Opens the logger's first file once, as soon as the link is idle after the take-over; takes the
// picture of the stage asked for.
class OpenFirstFile : public QObject {
public:
    explicit OpenFirstFile(MDIMain* window)
        : window_(window), picture_(qEnvironmentVariable("TARNOVISTA_DEMO_PICTURE")),
          stage_(qEnvironmentVariable("TARNOVISTA_DEMO_STAGE")) {
        connect(&Notices::get(), &Notices::instrumentTakenOver, this, [this] {
            if (!opened_) poll_.start(100);
        });
        connect(&poll_, &QTimer::timeout, this, &OpenFirstFile::tryOpen);
        // The connect dialog halfway: the picture is taken inside the connection's wait, and the
        // demo goes on to its end as usual.
        if (!picture_.isEmpty() && stage_ == QStringLiteral("connecting")) {
            connect(&watch_, &QTimer::timeout, this, [this] {
                frmConnect* dialog = Forms::find<frmConnect>();
                if (!dialog || dialog->apbarConnect->value() < 50) return;
                watch_.stop();
                SavePicture(*window_, picture_);
                picture_.clear();
            });
            watch_.start(5);
        }
    }

private:
    void tryOpen() {
        if (LinkBusy::Busy()) return;
        poll_.stop();
        frmTools* tools = Forms::find<frmTools>();
        if (!tools || tools->lstFiles->topLevelItemCount() == 0) return;
        opened_ = true;
        if (!picture_.isEmpty() && stage_ == QStringLiteral("connected")) {
            SavePicture(*window_, picture_);
            EndWithoutQuestions(*window_);
            return;
        }
        if (!picture_.isEmpty() && stage_ == QStringLiteral("firmware")) {
            // The upgrade tab with the demo's firmware file, found beside its fixture, checked
            // against the instrument: the tools panel alone.
            window_->imgMainTools_Click(6);
            const QString firmware = QFileInfo(qEnvironmentVariable("TARNOVISTA_SIM_USB"))
                                         .dir()
                                         .filePath(QStringLiteral("demo-firmware.fw"));
            CommonDialog::SetHandler([firmware](const CommonDialog::Request&) {
                CommonDialog::Result chosen;
                chosen.accepted = true;
                chosen.fileName = firmware;
                return chosen;
            });
            tools->xcmdUpgLocal_Click();
            CommonDialog::SetHandler(nullptr);
            QApplication::processEvents();
            SavePicture(*tools, picture_);
            EndWithoutQuestions(*window_);
            return;
        }
        emit tools->lstFiles->itemDoubleClicked(tools->lstFiles->topLevelItem(0), 0);
        if (!qEnvironmentVariableIsSet("TARNOVISTA_DEMO_PICTURE")) return;
        const QString graph = qEnvironmentVariable("TARNOVISTA_DEMO_GRAPH");
        QTimer::singleShot(300, this, [this, graph] {
            if (!graph.isEmpty()) MakeGraph(*window_, graph);
        });
        QTimer::singleShot(600, this, [this] {
            if (!picture_.isEmpty()) SavePicture(*window_, picture_);
            EndWithoutQuestions(*window_);
        });
    }

    MDIMain* window_;
    QString picture_;
    const QString stage_;
    QTimer poll_;
    QTimer watch_;
    bool opened_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovista"));
    PlainLook::InstallApplicationStyle();
    Twips::SetFontPoints(QApplication::font().pointSizeF());

    const QString path = qEnvironmentVariable("TARNOVISTA_SIM_USB");
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s: set TARNOVISTA_SIM_USB to a simulator fixture file\n", argv[0]);
        return 2;
    }
    QString error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const std::optional<SimFixture> fixture = SimFixture::parse(text, &error);
    const std::optional<SimScriptDescription> description =
        fixture ? SimScriptDescription::parse(text, &error) : std::nullopt;
    if (!fixture || !description) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], qPrintable(path), qPrintable(error));
        return 1;
    }

    SimInstrument instrument(*fixture);
    SimCommands commands(instrument);
    InstallScript(commands, EncodeScript(*description));
    MyUSB_Lib::SetBackend(std::make_shared<SimHidBackend>(instrument));

    int result = 0;
    {
        MDIMain window;
        window.Load();
        const QString picture = qEnvironmentVariable("TARNOVISTA_DEMO_PICTURE");
        if (!picture.isEmpty() && qEnvironmentVariable("TARNOVISTA_DEMO_STAGE") == QStringLiteral("start")) {
            // The window as the program shows it at a first start, before anything of the demo.
            QApplication::processEvents();
            SavePicture(window, picture);
            window.close();
        } else {
            // The demo runs on USB with the auto-connect on, whatever its configuration says.
            LinkState::Get().Transport = 0;
            ConfigManager::CfgInt()[6] |= 1;
            DemoLook::BringWhereNoneSet();
            window.UpdateStatusBar();
            OpenFirstFile opener(&window);
            QuitSignals quitSignals(&window);
            result = QApplication::exec();
        }
    }
    MyUSB_Lib::SetBackend(nullptr);
    return result;
}
