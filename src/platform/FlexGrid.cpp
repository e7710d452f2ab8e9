/*
 * A spreadsheet-like grid built on QTableView that keeps each column's text in a packed store and
 * each cell's own format in a hash keyed by row and column, with an optional source callback that
 * supplies text and format for cells that have none of their own. FlexGridModel reads every role
 * straight from the grid, FlexGridDelegate paints those roles, and two FlexGridHeader views paint
 * row 0 and column 0 as fixed cells while the corner button paints cell (0, 0). The current cell
 * (row_, col_), the far corner of the selection (rowSel_, colSel_) and the focus mark (markRow_,
 * markCol_) change only through moveTo or MakeCurrent, which emit EnterCell and SelChange. Mouse
 * events from the cells, the fixed parts and the corner are mapped into the grid's own coordinates
 * and handled by the pointer methods, which emit positions in twips. Every change asks
 * repaintCells for one queued repaint instead of painting at once.
 */
#include "platform/FlexGrid.h"

#include "platform/Colors.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

namespace {

// Far beyond any grid the program builds (a file holds at most 32,768 records); larger sizes are
// refused rather than allocated.
constexpr int MaxLines = 1 << 20;
// Width in pixels of the fixed column and the default width of every scrolling column, since the
// horizontal header's sections are the columns.
constexpr int DefaultColPx = 64;

// Button bits as the grid's mouse signals report them: left 1, right 2, middle 4, so left and
// right held together give 3; other buttons add nothing.
int ButtonCode(Qt::MouseButtons buttons) {
    return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
           ((buttons & Qt::MiddleButton) ? 4 : 0);
}

// Modifier bits for the mouse signals: Shift 1, Control 2, Alt 4; pointerPressed tests bit 1 to
// extend the selection.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

// Pixel positions and sizes leave the grid in twips, converted by Twips::fromPx and handed out as
// float.
float TwipsOf(int px) {
    return static_cast<float>(Twips::fromPx(px));
}

bool LooksNumeric(const QString& text) {
    bool ok = false;
    QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The grid's cells as a table model: every role is read from the grid's own stores.
class FlexGridModel : public QAbstractTableModel {
public:
    // The grid is the model's QObject parent and owns it; rows and columns are read live from
    // rows_ and cols_, so the grid must bracket every change to them with beginRows/endRows or
    // beginCols/endCols.
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->cols_; }
    // Cells are only enabled, never selectable or editable: the selection is the grid's own and is
    // shown through the background and foreground roles.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    // An index outside the grid gives an empty QVariant for every role.
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row(), col = index.column();
        if (!grid_->inside(row, col)) return {};
        const bool fixed = row < FlexGrid::FixedRows || col < FlexGrid::FixedCols;
        const FlexGrid::CellFormat* own = grid_->format(row, col);
        switch (role) {
        case Qt::DisplayRole:
            return grid_->TextMatrix(row, col);
        case Qt::BackgroundRole: {
            // Colour precedence, lowest first: the grid's default for fixed or scrolling cells,
            // then the cell's own format when its Back bit is set, then the selection colour.
            int32_t bgr = fixed ? grid_->backColorFixed_ : grid_->backColor_;
            if (own && (own->set & FlexGrid::CellFormat::Back)) bgr = own->back;
            if (grid_->isSelected(row, col)) bgr = grid_->backColorSel_;
            return QBrush(Colors::FromBgr(bgr));
        }
        case Qt::ForegroundRole: {
            int32_t bgr = fixed ? grid_->foreColorFixed_ : grid_->foreColor_;
            if (own && (own->set & FlexGrid::CellFormat::Fore)) bgr = own->fore;
            if (grid_->isSelected(row, col)) bgr = grid_->foreColorSel_;
            return QBrush(Colors::FromBgr(bgr));
        }
        case Qt::FontRole:
            // The font is the fixed or normal font with the cell's own bold, italic, strike and
            // size laid over it.
            return grid_->cellFont(row, col);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(grid_->cellAlignment(row, col));
        case Qt::ToolTipRole:
            return grid_->toolTip(); // the cells show the grid's own tip
        default:
            return {};
        }
    }

    // first and last are inclusive; insert chooses whether the view is told of added or removed
    // rows.
    void beginRows(int first, int last, bool insert) {
        if (insert)
            beginInsertRows(QModelIndex(), first, last);
        else
            beginRemoveRows(QModelIndex(), first, last);
    }
    // Must be called with the same insert flag as the beginRows it closes.
    void endRows(bool insert) {
        if (insert)
            endInsertRows();
        else
            endRemoveRows();
    }
    void beginCols(int first, int last, bool insert) {
        if (insert)
            beginInsertColumns(QModelIndex(), first, last);
        else
            beginRemoveColumns(QModelIndex(), first, last);
    }
    void endCols(bool insert) {
        if (insert)
            endInsertColumns();
        else
            endRemoveColumns();
    }

private:
    FlexGrid* grid_;
};

// Paints a cell from the model's roles; the grid draws its own selection and focus, so the view's
// notions of either are dropped.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The view's own selection and hover would paint over the grid's colours; the grid's selection
    // already arrives as the background role.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(painter, plain, index);
        // Only the mark cell gets the dotted focus rectangle, and only while the grid has keyboard
        // focus, which is why focus changes repaint.
        const bool current = index.row() == grid_->markRow_ && index.column() == grid_->markCol_;
        if (!current || !grid_->hasFocus()) return;
        painter->save();
        // The rectangle uses the cell's own foreground colour; the mark cell is never lit by
        // isSelected, so that colour is its ordinary text colour.
        QPen pen(index.data(Qt::ForegroundRole).value<QBrush>().color(), 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Inset by one pixel on the left and top and by two on the right and bottom, so the
        // one-pixel pen stays inside the cell and off the grid line.
        painter->drawRect(plain.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    FlexGrid* grid_;
};

// Row 0 (horizontal) or column 0 (vertical), kept in view while the cells scroll. Its sections follow
// the view's columns or rows; each is painted as the fixed cell it stands for.
class FlexGridHeader : public QHeaderView {
public:
    // Section clicks and highlighting are turned off because presses on the fixed parts go through
    // the grid's event filter; mouse tracking lets moves without a button reach MouseMove.
    FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
        viewport()->setMouseTracking(true);
    }

    // The horizontal header's height is the fixed row's height and the vertical header's width the
    // fixed column's width, so updateGeometries picks up a changed fixed row or column from here.
    QSize sizeHint() const override {
        return orientation() == Qt::Horizontal ? QSize(0, grid_->fixedRowPx_) : QSize(grid_->fixedColPx_, 0);
    }

protected:
    // Paints only the sections in view, each as a fixed cell, over the grid's background colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Colors::FromBgr(grid_->backColor_));
        const bool horizontal = orientation() == Qt::Horizontal;
        const int extent = horizontal ? viewport()->width() : viewport()->height();
        // No section at the start of the viewport means the header is empty; only the background
        // is painted.
        const int first = visualIndexAt(0);
        if (first < 0) return;
        int last = visualIndexAt(extent - 1);
        // When the sections end before the viewport does, the last position hits nothing and the
        // loop runs to the last section.
        if (last < 0) last = count() - 1;
        for (int visual = first; visual <= last; ++visual) {
            const int logical = logicalIndex(visual);
            // Section 0 of each header is hidden, together with row 0 and column 0 of the view,
            // and is skipped.
            if (isSectionHidden(logical)) continue;
            const int pos = sectionViewportPosition(logical), size = sectionSize(logical);
            paintSection(&painter,
                         horizontal ? QRect(pos, 0, size, viewport()->height())
                                    : QRect(0, pos, viewport()->width(), size),
                         logical);
        }
    }

    // A horizontal header section is a column of row 0; a vertical one is a row of column 0.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (orientation() == Qt::Horizontal)
            grid_->paintFixedCell(painter, rect, 0, logicalIndex);
        else
            grid_->paintFixedCell(painter, rect, logicalIndex, 0);
    }

private:
    FlexGrid* grid_;
};

// --- Text store -------------------------------------------------------------------------------------

const FlexGrid::TextColumn::Entry* FlexGrid::TextColumn::find(int row) const {
    // Entries are kept sorted by row, so a binary search finds a row's text; a row without text
    // gives nullptr.
    const auto it = std::lower_bound(entries.begin(), entries.end(), row,
                                     [](const Entry& e, int r) { return e.row < r; });
    return it != entries.end() && it->row == row ? &*it : nullptr;
}

// Each entry points at a span of UTF-16 units in pool; spans no longer used are counted in garbage
// until compact packs the pool.
void FlexGrid::TextColumn::set(int row, QStringView text) {
    // Fills run down a column, so the common case appends.
    auto it = entries.end();
    // Searching only when the last entry's row is not below row keeps entries sorted: otherwise
    // the new entry belongs at the end.
    if (!entries.empty() && entries.back().row >= row)
        it = std::lower_bound(entries.begin(), entries.end(), row,
                              [](const Entry& e, int r) { return e.row < r; });
    const bool found = it != entries.end() && it->row == row;
    const auto length = static_cast<uint32_t>(text.size());
    // Empty text removes the row's entry, so the cell reads as empty again, or as its source's
    // text when sourced; clearing a row without text changes nothing.
    if (length == 0) {
        if (!found) return;
        garbage += it->length;
        entries.erase(it);
    } else if (found && length <= it->length) {
        std::copy(text.utf16(), text.utf16() + length, pool.begin() + it->offset);
        garbage += it->length - length;
        it->length = length;
    } else if (found && it->offset + it->length == pool.size()) {
        pool.resize(it->offset + length);
        std::copy(text.utf16(), text.utf16() + length, pool.begin() + it->offset);
        it->length = length;
    } else {
        // Text that would push the pool past what a 32-bit offset can address is dropped and the
        // old text stays.
        if (pool.size() + length > std::numeric_limits<uint32_t>::max()) return;
        const auto offset = static_cast<uint32_t>(pool.size());
        pool.insert(pool.end(), text.utf16(), text.utf16() + length);
        // A replaced entry points at the new copy at the end of the pool and its old span becomes
        // garbage; a new row is inserted at its sorted place.
        if (found) {
            garbage += it->length;
            it->offset = offset;
            it->length = length;
        } else {
            entries.insert(it, Entry{row, offset, length});
        }
    }
    // Packs the pool once more than 4096 units, and more than half of it, are unused: a pool of
    // 10,000 with 5,001 unused is packed.
    if (garbage > 4096 && garbage * 2 > pool.size()) compact();
}

// Removes the entries of row and every row below it, counting their spans as garbage, and always
// packs the pool afterwards so a shrunk grid gives its memory back.
void FlexGrid::TextColumn::dropFrom(int row) {
    const auto it = std::lower_bound(entries.begin(), entries.end(), row,
                                     [](const Entry& e, int r) { return e.row < r; });
    for (auto e = it; e != entries.end(); ++e) garbage += e->length;
    entries.erase(it, entries.end());
    compact();
}

// Copies the live spans in row order into a new pool and rewrites their offsets, so afterwards the
// last row's span ends the pool and growing it takes the in-place path in set.
void FlexGrid::TextColumn::compact() {
    std::vector<char16_t> packed;
    packed.reserve(pool.size() - garbage);
    for (Entry& e : entries) {
        const auto offset = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), pool.begin() + e.offset, pool.begin() + e.offset + e.length);
        e.offset = offset;
    }
    pool = std::move(packed);
    garbage = 0;
}

// --- The grid ---------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent) {
    // One text store per column; SetCols keeps texts_ the same size as cols_.
    texts_.resize(cols_);
    model_ = new FlexGridModel(this);
    fixedRow_ = new FlexGridHeader(Qt::Horizontal, this);
    fixedCol_ = new FlexGridHeader(Qt::Vertical, this);
    setHorizontalHeader(fixedRow_);
    setVerticalHeader(fixedCol_);
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    // The view selects nothing itself and never edits: selection, keys and mouse are handled by
    // the grid.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // Row height follows the font with two pixels of room, never less than 16 pixels.
    const int rowPx = std::max(16, fontMetrics().height() + 2);
    fixedRowPx_ = rowPx;
    fixedColPx_ = DefaultColPx;
    fixedCol_->setDefaultSectionSize(rowPx);
    fixedRow_->setDefaultSectionSize(DefaultColPx);
    // Row 0 and column 0 are drawn by the headers, never among the scrolling cells.
    setRowHidden(0, true);
    setColumnHidden(0, true);

    // Tracking moves without a button held lets MouseMove be emitted over the cells; the filters
    // on the header viewports send their mouse events to the same handlers.
    viewport()->setMouseTracking(true);
    fixedRow_->viewport()->installEventFilter(this);
    fixedCol_->viewport()->installEventFilter(this);
    // The view's corner button stands where cell (0, 0) is: it shows that cell and its clicks are the
    // grid's, not a select-all.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_) {
        corner_->installEventFilter(this);
        corner_->setMouseTracking(true);
    }
    // The connections are kept so the destructor can cut them before the base classes remove the
    // scroll bars.
    scrollWatch_[0] = connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    scrollWatch_[1] = connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });

    // The selection colours start from the palette's highlight colours, kept in the grid's 24-bit
    // BGR form.
    backColorSel_ = Colors::ToBgr(palette().color(QPalette::Highlight));
    foreColorSel_ = Colors::ToBgr(palette().color(QPalette::HighlightedText));
    // Passes the starting background to the viewport's palette as well.
    SetBackColor(backColor_);
    SetBorderStyle(1);
}

FlexGrid::~FlexGrid() {
    // The base classes take the scroll bars and the fixed parts down after this grid's own state is
    // gone: none of them may call back into it meanwhile.
    for (const QMetaObject::Connection& c : scrollWatch_) disconnect(c);
    fixedRow_->viewport()->removeEventFilter(this);
    fixedCol_->viewport()->removeEventFilter(this);
    if (corner_) corner_->removeEventFilter(this);
}

void FlexGrid::SetRows(int rows) {
    // Fewer than one row, more than MaxLines, or the present count change nothing.
    if (rows < 1 || rows > MaxLines || rows == rows_) return;
    const bool grow = rows > rows_;
    // From 5 rows to 8 the model is told that rows 5 to 7 are inserted; from 8 to 5, that rows 5
    // to 7 are removed.
    model_->beginRows(grow ? rows_ : rows, grow ? rows - 1 : rows_ - 1, grow);
    rows_ = rows;
    if (!grow) {
        for (TextColumn& column : texts_) column.dropFrom(rows);
        // Erasing formats may remove the cached entry, so the cache is dropped before any erase.
        lastFormat_ = nullptr;
        for (auto it = formats_.begin(); it != formats_.end();) {
            // A format's key holds the row in its upper 32 bits.
            if (static_cast<int>(it.key() >> 32) >= rows)
                it = formats_.erase(it);
            else
                ++it;
        }
    }
    model_->endRows(grow);
    // The current row and the selection's far row are pulled back inside the grid; moveTo emits
    // EnterCell or SelChange only if either had to move.
    moveTo(std::min(row_, rows - 1), col_, std::min(rowSel_, rows - 1), colSel_);
}

void FlexGrid::SetCols(int cols) {
    if (cols < 1 || cols > MaxLines || cols == cols_) return;
    const bool grow = cols > cols_;
    model_->beginCols(grow ? cols_ : cols, grow ? cols - 1 : cols_ - 1, grow);
    cols_ = cols;
    // Shrinking drops the stores of the removed columns; growing adds empty ones.
    texts_.resize(cols);
    if (!grow) {
        texts_.shrink_to_fit();
        lastFormat_ = nullptr;
        for (auto it = formats_.begin(); it != formats_.end();) {
            // The column sits in the key's lower 32 bits.
            if (static_cast<int>(it.key() & 0xFFFFFFFFu) >= cols)
                it = formats_.erase(it);
            else
                ++it;
        }
    }
    model_->endCols(grow);
    moveTo(row_, std::min(col_, cols - 1), rowSel_, std::min(colSel_, cols - 1));
}

void FlexGrid::SetRow(int row) {
    // Moving the current row collapses the selection to the single current cell; a row outside the
    // grid is ignored.
    if (row >= 0 && row < rows_) moveTo(row, col_, row, col_);
}

void FlexGrid::SetCol(int col) {
    if (col >= 0 && col < cols_) moveTo(row_, col, row_, col);
}

void FlexGrid::SetRowSel(int row) {
    // Moves only the selection's far corner, so the current cell stays the block's anchor.
    if (row >= 0 && row < rows_) moveTo(row_, col_, row, colSel_);
}

void FlexGrid::SetColSel(int col) {
    if (col >= 0 && col < cols_) moveTo(row_, col_, rowSel_, col);
}

// Fixed and out-of-range cells are ignored.
void FlexGrid::MakeCurrent(int row, int col) {
    if (row < FixedRows || col < FixedCols || row >= rows_ || col >= cols_) return;
    const bool inBlock = row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) &&
                         col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
    // A cell outside the selected block starts a new single-cell selection.
    if (!inBlock) {
        moveTo(row, col, row, col);
        return;
    }
    // Inside the block only the focus mark moves: the block stays, EnterCell is emitted and
    // SelChange is not.
    if (row == markRow_ && col == markCol_) return;
    markRow_ = row;
    markCol_ = col;
    repaintCells();
    emit EnterCell();
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (!inside(row, col)) return {};
    const TextColumn& column = texts_[static_cast<size_t>(col)];
    const TextColumn::Entry* e = column.find(row);
    // A cell without stored text takes its text from the source when its row is sourced; the
    // format the source fills is not needed here.
    if (!e) {
        if (!sourced(row, col)) return {};
        CellFormat unused;
        return source_(row, col, unused);
    }
    // The span is copied into a new QString.
    return QString(reinterpret_cast<const QChar*>(column.pool.data() + e->offset), e->length);
}

// The source answers for cells that have no stored text or own format; firstRow, with a negative
// value taken as 0, is kept for the sourced test.
void FlexGrid::SetCellSource(int firstRow, CellSource source) {
    source_ = std::move(source);
    sourceFirstRow_ = std::max(firstRow, 0);
    repaintCells();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (!inside(row, col)) return;
    // Empty text removes the stored entry, so a sourced cell shows its source's text again.
    texts_[static_cast<size_t>(col)].set(row, text);
    repaintCells();
}

// Drops every text, own format and the source, but keeps the row and column counts, sizes and the
// selection.
void FlexGrid::Clear() {
    for (TextColumn& column : texts_) column = TextColumn{};
    formats_.clear();
    lastFormat_ = nullptr;
    source_ = nullptr;
    repaintCells();
}

// A cell's own format wins; otherwise a sourced cell's format is filled into the one
// sourcedFormat_ member, so the pointer returned stays valid only until the next call for a
// sourced cell.
const FlexGrid::CellFormat* FlexGrid::format(int row, int col) const {
    const auto it = formats_.constFind(key(row, col));
    if (it != formats_.cend()) return &*it;
    if (!sourced(row, col)) return nullptr;
    sourcedFormat_ = CellFormat{};
    source_(row, col, sourcedFormat_);
    return &sourcedFormat_;
}

// Returns the current cell's own format entry, creating it when missing, for the SetCell setters
// to change; the repaint is queued first, since every caller changes what the cell shows.
FlexGrid::CellFormat& FlexGrid::currentFormat() {
    repaintCells();
    // A fill sets several formats on each cell in turn: the cell's entry is kept at hand until the
    // current cell moves or the hash changes.
    const quint64 k = key(row_, col_);
    if (!lastFormat_ || lastFormatKey_ != k) {
        auto it = formats_.find(k);
        if (it == formats_.end()) {
            // A cell's first format of its own starts from what its source gives.
            CellFormat start;
            if (sourced(row_, col_)) source_(row_, col_, start);
            it = formats_.insert(k, start);
        }
        // The cached pointer is cleared by SetRows, SetCols and Clear, which erase entries.
        lastFormat_ = &*it;
        lastFormatKey_ = k;
    }
    return *lastFormat_;
}

// Reads the current cell's colour without the selection colour that painting lays over it.
int32_t FlexGrid::CellBackColor() const {
    const CellFormat* own = format(row_, col_);
    if (own && (own->set & CellFormat::Back)) return own->back;
    return row_ < FixedRows || col_ < FixedCols ? backColorFixed_ : backColor_;
}

void FlexGrid::SetCellBackColor(int32_t bgr) {
    CellFormat& f = currentFormat();
    // Only the low 24 bits are kept: 0x12345678 is stored as 0x345678.
    f.back = bgr & 0xFFFFFF;
    f.set |= CellFormat::Back;
}

int32_t FlexGrid::CellForeColor() const {
    const CellFormat* own = format(row_, col_);
    if (own && (own->set & CellFormat::Fore)) return own->fore;
    return row_ < FixedRows || col_ < FixedCols ? foreColorFixed_ : foreColor_;
}

void FlexGrid::SetCellForeColor(int32_t bgr) {
    CellFormat& f = currentFormat();
    f.fore = bgr & 0xFFFFFF;
    f.set |= CellFormat::Fore;
}

// The font getters read the resolved font, so they report the grid's defaults when the cell has no
// own setting.
bool FlexGrid::CellFontBold() const {
    return cellFont(row_, col_).bold();
}

void FlexGrid::SetCellFontBold(bool on) {
    CellFormat& f = currentFormat();
    f.bold = on;
    f.set |= CellFormat::Bold;
}

bool FlexGrid::CellFontItalic() const {
    return cellFont(row_, col_).italic();
}

void FlexGrid::SetCellFontItalic(bool on) {
    CellFormat& f = currentFormat();
    f.italic = on;
    f.set |= CellFormat::Italic;
}

bool FlexGrid::CellFontStrikeThrough() const {
    return cellFont(row_, col_).strikeOut();
}

bool FlexGrid::CellFontStrikeThroughAt(int row, int col) const {
    return inside(row, col) && cellFont(row, col).strikeOut();
}

void FlexGrid::SetCellFontStrikeThrough(bool on) {
    CellFormat& f = currentFormat();
    f.strike = on;
    f.set |= CellFormat::Strike;
}

float FlexGrid::CellFontSize() const {
    return static_cast<float>(cellFont(row_, col_).pointSizeF());
}

void FlexGrid::SetCellFontSize(float points) {
    // Zero, negative and NaN sizes are refused.
    if (!(points > 0)) return;
    CellFormat& f = currentFormat();
    f.size = points;
    f.set |= CellFormat::Size;
}

// The current cell's own alignment code when it has one, otherwise the grid's default code.
int FlexGrid::CellAlignment() const {
    const CellFormat* own = format(row_, col_);
    return own && (own->set & CellFormat::Align) ? own->alignment : defaultAlignment_;
}

void FlexGrid::SetCellAlignment(int alignment) {
    // Codes outside AlignLeftTop to AlignGeneral are ignored.
    if (alignment < AlignLeftTop || alignment > AlignGeneral) return;
    CellFormat& f = currentFormat();
    f.alignment = static_cast<uint8_t>(alignment);
    f.set |= CellFormat::Align;
}

// Fixed cells start from FontFixed, others from the grid's font; only attributes whose bit is set
// in the cell's own format replace the start.
QFont FlexGrid::cellFont(int row, int col) const {
    QFont font = row < FixedRows || col < FixedCols ? FontFixed() : this->font();
    if (const CellFormat* own = format(row, col)) {
        if (own->set & CellFormat::Bold) font.setBold(own->bold);
        if (own->set & CellFormat::Italic) font.setItalic(own->italic);
        if (own->set & CellFormat::Strike) font.setStrikeOut(own->strike);
        if (own->set & CellFormat::Size) font.setPointSizeF(own->size);
    }
    return font;
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const CellFormat* own = format(row, col);
    const int code = own && (own->set & CellFormat::Align) ? own->alignment : defaultAlignment_;
    // The general code aligns text right when it reads as a number, left otherwise, and always
    // centres it vertically.
    if (code == AlignGeneral)
        return (LooksNumeric(TextMatrix(row, col)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    static constexpr Qt::Alignment Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::Alignment Vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The code's horizontal part is code / 3 and its vertical part code % 3: code 4 gives
    // horizontally and vertically centred text.
    return Horizontal[code / 3] | Vertical[code % 3];
}

bool FlexGrid::isSelected(int row, int col) const {
    // One cell selected shows only the focus mark; in a block every cell but the marked one is lit.
    if (row < FixedRows || col < FixedCols) return false;
    if (row == markRow_ && col == markCol_) return false;
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) &&
           col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
}

// The rectangle is in the grid's own coordinates: fixed parts come from the header geometry and
// fixed sizes, scrolling cells from the viewport plus their position in it, which lies outside the
// viewport when the cell is scrolled away.
QRect FlexGrid::cellRect(int row, int col) const {
    const QRect cells = viewport()->geometry();
    int x, width, y, height;
    if (col < FixedCols) {
        x = fixedCol_->geometry().x();
        width = fixedColPx_;
    } else {
        x = cells.x() + columnViewportPosition(col);
        width = columnWidth(col);
    }
    if (row < FixedRows) {
        y = fixedRow_->geometry().y();
        height = fixedRowPx_;
    } else {
        y = cells.y() + rowViewportPosition(row);
        height = rowHeight(row);
    }
    return QRect(x, y, width, height);
}

float FlexGrid::CellLeft() const {
    return TwipsOf(cellRect(row_, col_).x());
}

float FlexGrid::CellTop() const {
    return TwipsOf(cellRect(row_, col_).y());
}

float FlexGrid::CellWidth() const {
    return TwipsOf(cellRect(row_, col_).width());
}

float FlexGrid::CellHeight() const {
    return TwipsOf(cellRect(row_, col_).height());
}

// Widths go out in twips; a column outside the grid reports 0.
int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) return 0;
    return static_cast<int>(Twips::fromPx(col < FixedCols ? fixedColPx_ : columnWidth(col)));
}

// Negative widths and unknown columns are ignored; the fixed column's width is stored and reaches
// the header through its size hint when updateGeometries runs.
void FlexGrid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_ || twips < 0) return;
    const int px = Twips::toPx(twips);
    if (col < FixedCols) {
        fixedColPx_ = px;
        updateGeometries();
        repaintCells();
    } else {
        setColumnWidth(col, px);
    }
}

// Heights go out in twips; a row outside the grid reports 0.
int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= rows_) return 0;
    return static_cast<int>(Twips::fromPx(row < FixedRows ? fixedRowPx_ : rowHeight(row)));
}

void FlexGrid::SetRowHeight(int row, int twips) {
    if (row < 0 || row >= rows_ || twips < 0) return;
    const int px = Twips::toPx(twips);
    if (row < FixedRows) {
        fixedRowPx_ = px;
        updateGeometries();
        repaintCells();
    } else {
        setRowHeight(row, px);
    }
}

// While a request waits for the grid to be shown it is what is reported; otherwise scroll value v
// means row FixedRows + v is at the top, as each scroll step is one line.
int FlexGrid::TopRow() const {
    return pendingTop_ >= 0 ? pendingTop_ : FixedRows + verticalScrollBar()->value();
}

void FlexGrid::SetTopRow(int row) {
    if (row < FixedRows || row >= rows_) return;
    // Lays out pending rows first, so the scroll bar's range already covers the requested row when
    // its value is set.
    executeDelayedItemsLayout();
    // A hidden grid may not know its size yet: the request is kept and applied once it is shown.
    pendingTop_ = isVisible() ? -1 : row;
    verticalScrollBar()->setValue(row - FixedRows);
    scrolled();
}

int FlexGrid::LeftCol() const {
    return pendingLeft_ >= 0 ? pendingLeft_ : FixedCols + horizontalScrollBar()->value();
}

void FlexGrid::SetLeftCol(int col) {
    if (col < FixedCols || col >= cols_) return;
    executeDelayedItemsLayout();
    pendingLeft_ = isVisible() ? -1 : col;
    horizontalScrollBar()->setValue(col - FixedCols);
    scrolled();
}

// Runs from showEvent and updateGeometries, once the grid has its real size.
void FlexGrid::applyPendingScroll() {
    if (!isVisible() || (pendingTop_ < 0 && pendingLeft_ < 0)) return;
    const int top = pendingTop_, left = pendingLeft_;
    // The requests are cleared before the scroll bars move, so TopRow and LeftCol then read the
    // scroll bars themselves.
    pendingTop_ = pendingLeft_ = -1;
    // Holding scrolled() makes both scroll bar moves end in at most one Scroll.
    holdScroll_ = true;
    if (top >= 0) verticalScrollBar()->setValue(top - FixedRows);
    if (left >= 0) horizontalScrollBar()->setValue(left - FixedCols);
    holdScroll_ = false;
    scrolled();
}

// Emits Scroll only when the top row or left column differs from what was last reported, so
// several scroll bar changes for one move give one signal.
void FlexGrid::scrolled() {
    if (holdScroll_) return;
    const int top = TopRow(), left = LeftCol();
    if (top == lastTop_ && left == lastLeft_) return;
    lastTop_ = top;
    lastLeft_ = left;
    emit Scroll();
}

void FlexGrid::SetBackColor(int32_t bgr) {
    backColor_ = bgr & 0xFFFFFF;
    // The viewport's base colour fills the area beyond the last cells with the same background.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Colors::FromBgr(backColor_));
    viewport()->setPalette(pal);
    repaintCells();
}

void FlexGrid::SetForeColor(int32_t bgr) {
    foreColor_ = bgr & 0xFFFFFF;
    repaintCells();
}

void FlexGrid::SetBackColorFixed(int32_t bgr) {
    backColorFixed_ = bgr & 0xFFFFFF;
    repaintCells();
}

void FlexGrid::SetBackColorSel(int32_t bgr) {
    backColorSel_ = bgr & 0xFFFFFF;
    repaintCells();
}

void FlexGrid::SetForeColorSel(int32_t bgr) {
    foreColorSel_ = bgr & 0xFFFFFF;
    repaintCells();
}

QFont FlexGrid::FontFixed() const {
    return fontFixedSet_ ? fontFixed_ : font();
}

void FlexGrid::SetFontFixed(const QFont& font) {
    fontFixed_ = font;
    fontFixedSet_ = true;
    repaintCells();
}

void FlexGrid::SetDefaultAlignment(int alignment) {
    if (alignment < AlignLeftTop || alignment > AlignGeneral) return;
    defaultAlignment_ = alignment;
    repaintCells();
}

// Bit 1 allows the horizontal scroll bar and bit 2 the vertical one: 3 allows both, 0 neither.
void FlexGrid::SetScrollBars(int which) {
    setHorizontalScrollBarPolicy((which & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((which & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::SetBorderStyle(int style) {
    // Style 0 removes the frame; any other style draws a plain one-pixel box.
    if (style == 0) {
        setFrameShape(QFrame::NoFrame);
    } else {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }
}

// pos is in the grid's coordinates; the fixed row and column count as row 0 and column 0 while
// shown, and a point past the last cell or outside both returns a default HitCell.
FlexGrid::HitCell FlexGrid::CellAt(QPoint pos) const {
    const QRect cells = viewport()->geometry();
    const QRect fixedCol = fixedCol_->geometry(), fixedRow = fixedRow_->geometry();
    HitCell hit;
    if (!fixedCol_->isHidden() && pos.x() >= fixedCol.left() && pos.x() <= fixedCol.right())
        hit.col = 0;
    else if (pos.x() >= cells.left() && pos.x() <= cells.right())
        hit.col = columnAt(pos.x() - cells.left());
    if (!fixedRow_->isHidden() && pos.y() >= fixedRow.top() && pos.y() <= fixedRow.bottom())
        hit.row = 0;
    else if (pos.y() >= cells.top() && pos.y() <= cells.bottom())
        hit.row = rowAt(pos.y() - cells.top());
    if (!hit.valid()) return {};
    return hit;
}

// Every change of the current cell or selection passes through here: the focus mark is put back on
// the current cell, SelChange follows every change, and EnterCell only a move of the mark.
void FlexGrid::moveTo(int row, int col, int rowSel, int colSel) {
    const bool entered = row != markRow_ || col != markCol_;
    const bool changed = entered || row != row_ || col != col_ || rowSel != rowSel_ || colSel != colSel_;
    // A move to where the grid already is emits nothing.
    if (!changed) return;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    markRow_ = row;
    markCol_ = col;
    repaintCells();
    if (entered) emit EnterCell();
    emit SelChange();
}

void FlexGrid::reveal(int row, int col) {
    // Fixed and out-of-range cells are never scrolled to.
    if (row < FixedRows || col < FixedCols || row >= rows_ || col >= cols_) return;
    // Both scroll bars may move: one Scroll tells it.
    holdScroll_ = true;
    scrollTo(model_->index(row, col), QAbstractItemView::EnsureVisible);
    holdScroll_ = false;
    scrolled();
}

void FlexGrid::repaintCells() {
    // Fills set thousands of cells in a row: one repaint of what is in view serves them all.
    if (repaintPending_ || !isVisible()) return;
    repaintPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before updating, so a change during the update asks for one more
            // repaint.
            repaintPending_ = false;
            viewport()->update();
            fixedRow_->viewport()->update();
            fixedCol_->viewport()->update();
            if (corner_) corner_->update();
        },
        Qt::QueuedConnection);
}

// Fixed cells are painted by the same delegate and model roles as the others, then given the
// style's grid line on their right and bottom edges.
void FlexGrid::paintFixedCell(QPainter* painter, const QRect& rect, int row, int col) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.widget = this;
    option.rect = rect.adjusted(0, 0, -1, -1); // the last pixel each way is the grid line, as in the view
    itemDelegate()->paint(painter, option, model_->index(row, col));
    painter->save();
    painter->setPen(QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

// --- Mouse and keyboard -----------------------------------------------------------------------------

void FlexGrid::pointerPressed(QMouseEvent* event, QPoint pos) {
    // A left press takes focus and starts a drag by what it hits; every button's press is reported
    // by MouseDown with its position in twips.
    const int shift = ShiftCode(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        drag_ = Drag::None;
        const HitCell hit = CellAt(pos);
        const bool rowFixed = hit.row < FixedRows, colFixed = hit.col < FixedCols;
        // A press that hits no cell keeps the selection; a press on the corner cell selects
        // nothing either.
        if (!hit.valid()) {
        } else if (!rowFixed && !colFixed) {
            drag_ = Drag::Cells;
            // Shift extends the selection from the current cell to the cell hit.
            if (shift & 1)
                moveTo(row_, col_, hit.row, hit.col);
            else
                moveTo(hit.row, hit.col, hit.row, hit.col);
        } else if (rowFixed && !colFixed && rows_ > FixedRows) {
            drag_ = Drag::Columns;
            moveTo(FixedRows, hit.col, rows_ - 1, hit.col);
        } else if (colFixed && !rowFixed && cols_ > FixedCols) {
            drag_ = Drag::Rows;
            moveTo(hit.row, FixedCols, hit.row, cols_ - 1);
        }
    }
    emit MouseDown(ButtonCode(event->button()), shift, TwipsOf(pos.x()), TwipsOf(pos.y()));
}

// Maps a point anywhere, even outside the cells, to the scrolling cell a drag should reach.
FlexGrid::HitCell FlexGrid::dragTarget(QPoint pos) const {
    // A pointer past an edge of the cells asks for the line beyond the last one in view, so dragging
    // there keeps scrolling.
    const QRect cells = viewport()->geometry();
    HitCell target;
    if (pos.x() < cells.left()) {
        // Left of the cells the target is the column before the leftmost in view, never a fixed
        // one.
        target.col = std::max(FixedCols, LeftCol() - 1);
    } else {
        const int c = columnAt(std::min(pos.x(), cells.right()) - cells.left());
        // Right of the cells the column under the right edge plus one is asked for; a point past
        // the last column within the viewport gives the last column.
        target.col = c < 0 ? cols_ - 1 : std::min(cols_ - 1, c + (pos.x() > cells.right() ? 1 : 0));
    }
    if (pos.y() < cells.top()) {
        target.row = std::max(FixedRows, TopRow() - 1);
    } else {
        const int r = rowAt(std::min(pos.y(), cells.bottom()) - cells.top());
        // Below the cells: with rows 5 to 20 in view, row 21 is the target, capped at the last
        // row.
        target.row = r < 0 ? rows_ - 1 : std::min(rows_ - 1, r + (pos.y() > cells.bottom() ? 1 : 0));
    }
    return target;
}

void FlexGrid::pointerMoved(QMouseEvent* event, QPoint pos) {
    // Drags extend only while the left button is held; buttons() gives every button held during
    // the move.
    if (drag_ != Drag::None && (event->buttons() & Qt::LeftButton)) {
        const HitCell target = dragTarget(pos);
        if (target.row >= FixedRows && target.col >= FixedCols) {
            switch (drag_) {
            case Drag::Cells:
                reveal(target.row, target.col);
                moveTo(row_, col_, target.row, target.col);
                break;
            case Drag::Columns:
                // A column drag scrolls only sideways, so the row passed to reveal is the top row
                // already in view.
                reveal(TopRow(), target.col);
                moveTo(row_, col_, rows_ - 1, target.col);
                break;
            case Drag::Rows:
                // A row drag scrolls only up or down.
                reveal(target.row, LeftCol());
                moveTo(row_, col_, target.row, cols_ - 1);
                break;
            case Drag::None:
                break;
            }
        }
    }
    emit MouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), TwipsOf(pos.x()),
                   TwipsOf(pos.y()));
}

// Releasing the left button ends any drag; MouseUp is emitted for every button.
void FlexGrid::pointerReleased(QMouseEvent* event, QPoint pos) {
    if (event->button() == Qt::LeftButton) drag_ = Drag::None;
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), TwipsOf(pos.x()),
                 TwipsOf(pos.y()));
}

void FlexGrid::pointerDoubleClicked(QMouseEvent* event, QPoint pos) {
    // The first press of a double click already chose the cell.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    else
        pointerPressed(event, pos);
}

// Viewport positions are mapped into the grid's own coordinates, the frame CellAt and dragTarget
// work in.
void FlexGrid::mousePressEvent(QMouseEvent* event) {
    pointerPressed(event, viewport()->mapTo(this, event->position().toPoint()));
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    pointerMoved(event, viewport()->mapTo(this, event->position().toPoint()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    pointerReleased(event, viewport()->mapTo(this, event->position().toPoint()));
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    pointerDoubleClicked(event, viewport()->mapTo(this, event->position().toPoint()));
}

// Events of the corner button and the header viewports are taken over by the grid; all others go
// on to the view.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool fixedPart =
        widget && (widget == corner_ || widget == fixedRow_->viewport() || widget == fixedCol_->viewport());
    if (!fixedPart) return QTableView::eventFilter(watched, event);
    // The corner shows cell (0, 0) instead of the button's own face.
    if (widget == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        paintFixedCell(&painter, corner_->rect(), 0, 0);
        return true;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = widget->mapTo(this, mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress)
        pointerPressed(mouse, pos);
    else if (type == QEvent::MouseMove)
        pointerMoved(mouse, pos);
    else if (type == QEvent::MouseButtonRelease)
        pointerReleased(mouse, pos);
    else
        pointerDoubleClicked(mouse, pos);
    // The fixed parts' mouse events are consumed, so the headers and the corner never act on them,
    // a select-all included.
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // With no scrolling row or column there is nowhere to move, so the key goes on to the parent.
    if (rows_ <= FixedRows || cols_ <= FixedCols) {
        event->ignore();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool whole = event->modifiers() & Qt::ControlModifier;
    // Shift moves the selection's far corner; otherwise the move starts from the focus mark, which
    // MakeCurrent may have moved within a block.
    int row = std::clamp(extend ? rowSel_ : markRow_, FixedRows, rows_ - 1);
    int col = std::clamp(extend ? colSel_ : markCol_, FixedCols, cols_ - 1);
    const int lastInView = rowAt(viewport()->height() - 1);
    // A page is the rows in view less one: with rows 5 to 24 in view it is 19; when the rows end
    // before the viewport, the last row stands in for the bottom.
    const int page = std::max(1, (lastInView < 0 ? rows_ - 1 : lastInView) - rowAt(0));
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        // Home goes to the first scrolling column, and with Control also to the first scrolling
        // row; End goes to the last column and, with Control, the last row.
        col = FixedCols;
        if (whole) row = FixedRows;
        break;
    case Qt::Key_End:
        col = cols_ - 1;
        if (whole) row = rows_ - 1;
        break;
    default:
        // Other keys are ignored and pass to the parent.
        event->ignore();
        return;
    }
    row = std::clamp(row, FixedRows, rows_ - 1);
    col = std::clamp(col, FixedCols, cols_ - 1);
    // The target is scrolled into view before the move, so Scroll comes before EnterCell and
    // SelChange.
    reveal(row, col);
    if (extend)
        moveTo(row_, col_, row, col);
    else
        moveTo(row, col, row, col);
    event->accept();
}

void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    // Once the geometry is updated, a scroll asked for while hidden can be applied.
    applyPendingScroll();
}

void FlexGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Being shown is when a hidden grid's scroll requests can be applied.
    applyPendingScroll();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    repaintCells(); // the current cell's focus mark
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    repaintCells();
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A font change repaints the cells whose font follows the grid's own.
    if (event->type() == QEvent::FontChange) repaintCells();
}
