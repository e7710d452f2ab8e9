// Every window of the program on a small screen at a large desktop font: each opens inside the main
// window's area (scrolling what it cannot show), the data window keeps its status row and grip in
// view, and the main window's alarm boxes stay reachable however narrow it is.
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGridImage.h"
#include "graph_pane_fixture.h"
#include "instrument/frmTextTerminal.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>

using namespace MainWindowTest;

namespace {

class WindowFitTest : public GraphPaneTest {
protected:
    void SetUp() override {}
    void TearDown() override {}
    void start(double points, QSize screen) {
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        Twips::SetFontPoints(points);
        GraphPaneTest::SetUp(); // the data window restored at 15000 x 10000 twips
        window->resize(screen);
        QApplication::processEvents();
    }
    void stop() {
        GraphPaneTest::TearDown();
        QApplication::setFont(desktop);
        Twips::SetFontPoints(desktop.pointSizeF());
    }
    // Where the window's frame is not inside the main window's area, or nothing.
    QString outside(ChildWindow* w) const {
        QApplication::processEvents();
        const QWidget* area = window->mdiArea()->viewport();
        const QRect frame = w->outer()->geometry();
        if (QRect(QPoint(), area->size()).contains(frame)) return {};
        return QStringLiteral("%1 at %2,%3 %4x%5 in an area of %6x%7")
            .arg(QString::fromLatin1(w->metaObject()->className()))
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(area->width())
            .arg(area->height());
    }
    const QFont desktop = QApplication::font();
};

TEST_F(WindowFitTest, EveryWindowOpensInsideTheMainWindowAndEveryControlCanBeReached) {
    struct Case {
        double points;
        QSize screen;
    };
    const Case cases[] = {{16, {1366, 768}}, {16, {1600, 1000}}, {12, {1366, 768}}, {9, {1000, 700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 points, %2 x %3")
                         .arg(c.points)
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .toStdString());
        ASSERT_NO_FATAL_FAILURE(start(c.points, c.screen));
        QStringList wrong;
        // The alarm boxes lie on the tool strip, which scrolls sideways where the window is narrower.
        const QWidget* strip = window->picMyMenu;
        if (window->txtAlarm[3]->geometry().right() >= strip->width())
            wrong << QStringLiteral("the last alarm box is past the tool strip's end");
        const auto* holder = qobject_cast<const QScrollArea*>(strip->parentWidget()->parentWidget());
        if (!holder || (strip->width() > holder->width() && !holder->horizontalScrollBar()->isVisible()))
            wrong << QStringLiteral("a tool strip wider than the window does not scroll");

        wrong << outside(grid);
        // The data window's status row and grip are in view.
        for (const QWidget* w : std::initializer_list<const QWidget*>{grid->picMySbar, grid->sizeGrip}) {
            const QRect at(w->mapTo(grid->outer(), QPoint()), w->size());
            // The status row is as wide as the main window: its height must show.
            const QRect frame = grid->outer()->rect();
            if (at.top() < 0 || at.bottom() > frame.bottom() || at.left() > frame.right())
                wrong << QStringLiteral("%1 of the data window is out of view")
                             .arg(w->metaObject()->className());
        }
        select(1, 1, 4, 5);
        rightClickAndNewTrace(2, 2);
        wrong << outside(grid);

        window->mnuConfigSoft->trigger();
        if (frmConfigSoft* d = Forms::find<frmConfigSoft>()) {
            wrong << outside(d);
            d->xcmdCancel_Click();
        }
        frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        wrong << outside(tools);
        // The panel is taller than the area at a large font: it scrolls to its lowest control.
        if (tools->outer()->height() < tools->height()) {
            bool scrolls = false;
            for (const QScrollBar* bar :
                 tools->parentWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
                scrolls = scrolls || (bar->orientation() == Qt::Vertical && bar->isVisible());
            if (!scrolls) wrong << QStringLiteral("the tools panel cannot scroll");
        }
        tools->unload();
        for (ChildWindow* w : std::initializer_list<ChildWindow*>{
                 Forms::get<frmReport>(Workspace::get(), Report::get()),
                 Forms::get<frmTextTerminal>(Workspace::get()), Forms::get<frmAbout>()}) {
            wrong << outside(w);
            w->unload();
        }
        Workspace::get().CurRow = 2;
        Workspace::get().CurCol = 2;
        grid->mnuGridCellPopUpAddImage->trigger();
        if (frmGridImage* picture = Forms::find<frmGridImage>()) wrong << outside(picture);
        wrong.removeAll(QString());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        stop();
    }
}

} // namespace
