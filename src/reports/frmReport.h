#pragma once
// The report editor: one page of the report as a page picture on which every object of the page is
// a control, a left panel with the tool bar (eight kinds of object, new, template, open, print, save,
// save as), the page counter and page buttons and the colour-by-group switch, and a close icon.
//
// The records are the report's (Report, which the editor is given); the page shown, the selected object
// and the answer to the last close are the editor's own. UpdateObject is the one road from a record to its
// control, and every change to a record the editor makes ends with it.
#include "data/ReportCopy.h"
#include "platform/ChildWindow.h"
#include "reports/InfoBlockLabel.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

class Report;
class Workspace;

class ChartView;
class FlexGrid;
class Label;
class Line;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class Shape;

class frmReport : public ChildWindow {
    Q_OBJECT
public:
    frmReport(Workspace& ws, Report& report);
    // The open files this window shows and works on.
    Workspace& ws_;
    // The report this window edits.
    Report& rpt_;
    // The page shown, 1..the report's page count, and the selected object: slot RptSelKind +
    // RptSelIndex of the current page. They are the report's editorView, which the tools panel reads.
    int16_t& RptCurPage;
    int16_t& RptSelKind;
    int16_t& RptSelIndex;
    // 1 when the user refused to close the editor, 0 when it closed.
    int16_t RptCloseCancel = 0;
    ~frmReport() override;

    void Load() override;
    // The close procedure: asks before closing over unsaved content; true keeps the editor open.
    bool QueryUnload() override;
    void Unload() override;

    // The close icon.
    void imgClose_Click();
    // Hides every object control and, unless onlyClean, draws the objects of the current page, stacked
    // as they lie on paper.
    void RptRefreshPage(bool OnlyClean);
    // Fills the new last page with the kept objects of SeedPage.
    void RptCreatePage(int16_t SeedPage);
    // Brings an object's control in front of the page's other controls, or behind them.
    void RptMoveZ(int16_t SelObject, int16_t SelIndex, bool ToFront);
    // Frees the object's slot on the current page and hides its control.
    void RptDelObject(int16_t SelObject, int16_t SelIndex);
    // The page picture and its shadow in the size of the page format.
    void DrawPage();
    // The margin frame from the margins; then the page is drawn again.
    void DrawMargin();
    // Asks whether unsaved content may be dropped; false when the user keeps it.
    bool SaveWarning();

    // Makes the control of (SelObject, SelIndex) agree with its record on the current page.
    void UpdateObject(int16_t SelObject, int16_t SelIndex);
    // The cells of report grid `index` from its record and values.
    void UpdateGridData(int16_t index);
    // The text of information block `index`.
    QString UpdateInfo(int16_t index);
    // Writes the information blocks of the page shown again (their texts follow the language); the
    // report does not count as changed by it.
    void RetextInfoBlocks();

    // Tool bar icon 0..13.
    void imgTools_Click(int16_t Index);
    // The print command.
    void PrintReport();
    void achkGroupColor_Click();
    // The group colour tick's caption, in lines that fit its width where it is wider.
    void placeGroupColour(const QString& caption);
    // The page delete button: available on a report of two pages or more; on one page it is shown
    // unavailable, its tip saying why.
    void showPageDelete();
    void xcmdPageAdd_Click();
    void xcmdPageDel_Click();
    void xcmdPageFirst_Click();
    void xcmdPageLast_Click();
    void xcmdPageNext_Click();
    void xcmdPagePrev_Click();

    // The mouse on the object controls, one family over the eight kinds: Button 1 left, 2 right,
    // 4 middle (a move passes the buttons held), X and Y twips from the control's top-left corner.
    void Object_MouseDown(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y);
    void Object_MouseMove(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y);
    void Object_MouseUp(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y);
    // Selects object `index` of kind `kind` on the page shown; an open property page names it.
    void SelectObject(int16_t kind, int16_t index);
    // A press on the selected object: the grab point and the property panel on the left button, the
    // object menu on the right one.
    void RptClickObject(int Button, float X, float Y);
    void picPage_MouseDown(int Button, int Shift, float X, float Y);
    // Re-flows the grid's shown data into eight columns.
    void MSHGridRpt_DblClick(int16_t Index);
    // Pastes the copied data (or the clipboard's text or picture) into the selected object, or into
    // every grid, graph and information block of its group.
    void RptPaste(bool ToGroup);

    // The built-in picture of image objects.
    static QImage BuiltInPicture();
    // The control that shows an object (for a graph its frame); null for a code that is no kind.
    QWidget* ObjectControl(int16_t kind, int16_t index) const;

    // Left panel: the tool icons in a frame of their own that scrolls where the editor is lower than
    // they need, the page counter, page keys and group colour tick at the panel's foot.
    QWidget* picInfo;
    QScrollArea* toolColumn;
    QWidget* picIcons;
    std::array<QLabel*, 14> imgTools{};
    Line* Line1;
    Shape* Shape1;
    QLabel* lblPages;
    QPushButton *xcmdPagePrev, *xcmdPageNext, *xcmdPageFirst, *xcmdPageLast, *xcmdPageDel, *xcmdPageAdd;
    QCheckBox* achkGroupColor;
    // The page, on a sheet that scrolls where the editor is smaller than the page.
    QScrollArea* pageArea = nullptr;
    QWidget* pageSheet;
    Shape* ShpBack;
    Shape* shpShadow;
    QWidget* picPage;
    Shape* shpMargin;
    // The object controls on the page.
    std::array<Label*, 10> lblTextRpt{};
    std::array<Label*, 5> lblLineXRpt{};
    std::array<Label*, 5> lblLineYRpt{};
    std::array<Label*, 5> lblBoxRpt{};
    std::array<FlexGrid*, 4> MSHGridRpt{};
    std::array<QFrame*, 4> picGraphRpt{};
    std::array<ChartView*, 4> TChartRpt{};
    std::array<Label*, 5> imgRpt{};
    std::array<InfoBlockLabel*, 20> lblInfoRpt{};

    // The object menu and the page menu (frmReport_menus.cpp), acting on the selected object of the
    // current page; paste data is also the data window's report button's paste.
    void mnuReportPopUpDel_Click();
    void mnuReportPopUpDup_Click();
    void mnuReportPopUpCopy_Click();
    void mnuReportPopUpPaste_Click();
    void mnuReportPopUpPasteData_Click();
    void mnuReportPopUpFront_Click();
    void mnuReportPopUpBack_Click();
    void mnuReportPopUpInNext_Click();
    void mnuReportPopUpOnPagePaste_Click();
    QMenu* mnuReportPopUp;
    QAction *mnuReportPopUpDel, *mnuReportPopUpDup, *mnuReportPopUpCopy, *mnuReportPopUpPaste,
        *mnuReportPopUpPasteData, *mnuReportPopUpSep1, *mnuReportPopUpFront, *mnuReportPopUpBack,
        *mnuReportPopUpSep2, *mnuReportPopUpInNext;
    QMenu* mnuReportPopUpOnPage;
    QAction* mnuReportPopUpOnPagePaste;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSizeF RuledSize(QSizeF asked) const override;
    void ShownPartChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopupMenus();
    void buildPanel();
    // Hands the mouse of every object control, and of the grids' and charts' inner widgets, to the
    // object handlers; true when the event was an object's.
    void installObjectMouse();
    bool objectMouseEvent(QObject* watched, QEvent* event);
    void buildPage();
    // Stacks the page's controls as their objects lie on paper (ReportShared::StackOrder), the margin
    // frame under them all.
    void stackAsPrinted();
    // Box `index` at its place on paper: over the boxes below it, under every other object.
    void stackBox(int16_t index);
    // Places the panel's parts, the page's sheet and the close icon for the editor's size.
    void layoutParts();
    void showPages();
    void setTitle();
    void newReport();
    void openTemplate();
    void openReport();
    void saveReport(bool askName);
    void emptyGrid(int index);
    void createObject(int16_t kind);
    // The question asked before unsaved content is dropped: true on the extra button.
    // A question with the two answer buttons; true when the user confirms (the extra button).
    static bool askToGoOn(int title, int text);
    bool askDiscard() const;

    struct ObjectRef {
        int16_t kind;
        int16_t index;
    };
    QHash<QObject*, ObjectRef> objectOf_;
    // Places the control of an object of the page shown: `twips` is its place and size on the page,
    // kept as given (the screen's pixels round it), which a drag starts from and a release stores.
    void placeObject(int16_t kind, int16_t index, const QRect& twips);
    std::array<QRect, ReportShared::MaxSlot + 1> placed_{};
};
