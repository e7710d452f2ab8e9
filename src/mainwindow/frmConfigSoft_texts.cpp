// The program settings dialog's texts.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmConfigSoft.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace LanguageManager {

void ApplyConfigSoftTexts(frmConfigSoft& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    WindowTexts::Apply({
        {w.imgTools[0], ToolTip, 530},
        {w.imgTools[1], ToolTip, 500},
        {w.imgTools[2], ToolTip, 420},
        {w.lblFormTitle, Caption, 530},
        {w.lblSoftConfig[0], Caption, 536},
        {w.lblSoftConfig[1], Caption, 542},
        {w.lblSoftConfig[4], Caption, 554},
        {w.lblSoftConfig[5], Caption, 558},
        {w.lblSoftConfig[6], Caption, 562},
        {w.lblSoftConfig[7], Caption, 564},
        {w.lblAlarmColorTitle[0], Caption, 537},
        {w.lblAlarmColorTitle[1], Caption, 538},
        {w.lblAlarmColorTitle[2], Caption, 539},
        {w.lblAlarmColorTitle[3], Caption, 540},
        {w.lblMiscColorTitle[0], Caption, 547},
        {w.lblMiscColorTitle[1], Caption, 548},
        {w.lblMiscColorTitle[2], Caption, 549},
        {w.lblMiscColorTitle[3], Caption, 550},
        {w.aoptCom[0], Caption, 555},
        {w.aoptCom[1], Caption, 556},
        {w.aoptCom[2], Caption, 930},
        {w.achkAutoCheck, Caption, 961},
        {w.achkSmartCheck, Caption, 962},
        {w.achkStoScript, Caption, 557},
        {w.lblLangSel, Caption, 559},
        {w.achkDevLang, Caption, 561},
        {w.xcmdChgLang, Caption, 560},
        {w.lblStepSel, Caption, 563},
        {w.lblCsvSep, Caption, 565},
        {w.achkCsvTitle, Caption, 566},
        {w.achkCsvScans, Caption, 567},
        {w.lblGridConfig[0], Caption, 569},
        {w.lblGridConfig[1], Caption, 572},
        {w.lblGridConfig[2], Caption, 575},
        {w.lblGridConfig[3], Caption, 579},
        {w.lblGridConfig[4], Caption, 580},
        {w.aoptColAxis[0], Caption, 568},
        {w.aoptColAxis[1], Caption, 570},
        {w.aoptColAxis[2], Caption, 571},
        {w.aoptRowAxis[0], Caption, 568},
        {w.aoptRowAxis[1], Caption, 573},
        {w.aoptRowAxis[2], Caption, 574},
        {w.aoptCellComment[0], Caption, 576},
        {w.aoptCellComment[1], Caption, 577},
        {w.aoptCellComment[2], Caption, 578},
        {w.aoptCellImage[0], Caption, 576},
        {w.aoptCellImage[1], Caption, 577},
        {w.aoptCellImage[2], Caption, 578},
        {w.aoptCellAlarmColor[0], Caption, 581},
        {w.aoptCellAlarmColor[1], Caption, 582},
        {w.achkCellEditEnable, Caption, 608},
        {w.lblGraphCellConfig[0], Caption, 586},
        {w.lblGraphCellConfig[1], Caption, 605},
        {w.aoptCellShowCols[0], Caption, 587},
        {w.aoptCellShowCols[1], Caption, 588},
        {w.aoptCellShowCols[2], Caption, 589},
        {w.achkCellSplitBatch, Caption, 606},
        {w.achkCellSplitID, Caption, 607},
        {w.xcmdOriginalColor, Caption, 553},
        {w.xcmdCancel, Caption, 52},
        {w.xcmdOk, Caption, 53},
    });
    // The tabs' captions.
    for (int k = 0; k < 4; ++k)
        w.atabConfig->setTabText(k,
                                 QString(LangText[531 + k]).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

} // namespace LanguageManager
