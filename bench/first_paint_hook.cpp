// Loaded into the program's own binary by bench_startup (LD_PRELOAD), so that the start measured is
// the real one: once the program's main window has painted for the first time (the paint event and
// the rest of that paint pass), it writes "painted" on the program's output and ends the process at
// once, so that nothing of the ending is measured and no settings file is written.
// With STARTUP_DESCRIBE naming a file, it first writes there what that window shows, for the
// reference window to build the same: its size, its menus with their entries, and the texts of its
// labels and fields (the status panels among them), one a line:
//   size W H | menu DEPTH TEXT | entry DEPTH TEXT | separator DEPTH | label X Y W H FONT TEXT
// (FONT: the label's font as QFont::toString gives it, percent-encoded).
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

void DescribeMenu(QTextStream& out, const QList<QAction*>& actions, int depth) {
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            out << "separator " << depth << '\n';
        } else if (QMenu* menu = action->menu()) {
            out << "menu " << depth << ' ' << action->text() << '\n';
            DescribeMenu(out, menu->actions(), depth + 1);
        } else {
            out << "entry " << depth << ' ' << action->text() << '\n';
        }
    }
}

void Describe(QWidget* window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    out << "size " << window->width() << ' ' << window->height() << '\n';
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget())) DescribeMenu(out, bar->actions(), 0);
    const auto label = [&](QWidget* w, const QString& text) {
        if (!w->isVisibleTo(window) || text.isEmpty() || text.contains(QLatin1Char('\n'))) return;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        out << "label " << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << ' '
            << QString::fromLatin1(QUrl::toPercentEncoding(w->font().toString())) << ' ' << text << '\n';
    };
    for (QLabel* w : window->findChildren<QLabel*>()) label(w, w->text());
    for (QLineEdit* w : window->findChildren<QLineEdit*>()) label(w, w->text());
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (window_ || event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(object)->window();
        if (!qobject_cast<QMainWindow*>(window)) return false;
        window_ = window;
        QTimer::singleShot(0, this, [this] { Done(); });
        return false;
    }

private:
    void Done() {
        const QString describe = qEnvironmentVariable("STARTUP_DESCRIBE");
        if (!describe.isEmpty()) Describe(window_, describe);
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        _exit(0);
    }
    QWidget* window_ = nullptr;
};

void Watch() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
