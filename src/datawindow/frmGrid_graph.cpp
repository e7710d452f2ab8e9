// The data window's graph panes: their controls, their layout for a size, the pull back into the
// container after a drag, and their mouse handling (moved by the body or the title, resized by the
// right edge, the bottom edge or the corner).
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/PaneLayout.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graphs/GraphPaneLayout.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"
#include "platform/FlexGrid.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t StripTop = 0x1A2123, StripBottom = 0x635B49;
constexpr int IconSide = 32; // pixels: 480 twips

// The data window's graph tool pictures: 1..7 the drawings of icons 0..6 (zoom in, zoom out, zoom
// reset, colour by alarm, mean line, copy, close), 8 the dark button they are laid over.
QPixmap graphToolImage(int n) {
    QPixmap pixmap(IconSide, IconSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int s = IconSide, a = s / 4, b = s * 3 / 4, m = s / 2;
    if (n == 8) {
        p.setBrush(QColor(0x33, 0x3A, 0x40));
        p.setPen(QPen(QColor(0x70, 0x80, 0x88), 1));
        p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), 5, 5);
        return pixmap;
    }
    p.setPen(QPen(QColor(0xFD, 0xC6, 0x89), 2));
    p.setBrush(Qt::NoBrush);
    switch (n) {
    case 1: // zoom in: a lens with a plus
    case 2: // zoom out: a lens with a minus
        p.drawEllipse(QPointF(m - 2, m - 2), s / 5.0, s / 5.0);
        p.drawLine(m + 3, m + 3, b + 2, b + 2);
        p.drawLine(m - 6, m - 2, m + 2, m - 2);
        if (n == 1) p.drawLine(m - 2, m - 6, m - 2, m + 2);
        break;
    case 3: // zoom reset: a frame
        p.drawRect(a, a, b - a, b - a);
        break;
    case 4: // colour by alarm: three bars, the tallest in the alarm colour
        for (int i = 0; i < 3; ++i) {
            if (i == 2) p.setPen(QPen(QColor(0xE0, 0x40, 0x40), 2));
            p.drawLine(a + i * 7, b, a + i * 7, b - (i + 1) * 5);
        }
        break;
    case 5: // mean line: a dashed line across a zigzag
        p.drawPolyline(QPolygon({QPoint(a, b), QPoint(a + 5, a), QPoint(m + 2, b - 3), QPoint(b, a + 2)}));
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.drawLine(a - 2, m, b + 2, m);
        break;
    case 6: // copy: two sheets
        p.drawRect(a - 2, a - 2, s / 3, s / 3);
        p.drawRect(a + 5, a + 5, s / 3, s / 3);
        break;
    default: // close: a cross
        p.drawLine(a, a, b, b);
        p.drawLine(b, a, a, b);
        break;
    }
    return pixmap;
}

void place(QWidget* w, const GraphPaneLayout::Rect& r) {
    w->setGeometry(Twips::toPx(r.left), Twips::toPx(r.top), Twips::toPx(r.width), Twips::toPx(r.height));
}

// The buttons of a mouse event as 1 left, 2 right, 4 middle: for a move those held, else the one
// that went down or up.
int buttonCode(const QMouseEvent* mouse) {
    const Qt::MouseButtons held = mouse->type() == QEvent::MouseMove ? mouse->buttons() : mouse->button();
    return (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0) |
           (held & Qt::MiddleButton ? 4 : 0);
}

int buttonCode(Qt::MouseButton button) {
    return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
}

int shiftCode(const QMouseEvent* mouse) {
    const Qt::KeyboardModifiers m = mouse->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

int32_t twips(double px) {
    return static_cast<int32_t>(std::lround(Twips::fromPx(px)));
}
} // namespace

void frmGrid::buildGraphPane(FileSlot& fs) {
    PictureBox* pane = new PictureBox(picGridMain);
    picGraph[fs.Index] = pane;
    pane->hide();
    pane->setMouseTracking(true);
    pane->installEventFilter(this);
    picGraphTools[fs.Index] = new PictureBox(pane);
    picGraphTools[fs.Index]->setMouseTracking(true);
    picGraphTools[fs.Index]->installEventFilter(this);
    lblGraphTitle[fs.Index] = new QLabel(picGraphTools[fs.Index]);
    lblGraphTitle[fs.Index]->setTextFormat(Qt::PlainText);
    lblGraphTitle[fs.Index]->setAttribute(Qt::WA_TranslucentBackground);
    lblGraphTitle[fs.Index]->setStyleSheet(
        QStringLiteral("color: white; background: transparent; font-weight: bold;"));
    lblGraphTitle[fs.Index]->setMouseTracking(true);
    lblGraphTitle[fs.Index]->installEventFilter(this);
    for (int k = 0; k < GraphPaneLayout::IconCount; ++k) {
        QLabel* icon = new QLabel(picGraphTools[fs.Index]);
        imgGraphTools[fs.Index * 7 + k] = icon;
        icon->setFrameStyle(QFrame::NoFrame);
        icon->setMouseTracking(true);
        icon->installEventFilter(this);
    }
    ChartView* chart = new ChartView(pane);
    TChartMain[fs.Index] = chart;
    chart->setChart(&fs.Chart);
    chart->installEventFilter(this);
    connect(chart, &ChartView::clicked, this, [this, slot = fs.Index] { TChartMain_Click(slot); });
    connect(chart, &ChartView::pointClicked, this,
            [this, slot = fs.Index](int, int index, Qt::MouseButton button, int x, int y) {
                TChartMain_PointClick(slot, index, buttonCode(button), x, y);
            });
    connect(chart, &ChartView::doubleClicked, this, [this, slot = fs.Index] { TChartMain_DblClick(slot); });
    connect(chart, &ChartView::mouseDown, this, [this, slot = fs.Index](Qt::MouseButton button, int, int) {
        TChartMain_MouseDown(slot, buttonCode(button));
    });
    connect(chart, &ChartView::mouseMoved, this,
            [this, slot = fs.Index](int x, int y) { TChartMain_MouseMove(slot, x, y); });
    MSHGraphGrid[fs.Index] = new FlexGrid(pane);
    MSHGraphGrid[fs.Index]->hide();
    connect(MSHGraphGrid[fs.Index], &FlexGrid::DblClick, this,
            [this, slot = fs.Index] { MSHGraphGrid_DblClick(slot); });
    connect(MSHGraphGrid[fs.Index], &FlexGrid::MouseDown, this,
            [this, slot = fs.Index](int button, int, float, float) { MSHGraphGrid_MouseDown(slot, button); });
    MSHGraphGrid[fs.Index]->viewport()->installEventFilter(this);
    MSHGraphGrid[fs.Index]->viewport()->setMouseTracking(true);
    // As designed: laid out for a pane of 9000 x 5000, so a smaller pane shows its parts clipped.
    const double strip = GraphPaneLayout::StripShare(Twips::Scale());
    const GraphPaneLayout::Parts parts = GraphPaneLayout::PartsFor(9000, 5000, false, strip);
    place(picGraphTools[fs.Index],
          {0, 0, parts.stripWidth, static_cast<int32_t>(std::lround(GraphPaneLayout::StripHeight * strip))});
    place(lblGraphTitle[fs.Index], parts.title);
    for (int k = 0; k < GraphPaneLayout::IconCount; ++k)
        place(imgGraphTools[fs.Index * 7 + k], parts.icons[k]);
    place(TChartMain[fs.Index], parts.chart);
}

void frmGrid::paintGraphStrip(FileSlot& fs) {
    PictureBox* strip = picGraphTools[fs.Index];
    strip->clear();
    VisualEffects::DrawGradient(strip->surface(), twips(strip->width()), twips(strip->height()), StripTop,
                                StripBottom, 1);
    strip->update();
}

void frmGrid::SetGraphTools(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    static constexpr int tips[7] = {Txt::GraphZoomIn,      Txt::GraphZoomOut,  Txt::GraphZoom100,
                                    Txt::GraphColourAlarm, Txt::GraphMeanLine, Txt::GraphCopy,
                                    Txt::GraphClose};
    const QPixmap back = graphToolImage(8);
    for (int k = 0; k < GraphPaneLayout::IconCount; ++k) {
        QLabel* icon = imgGraphTools[fs.Index * 7 + k];
        icon->setPixmap(ImageLists::Overlay(back, graphToolImage(k + 1)));
        icon->setFrameStyle(QFrame::NoFrame);
        icon->setToolTip(LanguageManager::LangText()[tips[k]]);
        if (k <= 4) {
            icon->setVisible(true);
            icon->setEnabled(true);
        }
    }
    PictureBox* strip = picGraphTools[fs.Index];
    strip->setGeometry(0, strip->y(), std::max(picGraph[fs.Index]->width() - Twips::toPx(120), 1),
                       strip->height());
    paintGraphStrip(fs);
}

void frmGrid::ResizeGraph(uint8_t index, int32_t width, int32_t height) {
    if (index >= GridShared::SlotCount) return;
    const bool scan = ws_.slot(index).GraphInfo.IsScan;
    if (!fittingAnySize_ && !GraphPaneLayout::Layout(width, height, scan)) return;
    const GraphPaneLayout::Parts parts =
        GraphPaneLayout::PartsFor(width, height, scan, GraphPaneLayout::StripShare(Twips::Scale()));
    picGraph[index]->resize(Twips::toPx(width), Twips::toPx(height));
    PictureBox* strip = picGraphTools[index];
    strip->resize(Twips::toPx(parts.stripWidth), strip->height());
    place(lblGraphTitle[index], parts.title);
    paintGraphStrip(ws_.slot(index));
    for (int k = 0; k < GraphPaneLayout::IconCount; ++k) place(imgGraphTools[index * 7 + k], parts.icons[k]);
    place(TChartMain[index], parts.chart);
    place(MSHGraphGrid[index], parts.table);
    MSHGraphGrid[index]->setEnabled(parts.tableShown);
    MSHGraphGrid[index]->setVisible(parts.tableShown);
}

void frmGrid::AdjustGraphSize(uint8_t index) {
    if (index >= GridShared::SlotCount) return;
    PictureBox* pane = picGraph[index];
    const GraphPaneLayout::Rect at{twips(pane->x()), twips(pane->y()), twips(pane->width()),
                                   twips(pane->height())};
    const GraphPaneLayout::Placement p =
        GraphPaneLayout::Adjusted(at, {twips(picGridMain->width()), twips(picGridMain->height())},
                                  ws_.slot(index).FileInfo.ExtraMode != 0, GridWinState());
    pane->move(Twips::toPx(p.left), Twips::toPx(p.top));
    if (!p.relayout) return;
    // The chart and side table follow the pane's width; their tops and heights stay.
    const GraphPaneLayout::Parts parts = GraphPaneLayout::PartsFor(
        at.width, at.height, ws_.slot(index).GraphInfo.IsScan, GraphPaneLayout::StripShare(Twips::Scale()));
    ChartView* chart = TChartMain[index];
    chart->resize(Twips::toPx(parts.chart.width), chart->height());
    FlexGrid* table = MSHGraphGrid[index];
    table->setGeometry(Twips::toPx(parts.table.left), table->y(), Twips::toPx(parts.table.width),
                       table->height());
    table->setEnabled(parts.tableShown);
    table->setVisible(parts.tableShown);
}

void frmGrid::PlaceFirstGraph(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    const GraphPaneLayout::Size room = GraphPaneLayout::RoomForFirstGraph();
    QWidget* w = outer();
    const QWidget* area = w->parentWidget();
    const int needWidth = std::max(Twips::toPx(room.width) - picGridMain->width(), 0);
    const int needHeight = std::max(Twips::toPx(room.height) - picGridMain->height(), 0);
    if (GridWinState() == WinState::Open && !maximized() && (needWidth > 0 || needHeight > 0)) {
        // Grown within the main window's area, moved back into it where the growth passes its edge.
        QRect r(w->pos(), w->size() + QSize(needWidth, needHeight));
        if (area) {
            r.setSize(r.size().boundedTo(area->size()).expandedTo(w->size()));
            r.moveLeft(std::clamp(r.left(), 0, area->width() - r.width()));
            r.moveTop(std::clamp(r.top(), 0, area->height() - r.height()));
        }
        w->setGeometry(r);
    }
    const GraphPaneLayout::Rect at = GraphPaneLayout::FirstPlacement(
        {twips(picGridMain->width()), twips(picGridMain->height())}, gridRowsHeight(fs.Index));
    PictureBox* pane = picGraph[fs.Index];
    pane->setEnabled(true);
    pane->setVisible(true);
    place(pane, at);
}

int32_t frmGrid::gridRowsHeight(uint8_t slot) const {
    if (slot >= GridShared::SlotCount) return 0;
    const FlexGrid* grid = MSHGridMain[slot];
    // The pane's inset and a scroll bar under the rows; the rows are counted only as far as the
    // container reaches (a file may have thousands).
    const int32_t limit = twips(picGridMain->height());
    int32_t height = PaneLayout::GridInset + twips(grid->horizontalScrollBar()->sizeHint().height()) +
                     twips(2 * grid->frameWidth());
    for (int row = 0; row < grid->Rows() && height <= limit; ++row) height += grid->RowHeight(row);
    return height;
}

void frmGrid::GraphClosed(uint8_t slot) {
    if (slot >= GridShared::SlotCount) return;
    picGraph[slot]->setEnabled(false);
    picGraph[slot]->setVisible(false);
    if (slot == ws_.CurGridSlot) followPaneNeed();
    PictureBox* pane = picGrid[slot];
    const bool strip = ws_.slot(slot).FileInfo.ExtraMode != 0;
    const int height = PaneFrameLayout::GridWithoutGraph(
        pane->y(), pane->height(), gridLowered_[slot], picGridMain->height(),
        Twips::toPx(strip ? PaneLayout::StripReserve : PaneLayout::SideReserve));
    gridLowered_[slot] = false;
    if (height != pane->height())
        ResizeGrid(slot, static_cast<int16_t>(twips(pane->width())), static_cast<int16_t>(twips(height)));
}

void frmGrid::keepPanesWhole(uint8_t slot, bool newTrace) {
    if (slot >= GridShared::SlotCount || GridWinState() != WinState::Open ||
        !ws_.slot(slot).GraphInfo.Present)
        return;
    // (a new graph may need more room than the container has)
    if (slot == ws_.CurGridSlot) followPaneNeed();
    PictureBox* graph = picGraph[slot];
    const PictureBox* gridPane = picGrid[slot];
    const auto rect = [](const QWidget* w) {
        return GraphPaneLayout::Rect{twips(w->x()), twips(w->y()), twips(w->width()), twips(w->height())};
    };
    const GraphPaneLayout::Size box{twips(picGridMain->width()), twips(picGridMain->height())};
    // (the grid's header and least rows, rounded up to whole twips)
    const auto leastRows = static_cast<int32_t>(std::ceil(Twips::fromPx(gridLeast(slot))));
    if (newTrace && box.height - twips(graph->height()) >= std::max(GraphPaneLayout::GridRoom, leastRows)) {
        // The pane stays where the user left it; the grid pane takes the height it leaves.
        ResizeGrid(slot, static_cast<int16_t>(twips(gridPane->width())),
                   static_cast<int16_t>(box.height - twips(graph->height())));
        graph->raise();
        return;
    }
    const bool extras = ws_.slot(slot).FileInfo.ExtraMode != 0;
    const int32_t least = GraphPaneLayout::LeastFittedHeight(box, extras, leastRows);
    const QRect g = graph->geometry(), r = gridPane->geometry();
    const bool sideBySide = r.left() > g.right() || g.left() > r.right();
    // A pane the fit made lower than it is laid out grows back as the container does; a pane taller
    // than the fit makes it that leaves the grid less than its room above (a strip came under it in a
    // low container) is fitted again.
    const bool lowered = twips(g.height()) + Twips::fromPx(1) < least;
    const bool crowding = !sideBySide &&
                          twips(g.top() - r.top()) < std::max(GraphPaneLayout::GridRoom, leastRows) &&
                          twips(g.height()) > least + Twips::fromPx(1);
    if (!newTrace && !lowered && !crowding && QRect(QPoint(), picGridMain->size()).contains(g)) {
        // A pane inside the container stays; the grid pane above it ends where it begins (and one
        // the fit lowered grows back to it).
        if (!sideBySide && r.top() < g.top() && (r.bottom() >= g.top() || gridLowered_[slot])) {
            ResizeGrid(slot, static_cast<int16_t>(twips(r.width())),
                       static_cast<int16_t>(twips(g.top() - r.top())));
            gridLowered_[slot] = true;
        }
        graph->raise();
        return;
    }
    const GraphPaneLayout::Rect before = rect(graph);
    const GraphPaneLayout::Panes p =
        GraphPaneLayout::KeptWhole(before, rect(gridPane), box, extras, newTrace, leastRows);
    // Laid out whatever its size: a pane lowered by the fit below what a drag allows still shows its
    // strip and chart whole.
    if (Twips::toPx(p.graph.width) != graph->width() || Twips::toPx(p.graph.height) != graph->height()) {
        const QScopedValueRollback<bool> anySize(fittingAnySize_, true);
        ResizeGraph(slot, p.graph.width, p.graph.height);
    }
    if (Twips::toPx(p.graph.left) != graph->x() || Twips::toPx(p.graph.top) != graph->y())
        graph->move(Twips::toPx(p.graph.left), Twips::toPx(p.graph.top));
    int32_t gridHeight = newTrace ? box.height - p.graph.height : p.gridHeight;
    // A grid pane the fit lowered grows back to the graph pane's top.
    if (gridHeight < 0 && gridLowered_[slot] && !sideBySide && r.top() < graph->y())
        gridHeight = p.graph.top - twips(r.top());
    if (gridHeight >= 0) {
        ResizeGrid(slot, static_cast<int16_t>(twips(gridPane->width())), static_cast<int16_t>(gridHeight));
        gridLowered_[slot] = true;
    }
    // The graph pane stands in front of the grid pane it may overlap.
    graph->raise();
}

void frmGrid::ShowGraph(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    lblGraphTitle[fs.Index]->setText(fs.GraphInfo.Title);
    PictureBox* pane = picGraph[fs.Index];
    {
        // Its parts laid out for the pane as it stands, whatever its size: a pane the fit placed lower
        // than a drag allows shows its chart whole, not cut at the pane's edge.
        const QScopedValueRollback<bool> anySize(fittingAnySize_, true);
        ResizeGraph(fs.Index, twips(pane->width()), twips(pane->height()));
    }
    pane->setEnabled(true);
    pane->setVisible(true);
    pane->raise();
    ShowGraphGrid(fs);
}

void frmGrid::picGraph_MouseDown(uint8_t, int, int, float x, float y) {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    ws_.slot(slot).GraphGrabX = static_cast<int32_t>(std::lround(x));
    ws_.slot(slot).GraphGrabY = static_cast<int32_t>(std::lround(y));
}

void frmGrid::lblGraphTitle_MouseDown(uint8_t index, int button, int shift, float x, float y) {
    picGraph_MouseDown(index, button, shift, x, y);
    if (index < GridShared::SlotCount) picGraph[index]->raise();
}

namespace {
// Keeps the pointer, the zone and the pane's size of a move without a button: a drag starts from them.
void recordHover(FileSlot& fs, uint8_t mode, float x, float y, const QWidget* pane) {
    using namespace GraphShared;
    fs.GraphDragMode = mode;
    fs.GraphDownX = static_cast<int32_t>(std::lround(x));
    fs.GraphDownY = static_cast<int32_t>(std::lround(y));
    fs.GraphSavedWidth = twips(pane->width());
    fs.GraphSavedHeight = twips(pane->height());
}
} // namespace

void frmGrid::moveGraph(PictureBox* pane, double x, double y) {
    using namespace GraphShared;
    const uint8_t slot = ws_.CurGridSlot;
    pane->setCursor(Qt::ArrowCursor);
    const double left = Twips::fromPx(pane->x()) + x - ws_.slot(slot).GraphGrabX;
    const double top = Twips::fromPx(pane->y()) + y - ws_.slot(slot).GraphGrabY;
    pane->move(Twips::toPx(left), Twips::toPx(top));
    DoEvents();
}

void frmGrid::picGraph_MouseMove(uint8_t, int button, int, float x, float y) {
    using namespace GraphShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || maximized()) return;
    PictureBox* pane = picGraph[slot];
    if (button == 0) {
        const uint8_t mode =
            PaneLayout::EdgeMode(x, y, Twips::fromPx(pane->width()), Twips::fromPx(pane->height()));
        static constexpr Qt::CursorShape shapes[4] = {Qt::ArrowCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                                      Qt::SizeVerCursor};
        pane->setCursor(shapes[mode]);
        recordHover(ws_.slot(slot), mode, x, y, pane);
        return;
    }
    if (button != 1) return;
    const auto width = [&] {
        return static_cast<int32_t>(
            std::lround(ws_.slot(slot).GraphSavedWidth - (ws_.slot(slot).GraphDownX - x)));
    };
    const auto height = [&] {
        return static_cast<int32_t>(
            std::lround(ws_.slot(slot).GraphSavedHeight - (ws_.slot(slot).GraphDownY - y)));
    };
    switch (ws_.slot(slot).GraphDragMode) {
    case 1:
        ResizeGraph(slot, width(), height());
        break;
    case 2:
        ResizeGraph(slot, width(), ws_.slot(slot).GraphSavedHeight);
        break;
    case 3:
        ResizeGraph(slot, ws_.slot(slot).GraphSavedWidth, height());
        break;
    default:
        moveGraph(pane, x, y);
        break;
    }
}

void frmGrid::lblGraphTitle_MouseMove(uint8_t, int button, int, float x, float y) {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || maximized()) return;
    PictureBox* pane = picGraph[slot];
    if (button == 0) {
        pane->setCursor(Qt::SizeAllCursor);
        recordHover(ws_.slot(slot), 4, x, y, pane);
    } else if (button == 1) {
        moveGraph(pane, x, y);
    }
}

void frmGrid::picGraph_MouseUp(uint8_t, int, int, float, float) {
    AdjustGraphSize(ws_.CurGridSlot);
}

void frmGrid::lblGraphTitle_MouseUp(uint8_t, int, int, float, float) {
    AdjustGraphSize(ws_.CurGridSlot);
}

bool frmGrid::graphMouse(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (graphToolMouse(watched, event)) return true;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = buttonCode(mouse), shift = shiftCode(mouse);
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        const auto x = static_cast<float>(Twips::fromPx(mouse->position().x()));
        const auto y = static_cast<float>(Twips::fromPx(mouse->position().y()));
        if (watched == picGraph[slot]) {
            if (type == QEvent::MouseButtonPress) picGraph_MouseDown(slot, button, shift, x, y);
            if (type == QEvent::MouseMove) picGraph_MouseMove(slot, button, shift, x, y);
            if (type == QEvent::MouseButtonRelease) picGraph_MouseUp(slot, button, shift, x, y);
            return false;
        }
        if (watched == lblGraphTitle[slot]) {
            if (type == QEvent::MouseButtonPress) lblGraphTitle_MouseDown(slot, button, shift, x, y);
            if (type == QEvent::MouseMove) lblGraphTitle_MouseMove(slot, button, shift, x, y);
            if (type == QEvent::MouseButtonRelease) lblGraphTitle_MouseUp(slot, button, shift, x, y);
            return true;
        }
        // The pane's edge zones reach over the chart, the side table and the strip: a point there, or
        // any point of a drag that began there, belongs to the pane.
        QWidget* child = qobject_cast<QWidget*>(watched);
        const bool over = watched == TChartMain[slot] || watched == picGraphTools[slot] ||
                          watched == MSHGraphGrid[slot]->viewport();
        if (!over || slot != ws_.CurGridSlot) continue;
        PictureBox* pane = picGraph[slot];
        const QPointF at = child->mapTo(pane, mouse->position().toPoint());
        const bool zone =
            PaneLayout::EdgeMode(Twips::fromPx(at.x()), Twips::fromPx(at.y()), Twips::fromPx(pane->width()),
                                 Twips::fromPx(pane->height())) != 0;
        if (graphDrag_ != slot && !(zone && (type == QEvent::MouseMove || button == 1))) {
            // Off the zones the pane's pointer goes back to the default.
            if (type == QEvent::MouseMove && button == 0 && ws_.slot(slot).GraphDragMode != 0) {
                pane->setCursor(Qt::ArrowCursor);
                ws_.slot(slot).GraphDragMode = 0;
            }
            return false;
        }
        if (type == QEvent::MouseButtonPress) graphDrag_ = slot;
        if (type == QEvent::MouseButtonRelease) graphDrag_ = -1;
        const auto px = static_cast<float>(Twips::fromPx(at.x())),
                   py = static_cast<float>(Twips::fromPx(at.y()));
        if (type == QEvent::MouseButtonPress) picGraph_MouseDown(slot, button, shift, px, py);
        if (type == QEvent::MouseMove) picGraph_MouseMove(slot, button, shift, px, py);
        if (type == QEvent::MouseButtonRelease) picGraph_MouseUp(slot, button, shift, px, py);
        return true;
    }
    return false;
}

// ---- Tool icons ----

bool frmGrid::graphToolMouse(QObject* watched, QEvent* event) {
    const auto at = std::find(imgGraphTools.begin(), imgGraphTools.end(), watched);
    if (at == imgGraphTools.end()) return false;
    const auto index = static_cast<int16_t>(at - imgGraphTools.begin());
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = buttonCode(mouse), shift = shiftCode(mouse);
    const auto x = static_cast<float>(Twips::fromPx(mouse->position().x()));
    const auto y = static_cast<float>(Twips::fromPx(mouse->position().y()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        imgGraphTools_MouseDown(index, button, shift, x, y);
        break;
    case QEvent::MouseMove:
        imgGraphTools_MouseMove(index, button, shift, x, y);
        break;
    default: {
        imgGraphTools_MouseUp(index, button, shift, x, y);
        // A click is a left press and release on the same icon.
        if (button == 1 && (*at)->rect().contains(mouse->position().toPoint())) imgGraphTools_Click(index);
        break;
    }
    }
    return true;
}

void frmGrid::imgGraphTools_MouseDown(int16_t Index, int, int, float, float) {
    if (Index >= 0 && Index < static_cast<int16_t>(imgGraphTools.size()))
        imgGraphTools[Index]->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void frmGrid::imgGraphTools_MouseUp(int16_t Index, int, int, float, float) {
    if (Index >= 0 && Index < static_cast<int16_t>(imgGraphTools.size()))
        imgGraphTools[Index]->setFrameStyle(QFrame::NoFrame);
}

void frmGrid::imgGraphTools_MouseMove(int16_t, int, int, float, float) {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot < GridShared::SlotCount) picGraph[slot]->setCursor(Qt::ArrowCursor);
}

void frmGrid::imgGraphTools_Click(int16_t Index) {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    picGraph[slot]->raise();
    using Command = void (GraphPane::*)();
    static constexpr Command commands[7] = {
        &GraphPane::mnuGraphPopUpZoomIn_Click,  &GraphPane::mnuGraphPopUpZoomOut_Click,
        &GraphPane::mnuGraphPopUpZoom100_Click, &GraphPane::mnuGraphPopUpColorAlarm_Click,
        &GraphPane::mnuGraphPopUpMean_Click,    &GraphPane::mnuGraphPopUpCopy_Click,
        &GraphPane::mnuGraphPopUpClose_Click};
    const int k = Index - slot * 7;
    if (k >= 0 && k < 7) (graphPane->*commands[k])();
}

// ---- The chart's and the side table's mouse ----

void frmGrid::TChartMain_Click(uint8_t index) {
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot < GridShared::SlotCount) picGraph[slot]->raise();
}

void frmGrid::TChartMain_PointClick(uint8_t index, int32_t point, int button, int x, int y) {
    using namespace GraphShared;
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    ws_.ChartClickX = x;
    ws_.ChartClickY = y;
    if (button != 1 || slot >= GridShared::SlotCount) return;
    ws_.ChartClickPoint = point;
    ws_.ChartClickSlot = slot;
    TChartMain[slot]->setToolTip(PointTip(ws_.slot(slot), point, GridShared::IsGridRotated()));
}

void frmGrid::TChartMain_MouseDown(uint8_t index, int button) {
    (void)index;
    if (button != 2) return;
    graphPane->ShowGraphMenu();
}

void frmGrid::TChartMain_MouseMove(uint8_t index, int x, int y) {
    using namespace GraphShared;
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    picGraph[slot]->setCursor(Qt::ArrowCursor);
    if (std::abs(ws_.ChartClickX - x) > 8 || std::abs(ws_.ChartClickY - y) > 8)
        TChartMain[slot]->setToolTip(QString());
}

void frmGrid::TChartMain_DblClick(uint8_t index) {
    using namespace GraphShared;
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    // Only a point clicked in the graph shown now, and only one that shows an entry of its table.
    if (slot >= GridShared::SlotCount || ws_.ChartClickPoint < 0 || ws_.ChartClickSlot != slot) return;
    const std::optional<int32_t> entry = EntryOfPoint(ws_.slot(slot), ws_.ChartClickPoint);
    if (!entry) return;
    const GraphPt& pt = ws_.slot(slot).GraphPts[static_cast<size_t>(*entry)];
    // The source row and the one above it (never the label row), the source row at the top.
    const auto select = [](FlexGrid* grid, int32_t row, int32_t col) {
        if (row < 1 || col < 1 || row >= grid->Rows() || col >= grid->Cols()) return;
        grid->SetCol(col);
        grid->SetRow(std::max(row - 1, 1));
        grid->SetColSel(col);
        grid->SetRowSel(row);
        grid->SetLeftCol(col);
        grid->SetTopRow(row);
    };
    if (ws_.slot(slot).GraphInfo.IsScan) {
        // Row r of the side table shows entry r - 1.
        select(MSHGraphGrid[slot], pt.Col + 1, 1);
    } else {
        const GridCell cell = SourceCell(ws_.slot(slot).GraphInfo, pt, GridShared::IsGridRotated());
        select(MSHGridMain[slot], cell.row, cell.col);
    }
}

void frmGrid::MSHGraphGrid_DblClick(uint8_t index) {
    using namespace GraphShared;
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const std::optional<int32_t> point = PointOfEntry(ws_.slot(slot), MSHGraphGrid[slot]->Row() - 1);
    if (!point) return;
    // The label axis starts at the row's point and keeps its width.
    Chart& chart = ws_.slot(slot).Chart;
    chart.scroll(ChartAxisId::Bottom, -chart.range(ChartAxisId::Bottom).min);
    chart.scroll(ChartAxisId::Bottom, *point);
    TChartMain[slot]->update();
}

void frmGrid::MSHGraphGrid_MouseDown(uint8_t index, int button) {
    (void)index;
    const uint8_t slot = ws_.CurGridSlot;
    if (button == 2) graphPane->ShowTableMenu();
    if (slot < GridShared::SlotCount) picGraph[slot]->raise();
}
