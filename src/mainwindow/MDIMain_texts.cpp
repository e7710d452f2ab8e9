/*
 * Sets the main window's menu captions, tool-bar tooltips and alarm labels in the current language
 * from one table of text numbers. It then enables and shows five controls and lays out the alarm
 * boxes again. The overload without arguments does this for the main window instance, if there is
 * one.
 */
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace MainTexts {

void ApplyMainTexts(MDIMain& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    // Each entry names a widget, the property that takes the text and the text number: the
    // tool-bar images get tooltips, everything else gets captions.
    WindowTexts::Apply({
        {w.mnuFile, Caption, Txt::File},
        {w.mnuFileDataOpen, Caption, Txt::MenuOpenDataFile},
        {w.mnuFileDataSave, Caption, Txt::MenuSaveDataFile},
        {w.mnuFileDataSaveAs, Caption, Txt::MenuSaveDataFileAs},
        {w.mnuFileExit, Caption, Txt::MenuExit},
        {w.mnuTools, Caption, Txt::MenuTools},
        {w.mnuToolsFilter, Caption, Txt::MenuFilter},
        {w.mnuToolsDataAnalisis, Caption, Txt::MenuDataAnalysis},
        {w.mnuToolsDev, Caption, Txt::MenuInstrument},
        {w.mnuToolsReport, Caption, Txt::MenuReports},
        {w.mnuToolsPlugIn, Caption, Txt::MenuPlugIns},
        {w.mnuWin, Caption, Txt::MenuWindows},
        {w.mnuWinLab, Caption, Txt::MenuLabMode},
        {w.mnuWinReport, Caption, Txt::MenuReportEditor},
        {w.mnuWinTerminal, Caption, Txt::MenuTextReceiver},
        {w.mnuConfig, Caption, Txt::MenuSettings},
        {w.mnuConfigSoft, Caption, Txt::MenuProgramSettings},
        {w.mnuConfigDev, Caption, Txt::MenuInstrumentSettings},
        {w.mnuConfigLab, Caption, Txt::MenuLabModeSettings},
        {w.mnuHelp, Caption, Txt::MenuHelp},
        {w.mnuHelpAboutSoft, Caption, Txt::MenuAboutProgram},
        {w.mnuHelpDevInfo, Caption, Txt::MenuInstrumentInformation},
        {w.mnuHelpOpenManual, Caption, Txt::MenuOpenManual},
        {w.imgMainTools[0], ToolTip, Txt::MenuConnectInstrument},
        {w.imgMainTools[1], ToolTip, Txt::MenuOpenDataFile},
        {w.imgMainTools[2], ToolTip, Txt::MenuSaveDataFile},
        {w.imgMainTools[3], ToolTip, Txt::MenuTools},
        {w.imgMainTools[4], ToolTip, Txt::MenuReportEditor},
        {w.imgMainTools[5], ToolTip, Txt::MenuLabMode},
        {w.imgMainTools[6], ToolTip, Txt::FirmwareUpgrade},
        {w.lblUnit, Caption, Txt::Unit},
        {w.lblAlarm[0], Caption, Txt::LowAlarm},
        {w.lblAlarm[1], Caption, Txt::HighAlarm},
        {w.lblAlarm[2], Caption, Txt::LowWarning},
        {w.lblAlarm[3], Caption, Txt::HighWarning},
    });
    // These three tool-bar images and two menu entries are enabled and shown on every call,
    // whatever state they had before.
    WindowTexts::EnableAndShow(
        {w.imgMainTools[4], w.imgMainTools[5], w.imgMainTools[6], w.mnuToolsDataAnalisis, w.mnuToolsPlugIn});
    // Runs only after the captions are set, so the alarm boxes are placed for the new texts.
    w.layoutAlarmBoxes();
}

void ApplyMainTexts() {
    // Without a main window instance nothing happens.
    if (MDIMain* window = MDIMain::instance()) ApplyMainTexts(*window);
}

} // namespace MainTexts
