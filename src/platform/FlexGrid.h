#pragma once
// The flexible grid: a table of texts with one fixed row (row 0) and one fixed column (column 0) that
// stay in view while the rest scrolls, a current cell that the cell formats address, and a selection
// running from that cell (the anchor) to a second corner.
//
// Cells are addressed (row, column) from 0. Colours are 24-bit blue-green-red values, sizes and mouse
// coordinates are twips (15 a pixel) measured from the control's top-left corner, and read back at
// pixel precision. No cell has an item of its own: texts live in one store per column and formats in
// a hash holding only the cells that have one, so a grid of 258 x 32,001 costs what its filled cells
// cost. Values out of range (a row past Rows, a negative width) are ignored.
//
// Cell formats: setting CellBackColor, CellForeColor, CellFontBold, CellFontItalic,
// CellFontStrikeThrough, CellFontSize or CellAlignment formats the current cell (Row, Col); reading
// them gives what that cell shows. Clear empties every text and format and keeps the size.
//
// Events, as signals, in this order when one action causes several: Scroll (the view moved to keep
// the current cell in sight), EnterCell (the current cell changed), SelChange (the selection
// changed), then the mouse event that caused them. They fire whenever the state changes, from the
// keyboard, the mouse or code alike (setting Row, Col, RowSel, ColSel, TopRow, LeftCol, Rows or Cols);
// code that walks the cells to fill them blocks the signals meanwhile (QSignalBlocker).
// - A left press on a cell makes it current and the whole selection; with Shift it moves the
//   selection's far corner instead. Dragging moves the far corner. A press on the fixed row selects
//   that column down to the last row, on the fixed column that row; dragging along adds more.
// - Other buttons change neither the current cell nor the selection. A double click tells DblClick;
//   the press of its first click has already chosen the cell.
// - The marked cell is the one the user works on: the current cell, or another cell of the block
//   made so by MakeCurrent (the block stays). Every other move of the current cell or the selection
//   brings the mark back to the current cell; EnterCell tells whenever the marked cell changes.
// - A block shows its cells in the selection colours, all but the marked cell, which like a single
//   selected cell shows only a dotted mark while the grid has the focus.
// - Arrow keys, Page Up/Down and Home/End (with Ctrl: first/last cell) move the current cell from
//   the marked one and collapse the selection onto it; with Shift they move the far corner. The
//   view follows.
// - Setting Row or Col from code collapses the selection onto the new current cell; set RowSel and
//   ColSel afterwards to select a block. Code never scrolls the view except through TopRow and LeftCol.
// - Buttons in mouse events: 1 left, 2 right, 4 middle (a move passes the buttons held, 0 for none);
//   shift: 1 Shift, 2 Ctrl, 4 Alt.
// The grid is a table view over a model of its own: use the members below, not the view's model,
// selection or headers.
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <vector>

class FlexGridModel;
class FlexGridHeader;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // Cell alignments: horizontal left, centre or right times vertical top, centre or bottom, and 9 for
    // the general rule (numbers to the right, other text to the left, both vertically centred).
    enum Alignment : uint8_t {
        AlignLeftTop = 0,
        AlignLeftCenter,
        AlignLeftBottom,
        AlignCenterTop,
        AlignCenterCenter,
        AlignCenterBottom,
        AlignRightTop,
        AlignRightCenter,
        AlignRightBottom,
        AlignGeneral
    };
    static constexpr int FixedRows = 1;
    static constexpr int FixedCols = 1;

    // A cell named by a hit test; row and col are -1 when the point lies on no cell.
    struct HitCell {
        int row = -1;
        int col = -1;
        bool valid() const { return row >= 0 && col >= 0; }
    };

    // A cell's own format: which fields it sets, and their values.
    struct CellFormat {
        enum : uint8_t { Back = 1, Fore = 2, Bold = 4, Italic = 8, Strike = 16, Size = 32, Align = 64 };
        uint8_t set = 0; // which of the fields below the cell has
        bool bold = false, italic = false, strike = false;
        uint8_t alignment = AlignGeneral;
        int32_t back = 0, fore = 0;
        float size = 0;
    };
    // Cells made when asked for: the text of a cell in a row from firstRow on, and its format, come
    // from the source when the cell holds none of its own, each time the cell is painted or read (a
    // table of many rows then costs nothing until shown). The source gives the text and fills the
    // format. A text (not empty) or a format set on such a cell replaces what the source gives (a format set
    // starts from the source's). Clear ends the source, as does setting an empty one.
    using CellSource = std::function<QString(int row, int col, CellFormat& format)>;
    void SetCellSource(int firstRow, CellSource source);

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size. At least 1 each; shrinking drops the texts and formats that no longer fit and pulls the
    // current cell and the selection inside.
    int Rows() const { return rows_; }
    void SetRows(int rows);
    int Cols() const { return cols_; }
    void SetCols(int cols);

    // Current cell (the selection's anchor) and the selection's far corner.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    // The marked cell (see above).
    int MarkRow() const { return markRow_; }
    int MarkCol() const { return markCol_; }
    // Makes a scrolling cell the one the user works on: a cell of the selection takes the mark and
    // the selection stays; any other cell becomes the current cell and the whole selection.
    void MakeCurrent(int row, int col);

    // Texts of any cell, and of the current cell.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
    // Empties every text and cell format; size, current cell, widths and heights stay.
    void Clear();

    // Format of the current cell.
    int32_t CellBackColor() const;
    void SetCellBackColor(int32_t bgr);
    int32_t CellForeColor() const;
    void SetCellForeColor(int32_t bgr);
    bool CellFontBold() const;
    void SetCellFontBold(bool on);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool on);
    bool CellFontStrikeThrough() const;
    void SetCellFontStrikeThrough(bool on);
    float CellFontSize() const; // points
    void SetCellFontSize(float points);
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    // Whether any cell is struck out, read without making it current (the selection stays).
    bool CellFontStrikeThroughAt(int row, int col) const;

    // Where the current cell lies, in twips from the control's top-left corner (outside the control
    // when it is scrolled out of view).
    float CellLeft() const;
    float CellTop() const;
    float CellWidth() const;
    float CellHeight() const;

    // Column widths and row heights in twips.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    // First scrollable row and column in view. Setting scrolls as far as the grid allows.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);

    // Colours of the grid (blue-green-red): cells, their text, fixed cells, the selection.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t bgr);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t bgr);
    int32_t BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(int32_t bgr);
    void SetBackColorSel(int32_t bgr);
    void SetForeColorSel(int32_t bgr);
    // Font of the fixed cells (the grid's own font, QWidget::font, serves the others). Until set it
    // follows the grid's font.
    QFont FontFixed() const;
    void SetFontFixed(const QFont& font);
    // Alignment of cells that set none of their own.
    void SetDefaultAlignment(int alignment);
    // 0 no scroll bars, 1 horizontal, 2 vertical, 3 both (shown when needed).
    void SetScrollBars(int which);
    // 0 no border, 1 a single line.
    void SetBorderStyle(int style);

    // The cell under a point given in pixels from the control's top-left corner.
    HitCell CellAt(QPoint pos) const;

signals:
    void EnterCell();
    void SelChange();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Scroll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class FlexGridModel;
    friend class FlexGridHeader;
    friend class FlexGridDelegate;

    // Texts of one column: the filled rows in ascending order, their characters in one pool.
    struct TextColumn {
        struct Entry {
            int32_t row;
            uint32_t offset;
            uint32_t length;
        };
        std::vector<Entry> entries;
        std::vector<char16_t> pool;
        size_t garbage = 0; // pool characters no entry refers to any more
        const Entry* find(int row) const;
        void set(int row, QStringView text);
        void dropFrom(int row);
        void compact();
    };
    static quint64 key(int row, int col) { return (quint64(uint32_t(row)) << 32) | uint32_t(col); }
    bool inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    // The cell's own format, else the source's (valid until the next call), else none.
    const CellFormat* format(int row, int col) const;
    bool sourced(int row, int col) const { return source_ && row >= sourceFirstRow_ && inside(row, col); }
    CellFormat& currentFormat();
    bool isSelected(int row, int col) const;
    QFont cellFont(int row, int col) const;
    Qt::Alignment cellAlignment(int row, int col) const;

    // Puts the current cell and the selection's far corner where asked, the mark on the current
    // cell, and tells EnterCell and SelChange for what changed.
    void moveTo(int row, int col, int rowSel, int colSel);
    // Scrolls a cell into view (Scroll tells when the view moved).
    void reveal(int row, int col);
    QRect cellRect(int row, int col) const; // in the control's pixels
    void repaintCells();
    void scrolled();
    void applyPendingScroll();

    // Mouse handling shared by the cells, the fixed row and column, and the corner.
    void pointerPressed(QMouseEvent* event, QPoint pos);
    void pointerMoved(QMouseEvent* event, QPoint pos);
    void pointerReleased(QMouseEvent* event, QPoint pos);
    void pointerDoubleClicked(QMouseEvent* event, QPoint pos);
    HitCell dragTarget(QPoint pos) const;
    void paintFixedCell(QPainter* painter, const QRect& rect, int row, int col) const;

    FlexGridModel* model_ = nullptr;
    FlexGridHeader* fixedRow_ = nullptr;
    FlexGridHeader* fixedCol_ = nullptr;
    QWidget* corner_ = nullptr;
    QMetaObject::Connection scrollWatch_[2];

    int rows_ = 2, cols_ = 2;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int markRow_ = 1, markCol_ = 1;
    std::vector<TextColumn> texts_;
    QHash<quint64, CellFormat> formats_;
    CellSource source_;
    int sourceFirstRow_ = 0;
    mutable CellFormat sourcedFormat_;
    CellFormat* lastFormat_ = nullptr; // the entry currentFormat() gave last, for lastFormatKey_
    quint64 lastFormatKey_ = 0;

    int32_t backColor_ = 0xFFFFFF;
    int32_t foreColor_ = 0;
    int32_t backColorFixed_ = 13753312;
    int32_t foreColorFixed_ = 0;
    int32_t backColorSel_ = 0;
    int32_t foreColorSel_ = 0xFFFFFF;
    QFont fontFixed_;
    bool fontFixedSet_ = false;
    int defaultAlignment_ = AlignGeneral;
    int fixedRowPx_ = 0; // height of row 0
    int fixedColPx_ = 0; // width of column 0

    enum class Drag { None, Cells, Columns, Rows };
    Drag drag_ = Drag::None;
    int lastTop_ = FixedRows, lastLeft_ = FixedCols;
    int pendingTop_ = -1, pendingLeft_ = -1; // asked for while hidden
    bool holdScroll_ = false;                // one Scroll for a move of both scroll bars
    bool repaintPending_ = false;
};
