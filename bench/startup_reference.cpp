// The reference of bench_startup: the least a Qt program must do to show what the program shows at
// its start, so the program's figure over it is the cost of the program's own work. It links Qt's
// widgets and nothing of the program, and builds a main window of the program's size with the same
// menu bar (every menu and entry, with their texts), and a label for each text the program's window
// shows (tool strip, alarm fields, status panels), at the same places and in the same fonts, from the
// description the program's window gave of itself (first_paint_hook). Text is drawn in the fonts the
// program draws it in, so the font set-up and the faces loaded are in both.
//   startup_reference DESCRIPTION            that window
//   startup_reference DESCRIPTION CONTENT    the same window holding a data file's texts in a table
//                                            and a scan's points as a polyline; CONTENT is the plain
//                                            text bench_startup writes: "rows cols", a "row col text"
//                                            line for each filled cell, then the points, one a line
// The polyline is drawn with a cosmetic pen of one pixel, from points mapped to the widget first, as
// a good plotter draws it. The same hook (LD_PRELOAD) ends it after its first paint.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableWidget>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Polyline : public QWidget {
public:
    Polyline(std::vector<double> values, QWidget* parent) : QWidget(parent), values_(std::move(values)) {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (values_.empty()) return;
        const auto [low, high] = std::minmax_element(values_.begin(), values_.end());
        const double span = std::max(1e-9, *high - *low);
        const double step = width() / std::max(1.0, double(values_.size() - 1));
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(values_.size()));
        for (size_t k = 0; k < values_.size(); ++k)
            points << QPointF(k * step, height() * (1 - (values_[k] - *low) / span));
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPolyline(points);
    }

private:
    std::vector<double> values_;
};

// The window the description gives: size, menus, labels.
bool Build(QMainWindow& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    std::vector<QMenu*> menus; // the open menu of each depth
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        if (kind == QLatin1String("size")) {
            window.resize(line.section(QLatin1Char(' '), 1, 1).toInt(),
                          line.section(QLatin1Char(' '), 2, 2).toInt());
            continue;
        }
        if (kind == QLatin1String("label")) {
            auto* label = new QLabel(line.section(QLatin1Char(' '), 6), &window);
            QFont font;
            if (font.fromString(QUrl::fromPercentEncoding(line.section(QLatin1Char(' '), 5, 5).toLatin1())))
                label->setFont(font);
            label->setGeometry(
                line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 2, 2).toInt(),
                line.section(QLatin1Char(' '), 3, 3).toInt(), line.section(QLatin1Char(' '), 4, 4).toInt());
            continue;
        }
        const auto depth = static_cast<size_t>(line.section(QLatin1Char(' '), 1, 1).toInt());
        const QString text = line.section(QLatin1Char(' '), 2);
        if (depth > menus.size()) return false;
        if (kind == QLatin1String("menu")) {
            QMenu* menu = depth == 0 ? window.menuBar()->addMenu(text) : menus[depth - 1]->addMenu(text);
            menus.resize(depth);
            menus.push_back(menu);
        } else if (depth > 0 && kind == QLatin1String("entry")) {
            menus[depth - 1]->addAction(text);
        } else if (depth > 0 && kind == QLatin1String("separator")) {
            menus[depth - 1]->addSeparator();
        }
    }
    return true;
}

bool AddContent(QMainWindow& window, const QString& path) {
    QFile content(path);
    if (!content.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> size = content.readLine().trimmed().split(' ');
    if (size.size() != 2) return false;
    auto* central = new QWidget(&window);
    auto* table = new QTableWidget(size[0].toInt(), size[1].toInt(), central);
    std::vector<double> scan;
    while (!content.atEnd()) {
        const QByteArray line = content.readLine().trimmed();
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3)
            table->setItem(
                parts[0].toInt(), parts[1].toInt(),
                new QTableWidgetItem(QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2))));
        else
            scan.push_back(line.toDouble());
    }
    auto* chart = new Polyline(std::move(scan), central);
    window.setCentralWidget(central);
    const QSize area = window.size();
    table->setGeometry(0, 0, area.width(), area.height() / 2);
    chart->setGeometry(0, area.height() / 2, area.width(), area.height() / 2);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: startup_reference DESCRIPTION [CONTENT]\n", stderr);
        return 1;
    }
    QMainWindow window;
    if (!Build(window, QString::fromLocal8Bit(argv[1]))) return 2;
    if (argc > 2 && !AddContent(window, QString::fromLocal8Bit(argv[2]))) return 2;
    window.show();
    return QApplication::exec();
}
