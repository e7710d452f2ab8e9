/*
 * Shows up to five file slots as tabs over a stack of table views, with one model and view per
 * slot and the stack index equal to the slot number. TabSlot maps a tab index to its slot.
 * CurGridSlot, CurRow and CurCol in GridShared hold the current slot and cell. UpdateStatusBar
 * writes the cell back into the slot's FileInfo, and RefreshGridTab restores it on a tab switch.
 * The window's rectangle is restored, tracked and forgotten through SavedRects under RectElement.
 */
#include "data/frmGrid.h"

#include "core/ConfigManager.h"
#include "core/SavedRects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int RectElement = 4; // CfgWinRect(4..7)
}

// Serves one slot's grid content to its view; no item per cell, so large files stay cheap.
class GridTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A reset makes every view drop its old row and column counts and read all cells again.
    void setContent(GridView::Content content) {
        beginResetModel();
        content_ = std::move(content);
        endResetModel();
    }
    const GridView::Content& content() const { return content_; }

    // A flat table: no index has children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : content_.rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : content_.cols; }
    QVariant data(const QModelIndex& index, int role) const override {
        // at gives null outside the content, and every role then returns an empty variant. Colours
        // are optional and stored as BGR.
        const GridView::CellLook* cell = content_.at(index.row(), index.column());
        if (!cell) return {};
        switch (role) {
        case Qt::DisplayRole:
            return cell->text;
        case Qt::BackgroundRole:
            return cell->back ? QVariant(Colors::FromBgr(*cell->back)) : QVariant();
        case Qt::ForegroundRole:
            return cell->fore ? QVariant(Colors::FromBgr(*cell->fore)) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignCenter);
        case Qt::FontRole: {
            // Plain cells return no font, so they keep the view's own.
            if (!cell->bold && !cell->italic && !cell->strike) return {};
            QFont font;
            font.setBold(cell->bold);
            font.setItalic(cell->italic);
            font.setStrikeOut(cell->strike);
            return font;
        }
        default:
            return {};
        }
    }

private:
    GridView::Content content_;
};

frmGrid::frmGrid() {
    buildStandardChrome(QString());
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    atabGrids = new QTabBar;
    atabGrids->setExpanding(false);
    layout->addWidget(atabGrids);
    picGridMain = new QStackedWidget;
    // Each slot's view is added in slot order, so stack page n is slot n.
    for (int slot = 0; slot < 5; ++slot) {
        models_[slot] = new GridTableModel(this);
        MSHGridMain[slot] = new QTableView;
        MSHGridMain[slot]->setModel(models_[slot]);
        MSHGridMain[slot]->horizontalHeader()->hide();
        MSHGridMain[slot]->verticalHeader()->hide();
        // Integer division gives a column width of 65.
        MSHGridMain[slot]->horizontalHeader()->setDefaultSectionSize(980 / 15);
        picGridMain->addWidget(MSHGridMain[slot]);
        const auto s = static_cast<uint8_t>(slot);
        // The lambda carries its slot so that cellEntered can ignore views that are not current.
        connect(MSHGridMain[slot]->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, s](const QModelIndex& now) { cellEntered(s, now.row(), now.column()); });
    }
    layout->addWidget(picGridMain, 1);
    auto* stats = new QHBoxLayout;
    for (auto& box : txtStats) {
        box = new QLineEdit;
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stats->addWidget(box);
    }
    layout->addLayout(stats);
    auto* panels = new QHBoxLayout;
    for (auto& panel : lblPanel) {
        panel = new QLabel;
        panel->setTextFormat(Qt::PlainText);
        panels->addWidget(panel);
    }
    layout->addLayout(panels);
    connect(atabGrids, &QTabBar::currentChanged, this, &frmGrid::tabChanged);
}

frmGrid::~frmGrid() {
    // The rectangle is forgotten both here and in Unload.
    SavedRects::Forget(RectElement);
}

void frmGrid::Load() {
    using namespace GridShared;
    // 2 is the shown-normally state that PaneLayout::Adjusted acts on.
    GridWinState = 2;
    // Every load clears the differential references of all five slots.
    for (int slot = 0; slot < 5; ++slot) GridDiffRef[slot] = 0.0f;
    SavedRects::Restore(*this, RectElement, 12000, 7000);
    {
        // Without the blocker, each addTab could fire tabChanged before TabSlot holds its entry.
        const QSignalBlocker quiet(atabGrids);
        int tab = 0;
        // Free slots are skipped, so tabs stay dense. Example: OpenGridCount 2 with slot 0 free
        // gives tab 0 for slot 1 and tab 1 for slot 2.
        for (int slot = 0; slot <= std::min<int>(OpenGridCount, 4); ++slot) {
            if (!FileInfo[slot].InUse || tab >= 5) continue;
            atabGrids->addTab(FileInfo[slot].Name);
            TabSlot[tab++] = static_cast<uint8_t>(slot);
        }
        // If CurGridSlot has no tab, the first tab stays current.
        for (int t = 0; t < tab; ++t)
            if (TabSlot[t] == CurGridSlot) atabGrids->setCurrentIndex(t);
    }
    picGridMain->setCurrentIndex(CurGridSlot < 5 ? CurGridSlot : 0);
    ShowGridData(CurGridSlot, OpenGridCount == 0);
    Repaint();
    UpdateStatusBar();
    SavedRects::KeepLive(*this, RectElement);
}

void frmGrid::Unload() {
    GridWinState = 0;
    SavedRects::Forget(RectElement);
}

void frmGrid::RollChanged(bool rolledUp) {
    // 1 while rolled up, 2 otherwise.
    GridWinState = rolledUp ? 1 : 2;
}

void frmGrid::ShowGridData(uint8_t slot, bool noFile) {
    const uint8_t current = GridShared::CurGridSlot;
    // The content is built from slot's data with the current slot's settings and goes into the
    // current slot's model.
    if (current >= 5) return;
    models_[current]->setContent(GridView::Build(slot, GridView::CurrentSettings(current), noFile));
}

void frmGrid::RepaintGrid() {
    using namespace GridShared;
    if (OpenGridCount <= 0) return;
    const int tab = atabGrids->currentIndex();
    // The tab bar decides the current slot. With no tab current, index -1 keeps CurGridSlot as it
    // was.
    if (tab >= 0 && tab < static_cast<int>(TabSlot.size())) CurGridSlot = TabSlot[tab];
    ShowGridData(CurGridSlot, false);
}

void frmGrid::RefreshGridTab(bool doRefreshTab) {
    using namespace GridShared;
    // With doRefreshTab false the grid is rebuilt first; with true, only the title, page and
    // current cell follow.
    if (!doRefreshTab) RepaintGrid();
    if (OpenGridCount <= 0 || CurGridSlot >= 5) return;
    const FileInfoRec& info = FileInfo[CurGridSlot];
    lblFormTitle->setText(atabGrids->tabText(atabGrids->currentIndex()));
    picGridMain->setCurrentIndex(CurGridSlot);
    CurRow = info.ViewRow;
    CurCol = info.ViewCol;
    QTableView* grid = MSHGridMain[CurGridSlot];
    // The blocker keeps this programmatic move from reaching cellEntered, so UpdateStatusBar runs
    // once, below.
    const QSignalBlocker quiet(grid->selectionModel());
    grid->setCurrentIndex(grid->model()->index(CurRow, CurCol));
    UpdateStatusBar();
}

void frmGrid::Repaint() {
    // All six boxes share one fixed background with white text, converted from BGR like the
    // configured colours.
    for (QLineEdit* box : txtStats)
        box->setStyleSheet(
            QStringLiteral("background-color: %1; color: white;").arg(Colors::FromBgr(0x1A2123).name()));
    const uint8_t slot = GridShared::CurGridSlot;
    // Only the current slot's view gets configured colour 13 as its background.
    if (slot < 5)
        MSHGridMain[slot]->setStyleSheet(QStringLiteral("QTableView { background-color: %1; }")
                                             .arg(Colors::FromBgr(ConfigManager::CfgColor[13]).name()));
}

void frmGrid::UpdateStatusBar() {
    using namespace GridShared;
    if (CurGridSlot >= 5) return;
    // The stored position is what RefreshGridTab restores when this tab comes back.
    FileInfo[CurGridSlot].ViewRow = CurRow;
    FileInfo[CurGridSlot].ViewCol = CurCol;
    for (QLabel* panel : lblPanel) panel->clear();
    // The panels stay cleared with no file open or a cell in row or column 0.
    if (OpenGridCount <= 0 || CurRow < 1 || CurCol < 1) return;
    lblPanel[0]->setText(GridView::LetterName(CurCol) + QString::number(CurRow));
    if (const GridView::CellLook* cell = content(CurGridSlot).at(CurRow, CurCol))
        lblPanel[1]->setText(cell->text);
}

void frmGrid::AddGridTab(uint8_t slot) {
    using namespace GridShared;
    // A sixth file gets no tab.
    if (slot >= 5 || atabGrids->count() >= 5) return;
    const int tab = atabGrids->count();
    {
        const QSignalBlocker quiet(atabGrids);
        atabGrids->addTab(FileInfo[slot].Name);
        // tab is the count before addTab, so TabSlot[tab] belongs to the new tab.
        TabSlot[tab] = slot;
        atabGrids->setCurrentIndex(tab);
    }
    CurGridSlot = slot;
    picGridMain->setCurrentIndex(slot);
    ShowGridData(slot, false);
    UpdateStatusBar();
}

void frmGrid::ShowOpenedSlot(uint8_t slot) {
    using namespace GridShared;
    frmGrid* grid = Forms::find<frmGrid>();
    // With several files open in an open window, a tab is just added.
    if (grid && OpenGridCount > 1) {
        grid->AddGridTab(slot);
        return;
    }
    // The first file, or a closed window: the new file becomes the current one.
    CurGridSlot = slot;
    TabSlot[0] = slot;
    if (grid) {
        grid->AddGridTab(slot);
    } else {
        // The window is not open, so Forms::get opens it.
        Forms::get<frmGrid>();
    }
}

QString frmGrid::TextMatrix(uint8_t slot, int row, int col) const {
    if (slot >= 5) return {};
    // The text as shown in the model, empty outside its content.
    const GridView::CellLook* cell = models_[slot]->content().at(row, col);
    return cell ? cell->text : QString();
}

const GridView::Content& frmGrid::content(uint8_t slot) const {
    // An out-of-range slot falls back to slot 0's content.
    return models_[slot < 5 ? slot : 0]->content();
}

void frmGrid::tabChanged(int index) {
    using namespace GridShared;
    // TabSlot holds six entries; any index outside them is ignored.
    if (index < 0 || index >= static_cast<int>(TabSlot.size())) return;
    CurGridSlot = TabSlot[index];
    if (CurGridSlot >= 5) return;
    picGridMain->setCurrentIndex(CurGridSlot);
    // A pending refresh runs once and is then cleared.
    if (FileInfo[CurGridSlot].NeedsRefresh) {
        RefreshGridTab(false);
        FileInfo[CurGridSlot].NeedsRefresh = false;
    }
    // The analyses of the tools panel follow the tab while the panel is loaded.
    if (frmTools* tools = Forms::find<frmTools>()) {
        // The tools panel's analyses are recomputed for the new current file.
        tools->ErrApplied_All();
        tools->StatApplied_All();
    }
}

void frmGrid::cellEntered(uint8_t slot, int row, int col) {
    // Views of hidden slots still report current-cell moves, and those are ignored.
    if (slot != GridShared::CurGridSlot) return;
    GridShared::CurRow = static_cast<int16_t>(row);
    GridShared::CurCol = static_cast<int16_t>(col);
    UpdateStatusBar();
}
