// The program settings dialog's texts.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmConfigSoft.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace MainTexts {

// Sets every caption and tooltip of the settings dialog from the current language's text table, so
// calling it again after the language is reloaded re-texts a dialog that is already open. After
// the table, the four tab captions are taken from four consecutive text numbers starting at
// SetColours, in tab order. Each "&" in them is doubled so the tab bar shows it as a character and
// does not turn it into a keyboard mnemonic.
void ApplyConfigSoftTexts(frmConfigSoft& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    // One table of (widget, property, text number) entries is handed to WindowTexts::Apply in a
    // single call. Several widgets share a text number: both "labels as instrument" options, and
    // the bold, italic and special-colour options of the comment and picture groups. A control
    // added to the dialog stays untranslated until it gets an entry here. The same goes for an
    // entry that names the wrong property, such as Caption for a tool button that only shows a
    // tooltip.
    WindowTexts::Apply({
        {w.imgTools[0], ToolTip, Txt::SetTitle},
        {w.imgTools[1], ToolTip, Txt::FileSizeUnknown},
        {w.imgTools[2], ToolTip, Txt::DevSetTitle},
        {w.lblFormTitle, Caption, Txt::SetTitle},
        {w.lblSoftConfig[0], Caption, Txt::SetAlarmColours},
        {w.lblSoftConfig[1], Caption, Txt::SetOtherColours},
        {w.lblSoftConfig[4], Caption, Txt::SetLink},
        {w.lblSoftConfig[5], Caption, Txt::SetLanguage},
        {w.lblSoftConfig[6], Caption, Txt::SetEditing},
        {w.lblSoftConfig[7], Caption, Txt::SetCsvExport},
        {w.lblAlarmColorTitle[0], Caption, Txt::SetLowAlarm},
        {w.lblAlarmColorTitle[1], Caption, Txt::SetHighAlarm},
        {w.lblAlarmColorTitle[2], Caption, Txt::SetLowWarning},
        {w.lblAlarmColorTitle[3], Caption, Txt::SetHighWarning},
        {w.lblMiscColorTitle[0], Caption, Txt::SetGridBackground},
        {w.lblMiscColorTitle[1], Caption, Txt::SetSpecialCells},
        {w.lblMiscColorTitle[2], Caption, Txt::SetGraphBackground},
        {w.lblMiscColorTitle[3], Caption, Txt::SetNormalSamples},
        {w.aoptCom[0], Caption, Txt::SetUsb},
        {w.aoptCom[1], Caption, Txt::SetSerial},
        {w.aoptCom[2], Caption, Txt::Bluetooth},
        {w.achkAutoCheck, Caption, Txt::UsbInstrumentAlone},
        {w.achkSmartCheck, Caption, Txt::QuickUsbSearch},
        {w.achkStoScript, Caption, Txt::SetKeepInstrumentDescription},
        {w.lblLangSel, Caption, Txt::SetLanguageProgram},
        {w.achkDevLang, Caption, Txt::SetUseInstrumentLanguage},
        {w.xcmdChgLang, Caption, Txt::SetAddLanguage},
        {w.lblStepSel, Caption, Txt::SetStepUpDownButtons},
        {w.lblCsvSep, Caption, Txt::SetSeparator},
        {w.achkCsvTitle, Caption, Txt::SetWriteTitleLine},
        {w.achkCsvScans, Caption, Txt::SetIncludeScans},
        {w.lblGridConfig[0], Caption, Txt::SetColumnLabels},
        {w.lblGridConfig[1], Caption, Txt::SetRowLabels},
        {w.lblGridConfig[2], Caption, Txt::SetCellsComment},
        {w.lblGridConfig[3], Caption, Txt::SetCellsPicture},
        {w.lblGridConfig[4], Caption, Txt::SetAlarmColouring},
        {w.aoptColAxis[0], Caption, Txt::SetLabelsAsInstrument},
        {w.aoptColAxis[1], Caption, Txt::SetColumnLetters},
        {w.aoptColAxis[2], Caption, Txt::SetColumnNumbers},
        {w.aoptRowAxis[0], Caption, Txt::SetLabelsAsInstrument},
        {w.aoptRowAxis[1], Caption, Txt::SetRowLetters},
        {w.aoptRowAxis[2], Caption, Txt::SetRowNumbers},
        {w.aoptCellComment[0], Caption, Txt::SetBold},
        {w.aoptCellComment[1], Caption, Txt::SetItalic},
        {w.aoptCellComment[2], Caption, Txt::SetSpecialCellsColour},
        {w.aoptCellImage[0], Caption, Txt::SetBold},
        {w.aoptCellImage[1], Caption, Txt::SetItalic},
        {w.aoptCellImage[2], Caption, Txt::SetSpecialCellsColour},
        {w.aoptCellAlarmColor[0], Caption, Txt::SetCellBackground},
        {w.aoptCellAlarmColor[1], Caption, Txt::SetCellText},
        {w.achkCellEditEnable, Caption, Txt::SetAllowEditingCells},
        {w.lblGraphCellConfig[0], Caption, Txt::SetGraphOfSelection},
        {w.lblGraphCellConfig[1], Caption, Txt::SetSplitSeries},
        {w.aoptCellShowCols[0], Caption, Txt::SetPlotAsInstrument},
        {w.aoptCellShowCols[1], Caption, Txt::SetByColumns},
        {w.aoptCellShowCols[2], Caption, Txt::SetByRows},
        {w.achkCellSplitBatch, Caption, Txt::SetByBatch},
        {w.achkCellSplitID, Caption, Txt::SetById},
        {w.xcmdOriginalColor, Caption, Txt::SetOriginalColours},
        {w.xcmdCancel, Caption, Txt::Cancel},
        {w.xcmdOk, Caption, Txt::Ok},
    });
    // The tabs' captions.
    for (int k = 0; k < 4; ++k)
        w.atabConfig->setTabText(k, QString(LanguageManager::LangText()[Txt::SetColours + k])
                                        .replace(QLatin1Char('&'), QStringLiteral("&&")));
}

} // namespace MainTexts
