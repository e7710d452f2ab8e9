// The report editor's object menu and page menu: z-order, delete, the keep-on-next-pages mark, copy,
// duplicate and paste of objects, and paste data.
#include "core/Notices.h"
#include "data/Workspace.h"
#include "platform/Forms.h"
#include "platform/PopupMenu.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QMenu>

using namespace ReportShared;

void frmReport::buildPopupMenus() {
    // Pop-up menus belong to no menu bar: they are hidden until the editor shows one.
    auto entry = [](QMenu* m, QAction*& a) {
        a = m->addAction(QString());
        return a;
    };
    mnuReportPopUp = PopupMenu::Make(this);
    for (QAction** a : {&mnuReportPopUpDel, &mnuReportPopUpDup, &mnuReportPopUpCopy, &mnuReportPopUpPaste,
                        &mnuReportPopUpPasteData})
        entry(mnuReportPopUp, *a);
    mnuReportPopUpSep1 = mnuReportPopUp->addSeparator();
    for (QAction** a : {&mnuReportPopUpFront, &mnuReportPopUpBack}) entry(mnuReportPopUp, *a);
    mnuReportPopUpSep2 = mnuReportPopUp->addSeparator();
    entry(mnuReportPopUp, mnuReportPopUpInNext)->setCheckable(true);
    mnuReportPopUpOnPage = PopupMenu::Make(this);
    entry(mnuReportPopUpOnPage, mnuReportPopUpOnPagePaste);
    const std::pair<QAction*, void (frmReport::*)()> entries[] = {
        {mnuReportPopUpDel, &frmReport::mnuReportPopUpDel_Click},
        {mnuReportPopUpDup, &frmReport::mnuReportPopUpDup_Click},
        {mnuReportPopUpCopy, &frmReport::mnuReportPopUpCopy_Click},
        {mnuReportPopUpPaste, &frmReport::mnuReportPopUpPaste_Click},
        {mnuReportPopUpPasteData, &frmReport::mnuReportPopUpPasteData_Click},
        {mnuReportPopUpFront, &frmReport::mnuReportPopUpFront_Click},
        {mnuReportPopUpBack, &frmReport::mnuReportPopUpBack_Click},
        {mnuReportPopUpInNext, &frmReport::mnuReportPopUpInNext_Click},
        {mnuReportPopUpOnPagePaste, &frmReport::mnuReportPopUpOnPagePaste_Click}};
    for (const auto& [action, command] : entries) connect(action, &QAction::triggered, this, command);
}

void frmReport::mnuReportPopUpFront_Click() {
    RptMoveZ(RptSelKind, RptSelIndex, true);
}

void frmReport::mnuReportPopUpBack_Click() {
    RptMoveZ(RptSelKind, RptSelIndex, false);
}

void frmReport::mnuReportPopUpDel_Click() {
    if (!IsKind(RptSelKind) || RptSelIndex < 0 || RptSelIndex > LastIndex(RptSelKind)) return;
    const bool was = rpt_.RptObjs[RptCurPage][RptSelKind + RptSelIndex].Used;
    RptDelObject(RptSelKind, RptSelIndex);
    if (was) rpt_.RptSaved = false;
    // The property page no longer shows the deleted object.
    emit ws_.notices().reportSelectionChanged();
}

void frmReport::mnuReportPopUpInNext_Click() {
    if (!IsKind(RptSelKind) || RptSelIndex < 0 || RptSelIndex > LastIndex(RptSelKind)) return;
    mnuReportPopUpInNext->setChecked(ReportEdit::ToggleKeep(rpt_, RptCurPage, RptSelKind, RptSelIndex));
    rpt_.RptSaved = false;
}

void frmReport::mnuReportPopUpCopy_Click() {
    ReportEdit::CopyObject(rpt_, ws_.reportCopy, RptCurPage, RptSelKind, RptSelIndex);
}

namespace {
// A new object stands selected, drawn and shown in the tools panel.
void ShowNew(frmReport& report, int16_t kind, int16_t index) {
    report.rpt_.RptSaved = false;
    report.RptSelKind = kind;
    report.UpdateObject(kind, index);
    if (kind != KindBox) report.RptMoveZ(kind, index, true);
    report.RptSelIndex = index;
    emit report.ws_.notices().reportObjectPicked(report.RptSelKind, report.RptSelIndex);
}
} // namespace

void frmReport::mnuReportPopUpDup_Click() {
    const int16_t n = ReportEdit::DuplicateObject(rpt_, RptCurPage, RptSelKind, RptSelIndex);
    if (n >= 0) ShowNew(*this, rpt_.RptObjs[RptCurPage][RptSelKind + n].Kind, n);
}

void frmReport::mnuReportPopUpPaste_Click() {
    const ReportEdit::Pasted pasted = ReportEdit::PasteObject(rpt_, RptCurPage);
    if (pasted.kind >= 0) ShowNew(*this, pasted.kind, pasted.index);
}

void frmReport::mnuReportPopUpOnPagePaste_Click() {
    mnuReportPopUpPaste_Click();
}

void frmReport::mnuReportPopUpPasteData_Click() {
    RptPaste(true);
    UpdateObject(RptSelKind, RptSelIndex);
    // The property page shows what the paste put into the object (a pasted text in its text box).
    emit ws_.notices().reportSelectionChanged();
}
