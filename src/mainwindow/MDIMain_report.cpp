// The report editor's object menu and page menu: z-order, delete, the keep-on-next-pages mark, copy,
// duplicate and paste of objects, and paste data.
#include "core/Notices.h"
#include "data/frmGrid.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "reports/ReportEdit.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include <QAction>

using namespace ReportShared;

// Each popup action is paired with its handler in one table and connected in a loop, so a new
// command needs only one more pair. The data window's history request is subscribed to here as
// well.
void MDIMain::connectReportCommands() {
    const std::pair<QAction*, void (MDIMain::*)()> entries[] = {
        {mnuReportPopUpDel, &MDIMain::mnuReportPopUpDel_Click},
        {mnuReportPopUpDup, &MDIMain::mnuReportPopUpDup_Click},
        {mnuReportPopUpCopy, &MDIMain::mnuReportPopUpCopy_Click},
        {mnuReportPopUpPaste, &MDIMain::mnuReportPopUpPaste_Click},
        {mnuReportPopUpPasteData, &MDIMain::mnuReportPopUpPasteData_Click},
        {mnuReportPopUpFront, &MDIMain::mnuReportPopUpFront_Click},
        {mnuReportPopUpBack, &MDIMain::mnuReportPopUpBack_Click},
        {mnuReportPopUpInNext, &MDIMain::mnuReportPopUpInNext_Click},
        {mnuReportPopUpOnPagePaste, &MDIMain::mnuReportPopUpOnPagePaste_Click}};
    for (const auto& [entry, command] : entries) connect(entry, &QAction::triggered, this, command);
    // Information blocks in history mode show the history of the data window's first cell.
    connect(&Notices::get(), &Notices::cellHistoryAsked, this, [] {
        // When no data window is open, the request is dropped.
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->ShowHistory(false);
    });
}

// Both z-order commands act on the current selection: RptMoveZ's last argument brings the object
// to the front (true) or sends it to the back (false).
void MDIMain::mnuReportPopUpFront_Click() {
    if (frmReport* report = Forms::find<frmReport>()) report->RptMoveZ(RptSelKind, RptSelIndex, true);
}

void MDIMain::mnuReportPopUpBack_Click() {
    if (frmReport* report = Forms::find<frmReport>()) report->RptMoveZ(RptSelKind, RptSelIndex, false);
}

void MDIMain::mnuReportPopUpDel_Click() {
    frmReport* report = Forms::find<frmReport>();
    // With no report window, an invalid kind or an index outside 0..LastIndex(kind), nothing
    // changes.
    if (!report || !IsKind(RptSelKind) || RptSelIndex < 0 || RptSelIndex > LastIndex(RptSelKind)) return;
    // A page's objects sit in one array at kind + index. Used is read before the deletion, so only
    // removing a used object clears the saved mark.
    const bool was = RptObjs[RptCurPage][RptSelKind + RptSelIndex].Used;
    report->RptDelObject(RptSelKind, RptSelIndex);
    if (was) RptSaved = false;
    // The property page no longer shows the deleted object.
    if (frmTools* tools = Forms::find<frmTools>()) tools->ReloadRptTool();
}

void MDIMain::mnuReportPopUpInNext_Click() {
    // Needs no report window. The menu check takes the state ToggleKeep returns, and every toggle
    // marks the report unsaved.
    if (!IsKind(RptSelKind) || RptSelIndex < 0 || RptSelIndex > LastIndex(RptSelKind)) return;
    mnuReportPopUpInNext->setChecked(ReportEdit::ToggleKeep(RptCurPage, RptSelKind, RptSelIndex));
    RptSaved = false;
}

void MDIMain::mnuReportPopUpCopy_Click() {
    ReportEdit::CopyObject(RptCurPage, RptSelKind, RptSelIndex);
}

namespace {
// A new object stands selected, drawn and shown in the tools panel.
void ShowNew(int16_t kind, int16_t index) {
    // The selection kind is set before the redraw and the index after it, and then the tools panel
    // loads the new selection.
    frmReport* report = Forms::find<frmReport>();
    RptSelKind = kind;
    if (report) report->UpdateObject(kind, index);
    RptSelIndex = index;
    Forms::get<frmTools>()->LoadRptTool(RptSelKind, RptSelIndex);
}
} // namespace

void MDIMain::mnuReportPopUpDup_Click() {
    const int16_t n = ReportEdit::DuplicateObject(RptCurPage, RptSelKind, RptSelIndex);
    // A negative result means nothing was duplicated. The copy's slot is found with the old
    // selection's kind offset, and its stored Kind becomes the new selection kind.
    if (n >= 0) ShowNew(RptObjs[RptCurPage][RptSelKind + n].Kind, n);
}

void MDIMain::mnuReportPopUpPaste_Click() {
    const ReportEdit::Pasted pasted = ReportEdit::PasteObject(RptCurPage);
    // A negative kind means nothing was pasted.
    if (pasted.kind >= 0) ShowNew(pasted.kind, pasted.index);
}

// Behaves exactly like the object menu's paste.
void MDIMain::mnuReportPopUpOnPagePaste_Click() {
    mnuReportPopUpPaste_Click();
}

void MDIMain::mnuReportPopUpPasteData_Click() {
    frmReport* report = Forms::find<frmReport>();
    if (!report) return;
    // Runs RptPaste(true), then redraws the selected object so the change shows.
    report->RptPaste(true);
    report->UpdateObject(RptSelKind, RptSelIndex);
}
