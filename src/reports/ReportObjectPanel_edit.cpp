// The report object page's edit handlers: each writes what its control now holds into the selected
// object's record, as PropertyPanel composes it, and tells the report editor what changed.
#include "reports/ReportObjectPanel.h"

#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "platform/CommonDialog.h"
#include "platform/Pictures.h"
#include "reports/ObjectPageControls.h"
#include "reports/PageSetupPanel.h"
#include "reports/PropertyPanel.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportFile.h"
#include "reports/ReportPrint.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

using namespace ReportShared;
using namespace ObjectPageControls;
using PropertyPanel::BackList;

namespace {
// True for the two line kinds only; for them the back-colour list holds a thickness, not a colour.
bool IsLine(int16_t kind) {
    return kind == KindLineX || kind == KindLineY;
}

// Opens the colour dialog seeded with the current colour as PropertyPanel::CircleColor gives it.
// It returns the chosen colour, or nothing on cancel, so the caller can put the list back.
std::optional<int32_t> AskColor(int32_t current) {
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Color;
    request.color = PropertyPanel::CircleColor(current);
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted) return std::nullopt;
    return chosen.color;
}
} // namespace

// The report is marked unsaved before the notice goes out. An information block is first allowed
// to grow to hold its freshly composed text, so the editor redraws it at its new height.
void ReportObjectPanel::refresh() {
    report_.RptSaved = false;
    if (rptSelection_.kind == KindInfo)
        if (RptObject* r = selected()) holdInfoLines(*r, composeInfo(*r));
    emit report_.notices().reportObjectChanged(rptSelection_.page, rptSelection_.kind, rptSelection_.index);
}

// The text is composed from the report, the workspace files and the inputs for the selected page
// and the report's page count. A block's page-dependent items therefore follow the page the panel
// names.
QString ReportObjectPanel::composeInfo(const RptObject& r) {
    return ReportContent::ComposeInfo(
        report_, ws_, r, rptSelection_.index,
        ReportContent::CurrentInfoInputs(rptSelection_.page, report_.RptPageCount));
}

// The returned flag tells whether the record's height changed, which decides between a full redraw
// and a text-only notice.
bool ReportObjectPanel::holdInfoLines(RptObject& r, const QString& text) {
    // The height never drops below the current one and stops at the page's foot. For example, a
    // block needing 1000 printed twips grows to 527, since Scaled(527) is 1001 and Scaled(526) is
    // 999.
    const int16_t height = InfoBlockHeightFor(text, r, PageHeightTwips);
    if (height == r.Height) return false;
    r.Height = height;
    return true;
}

// Callers set RptSaved themselves; this only rewrites the caption, the height and the notice.
void ReportObjectPanel::recomposeInfo(RptObject& r) {
    // The notice names the slot as it stood when the edit began.
    const RptSelection sel = rptSelection_;
    r.Caption = composeInfo(r);
    const bool grown = holdInfoLines(r, r.Caption);
    // With the report window not loaded, only the record changes and no notice is sent.
    if (RptWinState() == WinState::NotLoaded) return;
    // A grown block's frame changed, so it needs a full redraw; otherwise only its text is
    // redrawn.
    if (grown)
        emit report_.notices().reportObjectChanged(sel.page, KindInfo, sel.index);
    else
        emit report_.notices().reportObjectTextChanged(sel.page, KindInfo, sel.index);
}

void ReportObjectPanel::achkBorder_Click() {
    RptObject* r = selected();
    if (!r) return;
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagBorder, achkBorder->isChecked());
    refresh();
}

// The one check means a different bit for each kind. For a graph the bit lives in GraphFlags, and
// for an image it is FlagBold. Any other kind returns without marking the report changed.
void ReportObjectPanel::achkInfoTitle_Click() {
    RptObject* r = selected();
    if (!r) return;
    const bool on = achkInfoTitle->isChecked();
    switch (rptSelection_.kind) {
    case KindInfo:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagInfoTitles, on);
        break;
    case KindGraph:
        r->GraphFlags = PropertyPanel::WithBit(r->GraphFlags, PropertyPanel::GraphOutlineBit, on);
        break;
    case KindGrid:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagGridHeaders, on);
        // A grid also takes its count-from-one bit from the stacked check, so both grid bits match
        // both checks after this click.
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagCountFromOne, achkInfoStacked->isChecked());
        break;
    case KindImage:
        r->Flags = PropertyPanel::WithBit(r->Flags, FlagBold, on);
        break;
    default:
        return;
    }
    refresh();
}

void ReportObjectPanel::achkInfoStacked_Click() {
    RptObject* r = selected();
    if (!r) return;
    // For a grid the stacked check sets count-from-one; for every other kind it sets
    // FlagInfoStacked.
    const int32_t bit = rptSelection_.kind == KindGrid ? FlagCountFromOne : FlagInfoStacked;
    r->Flags = PropertyPanel::WithBit(r->Flags, bit, achkInfoStacked->isChecked());
    refresh();
}

void ReportObjectPanel::achkInfoData_Click(int Index) {
    RptObject* r = selected();
    if (!r) return;
    // All six checks are read, not just the clicked one, so the record matches the whole row of
    // ticks.
    std::array<bool, 6> ticked{};
    for (size_t k = 0; k < 6; ++k) ticked[k] = achkInfoData[k]->isChecked();
    switch (rptSelection_.kind) {
    case KindText:
        // A text uses only the first four checks, as its style bits.
        for (size_t k = 0; k < 4; ++k)
            r->Flags = PropertyPanel::WithBit(r->Flags, PropertyPanel::StyleBits[k], ticked[k]);
        break;
    case KindGraph:
        for (size_t k = 0; k < 6; ++k)
            r->GraphFlags =
                PropertyPanel::WithBit(r->GraphFlags, PropertyPanel::GraphCheckBits[k], ticked[k]);
        break;
    case KindInfo:
        r->Items = PropertyPanel::ItemsFromChecks(ticked);
        // In mode 1 the fifth tick (Index 4) also decides whether the page-offset box takes input.
        if (r->Mode == 1 && Index == 4) txtInitPage->setEnabled(ticked[4]);
        break;
    default:
        break;
    }
    refresh();
}

void ReportObjectPanel::scmbObjGroup_Click(int entry) {
    RptObject* r = selected();
    if (!r) return;
    // Entries count from 1 and groups from 0: entry 3 stores group 2.
    r->Group = static_cast<uint8_t>(entry - 1);
    ShowRptGroup(rptSelection_.kind, rptSelection_.index);
    refresh();
}

void ReportObjectPanel::scmbObjForeColor_Click(int entry) {
    RptObject* r = selected();
    if (!r) return;
    std::optional<int32_t> color = PropertyPanel::ForeColorOf(entry);
    // An entry that ForeColorOf maps to no fixed colour opens the dialog, seeded with the object's
    // colour.
    if (!color) color = AskColor(r->ForeColor);
    if (!color) {
        // Cancelled: the list shows the colour the object keeps.
        select(scmbObjForeColor, PropertyPanel::ForeEntry(r->ForeColor));
        return;
    }
    r->ForeColor = *color;
    fill(shpForeColor, r->ForeColor);
    refresh();
}

void ReportObjectPanel::scmbObjBackColor_Click(int entry) {
    RptObject* r = selected();
    if (!r) return;
    // A line's list holds its thickness, whatever a language change put into it since.
    if (IsLine(rptSelection_.kind)) {
        r->FontSize = static_cast<int16_t>(entry);
        shpBackColor->hide();
        refresh();
        return;
    }
    // Which back list applies depends on the kind, and so does how an entry maps to a colour.
    const BackList list = PropertyPanel::BackListOf(rptSelection_.kind);
    std::optional<int32_t> color = PropertyPanel::BackColorOf(list, entry);
    if (!color) color = AskColor(r->BackColor);
    if (!color) {
        select(scmbObjBackColor, PropertyPanel::BackEntry(list, r->BackColor));
        return;
    }
    r->BackColor = *color;
    fill(shpBackColor, PropertyPanel::CircleColor(r->BackColor));
    refresh();
}

void ReportObjectPanel::scmbFont_Click(int entry) {
    RptObject* r = selected();
    if (!r) return;
    // Entries 1 to 4 take the list's own text as the font name; any other entry opens the font
    // dialog.
    if (entry >= 1 && entry <= 4) {
        r->FontName = scmbFont->itemText(entry - 1);
        refresh();
        return;
    }
    const bool graph = rptSelection_.kind == KindGraph;
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Font;
    request.font = QFont(r->FontName);
    // A non-positive size leaves the dialog's default size in place.
    if (r->FontSize > 0) request.font.setPointSizeF(r->FontSize);
    request.font.setBold((r->Flags & FlagBold) != 0);
    request.font.setItalic((r->Flags & FlagItalic) != 0);
    request.font.setUnderline((r->Flags & FlagUnderline) != 0);
    request.font.setStrikeOut((r->Flags & FlagStrike) != 0);
    // A graph's dialog gets colour 0 and no colour caption, and its ForeColor is not touched
    // below.
    request.color = graph ? 0 : r->ForeColor;
    request.title = scmbFont->itemText(entry - 1);
    // A graph keeps its colour: its dialog offers none.
    if (!graph) request.colorCaption = LanguageManager::LangText()[Txt::FontDialogTextColour];
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted) {
        // On cancel the list shows the record's font name again; the record itself is unchanged.
        showText(scmbFont, r->FontName);
        return;
    }
    if (!graph) {
        r->ForeColor = chosen.color;
        fill(shpForeColor, r->ForeColor);
        select(scmbObjForeColor, PropertyPanel::ForeEntry(r->ForeColor));
    }
    const double points = chosen.font.pointSizeF();
    // The dialog's point size is converted by FontSizeOf for the record. The size list shows it as
    // FontSizeText words it.
    r->FontSize = PropertyPanel::FontSizeOf(points);
    r->FontName = chosen.font.family();
    showText(scmbFontSize, PropertyPanel::FontSizeText(points));
    // The list names the font chosen, as it does when the object is picked again.
    showText(scmbFont, r->FontName);
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagBold, chosen.font.bold());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagItalic, chosen.font.italic());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagUnderline, chosen.font.underline());
    r->Flags = PropertyPanel::WithBit(r->Flags, FlagStrike, chosen.font.strikeOut());
    if (rptSelection_.kind == KindText)
        for (size_t k = 0; k < 4; ++k) tick(achkInfoData[k], (r->Flags & PropertyPanel::StyleBits[k]) != 0);
    refresh();
}

void ReportObjectPanel::scmbFontSize_Click(int entry) {
    RptObject* r = selected();
    // An entry outside the list is ignored.
    if (!r || entry < 1 || entry > scmbFontSize->count()) return;
    // The size is parsed from the entry's text, so " 12" gives 12; text that is not a number gives
    // 0.
    r->FontSize = static_cast<int16_t>(scmbFontSize->itemText(entry - 1).trimmed().toInt());
    refresh();
}

void ReportObjectPanel::scmbInfoType_Click(int entry) {
    RptObject* r = selected();
    if (!r) return;
    switch (rptSelection_.kind) {
    case KindText:
        // For a text the entry is stored as the mode unchanged.
        r->Mode = static_cast<uint8_t>(entry);
        break;
    case KindInfo:
        // Entry 9 first builds the report's cell history from the workspace files.
        if (entry == 9) report_.BuildCellHistory(ws_);
        ShowRptInfoChecks(entry);
        // The ticks show the block's items in its new mode, none of the last mode's ticks: a click
        // on one of them then changes that item alone.
        for (size_t k = 0; k < 6; ++k) tick(achkInfoData[k], (r->Items & (1u << k)) != 0);
        break;
    case KindImage:
        // When no picture source is taken, the list goes back to the old mode and nothing is
        // marked changed.
        if (!choosePictureSource(entry)) {
            select(scmbInfoType, r->Mode);
            return;
        }
        r->Mode = static_cast<uint8_t>(entry);
        break;
    default:
        break;
    }
    refresh();
}

// The caller has already found a record, since this dereferences selected() unchecked. A true
// result lets the caller store the entry as the image's mode.
bool ReportObjectPanel::choosePictureSource(int entry) {
    RptObject& r = *selected();
    const auto& t = LanguageManager::LangText();
    const auto fileLine = [this](const QString& text) {
        // The file label gets a box only while it shows text.
        lblObjectProp[5]->setFrameShape(text.isEmpty() ? QFrame::NoFrame : QFrame::Box);
        lblObjectProp[5]->setText(text);
    };
    switch (entry) {
    case 1:
        // Entry 1 takes the built-in report picture and drops any file.
        r.Picture = ImageLists::ReportPicture();
        r.Caption = QStringLiteral("!");
        r.UserText.clear();
        fileLine(QString());
        return true;
    case 2: {
        CommonDialog::Request request;
        request.kind = CommonDialog::Kind::Open;
        request.title = t[Txt::GridChoosePicture];
        request.filter = t[Txt::GridPicturesFilter] + t[Txt::GridBitmapFilter] + t[Txt::GridJpegFilter] +
                         t[Txt::AllFilesFilter];
        request.initDir = ConfigManager::CfgText()[CfgT::PictureFolder];
        const CommonDialog::Result chosen = CommonDialog::Show(request);
        // Three cases fail and leave the record as it was: a cancelled dialog, an empty name, or a
        // file that does not read as a picture (after a warning naming the file).
        if (!chosen.accepted || chosen.fileName.isEmpty()) return false;
        const QString name = QFileInfo(chosen.fileName).fileName();
        const QImage picture = Pictures::Read(chosen.fileName); // within the pictures' memory bound
        if (picture.isNull()) {
            General::ShowNotice(General::MessageKind::Warning, t[Txt::ReportEditor],
                                t[Txt::PictureCannotBeShown] + QStringLiteral(" ") + name);
            return false;
        }
        fileLine(PropertyPanel::PictureFileLine(name));
        // The caption keeps only the file's name, while UserText keeps the full path.
        r.Caption = name;
        r.UserText = chosen.fileName;
        r.Picture = picture;
        // The report file copies this picture beside the report.
        ReportFile::AllowPicture(report_, chosen.fileName);
        return true;
    }
    case 3:
        r.Picture = QImage();
        r.Caption.clear();
        r.UserText.clear();
        fileLine(QString());
        return true;
    // Entries past 3 succeed without changing the picture.
    default:
        return true;
    }
}

void ReportObjectPanel::txtObjName_Change() {
    RptObject* r = selected();
    // The name is taken only while the report window is Open and the text differs from the
    // record's.
    if (!r || RptWinState() != WinState::Open || txtObjName->text() == r->Name) return;
    r->Name = txtObjName->text();
    refresh();
}

void ReportObjectPanel::txtString_Change() {
    RptObject* r = selected();
    if (!r) return;
    // The box shows line breaks as line feeds; the report holds them as CR LF.
    const QString text = ReportLineBreaks(txtString->toPlainText());
    // A text sends only the text-changed notice, with no refresh. An information block stores the
    // user text and recomposes its shown caption from it. Other kinds ignore the box.
    if (rptSelection_.kind == KindText) {
        // Equal text returns early, so refilling the box with the record's own text writes
        // nothing.
        if (text == r->Caption) return;
        r->Caption = text;
        report_.RptSaved = false;
        emit report_.notices().reportObjectTextChanged(rptSelection_.page, KindText, rptSelection_.index);
    } else if (rptSelection_.kind == KindInfo) {
        if (text == r->UserText) return;
        r->UserText = text;
        report_.RptSaved = false;
        recomposeInfo(*r);
    }
}

void ReportObjectPanel::txtInitPage_Change() {
    RptObject* r = selected();
    if (!r || rptSelection_.kind != KindInfo) return;
    const PropertyPanel::OffsetTyped typed = PropertyPanel::PageOffsetTyped(txtInitPage->text());
    // PageOffsetTyped may return a shortened text; the box takes it and this handler runs again on
    // it.
    if (typed.cut) {
        txtInitPage->setText(*typed.cut); // runs this handler on the cut text
        return;
    }
    // The box's text colour shows whether the typed offset is valid. An invalid offset leaves the
    // record alone.
    PageSetupPanel::SetTextColor(txtInitPage, !typed.value);
    if (!typed.value || *typed.value == r->RowFrom) return;
    // The page offset is kept in the record's RowFrom.
    r->RowFrom = *typed.value;
    report_.RptSaved = false;
    recomposeInfo(*r);
}
