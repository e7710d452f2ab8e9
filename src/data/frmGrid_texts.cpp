// The data window's texts and those of the main window's pop-up menus it opens.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "data/GridTexts.h"
#include "data/frmGrid.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "platform/Shape.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace LanguageManager {

namespace {

void applyPopupTexts(MDIMain& m) {
    using WindowTexts::Property::Caption;
    WindowTexts::Apply({
        {m.mnuGraphPopUpNoSplit, Caption, 143},     {m.mnuGraphPopUp3D, Caption, 128},
        {m.mnuGraphPopUpAlarms, Caption, 127},      {m.mnuGraphPopUpByDev, Caption, 132},
        {m.mnuGraphPopUpClose, Caption, 135},       {m.mnuGraphPopUpColorAlarm, Caption, 123},
        {m.mnuGraphPopUpCopy, Caption, 134},        {m.mnuGraphPopUpDivisionHor, Caption, 125},
        {m.mnuGraphPopUpDivisionVer, Caption, 124}, {m.mnuGraphPopUpFlipX, Caption, 129},
        {m.mnuGraphPopUpFlipY, Caption, 130},       {m.mnuGraphPopUpMean, Caption, 126},
        {m.mnuGraphPopUpOpenType, Caption, 131},    {m.mnuGraphPopUpSetDefault, Caption, 133},
        {m.mnuGraphPopUpTypeArea, Caption, 138},    {m.mnuGraphPopUpTypeBars, Caption, 136},
        {m.mnuGraphPopUpTypeLine, Caption, 137},    {m.mnuGraphPopUpTypeStairArea, Caption, 139},
        {m.mnuGraphPopUpZoom100, Caption, 122},     {m.mnuGraphPopUpZoomIn, Caption, 120},
        {m.mnuGraphPopUpZoomOut, Caption, 121},     {m.mnuGridCellPopUpAddImage, Caption, 110},
        {m.mnuGridCellPopUpAddText, Caption, 109},  {m.mnuGridCellPopUpCopy, Caption, 76},
        {m.mnuGridCellPopUpDel, Caption, 107},      {m.mnuGridCellPopUpGraph, Caption, 94},
        {m.mnuGridCellPopUpGraphCont, Caption, 95}, {m.mnuGridCellPopUpHistory, Caption, 108},
        {m.mnuGridCellPopUpUnit, Caption, 68},      {m.mnuGridFilePopUpClose, Caption, 99},
        {m.mnuGridFilePopUpOpenOrg, Caption, 98},   {m.mnuGridFilePopUpSaveOrg, Caption, 97},
        {m.mnuGridFilePopUpReport, Caption, 67},    {m.mnuGridFilePopUpSave, Caption, 62},
        {m.mnuGraphGridPopUpCopy, Caption, 76},
    });
    WindowTexts::EnableAndShow({m.mnuGridFilePopUpOpenOrg, m.mnuGridFilePopUpSaveOrg,
                                m.mnuGridCellPopUpAddImage, m.mnuGridCellPopUpAddText, m.mnuGridCellPopUpDel,
                                m.mnuGridCellPopUpHistory, m.mnuGraphPopUpFlipX, m.mnuGraphPopUpFlipY,
                                m.mnuGraphPopUp3D, m.mnuGraphPopUpAlarms, m.mnuGraphPopUpByDev,
                                m.mnuGraphPopUpColorAlarm, m.mnuGraphPopUpMean});
}

} // namespace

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
    for (int k = 0; k < 6; ++k) {
        WindowTexts::EnableAndShow({w.lblStats[k], w.txtStats[k]});
        w.shpStats[k]->show();
    }
    WindowTexts::EnableAndShow({w.imgTools[3], w.imgTools[4]});
    if (MDIMain* main = MDIMain::instance()) applyPopupTexts(*main);
}

void ApplyGridTexts() {
    if (frmGrid* window = Forms::find<frmGrid>()) ApplyGridTexts(*window);
}

} // namespace LanguageManager
