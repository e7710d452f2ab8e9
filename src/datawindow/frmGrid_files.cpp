// The data window's file commands (the file tab's pop-up): save the current file as a data file or
// CSV, keep and restore the pane layout, close the current file.
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/DataFile.h"
#include "data/DataFileCommands.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "platform/CommonDialog.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QDir>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace DataFileCommands;

void frmGrid::SaveDataFile(Workspace& ws) {
    using namespace GridShared;
    emit ws.typedTextDue();
    const uint8_t slot = ws.CurGridSlot;
    if (slot >= GridShared::SlotCount || !ws.slot(slot).FileInfo.InUse) return;
    const auto& t = LanguageManager::LangText();
    const QString name = ws.slot(slot).FileInfo.Name.trimmed();
    const QString deviceExtension = DevTables::FileExtension();
    CommonDialog::Request ask;
    ask.kind = CommonDialog::Kind::Save;
    ask.title = t[Txt::GridSave] + QLatin1Char(' ') + name;
    ask.filter = SaveFilter(deviceExtension);
    ask.fileName = General::SafeFileName(name);
    ask.initDir = ConfigManager::CfgText()[CfgT::DataFolder];
    const CommonDialog::Result chosen = CommonDialog::Show(ask);
    if (!chosen.accepted || TitleOf(chosen.fileName).trimmed().isEmpty()) return;
    // A name typed without extension takes the one of the type chosen in the list (CSV included).
    const QString path = CommonDialog::PathOfChosenType(chosen);
    const QString title = TitleOf(path);

    const QString folder = FolderOf(path);
    const bool csv = IsCsvTitle(title);
    const QString fileName = csv ? title : SavedTitle(title, deviceExtension);
    // An ending added to the name the dialog confirmed may name another file: it is asked about.
    const FileInfoRec asked = ws.slot(slot).FileInfo;
    if (!General::MayWriteAddedName(chosen.fileName, folder + fileName, ask.title)) return;
    // The question waited: the file may be closed, or another one in its slot.
    if (!ws.slot(slot).FileInfo.InUse || ws.slot(slot).FileInfo.Name != asked.Name) return;
    FileResult saved;
    if (csv) {
        ConfigManager::CfgText()[CfgT::CsvFolder] = folder;
        saved = ExportCsv(ws.slot(slot), path);
    } else {
        ConfigManager::CfgText()[CfgT::DataFolder] = folder;
        // Characters the file's code page lacks would come back as "?": asked before anything is
        // written, naming them.
        if (const QString lost = CharactersOutsideCodePage(ws.slot(slot)); !lost.isEmpty()) {
            if (!General::AskOkCancel(ask.title, t[Txt::DataFileBadCharacters] + QLatin1Char(' ') + lost,
                                      false))
                return; // Cancel: nothing written, still changed
            if (!ws.slot(slot).FileInfo.InUse || ws.slot(slot).FileInfo.Name != asked.Name) return;
        }
        // Pictures that cannot be read would refuse the whole save: the user may save without them.
        const QStringList unreadable = UnreadablePictures(ws.slot(slot), folder, fileName);
        if (!unreadable.isEmpty()) {
            General::MessageRequest question;
            question.kind = General::MessageKind::Question | General::MessageKind::ExtraButton;
            question.title = t[Txt::GridSave] + QLatin1Char(' ') + name;
            QStringList shown;
            for (const QString& picture : unreadable) shown.append(QDir::toNativeSeparators(picture));
            question.text = t[Txt::PicturesUnreadable] + QStringLiteral("\r\n") +
                            shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                            t[Txt::SaveWithoutPictures];
            question.extraCaption = t[Txt::SaveWithout];
            question.closeCaption = t[Txt::Cancel];
            question.wait = true;
            question.destructive = true;                     // agreeing saves the file without its pictures
            if (General::ShowMessage(question) != 2) return; // Cancel: the file and its pictures stay
            // The question waited: the file may be closed, or another one in its slot.
            if (!ws.slot(slot).FileInfo.InUse || ws.slot(slot).FileInfo.Name != asked.Name) return;
        }
        saved = WriteDataFile(ws.slot(slot), folder, fileName, unreadable);
        if (saved.ok) ws.slot(slot).FileChanged = false;
    }
    if (!saved.ok) General::ShowMessage(FailureMessage(Txt::GridSave, saved.failure));
}

namespace {
int32_t TwipsOf(int px) {
    return static_cast<int32_t>(std::lround(Twips::fromPx(px)));
}
int16_t PaneSize(int32_t twips) {
    return static_cast<int16_t>(std::clamp<int32_t>(twips, 0, std::numeric_limits<int16_t>::max()));
}
} // namespace

void frmGrid::mnuGridFilePopUpSave_Click() {
    SaveDataFile(ws_);
}

void frmGrid::mnuGridFilePopUpSaveOrg_Click() {
    const frmGrid* grid = this;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    auto& rect = ConfigManager::CfgWinRect();
    const QWidget* panes[] = {grid->picGrid[slot], grid->picGraph[slot]};
    for (int k = 0; k < 2; ++k) {
        const QRect g = panes[k]->geometry();
        rect[CfgR::GridPaneLeft + 4 * k] = TwipsOf(g.x());
        rect[CfgR::GridPaneTop + 4 * k] = TwipsOf(g.y());
        rect[CfgR::GridPaneWidth + 4 * k] = TwipsOf(g.width());
        rect[CfgR::GridPaneHeight + 4 * k] = TwipsOf(g.height());
    }
}

void frmGrid::mnuGridFilePopUpOpenOrg_Click() {
    frmGrid* grid = this;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const auto& rect = ConfigManager::CfgWinRect();
    grid->picGraph[slot]->move(Twips::toPx(rect[CfgR::GraphPaneLeft]), Twips::toPx(rect[CfgR::GraphPaneTop]));
    grid->ResizeGraph(slot, rect[CfgR::GraphPaneWidth], rect[CfgR::GraphPaneHeight]);
    grid->picGrid[slot]->move(Twips::toPx(rect[CfgR::GridPaneLeft]), Twips::toPx(rect[CfgR::GridPaneTop]));
    grid->ResizeGrid(slot, PaneSize(rect[CfgR::GridPaneWidth]), PaneSize(rect[CfgR::GridPaneHeight]));
}

void frmGrid::mnuGridFilePopUpClose_Click() {
    const uint8_t slot = ws_.CurGridSlot;
    // The question waits: the window may be gone after it, and the tab closes only while it still
    // shows the file asked about.
    const QPointer<frmGrid> self(this);
    if (!ConfirmCloseFiles(ws_, {slot}) || !self) return;
    if (ws_.CurGridSlot == slot) RemoveGridTab();
}
