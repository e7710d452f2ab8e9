// Before open files are dropped (the program's exit, the tab menu's close, the data window's close
// icon): the question about each file that changed since it was read or saved.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {
enum Answer : uint8_t { Cancel = 1, Discard = 2, Save = 3 };

// Brings the file of `slot` to the front of the data window, so the user sees the file asked about
// and the save command acts on it.
void showFile(FileSlot& fs) {
    Workspace& ws = fs.workspace();
    // The loaded data window shows the file's tab; without the window or a tab the file becomes the
    // current one.
    for (int tab = 0; ws.shownGrids() && tab < ws.OpenGridCount && tab < static_cast<int>(ws.TabSlot.size());
         ++tab) {
        if (ws.TabSlot[tab] != fs.Index) continue;
        emit ws.fileAskedAbout(fs.Index);
        return;
    }
    ws.CurGridSlot = fs.Index;
}

uint8_t ask(FileSlot& fs) {
    const auto& t = LanguageManager::LangText();
    General::MessageRequest question;
    question.kind = General::MessageKind::Question | General::MessageKind::ExtraButton |
                    General::MessageKind::SecondExtraButton;
    question.title =
        t[Txt::UnsavedTitle] + QStringLiteral(" (") + fs.FileInfo.Name.trimmed() + QLatin1Char(')');
    question.text = t[Txt::UnsavedChanges] + QStringLiteral("\r\n") + t[Txt::UnsavedQuestion];
    question.secondCaption = t[Txt::UnsavedSave];
    question.extraCaption = t[Txt::UnsavedDiscard];
    question.closeCaption = t[Txt::Cancel];
    question.wait = true;
    return General::ShowMessage(question);
}
} // namespace

std::vector<uint8_t> frmGrid::OpenFileSlots(Workspace& ws) {
    using namespace GridShared;
    std::vector<uint8_t> open;
    for (int tab = 0; tab < ws.OpenGridCount && tab < static_cast<int>(ws.TabSlot.size()); ++tab)
        if (ws.TabSlot[tab] < SlotCount && ws.slot(ws.TabSlot[tab]).FileInfo.InUse)
            open.push_back(ws.TabSlot[tab]);
    // A file without a tab (the data window closed under it) is asked about as well.
    for (uint8_t slot = 0; slot < SlotCount; ++slot)
        if (ws.slot(slot).FileInfo.InUse && std::find(open.begin(), open.end(), slot) == open.end())
            open.push_back(slot);
    return open;
}

bool frmGrid::ConfirmCloseFiles(Workspace& ws, const std::vector<uint8_t>& files) {
    using namespace GridShared;
    // A close asked for while the user answers (File > Exit once more) is refused; the first one
    // goes on with the answers.
    if (ws.askingAboutFiles) return false;
    const QScopedValueRollback<bool> asking(ws.askingAboutFiles, true);
    emit ws.typedTextDue();
    for (const uint8_t slot : files) {
        // Each question and save waits for the user: a file closed meanwhile is not asked about.
        if (slot >= SlotCount || !ws.slot(slot).FileInfo.InUse || !ws.slot(slot).FileChanged) continue;
        showFile(ws.slot(slot));
        const uint8_t answer = ask(ws.slot(slot));
        if (answer == Discard) continue;
        if (answer != Save || !ws.slot(slot).FileInfo.InUse) return false;
        showFile(ws.slot(slot));
        SaveDataFile(ws);
        // Only the data file keeps everything of the file: a CSV export, a cancelled or a failed
        // save leaves it changed, and it stays open.
        if (ws.slot(slot).FileInfo.InUse && ws.slot(slot).FileChanged) return false;
    }
    return true;
}
