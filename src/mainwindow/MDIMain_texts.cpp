#include "core/LanguageManager.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <utility>

namespace LanguageManager {

void ApplyMainTexts(MDIMain& w) {
    const auto& t = LangText;
    const std::pair<QMenu*, int> menus[] = {
        {w.mnuFile, 0}, {w.mnuTools, 1}, {w.mnuWin, 2}, {w.mnuConfig, 3}, {w.mnuHelp, 4}};
    const std::pair<QAction*, int> entries[] = {
        {w.mnuFileDataOpen, 6},   {w.mnuFileDataSave, 7}, {w.mnuFileDataSaveAs, 8},
        {w.mnuFileExit, 10},      {w.mnuToolsFilter, 11}, {w.mnuToolsDataAnalisis, 12},
        {w.mnuToolsDev, 13},      {w.mnuToolsReport, 14}, {w.mnuToolsPlugIn, 15},
        {w.mnuWinLab, 19},        {w.mnuWinReport, 20},   {w.mnuWinTerminal, 21},
        {w.mnuConfigSoft, 22},    {w.mnuConfigDev, 23},   {w.mnuConfigLab, 24},
        {w.mnuHelpAboutSoft, 25}, {w.mnuHelpDevInfo, 26}, {w.mnuHelpOpenManual, 27}};
    // Texts from a language file are plain words: "&" is shown, not taken as a shortcut mark.
    auto plain = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    for (const auto& [menu, number] : menus) menu->setTitle(plain(t[number]));
    for (const auto& [action, number] : entries) action->setText(plain(t[number]));

    static constexpr int toolTips[7] = {5, 6, 7, 1, 20, 19, 30};
    for (int k = 0; k < 7; ++k) w.imgMainTools[k]->setToolTip(t[toolTips[k]]);
    w.lblUnit->setText(t[31]);
    for (int k = 0; k < 4; ++k) w.lblAlarm[k]->setText(t[32 + k]);

    for (int k = 4; k <= 6; ++k) {
        w.imgMainTools[k]->setEnabled(true);
        w.imgMainTools[k]->setVisible(true);
    }
    // The pop-up menus' captions.
    const std::pair<QAction*, int> popups[] = {
        {w.mnuGraphPopUpNoSplit, 143},     {w.mnuGraphPopUp3D, 128},
        {w.mnuGraphPopUpAlarms, 127},      {w.mnuGraphPopUpByDev, 132},
        {w.mnuGraphPopUpClose, 135},       {w.mnuGraphPopUpColorAlarm, 123},
        {w.mnuGraphPopUpCopy, 134},        {w.mnuGraphPopUpDivisionHor, 125},
        {w.mnuGraphPopUpDivisionVer, 124}, {w.mnuGraphPopUpFlipX, 129},
        {w.mnuGraphPopUpFlipY, 130},       {w.mnuGraphPopUpMean, 126},
        {w.mnuGraphPopUpOpenType, 131},    {w.mnuGraphPopUpSetDefault, 133},
        {w.mnuGraphPopUpTypeArea, 138},    {w.mnuGraphPopUpTypeBars, 136},
        {w.mnuGraphPopUpTypeLine, 137},    {w.mnuGraphPopUpTypeStairArea, 139},
        {w.mnuGraphPopUpZoom100, 122},     {w.mnuGraphPopUpZoomIn, 120},
        {w.mnuGraphPopUpZoomOut, 121},     {w.mnuGridCellPopUpAddImage, 110},
        {w.mnuGridCellPopUpAddText, 109},  {w.mnuGridCellPopUpCopy, 76},
        {w.mnuGridCellPopUpDel, 107},      {w.mnuGridCellPopUpGraph, 94},
        {w.mnuGridCellPopUpGraphCont, 95}, {w.mnuGridCellPopUpHistory, 108},
        {w.mnuGridCellPopUpUnit, 68},      {w.mnuGridFilePopUpClose, 99},
        {w.mnuGridFilePopUpOpenOrg, 98},   {w.mnuGridFilePopUpSaveOrg, 97},
        {w.mnuGridFilePopUpReport, 67},    {w.mnuGridFilePopUpSave, 62},
        {w.mnuGraphGridPopUpCopy, 76}};
    for (const auto& [action, number] : popups) action->setText(plain(t[number]));
    for (QAction* entry :
         {w.mnuGridFilePopUpOpenOrg, w.mnuGridFilePopUpSaveOrg, w.mnuGridCellPopUpAddImage,
          w.mnuGridCellPopUpAddText, w.mnuGridCellPopUpDel, w.mnuGridCellPopUpHistory, w.mnuGraphPopUpFlipX,
          w.mnuGraphPopUpFlipY, w.mnuGraphPopUp3D, w.mnuGraphPopUpAlarms, w.mnuGraphPopUpByDev,
          w.mnuGraphPopUpColorAlarm, w.mnuGraphPopUpMean}) {
        entry->setEnabled(true);
        entry->setVisible(true);
    }
    for (QAction* entry : {w.mnuToolsDataAnalisis, w.mnuToolsPlugIn}) {
        entry->setEnabled(true);
        entry->setVisible(true);
    }
}

void ApplyMainTexts() {
    if (MDIMain* window = MDIMain::instance()) ApplyMainTexts(*window);
}

} // namespace LanguageManager
