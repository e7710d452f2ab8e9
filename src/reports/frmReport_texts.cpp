/*
 * Puts the current language's texts on the report editor, looking each one up by number in
 * LanguageManager::LangText(). It covers the tips of the page buttons, the close image, the group
 * colour box and the fourteen tool icons, plus the pop-up menu entries. ApplyReportTexts runs the
 * editor part, then the menu part, then the editor's information blocks.
 */
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "reports/Report.h"
#include "reports/ReportTexts.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <utility>

namespace ReportTexts {

namespace {
void ApplyEditorTexts(frmReport& w) {
    const auto& t = LanguageManager::LangText();
    w.lblFormTitle->setText(w.rpt_.WindowTitle());
    // Each pair joins a control to the number of its tip text, and the loop below applies them.
    const std::pair<QWidget*, int> tips[] = {
        {w.xcmdPageNext, 375}, {w.xcmdPagePrev, 376}, {w.xcmdPageFirst, 377}, {w.xcmdPageLast, 378},
        {w.xcmdPageAdd, 380},  {w.lblPages, 381},     {w.imgClose, 50}};
    for (const auto& [control, number] : tips) control->setToolTip(t[number]);
    // The delete button's tip follows the page count.
    w.showPageDelete();
    w.achkGroupColor->setToolTip(t[Txt::ReportColourGroup]);
    w.placeGroupColour(t[Txt::ReportColourGroup]);
    // Entry k is the tip of imgTools[k], in the order imgTools_Click handles the icons. Indices 0
    // to 7 create the object kinds; 8 to 13 are new, default template, open, print, save and save
    // as. The count of 14 must match both this array and imgTools.
    static constexpr int toolTips[14] = {Txt::ReportText,
                                         Txt::ReportNewHorizontalLine,
                                         Txt::ReportNewVerticalLine,
                                         Txt::ReportNewBox,
                                         Txt::ReportNewDataGrid,
                                         Txt::ReportNewGraph,
                                         Txt::ReportNewInformationBlock,
                                         Txt::ReportNewPicture,
                                         Txt::ReportNewReport,
                                         Txt::ReportOpenDefaultTemplate,
                                         Txt::ReportOpen,
                                         Txt::ReportPrint,
                                         Txt::ReportSave,
                                         Txt::ReportSaveAs};
    for (int k = 0; k < 14; ++k) w.imgTools[k]->setToolTip(t[toolTips[k]]);
}

void ApplyMenuTexts(frmReport& w) {
    const auto& t = LanguageManager::LangText();
    // Texts from a language file are plain words: "&" is shown, not taken as a shortcut mark.
    auto plain = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    // The plain paste entry and the on-page paste entry share text 386.
    const std::pair<QAction*, int> entries[] = {
        {w.mnuReportPopUpDel, 383},   {w.mnuReportPopUpDup, 384},       {w.mnuReportPopUpCopy, 385},
        {w.mnuReportPopUpPaste, 386}, {w.mnuReportPopUpPasteData, 387}, {w.mnuReportPopUpFront, 388},
        {w.mnuReportPopUpBack, 389},  {w.mnuReportPopUpInNext, 390},    {w.mnuReportPopUpOnPagePaste, 386}};
    for (const auto& [action, number] : entries) {
        action->setText(plain(t[number]));
        // Every entry and both separators end up enabled and visible, whatever state they had
        // before.
        action->setEnabled(true);
        action->setVisible(true);
    }
    for (QAction* separator : {w.mnuReportPopUpSep1, w.mnuReportPopUpSep2}) {
        separator->setEnabled(true);
        separator->setVisible(true);
    }
}
} // namespace

void ApplyReportTexts(frmReport& editor) {
    ApplyEditorTexts(editor);
    ApplyMenuTexts(editor);
    // Runs after the tips and menus are set.
    editor.RetextInfoBlocks();
}

} // namespace ReportTexts
