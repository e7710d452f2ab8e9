// Every control of every window the program opens, clicked as a user clicks it: the program linked to
// the simulated instrument, a file downloaded from it with a graph and a report open, at a 9, 12 and
// 16 point desktop font on a 1600 x 1000 screen and at 16 points on a 1366 x 768 one. Each push
// button, check box, tab and list is scrolled into view where its frame scrolls, found under its
// centre and clicked; every caption shown is whole. The data window is walked again after the main
// window was shrunk and restored, after the comment strip opened under its graph and after it was
// dragged partly out of the main window. The message window shows the longest texts the program
// composes, every line in view or one scroll of its bar away; the program settings' page scrolled to
// its foot leaves its tabs in view; the picture window's buttons stay where they stood when a picture
// is chosen.
// The same walk runs once more in each process that a desktop made larger as desktops do, by the
// font resolution (QT_FONT_DPI 128 and 171, which Qt turns into a scale of every window while the
// font stays at 9 points) on a screen of 1600 x 1000 or 1366 x 768 (ctest's mainwindow_desktop_*
// entries); there the screen is the process's own.
#include "../link/ConnectTestSupport.h"
#include "CaptionFit.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/frmBusy.h"
#include "core/frmError.h"
#include "data/DataFile.h"
#include "data/PaneLayout.h"
#include "data/Workspace.h"
#include "datawindow/GridTexts.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGridImage.h"
#include "instrument/Form1.h"
#include "instrument/SettingsDialog.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "instrument/frmDebug.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmFactoryConfig.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "link/FirmwareUpgrade.h"
#include "link/frmConnect.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/ChartView.h"
#include "platform/FlexGrid.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/frmReport.h"
#include "tools/FirmwareFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <optional>

using namespace ConnectTest;

namespace {

// A desktop font of `points` set in the test process on a screen of `size`; or, with no points, the
// desktop's own font resolution and screen, as the process was started with them.
struct Screen {
    double points;
    QSize size;
    bool desktop() const { return points == 0; }
    // The screen the windows lie on, in the process's (scaled) pixels.
    QSize shown() const {
        return desktop() ? QGuiApplication::primaryScreen()->availableGeometry().size() : size;
    }
};

void PrintTo(const Screen& s, std::ostream* os) {
    if (s.desktop())
        *os << "the desktop's font resolution";
    else
        *os << s.points << " pt on " << s.size.width() << "x" << s.size.height();
}

// The font resolution the process was started with (QT_FONT_DPI), or 0.
int DesktopDpi() {
    return qEnvironmentVariableIntValue("QT_FONT_DPI");
}

class ClickReachTest : public ConnectSimFixture<Screen> {
protected:
    void SetUp() override {
        if (GetParam().desktop()) {
            if (DesktopDpi() == 0)
                GTEST_SKIP()
                    << "runs in the processes started with QT_FONT_DPI (ctest's mainwindow_desktop_*)";
            // The desktop's scale is real: every window is larger by the resolution over the usual 96.
            ASSERT_NEAR(QGuiApplication::primaryScreen()->devicePixelRatio(), DesktopDpi() / 96.0, 0.01);
            ASSERT_EQ(QApplication::font().pointSizeF(), 9.0);
        } else {
            font.emplace(GetParam().points);
        }
        ConnectSimFixture<Screen>::SetUp();
        UseProgramSettingsAndTexts(folder);
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
    }
    void TearDown() override {
        PopupMenu::SetHandler({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* child = qobject_cast<ChildWindow*>(w); child && child->isVisible())
                child->unloadAtOnce();
        if (main)
            for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
                if (auto* child = sub->widget() ? sub->widget()->findChild<ChildWindow*>() : nullptr)
                    child->unloadAtOnce();
        ConnectSimFixture<Screen>::TearDown();
        font.reset();
    }

    // The state a user reaches: the program on the whole screen, linked to the instrument, a file
    // downloaded by a double click in the file list, a graph of part of it and the report editor with
    // a text on its page.
    void reachUsersState() {
        ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("model = 0x0105\n"
                                                     "script.scan_label = Scan\n"
                                                     "file = RUN-1\n"
                                                     "line = 100 200 300 400 500\n"
                                                     "line = 110 210 310 410 510\n"
                                                     "line = 120 220 320 420 520\n"
                                                     "file = RUN-2\nline = 5 6\n"
                                                     "enables = 0x400\n")));
        useRealWindows();
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        main->Load();
        // The program's own texts and the link over USB, as the started program has them.
        UseProgramSettingsAndTexts(folder);
        MainTexts::ApplyMainTexts(*main);
        if (frmGrid* open = Forms::find<frmGrid>()) GridTexts::ApplyGridTexts(*open);
        // The screen's size (the test's display is smaller than the screens it stands for).
        main->showNormal();
        // (its frame on the screen: the platform's frame around the window takes its margins)
        const QMargins frame = main->windowHandle() ? main->windowHandle()->frameMargins() : QMargins();
        main->setGeometry(QRect(QPoint(), GetParam().shown()).marginsRemoved(frame));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        grid = ConnectAndOpenFirstFile();
        ASSERT_TRUE(grid);
        QApplication::processEvents();
        // The data window opens beside the file list it was opened from, which stays in reach.
        frmTools* tools = Forms::find<frmTools>();
        ASSERT_TRUE(tools);
        checkPanelInReach(QStringLiteral("the data window opened"));
        checkTitleIconsInReach(grid, QStringLiteral("the data window opened"));
        FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
        cells->SetRow(1);
        cells->SetCol(1);
        cells->SetRowSel(3);
        cells->SetColSel(3);
        Workspace::get().CurRow = 2;
        Workspace::get().CurCol = 2;
        grid->mnuGridCellPopUpGraph->trigger();
        // The graph sent to a new report by the data window's report button: the editor opens, and the
        // tools panel shows the graph's properties.
        grid->imgTools_Click(1);
        frmReport* report = Forms::find<frmReport>();
        ASSERT_TRUE(report);
        QApplication::processEvents();
        // The three windows as they come up hide none of each other's controls: the panel's title
        // icons, its property page and the editor's tools and page buttons take a click each as they
        // lie (a click that brings a window forward hides nothing of the others either).
        checkPanelInReach(QStringLiteral("the report editor opened"));
        checkAreaKeepsItsWindows(QStringLiteral("the report editor opened"));
        checkTitleIconsInReach(report, QStringLiteral("the report editor opened"));
        checkEditorKeysInView(report);
        faults << walker.over(tools, QStringLiteral("tools panel as the report editor opened"));
        faults << walker.over(report, QStringLiteral("report editor as it opened"));
        // A text put on the page from the editor's first tool, its properties on the tools panel.
        report->imgTools_Click(0);
        grid->bringToFront();
        QApplication::processEvents();
    }

    // The tools panel opened after the data window, and after the text receiver, each lying in the
    // panel's column: the window moves beside the panel, as a window opened after it does, and the
    // panel covers none of its title's icons, caption, tabs, tool icons and switches.
    void checkPanelOpenedLast() {
        const auto reopenPanelOver = [this](ChildWindow* w) {
            frmTools* panel = Forms::find<frmTools>();
            const QPoint column = panel->outer()->geometry().topLeft();
            panel->unloadAtOnce();
            QApplication::processEvents();
            w->outer()->move(column);
            QApplication::processEvents();
            main->imgMainTools_Click(3);
            QApplication::processEvents();
            return Forms::find<frmTools>();
        };
        const auto check = [this](frmTools* panel, ChildWindow* w, const QString& name,
                                  std::vector<QWidget*> controls) {
            const QString when = QStringLiteral("the tools panel opened after the %1").arg(name);
            if (!panel) {
                faults << when + QStringLiteral(": it did not open");
                return;
            }
            if (w->outer()->geometry().intersects(panel->outer()->geometry()))
                faults << QStringLiteral("%1: the panel lies over it").arg(when);
            controls.push_back(w->lblFormTitle);
            controls.push_back(w->imgResize);
            controls.push_back(w->imgClose);
            for (QWidget* control : controls) {
                // (what its frame shows of it; a window narrowed beside the panel scrolls the rest)
                const QRect shown = control && control->isVisible() ? shownPart(control) : QRect();
                if (shown.isEmpty()) continue;
                const QPoint centre = control->mapToGlobal(shown.center());
                const QWidget* under = main->childAt(main->mapFromGlobal(centre));
                if (under && (under == panel->outer() || panel->outer()->isAncestorOf(under)))
                    faults << QStringLiteral("%1: the panel covers its %2")
                                  .arg(when, control->objectName().isEmpty()
                                                 ? QString::fromLatin1(control->metaObject()->className())
                                                 : control->objectName());
            }
            checkPanelInReach(when);
        };
        std::vector<QWidget*> gridControls = {grid->atabGrids};
        for (QLabel* icon : grid->imgTools) gridControls.push_back(icon);
        check(reopenPanelOver(grid), grid, QStringLiteral("data window"), gridControls);
        auto* receiver = Forms::get<frmTextTerminal>(Workspace::get());
        std::vector<QWidget*> receiverControls = {receiver->aoptRecvPaper, receiver->aoptRecvPC};
        for (QLabel* icon : receiver->imgTools) receiverControls.push_back(icon);
        check(reopenPanelOver(receiver), receiver, QStringLiteral("text receiver"), receiverControls);
        receiver->unloadAtOnce();
        QApplication::processEvents();
    }

    // The main window's area holds its windows inside it (it shows no scroll bar of its own) and
    // takes the whole height between the tool strip and the status bar.
    void checkAreaKeepsItsWindows(const QString& when) {
        const QMdiArea* area = MdiFrame::instance()->mdiArea();
        if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
            faults << QStringLiteral("%1: the main window's area scrolls its windows").arg(when);
        const QWidget* strip = main->picMyMenu->parentWidget()->parentWidget();
        const QWidget* status = main->picMySbar->parentWidget()->parentWidget();
        if (strip->geometry().bottom() + 1 != area->y() || area->geometry().bottom() + 1 != status->y())
            faults << QStringLiteral(
                          "%1: the main window's area lies at %2 to %3 px between the tool strip's foot "
                          "at %4 px and the status bar at %5 px")
                          .arg(when)
                          .arg(area->y())
                          .arg(area->geometry().bottom() + 1)
                          .arg(strip->geometry().bottom() + 1)
                          .arg(status->y());
    }

    // The report editor as it comes up shows its page keys and the top of its tool column (the
    // first icon) without a scroll.
    void checkEditorKeysInView(frmReport* editor) {
        for (QWidget* key :
             {static_cast<QWidget*>(editor->imgTools[0]), static_cast<QWidget*>(editor->lblPages),
              static_cast<QWidget*>(editor->xcmdPagePrev), static_cast<QWidget*>(editor->xcmdPageNext),
              static_cast<QWidget*>(editor->xcmdPageFirst), static_cast<QWidget*>(editor->xcmdPageLast),
              static_cast<QWidget*>(editor->xcmdPageDel), static_cast<QWidget*>(editor->xcmdPageAdd)})
            if (!reachable(key))
                faults << QStringLiteral("report editor: %1 is out of view as it comes up")
                              .arg(key == editor->imgTools[0]   ? QStringLiteral("the tool column")
                                   : qobject_cast<QLabel*>(key) ? QStringLiteral("the page counter")
                                                                : static_cast<QPushButton*>(key)->text());
    }

    // The tools panel's file list and its title's icons take a click as the windows lie now.
    void checkPanelInReach(const QString& when) {
        const frmTools* tools = Forms::find<frmTools>();
        for (QWidget* control :
             {static_cast<QWidget*>(tools->lstFiles), static_cast<QWidget*>(tools->imgResize),
              static_cast<QWidget*>(tools->imgClose)})
            if (control->isVisible() && !reachable(control))
                faults << QStringLiteral("%1: the tools panel's %2 is covered")
                              .arg(when, control == tools->lstFiles ? QStringLiteral("file list")
                                                                    : QStringLiteral("title icon"));
    }

    // A window's roll-up and close icons take a click as the windows lie now, also where its frame
    // scrolls it sideways.
    void checkTitleIconsInReach(const ChildWindow* w, const QString& when) {
        for (QLabel* icon : {w->imgResize, w->imgClose})
            if (icon && icon->isVisible() && !reachable(icon))
                faults << QStringLiteral("%1: its %2 icon is out of reach")
                              .arg(when,
                                   icon == w->imgClose ? QStringLiteral("close") : QStringLiteral("roll-up"));
    }

    // A window's scroll bars (its frame's and its own) take a click as the windows lie now.
    void checkScrollBarsInReach(const ChildWindow* w, const QString& when) {
        for (QScrollBar* bar : w->outer()->findChildren<QScrollBar*>())
            if (bar->isVisible() && !reachable(bar))
                faults << QStringLiteral("%1: a scroll bar of it is out of reach").arg(when);
    }

    // A window dragged by `handle` (its title) by `by` pixels and dropped: inside the main window's
    // area or brought back into it, its title icons and scroll bars are in reach, and it lies beside
    // the tools panel, not over it.
    void dragAndCheck(ChildWindow* w, QWidget* handle, QPoint by, const QString& when) {
        w->bringToFront();
        QApplication::processEvents();
        const QPoint grab = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grab);
        QTest::mouseMove(handle, grab + by);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + by);
        QApplication::processEvents();
        QApplication::processEvents();
        const QWidget* area = w->outer()->parentWidget();
        if (!QRect(QPoint(), area->size()).contains(w->outer()->geometry()))
            faults << QStringLiteral("%1: it lies at %2,%3 %4 x %5 px in an area of %6 x %7 px")
                          .arg(when)
                          .arg(w->outer()->x())
                          .arg(w->outer()->y())
                          .arg(w->outer()->width())
                          .arg(w->outer()->height())
                          .arg(area->width())
                          .arg(area->height());
        checkTitleIconsInReach(w, when);
        checkScrollBarsInReach(w, when);
        if (w->outer()->geometry().intersects(Forms::find<frmTools>()->outer()->geometry()))
            faults << QStringLiteral("%1: it lies over the tools panel").arg(when);
    }
    // Dragged down and right, then up and left, each time past the area's edges.
    void dragBothWays(ChildWindow* w, QWidget* handle, const QString& name) {
        const QSize area = w->outer()->parentWidget()->size();
        dragAndCheck(w, handle, QPoint(area.width() / 2, area.height() / 2),
                     name + QStringLiteral(" dragged down and right"));
        dragAndCheck(w, handle, QPoint(-area.width(), -area.height()),
                     name + QStringLiteral(" dragged up and left"));
    }

    // The part of `control` (in its own pixels) that its frames show: a panel that scrolls may show
    // only its top.
    QRect shownPart(const QWidget* control) const {
        QRect shown = control->rect();
        for (const QWidget* frame = control->parentWidget(); frame && frame != main.get();
             frame = frame->parentWidget())
            shown &= QRect(control->mapFrom(frame, QPoint()), frame->size());
        return shown;
    }
    // Whether a click on the centre of `control` reaches it as the windows lie now (the centre of its
    // part that its frames show).
    bool reachable(QWidget* control) const {
        const QRect shown = shownPart(control);
        if (shown.isEmpty()) return false;
        const QPoint centre = control->mapToGlobal(shown.center());
        QWidget* under = main->childAt(main->mapFromGlobal(centre));
        return under && (under == control || control->isAncestorOf(under));
    }

    // Walks a window in front of the others.
    void walk(ChildWindow* w, const QString& where) {
        ASSERT_TRUE(w) << where.toStdString();
        w->bringToFront();
        faults << walker.over(w, where);
    }
    // The main window with that window in front, as a picture for the manual, at 16 points on the
    // small screen, when TARNOVISTA_DOCS_DIR names a folder.
    void picture(const QString& file) {
        const QString folder = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (folder.isEmpty() || !GetParam().desktop() || DesktopDpi() != 171 ||
            qRound(screen->size().width() * screen->devicePixelRatio()) != 1366)
            return;
        QApplication::processEvents();
        EXPECT_TRUE(main->grab().save(QDir(folder).filePath(file))) << file.toStdString();
    }
    template <class T, class... Args> void walkAndClose(const QString& where, Args&&... args) {
        T* w = Forms::get<T>(std::forward<Args>(args)...);
        walk(w, where);
        if (Forms::find<T>()) w->unloadAtOnce();
    }

    // The data window's graph keeps room for its plot inside its pane, in view as the windows lie, and
    // its pane spans the window.
    void checkGraphPane(const QString& when) {
        const uint8_t slot = Workspace::get().CurGridSlot;
        const ChartView* chart = grid->TChartMain[slot];
        const QWidget* pane = grid->picGraph[slot];
        const int shown = shownPart(chart).height();
        if (!chart->isVisible() || shown < 3 * chart->fontMetrics().height() + 60)
            faults << QStringLiteral("%1: the chart shows %2 px of its %3 px height")
                          .arg(when)
                          .arg(shown)
                          .arg(chart->height());
        // (laid out for its pane, not cut by it)
        if (!QRect(QPoint(), pane->size()).contains(chart->geometry()))
            faults << QStringLiteral("%1: the chart is %2 x %3 px in a pane of %4 x %5 px")
                          .arg(when)
                          .arg(chart->width())
                          .arg(chart->height())
                          .arg(pane->width())
                          .arg(pane->height());
        const QWidget* body = pane->parentWidget();
        if (pane->width() + 8 < body->width())
            faults << QStringLiteral("%1: the graph pane is %2 px wide in %3 px")
                          .arg(when)
                          .arg(pane->width())
                          .arg(body->width());
        // The bar of a container that scrolls up and down is in view (also where the window's frame
        // scrolls the window sideways) and takes a click.
        for (QScrollBar* bar :
             body->parentWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && !reachable(bar))
                faults << QStringLiteral("%1: the bar that scrolls the graph and the grid is out of reach")
                              .arg(when);
    }

    // The data window's container frame, its bar and the panes' container in it.
    struct PaneFrame {
        QWidget* frame = nullptr;
        QWidget* body = nullptr;
        QScrollBar* bar = nullptr;
    };
    PaneFrame paneFrame() const {
        QWidget* body = grid->picGridMain;
        QWidget* frame = body->parentWidget();
        return {frame, body, frame->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)};
    }
    // The handle and the track of a bar as its style draws them.
    static std::pair<QRect, QRect> handleAndTrack(const QScrollBar* bar) {
        QStyleOptionSlider o;
        o.initFrom(bar);
        o.orientation = bar->orientation();
        o.minimum = bar->minimum();
        o.maximum = bar->maximum();
        o.sliderPosition = bar->sliderPosition();
        o.sliderValue = bar->value();
        o.singleStep = bar->singleStep();
        o.pageStep = bar->pageStep();
        o.upsideDown = bar->invertedAppearance();
        if (bar->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
        const QStyle* style = bar->style();
        return {style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar),
                style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, bar)};
    }
    // Where the data window's container scrolls in its frame, the bar's handle stands where the part
    // shown stands: at its track's foot while the container's foot is shown, at its top while its
    // top is.
    void checkPaneBar(const QString& when) {
        const PaneFrame f = paneFrame();
        if (!f.bar || !f.bar->isVisible()) return;
        const auto [handle, track] = handleAndTrack(f.bar);
        const bool foot = f.body->geometry().bottom() == f.frame->height() - 1, top = f.body->y() == 0;
        if ((foot && handle.bottom() != track.bottom()) || (top && handle.top() != track.top()))
            faults
                << QStringLiteral(
                       "%1: the container shows its %2 (at %3 px in a frame %4 px high) but its bar's handle "
                       "stands at %5 to %6 px of its track's %7 to %8 px")
                       .arg(when, foot ? QStringLiteral("foot") : QStringLiteral("top"))
                       .arg(f.body->y())
                       .arg(f.frame->height())
                       .arg(handle.top())
                       .arg(handle.bottom())
                       .arg(track.top())
                       .arg(track.bottom());
    }
    // The header and the rows of readings of the current grid that a user reads whole as the windows
    // lie: inside the part of the container its frame shows, above a graph pane over the grid.
    int gridRowsShown() const {
        const uint8_t slot = Workspace::get().CurGridSlot;
        const FlexGrid* cells = grid->MSHGridMain[slot];
        const QWidget* frame = paneFrame().frame;
        const QRect shown = QRect(cells->mapFrom(frame, QPoint()), frame->size()) & cells->rect();
        int bottom = std::min(shown.bottom(), cells->viewport()->geometry().bottom());
        if (const QWidget* graph = grid->picGraph[slot]; graph->isVisible()) {
            const QRect over(cells->mapFrom(graph->parentWidget(), graph->pos()), graph->size());
            if (over.intersects(shown)) bottom = std::min(bottom, over.top() - 1);
        }
        const int cellsTop = cells->viewport()->geometry().top();
        const int header = Twips::toPx(cells->RowHeight(0));
        int rows = cellsTop - header >= shown.top() && cellsTop - 1 <= bottom ? 1 : 0;
        for (int row = cells->TopRow(); row < cells->Rows(); ++row) {
            const int y = cellsTop + cells->rowViewportPosition(row);
            if (y + cells->rowHeight(row) - 1 > bottom) break;
            if (y >= shown.top()) ++rows;
        }
        return rows;
    }
    // Scrolled up to the grid by the wheel over the container, the grid shows its header and three
    // rows of readings at least above the graph; scrolled down again, the graph is back in view.
    // The wheel turned over the data window's container, up (1) or down (-1), until its frame shows
    // its top or its foot.
    void turnPaneWheel(int notches) {
        const PaneFrame f = paneFrame();
        for (int k = 0; k < 40 && f.bar->isVisible(); ++k) {
            const int before = f.bar->value();
            const QPoint at = f.frame->rect().center();
            QWheelEvent wheel(at, f.frame->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f.frame, &wheel);
            if (f.bar->value() == before) break;
        }
        QApplication::processEvents();
    }
    void checkGridScrolledIntoView(const QString& when) {
        turnPaneWheel(1);
        checkPaneBar(when + QStringLiteral(", scrolled up to the grid"));
        if (const int rows = gridRowsShown(); rows < 4)
            faults << QStringLiteral("%1: scrolled up to the grid, it shows %2 of its header and three rows")
                          .arg(when)
                          .arg(rows);
        turnPaneWheel(-1);
        checkPaneBar(when + QStringLiteral(", scrolled down to the graph"));
    }
    // The graph closed by its pane's close icon: the container takes its frame's height again and
    // the grid pane the container's room, its rows down to the container's foot.
    void checkGraphClosed() {
        const uint8_t slot = Workspace::get().CurGridSlot;
        QLabel* close = grid->imgGraphTools[slot * 7 + 6];
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QApplication::processEvents();
        const PaneFrame f = paneFrame();
        const QWidget* pane = grid->picGrid[slot];
        const int reserve =
            Twips::toPx(Workspace::get().slot(slot).FileInfo.ExtraMode != 0 ? PaneLayout::StripReserve
                                                                            : PaneLayout::SideReserve);
        if (grid->picGraph[slot]->isVisible() || f.bar->isVisible() ||
            f.body->height() != f.frame->height() ||
            pane->geometry().bottom() + 1 < f.body->height() - reserve - 2)
            faults << QStringLiteral(
                          "the graph closed: the grid pane ends at %1 px in a container %2 px high "
                          "(its frame %3 px high%4)")
                          .arg(pane->geometry().bottom() + 1)
                          .arg(f.body->height())
                          .arg(f.frame->height())
                          .arg(f.bar->isVisible() ? QStringLiteral(", its bar shown") : QString());
    }

    // The statistics boxes of the data window's header show their text whole, inside their white
    // edge, and the edge whole inside the header.
    void checkStatisticsBoxes() {
        for (size_t k = 0; k < grid->txtStats.size(); ++k) {
            const QLineEdit* box = grid->txtStats[k];
            const QRect edge = grid->shpStats[k]->geometry();
            if (box->height() < box->fontMetrics().height())
                faults << QStringLiteral("statistics box %1 is %2 px high for a %3 px line")
                              .arg(k)
                              .arg(box->height())
                              .arg(box->fontMetrics().height());
            if (!edge.adjusted(1, 1, -1, -1).contains(box->geometry()) ||
                !grid->picMyToolbar->rect().contains(edge))
                faults << QStringLiteral("statistics box %1 covers its edge or is cut").arg(k);
        }
    }

    // The message window with the longest texts the program composes: the firmware refusals and the
    // question with their added lines, and the failures that name a path. Every line of each is in
    // view or one scroll of its bar away, and its buttons take a click.
    void checkMessageTexts() {
        const auto& t = LanguageManager::LangText();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The demo's firmware file: its header, the data mark and 256 data lines.
        QFile demo(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/demo-firmware.fw"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = demo.readAll().split('\n');
        const auto firmware = [&](int keep) {
            const QString path = dir.filePath(QStringLiteral("cut-%1.fw").arg(keep));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines.mid(0, keep).join('\n') + '\n');
            file.close();
            return FirmwareFile::ReadFile(path);
        };
        const FirmwareFile::ReadResult empty = firmware(2);
        const FirmwareFile::ReadResult cut = firmware(50);
        ASSERT_FALSE(empty.ok());
        ASSERT_TRUE(cut.ok());
        // (a folder that is not there)
        const QString folderPath =
            dir.filePath(QStringLiteral("measurements of the north site/2026/"
                                        "second campaign, after the repair of the pump/"));
        const GridShared::FileResult notSaved =
            GridShared::WriteDataFile(Workspace::get().slot(Workspace::get().CurGridSlot), folderPath,
                                      QStringLiteral("RUN-1 of the north site after the repair"), {});
        ASSERT_FALSE(notSaved.ok);
        const auto notice = [](int16_t kind, const QString& title, const QString& text) {
            General::MessageRequest r;
            r.kind = kind;
            r.title = title;
            r.text = text;
            return r;
        };
        using namespace General::MessageKind;
        General::MessageRequest question =
            FirmwareUpgrade::Question(FirmwareFile::UpgradePlan(cut.firmware, 11).note);
        question.wait = false;
        // The text receiver closed over received text not saved: three buttons.
        General::MessageRequest receiverQuestion =
            notice(Question | ExtraButton | SecondExtraButton, t[Txt::ReceiverTitle],
                   t[Txt::ReceiverUnsavedText] + QStringLiteral("\r\n") + t[Txt::ReceiverUnsavedQuestion]);
        receiverQuestion.secondCaption = t[Txt::UnsavedSave];
        receiverQuestion.extraCaption = t[Txt::UnsavedDiscard];
        receiverQuestion.closeCaption = t[Txt::Cancel];
        const General::MessageRequest texts[] = {
            notice(Error, t[Txt::UpgradeFailedTitle],
                   t[Txt::UpgradeBadFile] + QStringLiteral("\r\n") + empty.reason),
            question,
            notice(Error, t[Txt::UpgradeFailedTitle], notSaved.failure),
            notice(Error, t[Txt::UpgradeFailedTitle],
                   LanguageManager::TextWith(
                       Txt::NotSaved,
                       {folderPath + QStringLiteral("RUN-1 of the north site after the repair.dat"),
                        LanguageManager::TextWith(
                            Txt::PictureNotCopied,
                            {QStringLiteral("RUN-1_0001.jpg, RUN-1_0002.jpg, RUN-1_0003.jpg"),
                             folderPath + QStringLiteral("RUN-1_Images"),
                             QStringLiteral("No space left on device")})})),
            notice(Notice, t[Txt::ToolsGetFirmwareFileFrom],
                   t[Txt::NoFirmwareAddress] + QStringLiteral("\r\n") + ConfigManager::ConfigPath()),
            notice(Error, t[Txt::UpgradeFailedTitle],
                   LanguageManager::TextWith(
                       Txt::NotSaved,
                       {folderPath + QStringLiteral("RUN-1 of the north site after the repair.dat"),
                        LanguageManager::TextWith(
                            Txt::PictureNotRead,
                            {folderPath + QStringLiteral("photographs of the pump/IMG_20261201_103000.jpg"),
                             QStringLiteral("Input/output error")})})),
            notice(Notice, t[Txt::SerialPortTitle],
                   LanguageManager::TextWith(Txt::SerialPortReplaced,
                                             {QStringLiteral("3"), QStringLiteral("1")})),
            notice(Warning, t[Txt::ReceiverTitle], t[Txt::ReceiverRateLost]),
            receiverQuestion,
        };
        frmError::InstallPresenter();
        for (const General::MessageRequest& r : texts) {
            General::ShowMessage(r);
            frmError* w = Forms::find<frmError>();
            ASSERT_TRUE(w);
            QApplication::processEvents();
            faults << CaptionFit::LinesOutOfView(w->lblErrorMsg, QRect(QPoint(), GetParam().shown()),
                                                 QStringLiteral("message window"));
            for (QPushButton* key : {w->xcmdClose, w->xcmdExtraKey, w->xcmdExtraKey2})
                if (key->isVisible() && !reachable(key))
                    faults << QStringLiteral("message window: %1 is out of reach").arg(key->text());
            w->unloadAtOnce();
            QApplication::processEvents();
        }
        frmError::RemovePresenter();
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
    }

    // The program settings scrolled to the foot of the page with the CSV options: its tabs stay in
    // view, and a click where another tab stands takes that tab.
    void checkTabsOverAScrolledPage(frmConfigSoft* dialog) {
        QTabWidget* tabs = dialog->atabConfig;
        std::vector<QScrollBar*> scrolled;
        // (left as the walk left it: the tab it ended on, the pages at their tops)
        const auto back = qScopeGuard([tabs, &scrolled, shown = tabs->currentIndex()] {
            for (QScrollBar* bar : scrolled) bar->setValue(0);
            tabs->setCurrentIndex(shown);
        });
        tabs->setCurrentWidget(tabs->widget(1));
        QApplication::processEvents();
        for (QWidget* up = dialog->achkCsvScans->parentWidget(); up && up != dialog; up = up->parentWidget())
            if (auto* frame = qobject_cast<QAbstractScrollArea*>(up)) {
                scrolled.push_back(frame->verticalScrollBar());
                frame->verticalScrollBar()->setValue(frame->verticalScrollBar()->maximum());
            }
        QApplication::processEvents();
        QTabBar* bar = tabs->tabBar();
        const QRect grid = bar->tabRect(2);
        QWidget* under = main->childAt(main->mapFromGlobal(bar->mapToGlobal(grid.center())));
        if (under != bar) {
            faults << QStringLiteral("program settings scrolled to its foot: the tab \"%1\" is out of view, "
                                     "%2 is where it stands")
                          .arg(bar->tabText(2), under ? QString::fromLatin1(under->metaObject()->className())
                                                      : QStringLiteral("nothing"));
            return;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, grid.center());
        if (tabs->currentIndex() != 2)
            faults << QStringLiteral(
                          "program settings scrolled to its foot: the tab \"%1\" does not take a click")
                          .arg(bar->tabText(2));
    }

    // The picture window's buttons stay where they stood when a picture is chosen, and Attach takes a
    // click where it stood.
    void checkPictureButtonsStay(frmGridImage* window) {
        window->bringToFront();
        QApplication::processEvents();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("point.png"));
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor(0x9A, 0xA4, 0xAC));
        ASSERT_TRUE(image.save(file));
        const std::array<QPushButton*, 4> keys = {window->xcmdImageGet, window->xcmdImageAdd,
                                                  window->xcmdImageDel, window->xcmdClose};
        std::array<QPoint, 4> before;
        for (size_t k = 0; k < keys.size(); ++k) before[k] = keys[k]->mapToGlobal(keys[k]->rect().center());
        TestSupport::FileDialogAnswers dialogs;
        dialogs.answers.push_back(file);
        window->xcmdImageGet->click();
        QApplication::processEvents();
        ASSERT_TRUE(window->ImageLoaded);
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k]->mapToGlobal(keys[k]->rect().center()) != before[k])
                faults << QStringLiteral("picture window: %1 moved when a picture was chosen")
                              .arg(keys[k]->text());
        QWidget* under = main->childAt(main->mapFromGlobal(before[1]));
        if (under != window->xcmdImageAdd) {
            faults << QStringLiteral("picture window: a click where %1 stood lands on %2")
                          .arg(window->xcmdImageAdd->text(),
                               under ? QString::fromLatin1(under->metaObject()->className())
                                     : QStringLiteral("nothing"));
            return;
        }
        const int16_t count = Workspace::get().slot(Workspace::get().CurGridSlot).ImageCount;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->rect().center());
        if (Workspace::get().slot(Workspace::get().CurGridSlot).ImageCount != count + 1)
            faults << QStringLiteral("picture window: %1 does not attach the picture")
                          .arg(window->xcmdImageAdd->text());
        window->xcmdImageDel->click();
    }

    std::optional<CaptionFit::FontScope> font;
    TestSupport::ProgramFolderScope folder;
    std::vector<QMenu*> popups;
    frmGrid* grid = nullptr;
    CaptionFit::Walk walker{QRect(QPoint(), GetParam().shown())};
    QStringList faults;
};

TEST_P(ClickReachTest, EveryControlOfEveryWindowAnswersAClickOnItsCentre) {
    ASSERT_NO_FATAL_FAILURE(reachUsersState());
    // The main window's tool strip shows its boxes without scrolling on a screen this wide.
    const auto* strip = qobject_cast<const QScrollArea*>(main->picMyMenu->parentWidget()->parentWidget());
    ASSERT_TRUE(strip);
    if (strip->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("the tool strip scrolls on a %1 px wide screen: it needs %2 px")
                      .arg(GetParam().shown().width())
                      .arg(main->picMyMenu->minimumWidth());
    // It keeps one row on these screens: its icons grow smaller before the boxes wrap under them, so
    // the windows below keep the height of a second row.
    if (main->lblUnit->y() > main->imgMainTools[0]->geometry().bottom())
        faults << QStringLiteral(
                      "the tool strip wraps to two rows on a %1 px wide screen, its icons %2 px wide")
                      .arg(GetParam().shown().width())
                      .arg(main->imgMainTools[0]->width());
    faults << walker.over(main->picMyMenu, QStringLiteral("tool strip"));
    faults << walker.over(main->picMySbar, QStringLiteral("status bar"));

    // (the graph as it comes up, before the walk scrolls the window's frames)
    checkGraphPane(QStringLiteral("data window"));
    checkPaneBar(QStringLiteral("data window"));
    picture(QStringLiteral("data-window-16pt.png"));
    checkGridScrolledIntoView(QStringLiteral("data window"));
    ASSERT_NO_FATAL_FAILURE(walk(grid, QStringLiteral("data window")));
    checkStatisticsBoxes();
    frmTools* tools = Forms::find<frmTools>();
    for (uint8_t group = 0; group < 4; ++group) {
        ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(group);
        tools->LoadTabContainer(group, ToolsShared::ToolGroupTab()[group]);
        ASSERT_NO_FATAL_FAILURE(walk(tools, QStringLiteral("tools panel, group %1").arg(group)));
    }
    // The object page's text box, of the text on the page, shows its frame whole.
    ToolsShared::ToolGroup() = ToolsShared::GroupReports;
    tools->LoadTabContainer(ToolsShared::GroupReports, 0);
    tools->bringToFront();
    faults << CaptionFit::FrameCut(tools->reportObject->txtString,
                                   QStringLiteral("tools panel, object page"));
    ASSERT_NO_FATAL_FAILURE(walk(Forms::find<frmReport>(), QStringLiteral("report editor")));
    // (pictured as it comes up: its frames scrolled back to their start)
    for (QScrollBar* bar : Forms::find<frmReport>()->outer()->findChildren<QScrollBar*>()) bar->setValue(0);
    checkScrollBarsInReach(Forms::find<frmReport>(), QStringLiteral("report editor as it came up"));
    picture(QStringLiteral("report-editor-16pt.png"));

    // The windows of the menus, each opened as the user opens it.
    struct Opened {
        QAction* action;
        QString where;
        std::function<ChildWindow*()> find;
    };
    const Opened menus[] = {
        {main->mnuConfigSoft, QStringLiteral("program settings"),
         [] { return Forms::find<frmConfigSoft>(); }},
        // (the instrument's settings are reached from the icons of the program settings' bar)
        {nullptr, QStringLiteral("instrument settings"),
         [] { return Forms::get<frmConfigDev>(Workspace::get()); }},
        {nullptr, QStringLiteral("lab-mode settings"),
         [] { return Forms::get<frmConfigLab>(Workspace::get()); }},
        {main->mnuHelpAboutSoft, QStringLiteral("about"), [] { return Forms::find<frmAbout>(); }},
        {nullptr, QStringLiteral("instrument information"), [] { return Forms::get<frmDevInfo>(); }},
        // (its menu entry serves the Bluetooth link only)
        {nullptr, QStringLiteral("text receiver"),
         [] { return Forms::get<frmTextTerminal>(Workspace::get()); }},
        {main->mnuWinLab, QStringLiteral("lab mode"), [] { return Forms::find<frmLabMode>(); }},
    };
    for (const Opened& o : menus) {
        if (o.action) o.action->trigger();
        QApplication::processEvents();
        ChildWindow* opened = o.find();
        // A settings dialog lower than the main window's area shows its OK and Cancel as it opens.
        if (!opened) {
            ADD_FAILURE() << o.where.toStdString() << " did not open";
            continue;
        }
        // Lab mode and the text receiver open beside the tools panel, which they leave uncovered
        // (scrolling sideways there where it is narrower than they ask); lab mode keeps beside it
        // when dragged past the area's edges.
        if (qobject_cast<frmLabMode*>(opened) || qobject_cast<frmTextTerminal*>(opened)) {
            checkPanelInReach(o.where + QStringLiteral(" opened"));
            checkScrollBarsInReach(opened, o.where + QStringLiteral(" opened"));
            checkTitleIconsInReach(opened, o.where + QStringLiteral(" opened"));
        }
        if (auto* lab = qobject_cast<frmLabMode*>(opened))
            dragBothWays(lab, lab->imgScreenBorder, QStringLiteral("lab mode"));
        if (auto* dialog = qobject_cast<SettingsDialog*>(opened))
            for (QWidget* key :
                 {static_cast<QWidget*>(dialog->xcmdOk), static_cast<QWidget*>(dialog->xcmdCancel)})
                if (!reachable(key))
                    faults << QStringLiteral("%1: %2 is out of view as it opens")
                                  .arg(o.where, static_cast<QPushButton*>(key)->text());
        ASSERT_NO_FATAL_FAILURE(walk(opened, o.where));
        if (o.where == QStringLiteral("program settings")) {
            checkTabsOverAScrolledPage(static_cast<frmConfigSoft*>(opened));
            // Scrolled back to its top, as it opens.
            for (QScrollBar* bar :
                 opened->parentWidget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
                bar->setValue(0);
            picture(QStringLiteral("settings-dialog-16pt.png"));
        }
        const QPointer<ChildWindow> alive(opened);
        if (alive) opened->unloadAtOnce();
    }
    ASSERT_NO_FATAL_FAILURE(checkPanelOpenedLast());
    grid->bringToFront();
    grid->mnuGridCellPopUpAddImage->trigger();
    if (frmGridImage* picture = Forms::find<frmGridImage>()) {
        ASSERT_NO_FATAL_FAILURE(walk(picture, QStringLiteral("picture window")));
        ASSERT_NO_FATAL_FAILURE(checkPictureButtonsStay(picture));
        ASSERT_NO_FATAL_FAILURE(walk(picture, QStringLiteral("picture window with a picture")));
        picture->unloadAtOnce();
    }
    ASSERT_NO_FATAL_FAILURE(checkMessageTexts());
    walkAndClose<frmConnect>(QStringLiteral("connect dialog"), Workspace::get());
    walkAndClose<frmBusy>(QStringLiteral("busy window"));
    // The service consoles, which no menu opens, at the desktop fonts of the test process.
    if (!GetParam().desktop()) {
        walkAndClose<Form1>(QStringLiteral("console"), Workspace::get());
        walkAndClose<frmDebug>(QStringLiteral("debug console"));
        walkAndClose<frmFactoryConfig>(QStringLiteral("factory console"));
    }

    // The main window shrunk and restored: the data window is laid out as before, back where it lay
    // beside the tools panel, whose icons it leaves uncovered, and the tools panel, lower than it asks
    // on these screens, takes the area's height again.
    const QSize restored = main->size();
    const QWidget* panel = Forms::find<frmTools>()->outer();
    const int panelAsks = Twips::toPx(9255); // the height the tools panel asks for
    // (the graph in view, where the walk scrolled the data window's container up to the grid: shown
    // at its foot, the container stays so as the window changes size)
    grid->bringToFront();
    turnPaneWheel(-1);
    main->resize(1000, 600);
    QApplication::processEvents();
    main->resize(restored);
    QApplication::processEvents();
    checkGraphPane(QStringLiteral("shrunk and restored"));
    checkPaneBar(QStringLiteral("shrunk and restored"));
    checkGridScrolledIntoView(QStringLiteral("shrunk and restored"));
    checkPanelInReach(QStringLiteral("shrunk and restored"));
    if (panel->height() < panelAsks && panel->geometry().bottom() + 1 < panel->parentWidget()->height())
        faults << QStringLiteral("shrunk and restored: the tools panel ends %1 px above the area's foot")
                      .arg(panel->parentWidget()->height() - panel->geometry().bottom() - 1);
    ASSERT_NO_FATAL_FAILURE(walk(grid, QStringLiteral("data window, shrunk and restored")));

    // The comment strip under the graph, from the data window's tool icon.
    grid->imgTools_Click(3);
    QApplication::processEvents();
    ASSERT_TRUE(grid->txtExtraInfo->isVisible());
    checkGraphPane(QStringLiteral("comment strip open"));
    checkPaneBar(QStringLiteral("comment strip open"));
    checkGridScrolledIntoView(QStringLiteral("comment strip open"));
    checkAreaKeepsItsWindows(QStringLiteral("comment strip open"));
    ASSERT_NO_FATAL_FAILURE(walk(grid, QStringLiteral("data window with the comment strip")));

    // The report editor dragged by its title past the area's edges and back: it keeps to the room
    // beside the tools panel, its close icon and the page's scroll bar in reach.
    {
        frmReport* report = Forms::find<frmReport>();
        ASSERT_TRUE(report);
        dragBothWays(report, report->lblFormTitle, QStringLiteral("report editor"));
        ASSERT_NO_FATAL_FAILURE(walk(report, QStringLiteral("report editor, dragged and brought back")));
    }

    // The data window dragged by its title until half of it lies past the main window's area's left
    // and lower edges, and dropped there: every part of it is in reach, its status row included.
    {
        QWidget* sub = grid->outer();
        const QWidget* area = sub->parentWidget();
        const QPoint before = sub->pos();
        QWidget* title = grid->lblFormTitle;
        const QPoint grab = title->rect().center();
        // (towards the side with more room, and down)
        const int across = sub->x() + sub->width() / 2 > area->width() / 2
                               ? -sub->x() - sub->width() / 2
                               : area->width() - sub->x() - sub->width() / 2;
        const QPoint to = grab + QPoint(across, area->height() - sub->y() - sub->height() / 2);
        QTest::mousePress(title, Qt::LeftButton, {}, grab);
        QTest::mouseMove(title, to);
        // (where it lies dropped, before it comes back inside the area)
        ASSERT_NE(sub->pos(), before);
        QTest::mouseRelease(title, Qt::LeftButton, {}, to);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(walk(grid, QStringLiteral("data window, dragged partly outside")));
    }
    checkGraphClosed();

    EXPECT_GT(walker.clicks(), 100);
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ClickReachTest,
                         ::testing::Values(Screen{9, {1600, 1000}}, Screen{12, {1600, 1000}},
                                           Screen{16, {1600, 1000}}, Screen{16, {1366, 768}}, Screen{0, {}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             if (info.param.desktop()) return std::string("AsTheDesktopMakesIt");
                             return QStringLiteral("P%1_%2x%3")
                                 .arg(info.param.points)
                                 .arg(info.param.size.width())
                                 .arg(info.param.size.height())
                                 .toStdString();
                         });

} // namespace
