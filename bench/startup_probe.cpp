// One start of a window, for bench_startup: it starts, shows its window, and writes "painted" on its
// output once the window's first paint is done; the bench takes the time from its launch to that line
// and the process's peak memory, then ends it. Run as:
//   startup_probe program                  the main window as the program starts it
//   startup_probe bare                     a bare Qt main window of the same size
//   startup_probe program-file <file>      the program with <file> open and a graph of its long scan
//   startup_probe bare-file <file>         a bare main window holding the same content: a table of
//                                          the file's 32,000 texts and a plain polyline of its scan
// The program folder is TARNOVISTA_HOME (the bench points it at a copy of the program's files).
#include "data/GridShared.h"
#include "graphs/GraphShared.h"
#include "graphs/frmGrid.h"
#include "mainwindow/MDIMain.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/PlainLook.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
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

// A widget drawing a plain polyline of the scan's points.
class Polyline : public QWidget {
public:
    explicit Polyline(QPolygonF points, QWidget* parent) : QWidget(parent), points_(std::move(points)) {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (points_.isEmpty()) return;
        const QRectF box = points_.boundingRect();
        painter.scale(width() / std::max(1.0, box.width()), height() / std::max(1.0, box.height()));
        painter.translate(-box.topLeft());
        painter.drawPolyline(points_);
    }

private:
    QPolygonF points_;
};

int Bare(bool withFile, const QString& file) {
    QMainWindow window;
    if (QScreen* display = window.screen()) window.setGeometry(display->availableGeometry());
    if (withFile) {
        // The same content as the program shows, from the plain text the bench wrote beside the file.
        QFile content(file + QStringLiteral(".txt"));
        if (!content.open(QIODevice::ReadOnly)) return 2;
        const QList<QByteArray> size = content.readLine().trimmed().split(' ');
        if (size.size() != 2) return 2;
        auto* central = new QWidget(&window);
        auto* table = new QTableWidget(size[0].toInt(), size[1].toInt(), central);
        QPolygonF scan;
        while (!content.atEnd()) {
            const QByteArray line = content.readLine().trimmed();
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 3)
                table->setItem(
                    parts[0].toInt(), parts[1].toInt(),
                    new QTableWidgetItem(QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2))));
            else
                scan << QPointF(scan.size(), line.toDouble());
        }
        auto* chart = new Polyline(std::move(scan), central);
        const QRect area = window.geometry();
        table->setGeometry(0, 0, area.width(), area.height() / 2);
        chart->setGeometry(0, area.height() / 2, area.width(), area.height() / 2);
        window.setCentralWidget(central);
    }
    FirstPaint paint(&window, [] { Painted(); });
    window.showMaximized();
    return QApplication::exec();
}

int Program(bool withFile, const QString& file) {
    PlainLook::InstallApplicationStyle();
    MessageBox::SetHandler([](const MessageBox::Request&) { return int(MessageBox::OK); });
    MDIMain window;
    std::unique_ptr<FirstPaint> paint;
    if (!withFile) {
        paint = std::make_unique<FirstPaint>(&window, [] { Painted(); });
        window.Load();
        return QApplication::exec();
    }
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
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QStringLiteral("program")) return Program(false, file);
    if (mode == QStringLiteral("bare")) return Bare(false, file);
    if (mode == QStringLiteral("program-file")) return Program(true, file);
    if (mode == QStringLiteral("bare-file")) return Bare(true, file);
    std::fputs("usage: startup_probe program|bare|program-file <file>|bare-file <file>\n", stderr);
    return 1;
}
