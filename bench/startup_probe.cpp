// The program with a file open, for bench_startup: it starts as the program does, opens <file> as
// File > Open does, draws the graph of its long scan as the cell menu does, and writes "painted" on
// its output once the window's first paint after that is done; the bench takes the process's peak
// memory and then ends it. Run as:
//   startup_probe program-file <file>
// The program folder is TARNOVISTA_HOME (the bench points it at a copy of the program's files).
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "mainwindow/MDIMain.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/PlainLook.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Calls `done` once after the first paint of a window: the paint event itself, then the rest of
// that paint pass (a queued call runs after it).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> done) : window_(window), done_(std::move(done)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { done_(); });
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> done_;
    bool seen_ = false;
};

[[noreturn]] void Painted() {
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    // Nothing of the ending is measured, and no settings file is written.
    _exit(0);
}

int ProgramWithFile(const QString& file) {
    PlainLook::InstallApplicationStyle();
    MessageBox::SetHandler([](const MessageBox::Request&) { return int(MessageBox::OK); });
    MDIMain window;
    std::unique_ptr<FirstPaint> paint;
    window.Load();
    CommonDialog::SetHandler([&file](const CommonDialog::Request&) {
        CommonDialog::Result r;
        r.accepted = true;
        r.fileName = file;
        return r;
    });
    window.OpenDataFile();
    frmGrid* grid = Forms::find<frmGrid>();
    if (!grid) return 2;
    // The cell of the file's long scan, then its graph as the cell menu draws it.
    using namespace GridShared;
    FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
    bool found = false;
    for (int c = 1; c < cells->Cols() && !found; ++c)
        for (int r = 1; r < cells->Rows() && !found; ++r) {
            Workspace::get().CurRow = static_cast<int16_t>(r);
            Workspace::get().CurCol = static_cast<int16_t>(c);
            LocateCell(Workspace::get().slot(Workspace::get().CurGridSlot), Workspace::get().CurCol,
                       Workspace::get().CurRow, false);
            if (Workspace::get().CurCell.Flags == ItemScan) {
                cells->SetRow(r);
                cells->SetCol(c);
                cells->SetRowSel(r);
                cells->SetColSel(c);
                found = true;
            }
        }
    if (!found) return 3;
    grid->mnuGridCellPopUpGraph_Click();
    if (!Workspace::get().slot(Workspace::get().CurGridSlot).GraphInfo.IsScan) return 4;
    grid->update();
    paint = std::make_unique<FirstPaint>(grid->window(), [] { Painted(); });
    grid->window()->update();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("program-file"))
        return ProgramWithFile(QString::fromLocal8Bit(argv[2]));
    std::fputs("usage: startup_probe program-file <file>\n", stderr);
    return 1;
}
