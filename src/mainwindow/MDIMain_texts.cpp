#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace LanguageManager {

void ApplyMainTexts(MDIMain& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    WindowTexts::Apply({
        {w.mnuFile, Caption, 0},
        {w.mnuFileDataOpen, Caption, 6},
        {w.mnuFileDataSave, Caption, 7},
        {w.mnuFileDataSaveAs, Caption, 8},
        {w.mnuFileExit, Caption, 10},
        {w.mnuTools, Caption, 1},
        {w.mnuToolsFilter, Caption, 11},
        {w.mnuToolsDataAnalisis, Caption, 12},
        {w.mnuToolsDev, Caption, 13},
        {w.mnuToolsReport, Caption, 14},
        {w.mnuToolsPlugIn, Caption, 15},
        {w.mnuWin, Caption, 2},
        {w.mnuWinLab, Caption, 19},
        {w.mnuWinReport, Caption, 20},
        {w.mnuWinTerminal, Caption, 21},
        {w.mnuConfig, Caption, 3},
        {w.mnuConfigSoft, Caption, 22},
        {w.mnuConfigDev, Caption, 23},
        {w.mnuConfigLab, Caption, 24},
        {w.mnuHelp, Caption, 4},
        {w.mnuHelpAboutSoft, Caption, 25},
        {w.mnuHelpDevInfo, Caption, 26},
        {w.mnuHelpOpenManual, Caption, 27},
        {w.imgMainTools[0], ToolTip, 5},
        {w.imgMainTools[1], ToolTip, 6},
        {w.imgMainTools[2], ToolTip, 7},
        {w.imgMainTools[3], ToolTip, 1},
        {w.imgMainTools[4], ToolTip, 20},
        {w.imgMainTools[5], ToolTip, 19},
        {w.imgMainTools[6], ToolTip, 30},
        {w.lblUnit, Caption, 31},
        {w.lblAlarm[0], Caption, 32},
        {w.lblAlarm[1], Caption, 33},
        {w.lblAlarm[2], Caption, 34},
        {w.lblAlarm[3], Caption, 35},
    });
    WindowTexts::EnableAndShow(
        {w.imgMainTools[4], w.imgMainTools[5], w.imgMainTools[6], w.mnuToolsDataAnalisis, w.mnuToolsPlugIn});
}

void ApplyMainTexts() {
    if (MDIMain* window = MDIMain::instance()) ApplyMainTexts(*window);
}

} // namespace LanguageManager
