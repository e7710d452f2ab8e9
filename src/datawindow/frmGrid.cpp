#include "datawindow/frmGrid.h"

#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/PaneLayout.h"
#include "data/ShownStatistics.h"
#include "datawindow/GridTexts.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graphs/GraphPaneLayout.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PanelWheel.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/PopupMenu.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QTabBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr int RectElement = CfgR::GridLeft; // and the three after it
// The statistics boxes' designed left and pitch on the tool bar.
constexpr int StatsLeft = 4080, StatsPitch = 1200;
constexpr int ToolbarTop = 330, ToolbarHeight = 850, TabStripTop = 1180, ContainerLeft = 60,
              ContainerTop = 1570, StatusHeight = 330, IconWidth = 375;
constexpr int32_t PaneBack = 14737632, FixedBack = 13753312, StatsBack = 1712419, TitleColour = 9029373,
                  StatsCaption = 14939647, BarTop = 6511433;

QColor bgr(int32_t c) {
    return Colors::FromBgr(c);
}

// The frame of the panes' container: it shows the container from the height its bar gives, the bar
// at its right edge; a wheel turn over the container that no control takes moves the bar.
class PaneFrame : public QWidget {
public:
    explicit PaneFrame(QWidget* parent) : QWidget(parent), bar_(new QScrollBar(Qt::Vertical, this)) {
        bar_->setFocusPolicy(Qt::NoFocus);
        bar_->hide();
    }
    QScrollBar* bar() const { return bar_; }

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (bar_->isVisible())
            QCoreApplication::sendEvent(bar_, event);
        else
            event->ignore();
    }

private:
    QScrollBar* bar_;
};

// Above a 12 point desktop font the frame over the panes (the title row, the tool icons, the
// statistics and the tab strip) grows only as far as its text needs, so that a small screen keeps
// its height for the grid and the graph.
constexpr double FrameScaleCap = GraphPaneLayout::CompactScale;
bool compactFrame() {
    return Twips::Scale() > FrameScaleCap;
}
int framePx(double twips) {
    return static_cast<int>(std::lround(twips * std::min(Twips::Scale(), FrameScaleCap) / Twips::PerPixel));
}

// Where the six statistics boxes stand on the tool bar of a window `width` px wide: at their designed
// left and pitch while that row fits, else closer together and as near the tool icons as their
// captions allow.
struct StatisticsRow {
    int left = 0, pitch = 0;
};
StatisticsRow StatisticsRowFor(int width, int designedLeft, int earliestLeft, int pitch, int tightPitch,
                               int box, int margin) {
    if (designedLeft + 5 * pitch + box + margin <= width) return {designedLeft, pitch};
    return {std::min(designedLeft, earliestLeft), tightPitch};
}

// The title-line icons: 1 close, 2 roll up, 3 roll down, 4 close pressed, 5 roll down pressed,
// 6 roll up pressed.
QPixmap controlImage(int n) {
    QPixmap pixmap(framePx(IconWidth), framePx(IconWidth));
    const bool pressed = n >= 4;
    pixmap.fill(pressed ? QColor(0x40, 0x40, 0x40) : Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pressed ? QColor(0xFD, 0xC6, 0x89) : Qt::white, 2));
    const int w = pixmap.width(), m = w / 4;
    if (n == 1 || n == 4) {
        painter.drawLine(m, m, w - m, w - m);
        painter.drawLine(w - m, m, m, w - m);
    } else if (n == 2 || n == 6) {
        painter.drawLine(m, w / 2 + m / 2, w / 2, m + m / 2);
        painter.drawLine(w / 2, m + m / 2, w - m, w / 2 + m / 2);
    } else {
        painter.drawLine(m, m + m / 2, w / 2, w / 2 + m / 2);
        painter.drawLine(w / 2, w / 2 + m / 2, w - m, m + m / 2);
    }
    return pixmap;
}

// The tool icons: a dark button with a light drawing: 0 graph, 1 report page, 2 copy, 3 unit,
// 4 picture.
QPixmap toolImage(int k) {
    const int side = framePx(680);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x33, 0x3A, 0x40));
    p.setPen(QPen(QColor(0x70, 0x80, 0x88), 1));
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 6, 6);
    p.setPen(QPen(QColor(0xFD, 0xC6, 0x89), 2));
    p.setBrush(Qt::NoBrush);
    const int a = side / 4, b = side * 3 / 4;
    switch (k) {
    case 0:
        for (int i = 0; i < 3; ++i)
            p.drawRect(a + i * (side / 6), b - (i + 1) * (side / 8), side / 10, (i + 1) * (side / 8));
        break;
    case 1:
        p.drawRect(a, a - 2, b - a, b - a + 4);
        for (int i = 1; i < 4; ++i) p.drawLine(a + 4, a + i * (side / 8), b - 4, a + i * (side / 8));
        break;
    case 2:
        p.drawRect(a - 3, a - 3, side / 3, side / 3);
        p.drawRect(a + 5, a + 5, side / 3, side / 3);
        break;
    case 3:
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("\u00B5"));
        break;
    default:
        p.drawRect(a, a, b - a, b - a);
        p.drawLine(a, b, side / 2, side / 2);
        p.drawLine(side / 2, side / 2, b, b);
        break;
    }
    return pixmap;
}

// A figure box shows its whole text: a text longer than the box (the mixed-units text in a box
// sized for numbers) is shown in a smaller font.
void ShowWhole(QLineEdit* box) {
    if (!box->property("designPoints").isValid()) box->setProperty("designPoints", box->font().pointSizeF());
    QFont font = box->font();
    font.setPointSizeF(box->property("designPoints").toDouble());
    const int room = box->width() - 8;
    const int need = QFontMetrics(font).horizontalAdvance(box->text());
    if (need > room && room > 0)
        font.setPointSizeF(std::max(5.0, std::floor(2.0 * font.pointSizeF() * room / need) / 2));
    box->setFont(font);
    box->setCursorPosition(0);
}

} // namespace

PaneLayout::Size frmGrid::twipsOf(const QWidget* w) {
    return {static_cast<int>(Twips::fromPx(w->width())), static_cast<int>(Twips::fromPx(w->height()))};
}

frmGrid::frmGrid(Workspace& ws) : ws_(ws) {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setMouseTracking(true);
    // Smaller than its least size the window scrolls inside its frame.
    setContentSizeTwips(PaneLayout::MinWindowWidth, PaneLayout::MinWindowHeight);
    // Beside the tools panel it is worked with, also where that leaves it less room than it needs.
    setKeptBesideSideWindow(true);

    buildPopupMenus();
    graphPane = new GraphPane(*this);
    buildTitleBar();
    buildToolbar();
    buildTabStrip();
    buildGridPanes();
    buildStatusBar();
    sizeGrip = new QSizeGrip(this);
    sizeGrip->installEventFilter(this);
    buildExtras();
    hearOtherWindows();
}

void frmGrid::buildTitleBar() {
    lblFormTitle = new QLabel(this);
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(bgr(TitleColour).name()));
    imgResize = new QLabel(this);
    imgClose = new QLabel(this);
    imgClose->setPixmap(controlImage(1));
    setResizePicture(2);
    for (QLabel* icon : {imgResize, imgClose}) icon->installEventFilter(this);
    installDragHandle(lblFormTitle);
    installDragHandle(this);
}

void frmGrid::buildToolbar() {
    picMyToolbar = new PictureBox(this);
    picMyToolbar->setMouseTracking(true);
    picMyToolbar->installEventFilter(this);
    for (int k = 0; k < 5; ++k) {
        imgTools[k] = new QLabel(picMyToolbar);
        imgTools[k]->setPixmap(toolImage(k));
        imgTools[k]->installEventFilter(this);
        imgTools[k]->setGeometry(framePx(720 * k + 120), framePx(60), framePx(680), framePx(680));
    }
    for (int k = 0; k < 6; ++k) buildStatsBox(k);
    // The boxes show the selection's figures of the shown statistics, in the unit they are in.
    connect(&ws_.statistics(), &ShownStatistics::selectionChanged, this, [this] {
        const std::array<QString, 6> texts = ws_.statistics().selection().texts();
        // The mixed-units text says on its tip why nothing was counted.
        const QString why = ws_.statistics().selection().why();
        for (size_t k = 0; k < texts.size(); ++k) {
            txtStats[k]->setText(texts[k]);
            txtStats[k]->setToolTip(why);
            ShowWhole(txtStats[k]);
        }
    });
    connect(picMyToolbar, &PictureBox::resized, this, &frmGrid::paintToolbar);
}

void frmGrid::buildStatsBox(int k) {
    const int left = StatsLeft + StatsPitch * k;
    lblStats[k] = new QLabel(picMyToolbar);
    lblStats[k]->setTextFormat(Qt::PlainText);
    lblStats[k]->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(bgr(StatsCaption).name()));
    placeTwips(lblStats[k], left - 100, 90, 1095, 255);
    shpStats[k] = new Shape(picMyToolbar);
    shpStats[k]->setBorderColor(Qt::white);
    txtStats[k] = new QLineEdit(picMyToolbar);
    txtStats[k]->setReadOnly(true);
    txtStats[k]->setFrame(false);
    txtStats[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtStats[k], left, 400, 975, 255);
    // The box is as high as a line of its font needs, and its white edge shows a pixel clear of
    // it on every side; in a compact frame the caption and the box stand closer to the top.
    if (compactFrame()) {
        QRect caption = lblStats[k]->geometry();
        caption.moveTop(framePx(60));
        caption.setHeight(std::max(caption.height(), lblStats[k]->fontMetrics().height()));
        lblStats[k]->setGeometry(caption);
        txtStats[k]->move(txtStats[k]->x(), caption.bottom() + 1 + framePx(45));
    }
    QRect box = txtStats[k]->geometry();
    box.setHeight(std::max(box.height(), txtStats[k]->fontMetrics().height() + 2));
    txtStats[k]->setGeometry(box);
    const int edge = std::max(Twips::toPx(15), 2);
    shpStats[k]->setGeometry(box.adjusted(-edge, -edge, edge, edge));
}

void frmGrid::buildTabStrip() {
    atabGrids = new QTabBar(this);
    atabGrids->setExpanding(false);
    atabGrids->setDrawBase(false);
    atabGrids->installEventFilter(this);
    connect(atabGrids, &QTabBar::currentChanged, this, &frmGrid::tabChanged);
    // The strip's five colours: the current tab (the light one, so it stands out), the other tabs,
    // their edges, their text and a tab under the pointer.
    const auto css = [](int32_t bgr) { return Colors::FromBgr(bgr).name(); };
    atabGrids->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %2; border: 1px solid %3; color: %4; padding: 2px 8px; }"
                       "QTabBar::tab:selected { background: %1; }"
                       "QTabBar::tab:hover:!selected { background: %5; }")
            .arg(css(13364986), css(13753312), css(11780038), css(1712419), css(15263976)));
}

void frmGrid::buildGridPanes() {
    // The container scrolls up and down in a frame of its own (where the window is lower than its
    // panes need), never sideways: the window's own frame does that.
    auto* frame = new PaneFrame(this);
    paneFrame_ = frame;
    paneBar_ = frame->bar();
    picGridMain = new QWidget(paneFrame_);
    PanelWheel::Scrolls(paneFrame_);
    // The user's wheel, arrows or drag: the container follows the bar (shown at its foot, where a graph
    // and the strip stand, it stays so as the window's height changes; scrolled up, where it was).
    connect(paneBar_, &QScrollBar::valueChanged, this, [this](int value) {
        const PaneFrameLayout::Position at = PaneFrameLayout::Scrolled(paneFrameAt_, value);
        paneAtFoot_ = at.atFoot;
        picGridMain->move(0, at.top);
    });
    for (int slot = 0; slot < GridShared::SlotCount; ++slot) {
        buildGridPane(static_cast<uint8_t>(slot));
        buildGraphPane(ws_.slot(static_cast<uint8_t>(slot)));
    }
    connect(&ws_, &Workspace::graphRecoloured, this,
            [this](int slot) { ShowGraphGrid(ws_.slot(static_cast<uint8_t>(slot))); });
    connect(&ws_, &Workspace::graphDrawn, this,
            [this](int slot) { ShowGraph(ws_.slot(static_cast<uint8_t>(slot))); });
}

void frmGrid::buildGridPane(uint8_t s) {
    picGrid[s] = new PictureBox(picGridMain);
    picGrid[s]->setMouseTracking(true);
    picGrid[s]->installEventFilter(this);
    MSHGridMain[s] = new FlexGrid(picGrid[s]);
    FlexGrid* grid = MSHGridMain[s];
    connect(grid, &FlexGrid::EnterCell, this, [this, s] { MSHGridMain_EnterCell(s); });
    connect(grid, &FlexGrid::SelChange, this, [this, s] { MSHGridMain_SelChange(s); });
    connect(grid, &FlexGrid::DblClick, this, [this, s] { MSHGridMain_DblClick(s); });
    connect(grid, &FlexGrid::MouseDown, this, [this, s](int button, int shift, float x, float y) {
        MSHGridMain_MouseDown(s, button, shift, x, y);
    });
    connect(grid, &FlexGrid::MouseMove, this, [this, s](int button, int shift, float x, float y) {
        MSHGridMain_MouseMove(s, button, shift, x, y);
    });
    connect(grid, &FlexGrid::Scroll, this, [this, s] { MSHGridMain_Scroll(s); });
    // The pane's edge zones reach over the grid's cells.
    grid->viewport()->installEventFilter(this);
    grid->viewport()->setMouseTracking(true);
    txtEditCell[s] = new QLineEdit(picGrid[s]);
    txtEditCell[s]->hide();
    txtEditCell[s]->setEnabled(false);
    txtEditCell[s]->installEventFilter(this);
    connect(txtEditCell[s], &QLineEdit::textChanged, this, [this, s] { txtEditCell_Change(s); });
}

void frmGrid::buildStatusBar() {
    picMySbar = new PictureBox(this);
    for (int k = 0; k < 5; ++k) {
        lblPanel[k] = new QLabel(picMySbar);
        lblPanel[k]->setTextFormat(Qt::PlainText);
        lblPanel[k]->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(bgr(TitleColour).name()));
        placeTwips(lblPanel[k], 2050 * k, 30, 2000, 255);
        lnePanel[k] = new Line(picMySbar);
        lnePanel[k]->setColor(Qt::white);
        placeTwips(lnePanel[k], 2050 * (k + 1), 30, 15, 255);
    }
    connect(picMySbar, &PictureBox::resized, this, &frmGrid::paintStatusBar);
}

void frmGrid::ShowGraphGrid(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    using Table = GraphShared::GraphGridRec;
    const Table& table = fs.GraphGrid;
    FlexGrid* grid = MSHGraphGrid[fs.Index];
    const QSignalBlocker quiet(grid);
    // Formatting moves the current cell; the user's selection comes back afterwards.
    const int row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    grid->SetCols(2);
    // Nothing of an earlier table stays: its rows go, and the rows come from the table as painted.
    grid->SetRows(1);
    grid->SetRows(std::max(table.Rows(), 1));
    for (int c = 0; c < 2; ++c) grid->SetColWidth(c, Table::ColWidth[c]);
    if (table.Rows() > 0) {
        for (int c = 0; c < 2; ++c) grid->SetTextMatrix(0, c, table.Cell(fs.GraphPts, 0, c).text);
        grid->SetRow(0);
        grid->SetCol(0);
        grid->SetCellAlignment(Table::NumberAlignment);
    }
    // The rows are read from the slot's table as they show (the slot lives as long as the workspace
    // this window works on).
    grid->SetCellSource(1, [&table, &points = fs.GraphPts](int r, int c, FlexGrid::CellFormat& format) {
        const GraphShared::GraphGridCell cell = table.Cell(points, r, c);
        format.set = FlexGrid::CellFormat::Bold | FlexGrid::CellFormat::Size | FlexGrid::CellFormat::Align;
        format.size = Table::FontSize;
        format.alignment = static_cast<uint8_t>(c == 0 ? Table::NumberAlignment : Table::ValueAlignment);
        if (cell.back) {
            format.set |= FlexGrid::CellFormat::Back;
            format.back = *cell.back & 0xFFFFFF;
        }
        return cell.text;
    });
    const bool inside = std::max(row, rowSel) < grid->Rows() && std::min(row, rowSel) >= 1 &&
                        std::max(col, colSel) <= 1 && std::min(col, colSel) >= 0;
    grid->SetRow(inside ? row : 1);
    grid->SetCol(inside ? col : 1);
    grid->SetRowSel(inside ? rowSel : 1);
    grid->SetColSel(inside ? colSel : 1);
    TChartMain[fs.Index]->update();
}

frmGrid::~frmGrid() {
    ws_.dropShownGrids(this);
    SavedRects::Forget(RectElement);
}

void frmGrid::Load() {
    using namespace GridShared;
    auto& rect = ConfigManager::CfgWinRect();
    loading_ = true;
    GridWinState() = WinState::Open;
    ws_.setShownGrids(this);
    // A window saved rolled up (or nearly so) comes back at a usable height.
    if (rect[RectElement + 3] <= PaneLayout::SmallestSavedHeight)
        rect[RectElement + 3] = PaneLayout::LoadHeight;
    const bool sized = rect[RectElement + 2] > 0;
    keepsStatistics_ = !sized;
    SavedRects::Restore(*this, RectElement, 12000, PaneLayout::LoadHeight);
    // Without a width of its own kept, the window opens no wider than the room right of its corner
    // (beside the tools panel), so the panel's file list it is opened from stays in view, yet as wide
    // as its statistics need in one row (then reaching over the panel's right part, the list's names
    // still in view); narrowed so, it takes the area's height below its corner, as tiled windows do.
    if (const QWidget* area = outer()->parentWidget(); !sized && area && area->isVisible()) {
        const QRectF at = rectTwips();
        const QSizeF room(Twips::fromPx(area->width()) - at.left(), Twips::fromPx(area->height()) - at.top());
        if (room.width() < at.width()) {
            const double width = std::clamp(room.width(), Twips::fromPx(statisticsWidth()), at.width());
            setRectTwips(QRectF(std::max(0.0, Twips::fromPx(area->width()) - width), at.top(), width,
                                std::max(room.height(), at.height())));
        }
    }
    Repaint();
    for (int slot = 0; slot < GridShared::SlotCount; ++slot) {
        FlexGrid* grid = MSHGridMain[slot];
        grid->SetBackColorFixed(FixedBack);
        grid->SetBackColor(ConfigManager::CfgColor()[CfgC::GridBackground]);
        {
            const QSignalBlocker quiet(grid);
            grid->Clear();
            grid->SetRows(2);
            grid->SetCols(2);
        }
        showSlotPanes(ws_.slot(static_cast<uint8_t>(slot)), false);
        picGrid[slot]->setBackColor(bgr(PaneBack));
        picGraph[slot]->setBackColor(bgr(PaneBack));
        txtEditCell[slot]->hide();
        txtEditCell[slot]->setEnabled(false);
        ws_.slot(slot).GridDiffRef = 0.0f;
    }
    const uint8_t cur = ws_.CurGridSlot < GridShared::SlotCount ? ws_.CurGridSlot : 0;
    layoutFrame();
    picGrid[cur]->move(0, 0);
    const PaneLayout::Size box = twipsOf(picGridMain);
    ResizeGrid(cur, static_cast<int16_t>(box.width), static_cast<int16_t>(box.height));
    showSlotPanes(ws_.slot(cur), true);
    unrolledHeight_ = static_cast<int16_t>(rectTwips().height());
    GridTexts::ApplyGridTexts(*this);

    strip_ = GridTabs::AtLoad(ws_);
    for (int t = 0; t < static_cast<int>(strip_.captions.size()) && ws_.OpenGridCount > 0; ++t)
        picGrid[ws_.TabSlot[t]]->move(0, 0);
    applyStrip();
    const bool noFile = ws_.OpenGridCount == 0 || !ws_.slot(cur).FileInfo.InUse;
    if (noFile)
        showEmptyGrid();
    else
        ShowGridData(ws_.slot(cur), false);

    // The view starts at the slot's saved corner.
    ws_.CurCol = ws_.slot(cur).FileInfo.ViewLeftCol > 0 ? ws_.slot(cur).FileInfo.ViewLeftCol : 1;
    ws_.CurRow = ws_.slot(cur).FileInfo.ViewTopRow > 0 ? ws_.slot(cur).FileInfo.ViewTopRow : 1;
    {
        const QSignalBlocker quiet(MSHGridMain[cur]);
        MSHGridMain[cur]->SetLeftCol(ws_.CurCol);
        MSHGridMain[cur]->SetTopRow(ws_.CurRow);
    }
    if (!noFile) selectCurrentCell();
    UpdateStatusBar();
    ShowSelectionStats();
    atabGrids->show();
    SavedRects::KeepLive(*this, RectElement);
    loading_ = false;
}

void frmGrid::Unload() {
    // Files left open without the window keep the comment typed for them.
    keepTypedComment(false);
    GridWinState() = WinState::NotLoaded;
    ws_.dropShownGrids(this);
    SavedRects::Forget(RectElement);
}

bool frmGrid::maximized() const {
    return outer()->isMaximized();
}

void frmGrid::setResizePicture(int n) {
    imgResize->setPixmap(controlImage(n));
    imgResize->setProperty("picture", n);
}

void frmGrid::applyStrip() {
    const QSignalBlocker quiet(atabGrids);
    const int want = static_cast<int>(strip_.captions.size());
    while (atabGrids->count() > want) atabGrids->removeTab(atabGrids->count() - 1);
    while (atabGrids->count() < want) atabGrids->addTab(QString());
    for (int t = 0; t < want; ++t) atabGrids->setTabText(t, strip_.captions[t]);
    atabGrids->setCurrentIndex(strip_.current);
    setTitle(strip_.title);
}

void frmGrid::setTitle(const QString& title) {
    lblFormTitle->setText(title);
    lblFormTitle->repaint();
}

void frmGrid::showSlotPanes(FileSlot& fs, bool shown) {
    if (fs.Index >= GridShared::SlotCount) return;
    picGrid[fs.Index]->setEnabled(shown);
    picGrid[fs.Index]->setVisible(shown);
    MSHGridMain[fs.Index]->setEnabled(shown);
    MSHGridMain[fs.Index]->setVisible(shown);
    const bool graph = shown && fs.GraphInfo.Present;
    picGraph[fs.Index]->setEnabled(graph);
    picGraph[fs.Index]->setVisible(graph);
}

frmGrid::StatisticsPlaces frmGrid::statisticsPlaces() const {
    StatisticsPlaces at;
    at.box = txtStats[0]->geometry();
    at.captionShift = at.box.x() - lblStats[0]->x();
    at.edge = at.box.x() - shpStats[0]->x();
    at.earliest = imgTools[4]->geometry().right() + 1 + at.captionShift + framePx(120);
    at.tightPitch = at.box.width() + Twips::toPx(90);
    at.margin = Twips::toPx(120);
    return at;
}

int frmGrid::statisticsWidth() const {
    const StatisticsPlaces at = statisticsPlaces();
    return std::min(at.earliest, Twips::toPx(StatsLeft)) + 5 * at.tightPitch + at.box.width() + at.margin;
}

void frmGrid::placeStatistics() {
    // Placed by the program, the window needs the room of its statistics row (a narrower frame
    // scrolls it sideways).
    const int least = Twips::toPx(PaneLayout::MinWindowWidth);
    if (const int need = keepsStatistics_ ? std::max(least, statisticsWidth()) : least;
        minimumWidth() != need)
        setContentSizeTwips(Twips::fromPx(need), PaneLayout::MinWindowHeight);
    const StatisticsPlaces at = statisticsPlaces();
    const StatisticsRow row =
        StatisticsRowFor(width(), Twips::toPx(StatsLeft), at.earliest, Twips::toPx(StatsPitch), at.tightPitch,
                         at.box.width(), at.margin);
    for (int k = 0; k < 6; ++k) {
        const int x = row.left + row.pitch * k;
        txtStats[k]->move(x, txtStats[k]->y());
        lblStats[k]->move(x - at.captionShift, lblStats[k]->y());
        shpStats[k]->move(x - at.edge, shpStats[k]->y());
    }
}

void frmGrid::layoutFrame() {
    using namespace PaneLayout;
    placeStatistics();
    const Size window = twipsOf(this);
    const int mainWidth = MdiFrame::instance() ? MdiFrame::instance()->widthTwips() : window.width;
    const int closeLeft = window.width - IconWidth - 150;
    const Size strip = TabStripFor(window);
    const Size box = ContainerFor(strip);
    if (!compactFrame()) {
        placeTwips(picMyToolbar, 0, ToolbarTop, mainWidth, ToolbarHeight);
        placeTwips(imgClose, closeLeft, 0, IconWidth, 315);
        placeTwips(imgResize, closeLeft - IconWidth, 0, IconWidth, 315);
        placeTwips(lblFormTitle, 120, 45, std::max(closeLeft - IconWidth - 240, 0), 255);
        placeTwips(atabGrids, 0, TabStripTop, strip.width, strip.height);
        containerRect_ = QRect(Twips::toPx(ContainerLeft), Twips::toPx(ContainerTop), Twips::toPx(box.width),
                               Twips::toPx(box.height));
    } else {
        // Each row as high as what it holds; the rows below the panes keep their places.
        const int line = lblFormTitle->fontMetrics().height() + 2;
        const int titleHeight = std::max(framePx(ToolbarTop), line + 2);
        imgClose->setGeometry(Twips::toPx(closeLeft), 0, framePx(IconWidth), framePx(315));
        imgResize->setGeometry(Twips::toPx(closeLeft) - framePx(IconWidth), 0, framePx(IconWidth),
                               framePx(315));
        lblFormTitle->setGeometry(Twips::toPx(120), (titleHeight - line) / 2,
                                  std::max(imgResize->x() - Twips::toPx(240), 0), line);
        int toolbarHeight = framePx(ToolbarHeight);
        for (const QWidget* part :
             picMyToolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            toolbarHeight = std::max(toolbarHeight, part->geometry().bottom() + 1 + framePx(60));
        picMyToolbar->setGeometry(0, titleHeight, Twips::toPx(mainWidth), toolbarHeight);
        const int tabTop = titleHeight + toolbarHeight;
        const int tabHeight = std::max(framePx(ContainerTop - TabStripTop), atabGrids->sizeHint().height());
        atabGrids->setGeometry(0, tabTop, Twips::toPx(strip.width),
                               std::max(Twips::toPx(TabStripTop + strip.height) - tabTop, tabHeight));
        const int containerTop = tabTop + tabHeight;
        containerRect_ = QRect(Twips::toPx(ContainerLeft), containerTop, Twips::toPx(box.width),
                               std::max(Twips::toPx(ContainerTop + box.height) - containerTop, 0));
    }
    // The container as high as its frame, or as its panes need where the frame is lower (it scrolls
    // then, its bar taking its width from the container).
    paneRect_ = shownContainer();
    paneNeed_ = paneNeed();
    paneFrameAt_ =
        PaneFrameLayout::Layout({paneRect_.width(), paneRect_.height(), paneBar_->sizeHint().width(),
                                 paneNeed_, paneBar_->value(), paneAtFoot_});
    picGridMain->resize(paneFrameAt_.width, paneFrameAt_.height);
    placePaneFrame();
    paneFrame_->raise();
    container_ = twipsOf(picGridMain);
    placeTwips(picMySbar, 0, window.height - StatusHeight, mainWidth, StatusHeight);
    const QSize grip = sizeGrip->sizeHint();
    sizeGrip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
    sizeGrip->raise();
}

void frmGrid::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    using namespace PaneLayout;
    const Size now = twipsOf(this);
    const Size least = WindowAtLeast(now);
    if (!(least == now)) {
        // Below its minimum the window grows back; the resize that follows lays it out.
        outer()->resize(outer()->width() - width() + Twips::toPx(least.width),
                        outer()->height() - height() + Twips::toPx(least.height));
        return;
    }
    if (outer()->isMinimized()) return;
    relayout();
    if (GridWinState() == WinState::Open) unrolledHeight_ = static_cast<int16_t>(now.height);
}

void frmGrid::relayout() {
    const PaneLayout::Size before = container_;
    layoutFrame();
    paintToolbar();
    followContainer(before);
    UpdateExtraInfo();
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        AdjustGridSize(slot);
        keepPanesWhole(slot);
    }
}

QRect frmGrid::shownContainer() const {
    const int left = subWindow() ? std::max(-x(), 0) : 0, hidden = left + hiddenRight();
    const QRect c = containerRect_;
    return hidden > 0 ? QRect(c.x() + left, c.y(), std::max(c.width() - hidden, 0), c.height()) : c;
}

void frmGrid::placePaneFrame() {
    const QRect c = paneRect_;
    const int bar = paneBar_->sizeHint().width();
    paneFrame_->setGeometry(c);
    {
        // The bar takes the place the layout gave the part shown; the container is placed below.
        const QSignalBlocker quiet(paneBar_);
        paneBar_->setRange(0, paneFrameAt_.maximum);
        paneBar_->setValue(paneFrameAt_.value);
    }
    paneAtFoot_ = paneFrameAt_.value == paneFrameAt_.maximum;
    paneBar_->setPageStep(std::max(c.height(), 1));
    paneBar_->setSingleStep(std::clamp(Twips::toPx(GridRowHeight), 1, std::max(c.height() / 2, 1)));
    paneBar_->setGeometry(c.width() - bar, 0, bar, c.height());
    paneBar_->setVisible(paneFrameAt_.scrolls);
    paneBar_->raise();
    picGridMain->move(0, paneFrameAt_.top());
}

void frmGrid::ShownPartChanged() {
    if (!paneFrame_ || isTornDown()) return;
    // Scrolled sideways, the container moves along; where the part shown is wider or narrower, the
    // panes are laid out for it.
    const QRect shown = shownContainer();
    if (shown.size() != paneRect_.size()) {
        relayout();
        return;
    }
    paneRect_ = shown;
    placePaneFrame();
}

int frmGrid::paneNeed() const {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || GridWinState() != WinState::Open ||
        !ws_.slot(slot).GraphInfo.Present)
        return 0;
    const bool strip = ws_.slot(slot).FileInfo.ExtraMode != 0;
    // (a pixel more for the twips' rounding of the fit)
    return PaneFrameLayout::Need(true, gridLeast(slot) + 1, Twips::toPx(GraphPaneLayout::ChartRoomHeight),
                                 Twips::toPx(strip ? PaneLayout::StripReserve : PaneLayout::SideReserve));
}

int frmGrid::gridLeast(uint8_t slot) const {
    const FlexGrid* grid = MSHGridMain[slot];
    return PaneFrameLayout::GridLeast(Twips::toPx(grid->RowHeight(0)),
                                      Twips::toPx(grid->RowHeight(grid->Rows() > 1 ? 1 : 0)),
                                      grid->frameWidth(), grid->horizontalScrollBar()->sizeHint().height(),
                                      Twips::toPx(PaneLayout::GridInset));
}

bool frmGrid::followPaneNeed() {
    if (relaying_ || !paneFrame_ || paneNeed() == paneNeed_) return false;
    // What asked for more room (a graph, the strip) opens at the container's foot.
    if (paneNeed() > paneNeed_) paneAtFoot_ = true;
    const QScopedValueRollback<bool> busy(relaying_, true);
    relayout();
    return true;
}

void frmGrid::followContainer(PaneLayout::Size before) {
    using namespace PaneLayout;
    if (GridWinState() != WinState::Open || before.width <= 0 || before.height <= 0) return;
    const Size after = container_;
    const int slack = static_cast<int>(Twips::fromPx(1));
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        const bool strip = ws_.slot(slot).FileInfo.ExtraMode != 0;
        const PictureBox* pane = picGrid[slot];
        const Size size = twipsOf(pane);
        const Size grid = Followed(size, static_cast<int>(Twips::fromPx(pane->x())),
                                   static_cast<int>(Twips::fromPx(pane->y())), before, after, strip, slack);
        if (!(grid == size))
            ResizeGrid(slot, static_cast<int16_t>(grid.width), static_cast<int16_t>(grid.height));
        if (!ws_.slot(slot).GraphInfo.Present) continue;
        const PictureBox* graph = picGraph[slot];
        const Size shown = twipsOf(graph);
        const Size followed =
            Followed(shown, static_cast<int>(Twips::fromPx(graph->x())),
                     static_cast<int>(Twips::fromPx(graph->y())), before, after, strip, slack);
        // (also a pane the fit made lower than a drag may make: it follows whatever its size)
        const QScopedValueRollback<bool> anySize(fittingAnySize_, true);
        if (!(followed == shown)) ResizeGraph(slot, followed.width, followed.height);
    }
}

void frmGrid::paintToolbar() {
    picMyToolbar->clear();
    VisualEffects::DrawGradient(picMyToolbar->surface(),
                                static_cast<int32_t>(Twips::fromPx(picMyToolbar->width())),
                                static_cast<int32_t>(Twips::fromPx(picMyToolbar->height())), BarTop, 0, 1);
    picMyToolbar->update();
}

void frmGrid::paintStatusBar() {
    picMySbar->clear();
    VisualEffects::DrawGradient(picMySbar->surface(), static_cast<int32_t>(Twips::fromPx(picMySbar->width())),
                                static_cast<int32_t>(Twips::fromPx(picMySbar->height())), StatsBack, BarTop,
                                1);
    picMySbar->update();
}

void frmGrid::releaseTools() {
    for (QLabel* icon : imgTools) icon->setFrameStyle(QFrame::NoFrame);
}

namespace {
// Puts one cell's look on the grid. full also puts back what the look leaves to the grid (a redraw
// of a cell whose marks changed); a fill starts from a cleared grid and writes only what is set.
void applyLook(FlexGrid* grid, int row, int col, const GridView::CellLook& look, bool full) {
    if (full || !look.text.isEmpty()) grid->SetTextMatrix(row, col, look.text);
    if (!full && !look.back && !look.fore && !look.bold && !look.italic && !look.strike && !look.centred)
        return;
    grid->SetRow(row);
    grid->SetCol(col);
    if (look.back || full) grid->SetCellBackColor(look.back.value_or(grid->BackColor()));
    if (look.fore || full) grid->SetCellForeColor(look.fore.value_or(grid->ForeColor()));
    if (look.bold || full) grid->SetCellFontBold(look.bold);
    if (look.italic || full) grid->SetCellFontItalic(look.italic);
    if (look.strike || full) grid->SetCellFontStrikeThrough(look.strike);
    if (look.centred) grid->SetCellAlignment(FlexGrid::AlignCenterCenter);
}

void applyLabels(FlexGrid* grid, const GridView::Content& content) {
    for (int c = 1; c < content.cols; ++c)
        if (const GridView::CellLook* label = content.at(0, c)) applyLook(grid, 0, c, *label, false);
    for (int r = 1; r < content.rows; ++r)
        if (const GridView::CellLook* label = content.at(r, 0)) applyLook(grid, r, 0, *label, false);
    // The header gives column i its width as it labels column i + 1: the last column keeps its own.
    for (int c = 0; c + 1 < content.cols; ++c) grid->SetColWidth(c, frmGrid::GridColWidth);
}
} // namespace

void frmGrid::ShowGridData(FileSlot& fs, bool noFile) {
    using namespace GridShared;
    const uint8_t current = ws_.CurGridSlot;
    if (current >= GridShared::SlotCount || fs.Index >= GridShared::SlotCount) return;
    // The grid is filled anew and its cells may show other records: a comment typed for one of
    // them is stored first.
    if (!noFile && fs.Index == typed_.slot) keepTypedComment();
    FlexGrid* grid = MSHGridMain[current];
    const QSignalBlocker quiet(grid);
    const GridView::Settings settings = GridView::CurrentSettings(fs);
    if (noFile) {
        // Labels only, on the grid as it stands.
        applyLabels(grid, GridView::LabelsOnly(fs, grid->Rows(), grid->Cols(), settings));
        grid->setVisible(true);
        return;
    }
    picGrid[current]->setEnabled(true);
    picGrid[current]->setVisible(true);
    // Filled hidden, shown once.
    grid->setVisible(false);
    GridView::Content content = GridView::Build(fs, settings);
    const struct {
        int row, col, rowSel, colSel, markRow, markCol;
    } kept = {grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel(), grid->MarkRow(), grid->MarkCol()};
    grid->Clear();
    if (settings.rotated) {
        grid->SetRows(std::max(content.rows, 2));
        grid->SetCols(std::max(content.cols, 2));
    } else {
        grid->SetCols(std::max(content.cols, 2));
        grid->SetRows(std::max(content.rows, 2));
    }
    for (int c = 1; c < static_cast<int>(content.columns.size()); ++c) {
        const auto& column = content.columns[c];
        for (int r = 1; r < static_cast<int>(column.size()); ++r) applyLook(grid, r, c, column[r], false);
    }
    applyLabels(grid, content);
    // The selection the user made stays where it lies, when the grid still holds it.
    const auto inGrid = [grid](int row, int col) {
        return row >= 1 && col >= 1 && row < grid->Rows() && col < grid->Cols();
    };
    if (inGrid(kept.row, kept.col) && inGrid(kept.rowSel, kept.colSel) &&
        inGrid(kept.markRow, kept.markCol)) {
        grid->SetRow(kept.row);
        grid->SetCol(kept.col);
        grid->SetRowSel(kept.rowSel);
        grid->SetColSel(kept.colSel);
        grid->MakeCurrent(kept.markRow, kept.markCol);
    } else {
        grid->SetRow(1);
        grid->SetCol(1);
    }
    fs.CellMap = std::move(content.map);
    grid->setEnabled(true);
    grid->setVisible(true);
}

void frmGrid::selectCurrentCell() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    FlexGrid* grid = MSHGridMain[slot];
    ws_.CurRow = static_cast<int16_t>(std::clamp<int>(ws_.CurRow, 1, std::max(grid->Rows() - 1, 1)));
    ws_.CurCol = static_cast<int16_t>(std::clamp<int>(ws_.CurCol, 1, std::max(grid->Cols() - 1, 1)));
    const QSignalBlocker quiet(grid);
    grid->SetRow(ws_.CurRow);
    grid->SetCol(ws_.CurCol);
}

void frmGrid::showEmptyGrid() {
    // With no file the current grid is ten rows and columns with their labels.
    const uint8_t current = ws_.CurGridSlot < GridShared::SlotCount ? ws_.CurGridSlot : 0;
    {
        const QSignalBlocker quiet(MSHGridMain[current]);
        MSHGridMain[current]->SetCols(10);
        MSHGridMain[current]->SetRows(10);
    }
    ShowGridData(ws_.slot(0), true);
}

void frmGrid::RedrawCell(int row, int col) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const int32_t index = CellMapOf(ws_.slot(slot)).AtGrid(col, row);
    if (index == NoCell || index >= static_cast<int32_t>(ws_.slot(slot).Cells.size())) return;
    FlexGrid* grid = MSHGridMain[slot];
    const QSignalBlocker quiet(grid);
    const int keepRow = grid->Row(), keepCol = grid->Col(), keepRowSel = grid->RowSel(),
              keepColSel = grid->ColSel(), keepMarkRow = grid->MarkRow(), keepMarkCol = grid->MarkCol();
    applyLook(grid, row, col,
              GridView::Look(ws_.slot(slot).Cells[index], GridView::CurrentSettings(ws_.slot(slot))), true);
    grid->SetRow(keepRow);
    grid->SetCol(keepCol);
    grid->SetRowSel(keepRowSel);
    grid->SetColSel(keepColSel);
    grid->MakeCurrent(keepMarkRow, keepMarkCol);
}

void frmGrid::RepaintGrid() {
    using namespace GridShared;
    if (ws_.OpenGridCount <= 0) return;
    const int tab = atabGrids->currentIndex();
    if (tab >= 0 && tab < static_cast<int>(ws_.TabSlot.size())) ws_.CurGridSlot = ws_.TabSlot[tab];
    ShowGridData(ws_.slot(ws_.CurGridSlot), false);
}

void frmGrid::RefreshGridTab(bool doRefreshTab) {
    using namespace GridShared;
    // The block selected on the grid laid out again: it stays selected where it lies.
    const uint8_t before = ws_.CurGridSlot;
    std::optional<QRect> block;
    if (!doRefreshTab && before < GridShared::SlotCount) {
        const FlexGrid* g = MSHGridMain[before];
        if (g->Row() != g->RowSel() || g->Col() != g->ColSel())
            block = QRect(QPoint(g->Col(), g->Row()), QPoint(g->ColSel(), g->RowSel()));
    }
    if (!doRefreshTab) RepaintGrid();
    if (ws_.OpenGridCount <= 0 || ws_.CurGridSlot >= GridShared::SlotCount) return;
    GridTabs::Retitle(ws_, strip_);
    setTitle(strip_.title);
    const FileInfoRec& info = ws_.slot(ws_.CurGridSlot).FileInfo;
    FlexGrid* grid = MSHGridMain[ws_.CurGridSlot];
    {
        const QSignalBlocker quiet(grid);
        grid->SetLeftCol(info.ViewLeftCol);
        grid->SetTopRow(info.ViewTopRow);
        ws_.CurRow = info.ViewRow;
        ws_.CurCol = info.ViewCol;
        grid->SetCol(ws_.CurCol);
        grid->SetRow(ws_.CurRow);
        const auto inGrid = [grid](QPoint cell) {
            return cell.x() >= 1 && cell.y() >= 1 && cell.x() < grid->Cols() && cell.y() < grid->Rows();
        };
        if (block && ws_.CurGridSlot == before && inGrid(block->topLeft()) && inGrid(block->bottomRight())) {
            grid->SetRow(block->top());
            grid->SetCol(block->left());
            grid->SetRowSel(block->bottom());
            grid->SetColSel(block->right());
            grid->MakeCurrent(ws_.CurRow, ws_.CurCol);
        }
    }
    UpdateExtraInfo();
    UpdateStatusBar();
    // The grid may show other cells or values there now (a filter, a conversion, other limits): the
    // boxes show the figures of what is selected on it, not those of the grid before.
    ShowSelectionStats();
}

void frmGrid::Repaint() {
    for (QLineEdit* box : txtStats)
        box->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(bgr(0x1A2123).name()));
    const uint8_t slot = ws_.CurGridSlot;
    if (slot < GridShared::SlotCount)
        MSHGridMain[slot]->SetBackColor(ConfigManager::CfgColor()[CfgC::GridBackground]);
}

void frmGrid::UpdateStatusBar() {
    using namespace GridShared;
    if (ws_.CurGridSlot >= GridShared::SlotCount) return;
    // Without a file the row tells of an empty cell, and nothing is kept for a freed slot.
    const bool file = ws_.OpenGridCount > 0;
    if (file) {
        ws_.slot(ws_.CurGridSlot).FileInfo.ViewRow = ws_.CurRow;
        ws_.slot(ws_.CurGridSlot).FileInfo.ViewCol = ws_.CurCol;
    }
    const QString coords = QStringLiteral("(") + FormatIndexName(ws_.CurCol, true) + QStringLiteral(" , ") +
                           FormatIndexName(ws_.CurRow, false) + QStringLiteral(")");
    const QString shown = file ? MSHGridMain[ws_.CurGridSlot]->TextMatrix(ws_.CurRow, ws_.CurCol) : QString();
    if (!shown.trimmed().isEmpty()) FetchCellInfo(ws_.slot(ws_.CurGridSlot), ws_.CurCol, ws_.CurRow, false);
    const std::array<QString, 5> texts =
        GridView::StatusTexts(shown, coords, ws_.CurCell, DevTables::ScanLabel(), UnitManager::Units(),
                              LanguageManager::LangText());
    for (int k = 0; k < 5; ++k) lblPanel[k]->setText(texts[k]);
    // The extras strip speaks of the same cell as the row.
    if (file && stripCell_[ws_.CurGridSlot] != QPoint(ws_.CurCol, ws_.CurRow)) stripFollowsCurrentCell();
}

void frmGrid::AddGridTab(FileSlot& fs) {
    using namespace GridShared;
    keepTypedComment();
    uint8_t old = ws_.CurGridSlot;
    if (!GridTabs::Add(strip_, fs, old)) return;
    applyStrip();
    if (old != fs.Index) showSlotPanes(ws_.slot(old), false);
    picGrid[fs.Index]->setBackColor(bgr(PaneBack));
    picGrid[fs.Index]->move(0, 0);
    const PaneLayout::Size box = twipsOf(picGridMain);
    gridLowered_[fs.Index] = false;
    stripCell_[fs.Index] = QPoint();
    ResizeGrid(fs.Index, static_cast<int16_t>(box.width), static_cast<int16_t>(box.height));
    showSlotPanes(fs, true);
    ShowGridData(fs, false);
    const FileInfoRec& info = fs.FileInfo;
    // The view starts at the slot's saved corner, a new file's at its first cell.
    ws_.CurCol = std::max<int16_t>(info.ViewLeftCol, 1);
    ws_.CurRow = std::max<int16_t>(info.ViewTopRow, 1);
    {
        const QSignalBlocker quiet(MSHGridMain[fs.Index]);
        MSHGridMain[fs.Index]->SetLeftCol(ws_.CurCol);
        MSHGridMain[fs.Index]->SetTopRow(ws_.CurRow);
    }
    selectCurrentCell();
    UpdateExtraInfo();
    UpdateStatusBar();
    ShowSelectionStats();
}

void frmGrid::ShowSelectionStats() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (ws_.OpenGridCount > 0 && slot < GridShared::SlotCount && selectionHasFigures()) {
        MSHGridMain_SelChange(slot);
        return;
    }
    // No file, or a single cell that shows nothing: no figure.
    StatFigures none;
    none.kind = StatFigures::Kind::NoValue;
    ws_.statistics().setSelection(none);
}

bool frmGrid::selectionHasFigures() const {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return false;
    const FlexGrid* grid = MSHGridMain[slot];
    const bool block = grid->Row() != grid->RowSel() || grid->Col() != grid->ColSel();
    return block || !grid->TextMatrix(ws_.CurRow, ws_.CurCol).trimmed().isEmpty();
}

void frmGrid::RemoveGridTab() {
    using namespace GridShared;
    keepTypedComment();
    const GridTabs::Removal removal = GridTabs::Remove(ws_, strip_);
    if (removal.freed) {
        applyStrip();
        FlexGrid* grid = MSHGridMain[removal.slot];
        {
            const QSignalBlocker quiet(grid);
            grid->Clear();
            grid->SetRows(2);
            grid->SetCols(2);
        }
        showSlotPanes(ws_.slot(removal.slot), false);
        if (ws_.OpenGridCount > 0) {
            RefreshGridTab(true);
        } else {
            showEmptyGrid();
            UpdateStatusBar();
        }
        // The boxes show the file shown now, or nothing.
        ShowSelectionStats();
    }
    showSlotPanes(ws_.slot(ws_.CurGridSlot), true);
}

void frmGrid::ResizeGrid(uint8_t index, int16_t width, int16_t height) {
    if (index >= GridShared::SlotCount) return;
    const PaneLayout::Size pane = PaneLayout::Resized({width, height});
    const PaneLayout::Size grid = PaneLayout::GridFor(pane);
    picGrid[index]->resize(Twips::toPx(pane.width), Twips::toPx(pane.height));
    MSHGridMain[index]->setGeometry(0, 0, Twips::toPx(grid.width), Twips::toPx(grid.height));
}

void frmGrid::AdjustGridSize(uint8_t index) {
    if (index >= GridShared::SlotCount) return;
    const PaneLayout::Size pane = twipsOf(picGrid[index]);
    const PaneLayout::Size fitted = PaneLayout::Adjusted(
        pane, twipsOf(picGridMain), ws_.slot(index).FileInfo.ExtraMode != 0, GridWinState());
    if (fitted == pane) return;
    if (fitted.height < pane.height) gridLowered_[index] = true;
    ResizeGrid(index, static_cast<int16_t>(fitted.width), static_cast<int16_t>(fitted.height));
}

void frmGrid::hearOtherWindows() {
    // What the other windows change of the files shown they tell through the workspace and the
    // notices; a window closed but not yet deleted leaves them alone.
    connect(&ws_, &Workspace::shownCellsChanged, this, [this] {
        if (isLoaded()) RefreshGridTab(false);
    });
    connect(&ws_, &Workspace::diffReferenceChanged, this, [this](int slot) {
        if (isLoaded()) ShowGridData(ws_.slot(slot), false);
    });
    connect(&ws_, &Workspace::cellPictureChanged, this, [this] {
        if (isLoaded()) RedrawCurrentCell();
    });
    connect(&ws_, &Workspace::openFileChosen, this, [this](int slot) {
        if (isLoaded()) ShowOpenFile(ws_.slot(slot));
    });
    connect(&ws_, &Workspace::typedTextDue, this, [this] {
        if (isLoaded()) keepTypedComment();
    });
    connect(&ws_, &Workspace::fileAskedAbout, this, [this](int slot) {
        const int tab = tabOf(slot);
        if (isLoaded() && tab >= 0) atabGrids->setCurrentIndex(tab);
    });
    // A connection or disconnection ends with the status; a link that drops tells its loss.
    linkUnit_ = linkUnitNow();
    connect(&ws_.notices(), &Notices::statusChanged, this, &frmGrid::followLinkUnit);
    connect(&ws_.notices(), &Notices::instrumentLost, this, &frmGrid::followLinkUnit);
    connect(&ws_.notices(), &Notices::languageChanged, this, [this] {
        if (!isLoaded()) return;
        GridTexts::ApplyGridTexts(*this);
        GridTabs::Retext(strip_, ws_);
        applyStrip();
        // The status row and the statistics boxes (their mixed-units text and its tip) are written
        // in the language of the moment: they are written again.
        UpdateStatusBar();
        ShowSelectionStats();
    });
}

frmGrid::LinkUnit frmGrid::linkUnitNow() const {
    const LinkState::Values& link = LinkState::Get();
    return {link.Connected, link.OneUnit, UnitManager::CurUnit()};
}

void frmGrid::followLinkUnit() {
    const LinkUnit now = linkUnitNow();
    if (now == linkUnit_) return;
    linkUnit_ = now;
    if (!isLoaded() || ws_.OpenGridCount <= 0) return;
    RefreshGridTab(false);
    emit ws_.notices().fileAnalysesStale();
}

int frmGrid::tabOf(int slot) const {
    for (int tab = 0; tab < ws_.OpenGridCount && tab < static_cast<int>(ws_.TabSlot.size()); ++tab)
        if (ws_.TabSlot[tab] == slot) return tab;
    return -1;
}

FlexGrid* frmGrid::cellGrid(int slot) const {
    return slot >= 0 && slot < GridShared::SlotCount ? MSHGridMain[static_cast<size_t>(slot)] : nullptr;
}

FlexGrid* frmGrid::sideTable(int slot) const {
    return slot >= 0 && slot < GridShared::SlotCount ? MSHGraphGrid[static_cast<size_t>(slot)] : nullptr;
}

void frmGrid::ShowOpenFile(FileSlot& fs) {
    if (!fs.FileInfo.InUse) return;
    const int tab = tabOf(fs.Index);
    if (tab < 0) return;
    // The tab's own change does what a click on it does.
    if (atabGrids->currentIndex() != tab) atabGrids->setCurrentIndex(tab);
    bringToFront();
}

void frmGrid::imgClose_Click() {
    // Inside a wait the files stay until the wait is over, and close with the window then.
    if (DeferWhileWaiting(this, [this] { imgClose_Click(); })) return;
    // Every file goes with the window: the user is asked first about those changed since they were
    // read or saved. The question waits, so the window may be gone after it.
    const QPointer<frmGrid> self(this);
    if (!ConfirmCloseFiles(ws_, OpenFileSlots(ws_))) return;
    if (!self) return;
    GridTabs::CloseAll(ws_);
    atabGrids->hide();
    unload();
}

void frmGrid::imgResize_Click() {
    using namespace GridShared;
    QWidget* w = outer();
    const int frame = w->height() - height();
    if (GridWinState() == WinState::Open) {
        unrolledHeight_ = static_cast<int16_t>(rectTwips().height());
        // The state changes first: the resize that follows must not take the folded height as the
        // one to restore.
        GridWinState() = WinState::RolledUp;
        w->resize(w->width(), frame + Twips::toPx(PaneLayout::RolledUpHeight));
        setResizePicture(3);
    } else if (GridWinState() == WinState::RolledUp) {
        GridWinState() = WinState::Open;
        w->resize(w->width(), frame + Twips::toPx(unrolledHeight_));
        setResizePicture(2);
    }
}

QString frmGrid::TextMatrix(uint8_t slot, int row, int col) const {
    if (slot >= GridShared::SlotCount) return {};
    return MSHGridMain[slot]->TextMatrix(row, col);
}

void frmGrid::tabChanged(int index) {
    using namespace GridShared;
    if (loading_) return;
    if (ws_.OpenGridCount > 0) {
        // The strip is left for another file's: what was typed in it is stored on its own file.
        keepTypedComment();
        uint8_t old = ws_.CurGridSlot;
        const bool switched = GridTabs::Select(ws_, strip_, index, old);
        if (switched) {
            showSlotPanes(ws_.slot(old), false);
            showSlotPanes(ws_.slot(ws_.CurGridSlot), true);
            setTitle(strip_.title);
            // The extras strip belongs to each file: the new one shows its own mode and text.
            UpdateExtraInfo();
        }
        if (ws_.CurGridSlot < GridShared::SlotCount && ws_.slot(ws_.CurGridSlot).FileInfo.NeedsRefresh) {
            // Alarm limits changed while the slot was not shown: its grid and graph are redone now.
            RefreshGridTab(false);
            ws_.slot(ws_.CurGridSlot).FileInfo.NeedsRefresh = false;
            GraphShared::DrawGraph(ws_.slot(ws_.CurGridSlot), IsGridRotated(), true);
            ws_.slot(ws_.CurGridSlot).GraphInfo.NeedsRedraw = false;
        }
        if (switched && ws_.CurGridSlot < GridShared::SlotCount) {
            // So do the current cell, the status row and the statistics of the selection: the grid of
            // each file keeps its own.
            ws_.CurRow = static_cast<int16_t>(MSHGridMain[ws_.CurGridSlot]->MarkRow());
            ws_.CurCol = static_cast<int16_t>(MSHGridMain[ws_.CurGridSlot]->MarkCol());
            UpdateStatusBar();
            ShowSelectionStats();
        }
    }
    emit ws_.notices().fileAnalysesStale();
}

void frmGrid::tabMouseDown(int button, QPoint pos) {
    using namespace GridShared;
    if (ws_.OpenGridCount <= 0 || button != 2) return;
    const int t = atabGrids->tabAt(pos);
    // A point past the last tab names no tab: the current tab stays.
    // The file under the pointer becomes the shown one, as a left click makes it: its grid, title,
    // status row, statistics and graph together, so that the menu's commands act on what is shown.
    if (t >= 0 && t < ws_.OpenGridCount && t != atabGrids->currentIndex()) atabGrids->setCurrentIndex(t);
    PopupMenu::Show(mnuGridFilePopUp);
}

void frmGrid::paneMouse(FileSlot& fs, QEvent* event) {
    using namespace GridShared;
    if (fs.Index != ws_.CurGridSlot || maximized()) return;
    auto* mouse = static_cast<QMouseEvent*>(event);
    PictureBox* pane = picGrid[fs.Index];
    const double x = Twips::fromPx(mouse->position().x());
    const double y = Twips::fromPx(mouse->position().y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        fs.PaneDownX = static_cast<int16_t>(std::lround(x));
        fs.PaneDownY = static_cast<int16_t>(std::lround(y));
        break;
    case QEvent::MouseMove:
        if (mouse->buttons() == Qt::NoButton) {
            const PaneLayout::Size size = twipsOf(pane);
            fs.PaneEdgeMode = PaneLayout::EdgeMode(x, y, size.width, size.height);
            static constexpr Qt::CursorShape shapes[4] = {Qt::ArrowCursor, Qt::SizeFDiagCursor,
                                                          Qt::SizeHorCursor, Qt::SizeVerCursor};
            pane->setCursor(shapes[fs.PaneEdgeMode]);
            fs.PaneHoverX = static_cast<int16_t>(std::lround(x));
            fs.PaneHoverY = static_cast<int16_t>(std::lround(y));
            fs.PaneHoverWidth = static_cast<int16_t>(size.width);
            fs.PaneHoverHeight = static_cast<int16_t>(size.height);
        } else if (mouse->buttons() == Qt::LeftButton) {
            gridLowered_[fs.Index] = false;
            const int dx = static_cast<int>(std::lround(x)) - fs.PaneHoverX;
            const int dy = static_cast<int>(std::lround(y)) - fs.PaneHoverY;
            switch (fs.PaneEdgeMode) {
            case 1:
                ResizeGrid(fs.Index, static_cast<int16_t>(fs.PaneHoverWidth + dx),
                           static_cast<int16_t>(fs.PaneHoverHeight + dy));
                break;
            case 2:
                ResizeGrid(fs.Index, static_cast<int16_t>(fs.PaneHoverWidth + dx), fs.PaneHoverHeight);
                break;
            case 3:
                ResizeGrid(fs.Index, fs.PaneHoverWidth, static_cast<int16_t>(fs.PaneHoverHeight + dy));
                break;
            default: {
                pane->setCursor(Qt::ArrowCursor);
                const double left = Twips::fromPx(pane->x()) + x - fs.PaneDownX;
                const double top = Twips::fromPx(pane->y()) + y - fs.PaneDownY;
                pane->move(Twips::toPx(left), Twips::toPx(top));
                DoEvents();
                break;
            }
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        AdjustGridSize(fs.Index);
        break;
    case QEvent::MouseButtonDblClick: {
        gridLowered_[fs.Index] = false;
        const PaneLayout::Size size = PaneLayout::Enlarged(twipsOf(picGridMain), fs.FileInfo.ExtraMode != 0);
        ResizeGrid(fs.Index, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
        break;
    }
    default:
        break;
    }
}

bool frmGrid::eventFilter(QObject* watched, QEvent* event) {
    // Sized by the user, the window may grow narrower than its statistics row.
    if (watched == sizeGrip && event->type() == QEvent::MouseButtonPress && keepsStatistics_) {
        keepsStatistics_ = false;
        placeStatistics();
    }
    if (extrasEvent(watched, event)) return true;
    if (graphMouse(watched, event)) return true;
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress, release = type == QEvent::MouseButtonRelease;
    auto* mouse = (press || release || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick)
                      ? static_cast<QMouseEvent*>(event)
                      : nullptr;
    if (watched == imgClose && mouse && mouse->button() == Qt::LeftButton) {
        if (press) imgClose->setPixmap(controlImage(4));
        if (release) {
            imgClose->setPixmap(controlImage(1));
            if (imgClose->rect().contains(mouse->position().toPoint())) imgClose_Click();
        }
        return press || release;
    }
    if (watched == imgResize && mouse && mouse->button() == Qt::LeftButton) {
        if (press) setResizePicture(GridWinState() == WinState::RolledUp ? 5 : 6);
        if (release) {
            if (imgResize->rect().contains(mouse->position().toPoint())) imgResize_Click();
            setResizePicture(GridWinState() == WinState::RolledUp ? 3 : 2);
        }
        return press || release;
    }
    if (watched == atabGrids && press) {
        const int button = mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::LeftButton ? 1 : 4;
        if (button == 2) {
            tabMouseDown(button, mouse->position().toPoint());
            return true;
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (watched == imgTools[k] && mouse) {
            if (press) imgTools[k]->setFrameStyle(QFrame::Box | QFrame::Plain);
            if (release) {
                releaseTools();
                if (mouse->button() == Qt::LeftButton &&
                    imgTools[k]->rect().contains(mouse->position().toPoint()))
                    imgTools_Click(static_cast<int16_t>(k));
            }
        }
    }
    if ((watched == picMyToolbar || watched == this) && type == QEvent::MouseMove) releaseTools();
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        if (watched != txtEditCell[slot]) continue;
        if (type == QEvent::FocusOut) txtEditCell_LostFocus(slot);
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                int16_t keyAscii = 13;
                txtEditCell_KeyPress(slot, keyAscii);
                return true;
            }
        }
    }
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        if (watched == picGrid[slot] && mouse) paneMouse(ws_.slot(slot), event);
        if (mouse && watched == MSHGridMain[slot]->viewport() && slot == ws_.CurGridSlot &&
            type != QEvent::MouseButtonDblClick) {
            // Over the grid, a point in an edge zone of the pane (or any point of a drag that began
            // in one) belongs to the pane.
            PictureBox* pane = picGrid[slot];
            const QPointF at = MSHGridMain[slot]->viewport()->mapTo(pane, mouse->position().toPoint());
            const PaneLayout::Size size = twipsOf(pane);
            const bool zone = PaneLayout::EdgeMode(Twips::fromPx(at.x()), Twips::fromPx(at.y()), size.width,
                                                   size.height) != 0;
            if (paneDrag_ == slot ||
                (zone && (type == QEvent::MouseMove || mouse->button() == Qt::LeftButton))) {
                if (press) paneDrag_ = slot;
                if (release) paneDrag_ = -1;
                QMouseEvent forwarded(type, at, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                      mouse->modifiers());
                paneMouse(ws_.slot(slot), &forwarded);
                return true;
            }
            if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
                // Off the zones the pointer is over the pane's body: a drag there moves it.
                QMouseEvent hover(type, at, mouse->globalPosition(), Qt::NoButton, Qt::NoButton,
                                  mouse->modifiers());
                paneMouse(ws_.slot(slot), &hover);
            }
        }
    }
    return ChildWindow::eventFilter(watched, event);
}
