#include "reports/ReportShared.h"

#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "platform/Basic.h"
#include "platform/NumberChars.h"
#include "platform/ZeroMemory.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ReportShared {

PageTable RptObjs;
RptObject ReportObjectClipboard;
int16_t RptPasteCount = 0;

int16_t RptCurPage = 1;
int16_t RptPageCount = 1;
bool RptSaved = true;
QString RptFolder;
QString RptFileTitle;
int16_t RptPageFormat = 0;
int16_t RptPageWidth = 210;
int16_t RptPageHeight = 297;
float RptMarginTop = 0.7f;
float RptMarginBottom = 0.7f;
float RptMarginLeft = 0.7f;
float RptMarginRight = 0.7f;
bool RptGlobFlag = false;
bool RptGroupColor = false;
int16_t RptPageGrid = 100;
bool RptPageSetupChosen = false;
int16_t RptSelKind = 0;
int16_t RptSelIndex = 0;
int16_t RptCloseCancel = 0;
QString RptHistoryFile;

int16_t LastIndex(int16_t kind) {
    switch (kind) {
    case KindText:
        return 9;
    case KindLineX:
    case KindLineY:
    case KindBox:
    case KindImage:
        return 4;
    case KindGrid:
    case KindGraph:
        return 3;
    case KindInfo:
        return 19;
    default:
        return 0;
    }
}

bool IsKind(int16_t kind) {
    for (int16_t k : Kinds)
        if (k == kind) return true;
    return false;
}

int16_t RptGetFreeObject(int16_t page, int16_t kind) {
    for (int16_t index = 0; index <= LastIndex(kind); ++index)
        if (!RptObjs[page][kind + index].Used) return index;
    return 100;
}

bool HasContent() {
    if (RptPageCount > 1) return true;
    if (!RptObjs.made()) return false;
    for (const RptObject& r : RptObjs[1])
        if (r.Used) return true;
    return false;
}

void ClearPages(int first, int last) {
    for (int p = first; p <= last; ++p)
        for (RptObject& r : RptObjs[p]) r.Used = false;
}

namespace {
// The name text of each kind.
// images 333, information blocks 332.
int NameText(int16_t kind) {
    switch (kind) {
    case KindText:
        return Txt::ReportText;
    case KindLineX:
        return Txt::PropHorizontalLine;
    case KindLineY:
        return Txt::PropVerticalLine;
    case KindBox:
        return Txt::PropBox;
    case KindGrid:
        return Txt::PropDataGrid;
    case KindGraph:
        return Txt::PropGraph;
    case KindImage:
        return Txt::PropPicture;
    default:
        return Txt::PropInformationBlock;
    }
}
} // namespace

void SetCreationDefaults(RptObject& r, int16_t kind, int16_t index, const QImage& builtInPicture) {
    r.Used = true;
    r.Kind = kind;
    r.Left = 15;
    r.Top = 15;
    r.Name = LanguageManager::LangText[NameText(kind)] + QLatin1Char(' ') + QString::number(index);
    const QString arial = QStringLiteral("Arial");
    switch (kind) {
    case KindText:
        r.Width = 4000;
        r.Height = 400;
        r.ForeColor = 0;
        r.BackColor = 0xFFFFFF;
        r.Flags = 0;
        r.Mode = 1;
        r.Group = 1;
        r.FontName = arial;
        r.FontSize = 11;
        r.Caption = r.Name;
        break;
    case KindLineX:
    case KindLineY:
        (kind == KindLineX ? r.Width : r.Height) = 4000;
        r.ForeColor = 0;
        r.BackColor = 0;
        r.FontSize = 2;
        r.Flags = 0;
        r.Group = 0;
        break;
    case KindBox:
        r.Width = 800;
        r.Height = 800;
        r.BackColor = 0xFFFFFF;
        r.Flags = FlagBorder;
        r.Group = 0;
        break;
    case KindGrid:
    case KindGraph:
        r.Width = kind == KindGrid ? 2000 : 2500;
        r.Height = 1000;
        r.ForeColor = 0;
        r.BackColor = 0xFFFFFF;
        r.Flags = FlagBorder;
        r.FontName = arial;
        r.FontSize = 11;
        r.SrcTab = 100;
        r.Group = 1;
        break;
    case KindInfo:
        r.Width = 1600;
        r.Height = 255;
        r.ForeColor = 0;
        r.BackColor = 0xFFFFFF;
        r.Flags = FlagBorder;
        r.Mode = 1;
        r.Items = 1;
        r.SourceName.clear();
        r.SourceDate.clear();
        r.UserText.clear();
        r.FontName = arial;
        r.FontSize = 11;
        r.Group = 1;
        r.Caption = r.Name;
        break;
    case KindImage:
        r.Width = 1000;
        r.Height = 1000;
        r.Flags = 0;
        r.Group = 0;
        r.Mode = 1;
        r.Caption.clear();
        r.UserText.clear();
        r.Picture = builtInPicture;
        break;
    default:
        break;
    }
}

void DeleteCurrentPage() {
    const int16_t page = RptCurPage;
    if (RptPageCount < 2 || page < 1 || page > RptPageCount) return;
    ClearPages(page, page);
    // The later pages move down one place with the values their objects show.
    for (int p = page; p < RptPageCount; ++p) {
        RptObjs[p] = RptObjs[p + 1];
        RptInfoVals[p] = RptInfoVals[p + 1];
        RptInfoStats[p] = RptInfoStats[p + 1];
        RptInfoAlarms[p] = RptInfoAlarms[p + 1];
        RptGridData[p] = RptGridData[p + 1];
        RptGraphData[p] = RptGraphData[p + 1];
    }
    const int last = RptPageCount;
    ClearPages(last, last);
    std::memset(&RptInfoVals[last], 0, sizeof RptInfoVals[last]);
    std::memset(&RptInfoStats[last], 0, sizeof RptInfoStats[last]);
    std::memset(&RptInfoAlarms[last], 0, sizeof RptInfoAlarms[last]);
    std::memset(&RptGridData[last], 0, sizeof RptGridData[last]);
    std::memset(&RptGraphData[last], 0, sizeof RptGraphData[last]);
    --RptPageCount;
    if (RptCurPage != 1) --RptCurPage;
    RptCurPage = std::min(RptCurPage, RptPageCount);
}

std::array<bool, MaxSlot + 1> CopyKeptObjects(int16_t seedPage) {
    std::array<bool, MaxSlot + 1> copied{};
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            const RptObject& seed = RptObjs[seedPage][kind + index];
            if (seed.Used && (seed.Flags & FlagKeep)) {
                RptObjs[RptPageCount][kind + index] = seed;
                copied[kind + index] = true;
            }
        }
    return copied;
}

QString WindowTitle() {
    const QString& name = LanguageManager::LangText[Txt::ReportEditor];
    return RptFileTitle.isEmpty() ? name : name + QStringLiteral(" : ") + RptFileTitle;
}

QString PageCounterText() {
    return QStringLiteral("%1/%2").arg(RptCurPage).arg(RptPageCount);
}

int32_t GroupColor(int group) {
    static constexpr int32_t colors[10] = {0,        0x8383F5, 0xF98B42, 0x16F597, 0x85CBFE,
                                           0xE3E90C, 0xF885BB, 0x28F7EC, 0xFB99F9, 0xBBBAAE};
    return group >= 1 && group <= 9 ? colors[group] : 0;
}

QString ToolTipWithGroup(const RptObject& r) {
    const auto& t = LanguageManager::LangText;
    const QString group = r.Group != 0 ? QString(QChar(64 + r.Group)) : t[Txt::PropNoGroup];
    return r.Name + QStringLiteral(" - ") + t[Txt::PropColourByGroup] + QStringLiteral(": ") + group;
}

bool ToolTipNamesGroup(int16_t kind) {
    return kind == KindText || kind == KindGrid || kind == KindGraph || kind == KindInfo;
}

std::optional<PageFormat> PageFormatOf(int16_t format) {
    switch (format) {
    case 0:
        return PageFormat{210, 297, 1.4142};
    case 1:
        return PageFormat{216, 279, 1.292};
    case 2:
        return PageFormat{216, 330, 1.528};
    default:
        return std::nullopt;
    }
}

std::optional<QSizeF> PageSizeTwips(int16_t format) {
    const auto f = PageFormatOf(format);
    if (!f) return std::nullopt;
    return QSizeF(PageHeightTwips / f->ratio, PageHeightTwips);
}

QRectF MarginFrame(double pageHeightTwips) {
    // The scale is kept in single precision.
    const double s = static_cast<float>(pageHeightTwips / RptPageHeight);
    return QRectF(RptMarginLeft * 10 * s, RptMarginTop * 10 * s,
                  s * (RptPageWidth - (RptMarginRight + RptMarginLeft) * 10),
                  s * (RptPageHeight - (RptMarginBottom + RptMarginTop) * 10));
}

QSizeF ResizedEditor(QSizeF twips) {
    double width = twips.width();
    double height = twips.height();
    if (width < 8650) width = 8805;
    if (height < 9200) height = 9360;
    if (height > 9350) height = 9350;
    return QSizeF(width, height);
}

namespace {
// Seven significant digits in the given locale, without grouping, exponents as "E+07".
QString SevenDigits(float v, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(static_cast<double>(v), 'g', 7);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}
} // namespace

QString InvariantText(float v) {
    if (std::isfinite(v)) {
        char digits[NumberChars::Size];
        char text[NumberChars::Size];
        const char* end = NumberChars::FileForm(text, digits, NumberChars::General(digits, v, 7));
        return QString::fromLatin1(text, end - text);
    }
    QString text = SevenDigits(v, QLocale::c());
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

QString LocaleText(float v) {
    return SevenDigits(v, QLocale());
}

QString LocaleText(float v, const QLocale& locale) {
    return SevenDigits(v, locale);
}

namespace {
bool IsBreak(QChar ch) {
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0x2028) || ch == QChar(0x2029);
}
// The text with every line break (CR LF, or CR, LF or a Unicode separator alone) as `lineBreak`.
QString WithBreaks(const QString& text, const QString& lineBreak) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (!IsBreak(text[k])) {
            out += text[k];
            continue;
        }
        if (text[k] == QLatin1Char('\r') && k + 1 < text.size() && text[k + 1] == QLatin1Char('\n')) ++k;
        out += lineBreak;
    }
    return out;
}
} // namespace

QString ReportLineBreaks(const QString& text) {
    return WithBreaks(text, QStringLiteral("\r\n"));
}

QString BoxLineBreaks(const QString& text) {
    return WithBreaks(text, QStringLiteral("\n"));
}

void RptClearGrids() {
    emit Notices::get().reportGridsCleared();
}

void BuildCellHistory(Workspace& ws) {
    using namespace GridShared;
    const int16_t keptRow = ws.CurRow;
    const int16_t keptCol = ws.CurCol;
    ws.CurRow = 1;
    ws.CurCol = 1;
    const bool fileShown = OpenGridCount > 0 && ws.CurGridSlot < GridShared::SlotCount;
    // Without a file shown, the history of a file closed since is not offered.
    if (!fileShown) HistoryPairs.fill(HistoryPair());
    emit Notices::get().cellHistoryAsked();
    RptHistoryFile = fileShown ? ws.slot(ws.CurGridSlot).FileInfo.Name : QString();
    ws.CurRow = keptRow;
    ws.CurCol = keptCol;
}

void Reset() {
    RptObjs.clear();
    CopySource = RptObject{};
    ReportObjectClipboard = RptObject{};
    RptPasteCount = 0;
    // The value arrays are megabytes: zeroed in place, never through a temporary, and their memory
    // given back, so the start (and a report never filled) holds none of it.
    for (void* values : {static_cast<void*>(&RptInfoVals), static_cast<void*>(&RptInfoStats),
                         static_cast<void*>(&RptInfoAlarms)})
        ZeroMemory::Clear(values, sizeof(InfoArray));
    ZeroMemory::Clear(&RptGridData, sizeof RptGridData);
    ZeroMemory::Clear(&RptGraphData, sizeof RptGraphData);
    RptCurPage = 1;
    RptPageCount = 1;
    RptSaved = true;
    RptFolder.clear();
    RptFileTitle.clear();
    RptPageFormat = 0;
    RptPageWidth = 210;
    RptPageHeight = 297;
    RptMarginTop = RptMarginBottom = RptMarginLeft = RptMarginRight = 0.7f;
    RptGlobFlag = false;
    RptGroupColor = false;
    RptPageGrid = 100;
    RptPageSetupChosen = false;
    RptSelKind = 0;
    RptSelIndex = 0;
    RptCloseCancel = 0;
    RptHistoryFile.clear();
}

} // namespace ReportShared
