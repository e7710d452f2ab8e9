// The data window's texts, its pop-up menus' included.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "data/GridTexts.h"
#include "data/frmGrid.h"
#include "data/frmGrid_graphpane.h"
#include "platform/Forms.h"
#include "platform/Shape.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace LanguageManager {

namespace {

// Captions the graph pane's pop-up entries (reached through m.graphPane) and the window's
// grid-cell and file-tab pop-up entries from the current language, then enables and shows a chosen
// set of them.
void applyPopupTexts(frmGrid& m) {
    using WindowTexts::Property::Caption;
    // The graph pane is dereferenced without a check, so it must already exist; the window's
    // constructor builds it before Load applies the texts.
    const GraphPane& g = *m.graphPane;
    // Each entry is a control, the property to set and the number of its text; both copy entries
    // take number 76, so they read alike.
    WindowTexts::Apply({
        {g.mnuGraphPopUpNoSplit, Caption, 143},     {g.mnuGraphPopUp3D, Caption, 128},
        {g.mnuGraphPopUpAlarms, Caption, 127},      {g.mnuGraphPopUpByDev, Caption, 132},
        {g.mnuGraphPopUpClose, Caption, 135},       {g.mnuGraphPopUpColorAlarm, Caption, 123},
        {g.mnuGraphPopUpCopy, Caption, 134},        {g.mnuGraphPopUpDivisionHor, Caption, 125},
        {g.mnuGraphPopUpDivisionVer, Caption, 124}, {g.mnuGraphPopUpFlipX, Caption, 129},
        {g.mnuGraphPopUpFlipY, Caption, 130},       {g.mnuGraphPopUpMean, Caption, 126},
        {g.mnuGraphPopUpOpenType, Caption, 131},    {g.mnuGraphPopUpSetDefault, Caption, 133},
        {g.mnuGraphPopUpTypeArea, Caption, 138},    {g.mnuGraphPopUpTypeBars, Caption, 136},
        {g.mnuGraphPopUpTypeLine, Caption, 137},    {g.mnuGraphPopUpTypeStairArea, Caption, 139},
        {g.mnuGraphPopUpZoom100, Caption, 122},     {g.mnuGraphPopUpZoomIn, Caption, 120},
        {g.mnuGraphPopUpZoomOut, Caption, 121},     {m.mnuGridCellPopUpAddImage, Caption, 110},
        {m.mnuGridCellPopUpAddText, Caption, 109},  {m.mnuGridCellPopUpCopy, Caption, 76},
        {m.mnuGridCellPopUpDel, Caption, 107},      {m.mnuGridCellPopUpGraph, Caption, 94},
        {m.mnuGridCellPopUpGraphCont, Caption, 95}, {m.mnuGridCellPopUpHistory, Caption, 108},
        {m.mnuGridCellPopUpUnit, Caption, 68},      {m.mnuGridFilePopUpClose, Caption, 99},
        {m.mnuGridFilePopUpOpenOrg, Caption, 98},   {m.mnuGridFilePopUpSaveOrg, Caption, 97},
        {m.mnuGridFilePopUpReport, Caption, 67},    {m.mnuGridFilePopUpSave, Caption, 62},
        {g.mnuGraphGridPopUpCopy, Caption, 76},
    });
    // Only these entries are enabled and shown here; every other captioned entry keeps the enabled
    // and visible state it already had.
    WindowTexts::EnableAndShow({m.mnuGridFilePopUpOpenOrg, m.mnuGridFilePopUpSaveOrg,
                                m.mnuGridCellPopUpAddImage, m.mnuGridCellPopUpAddText, m.mnuGridCellPopUpDel,
                                m.mnuGridCellPopUpHistory, g.mnuGraphPopUpFlipX, g.mnuGraphPopUpFlipY,
                                g.mnuGraphPopUp3D, g.mnuGraphPopUpAlarms, g.mnuGraphPopUpByDev,
                                g.mnuGraphPopUpColorAlarm, g.mnuGraphPopUpMean});
}

} // namespace

// Sets the tool tips of the title icons, tool icons and grid keys and the six statistics captions,
// makes the statistics row visible, then does the pop-up menus.
void ApplyGridTexts(frmGrid& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    // Row 0 of the statistics shows the minimum and row 1 the maximum: text 185 is the minimum's
    // title, 184 the maximum's.
    WindowTexts::Apply({
        {w.imgResize, ToolTip, 51},      {w.imgClose, ToolTip, 50},       {w.imgTools[0], ToolTip, 66},
        {w.imgTools[1], ToolTip, 67},    {w.imgTools[2], ToolTip, 76},    {w.imgTools[3], ToolTip, 71},
        {w.imgTools[4], ToolTip, 69},    {w.lblStats[0], Caption, 185},   {w.lblStats[1], Caption, 184},
        {w.lblStats[2], Caption, 186},   {w.lblStats[3], Caption, 187},   {w.lblStats[4], Caption, 83},
        {w.lblStats[5], Caption, 189},   {w.imgGridKeys[0], ToolTip, 70}, {w.imgGridKeys[1], ToolTip, 71},
        {w.imgGridKeys[2], ToolTip, 72}, {w.imgGridKeys[3], ToolTip, 73}, {w.imgGridKeys[4], ToolTip, 74},
        {w.imgGridKeys[5], ToolTip, 75},
    });
    // Each caption, its box and the white frame around it are shown together, so no box stands
    // without its caption.
    for (int k = 0; k < 6; ++k) {
        WindowTexts::EnableAndShow({w.lblStats[k], w.txtStats[k]});
        w.shpStats[k]->show();
    }
    // Of the five tool icons only 3 and 4 are enabled and shown here; icons 0 to 2 keep their
    // state.
    WindowTexts::EnableAndShow({w.imgTools[3], w.imgTools[4]});
    // The pop-up texts come last and rely on the graph pane reached through the same window.
    applyPopupTexts(w);
}

// Without a window: finds the open data window and does nothing when none exists, so it may be
// called on any language change.
void ApplyGridTexts() {
    if (frmGrid* window = Forms::find<frmGrid>()) ApplyGridTexts(*window);
}

} // namespace LanguageManager
