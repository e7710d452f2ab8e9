// The data window's texts, its pop-up menus' included.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "datawindow/GridTexts.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "platform/Forms.h"
#include "platform/Shape.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace GridTexts {

namespace {

// Sets the captions of both graph pop-ups and of the grid's cell and file pop-ups in one call,
// then enables and shows a chosen set of their items. The window's graph pane must already exist,
// since it is dereferenced before any text is applied.
void applyPopupTexts(frmGrid& m) {
    using WindowTexts::Property::Caption;
    // The reference is const, but its members are pointers to non-const actions, so the actions
    // they point to can still be changed.
    const GraphPane& g = *m.graphPane;
    // The side-table's copy item reuses Txt::GridCopy, the same text as the grid cell pop-up's
    // copy, so both copy commands read alike. The type submenu's opener, mnuGraphPopUpOpenType,
    // gets Txt::GraphType; the four type items under it get their own texts.
    WindowTexts::Apply({
        {g.mnuGraphPopUpNoSplit, Caption, Txt::GraphNoSplit},
        {g.mnuGraphPopUp3D, Caption, Txt::GraphThreeDLook},
        {g.mnuGraphPopUpAlarms, Caption, Txt::GraphAlarmLines},
        {g.mnuGraphPopUpByDev, Caption, Txt::GraphSeriesByInstrument},
        {g.mnuGraphPopUpClose, Caption, Txt::GraphClose},
        {g.mnuGraphPopUpColorAlarm, Caption, Txt::GraphColourAlarm},
        {g.mnuGraphPopUpCopy, Caption, Txt::GraphCopy},
        {g.mnuGraphPopUpDivisionHor, Caption, Txt::GraphHorizontalDivisions},
        {g.mnuGraphPopUpDivisionVer, Caption, Txt::GraphVerticalDivisions},
        {g.mnuGraphPopUpFlipX, Caption, Txt::GraphFlipXAxis},
        {g.mnuGraphPopUpFlipY, Caption, Txt::GraphFlipYAxis},
        {g.mnuGraphPopUpMean, Caption, Txt::GraphMeanLine},
        {g.mnuGraphPopUpOpenType, Caption, Txt::GraphType},
        {g.mnuGraphPopUpSetDefault, Caption, Txt::GraphSaveDefault},
        {g.mnuGraphPopUpTypeArea, Caption, Txt::GraphArea},
        {g.mnuGraphPopUpTypeBars, Caption, Txt::GraphBars},
        {g.mnuGraphPopUpTypeLine, Caption, Txt::GraphLine},
        {g.mnuGraphPopUpTypeStairArea, Caption, Txt::GraphStairArea},
        {g.mnuGraphPopUpZoom100, Caption, Txt::GraphZoom100},
        {g.mnuGraphPopUpZoomIn, Caption, Txt::GraphZoomIn},
        {g.mnuGraphPopUpZoomOut, Caption, Txt::GraphZoomOut},
        {m.mnuGridCellPopUpAddImage, Caption, Txt::GridAddEditPicture},
        {m.mnuGridCellPopUpAddText, Caption, Txt::GridAddEditComment},
        {m.mnuGridCellPopUpCopy, Caption, Txt::GridCopy},
        {m.mnuGridCellPopUpDel, Caption, Txt::GridStrikeOutRestore},
        {m.mnuGridCellPopUpGraph, Caption, Txt::GridGraph},
        {m.mnuGridCellPopUpGraphCont, Caption, Txt::GridAddGraph},
        {m.mnuGridCellPopUpHistory, Caption, Txt::GridSettingsHistory},
        {m.mnuGridCellPopUpUnit, Caption, Txt::GridConvertUnit},
        {m.mnuGridFilePopUpClose, Caption, Txt::GridCloseFile},
        {m.mnuGridFilePopUpOpenOrg, Caption, Txt::GridRestoreLayout},
        {m.mnuGridFilePopUpSaveOrg, Caption, Txt::GridSaveLayout},
        {m.mnuGridFilePopUpReport, Caption, Txt::GridSendReport},
        {m.mnuGridFilePopUpSave, Caption, Txt::GridSave},
        {g.mnuGraphGridPopUpCopy, Caption, Txt::GridCopy},
    });
    // Only the items listed here are enabled and shown. Every other pop-up item, such as the zoom,
    // close, split, type and copy items, keeps whatever enabled and visible state it already had.
    WindowTexts::EnableAndShow({m.mnuGridFilePopUpOpenOrg, m.mnuGridFilePopUpSaveOrg,
                                m.mnuGridCellPopUpAddImage, m.mnuGridCellPopUpAddText, m.mnuGridCellPopUpDel,
                                m.mnuGridCellPopUpHistory, g.mnuGraphPopUpFlipX, g.mnuGraphPopUpFlipY,
                                g.mnuGraphPopUp3D, g.mnuGraphPopUpAlarms, g.mnuGraphPopUpByDev,
                                g.mnuGraphPopUpColorAlarm, g.mnuGraphPopUpMean});
}

} // namespace

// Applies the tooltips of the resize and close icons, the five tool icons and the six grid key
// icons, and the captions of the six statistics labels. It then shows the statistics rows and two
// tool icons, and applies the pop-up texts last.
void ApplyGridTexts(frmGrid& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    // Row 0 of the statistics shows the minimum and row 1 the maximum: Txt::ToolsMinimum is the minimum's
    // title, 184 the maximum's.
    WindowTexts::Apply({
        {w.imgResize, ToolTip, Txt::RollUpDown},
        {w.imgClose, ToolTip, Txt::Close},
        {w.imgTools[0], ToolTip, Txt::GridGraphSelection},
        {w.imgTools[1], ToolTip, Txt::GridSendReport},
        {w.imgTools[2], ToolTip, Txt::GridCopy},
        {w.imgTools[3], ToolTip, Txt::GridComments},
        {w.imgTools[4], ToolTip, Txt::GridCellPicture},
        {w.lblStats[0], Caption, Txt::ToolsMinimum},
        {w.lblStats[1], Caption, Txt::ToolsMaximum},
        {w.lblStats[2], Caption, Txt::ToolsMean},
        {w.lblStats[3], Caption, Txt::ToolsRange},
        {w.lblStats[4], Caption, Txt::GridStdDev},
        {w.lblStats[5], Caption, Txt::ToolsCount},
        {w.imgGridKeys[0], ToolTip, Txt::GridEditComment},
        {w.imgGridKeys[1], ToolTip, Txt::GridComments},
        {w.imgGridKeys[2], ToolTip, Txt::GridDeleteComment},
        {w.imgGridKeys[3], ToolTip, Txt::GridSettingsHistoryCell},
        {w.imgGridKeys[4], ToolTip, Txt::GridStrikeOutRestoreCell},
        {w.imgGridKeys[5], ToolTip, Txt::GridCloseStrip},
    });
    // The bound of 6 matches lblStats[0] to lblStats[5] captioned above. Each statistics row is
    // brought up as a whole: its label, its value box and its shape. Changing the number of
    // statistics means changing both places.
    for (int k = 0; k < 6; ++k) {
        WindowTexts::EnableAndShow({w.lblStats[k], w.txtStats[k]});
        w.shpStats[k]->show();
    }
    // Of the five tool icons, only 3 and 4 (the comments and picture icons) are enabled and shown
    // here. Icons 0 to 2 are left in whatever state they were already in.
    WindowTexts::EnableAndShow({w.imgTools[3], w.imgTools[4]});
    // Called after the window's own texts, so the window and its graph pane are both updated by
    // one ApplyGridTexts call.
    applyPopupTexts(w);
}

} // namespace GridTexts
