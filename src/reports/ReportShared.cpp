/*
 * Implements the report rules that hold apart from any one report: how many slots each kind has,
 * the defaults a new object's slot gets, group colours and tool tips, page sizes, the editor's
 * resize limits, the two text forms of numbers, line-break normalising and the grey-based
 * darkening of print ink. All are free functions with no state of their own beyond the static
 * colour table. The language texts come from LanguageManager at each call, so names and tool tips
 * follow the language current at that moment.
 */
#include "reports/ReportShared.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/NumberChars.h"

#include <QColor>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ReportShared {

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

// A linear search of the Kinds list, so any code not in it, including 0, is rejected.
bool IsKind(int16_t kind) {
    for (int16_t k : Kinds)
        if (k == kind) return true;
    return false;
}

namespace {
// The name text of each kind.
int NameText(int16_t kind) {
    // Any code not listed gets the information block's name, so this must only be called with a
    // valid kind.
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
    // The name is the kind's language text, a blank and the index; texts and information blocks
    // also take it as their caption.
    r.Name = LanguageManager::LangText()[NameText(kind)] + QLatin1Char(' ') + QString::number(index);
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
        // A new block starts with no source name, source date or user text, so nothing from a
        // former occupant of the slot shows.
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

int32_t GroupColor(int group) {
    static constexpr int32_t colors[10] = {0,        0x8383F5, 0xF98B42, 0x16F597, 0x85CBFE,
                                           0xE3E90C, 0xF885BB, 0x28F7EC, 0xFB99F9, 0xBBBAAE};
    // Entry 0 is never read: group 0 and anything outside 1..9 return 0 directly.
    return group >= 1 && group <= 9 ? colors[group] : 0;
}

QString ToolTipWithGroup(const RptObject& r) {
    const auto& t = LanguageManager::LangText();
    // Groups show as letters: 64 + 1 gives 'A' for group 1, 'B' for group 2.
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
    // The width comes from the fixed height and the format's ratio: format 0 gives 8415 / 1.4142 ≈
    // 5950 twips.
    return QSizeF(PageHeightTwips / f->ratio, PageHeightTwips);
}

QSizeF ResizedEditor(QSizeF twips) {
    double width = twips.width();
    double height = twips.height();
    // Only a width below 8650 is raised; one from 8650 up to 8805 stays as given.
    if (width < 8650) width = 8805;
    // A height under 9200 becomes 9360 here and is then cut to 9350 by the next line; heights from
    // 9200 to 9350 pass unchanged.
    if (height < 9200) height = 9360;
    if (height > 9350) height = 9350;
    return QSizeF(width, height);
}

namespace {
// Seven significant digits in the given locale, without grouping, exponents as "E+07".
QString SevenDigits(float v, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Qt's 'g' format drops trailing zeros and writes large or small values with an exponent,
    // which is then upper-cased.
    QString text = plain.toString(static_cast<double>(v), 'g', 7);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}
} // namespace

QString InvariantText(float v) {
    // Finite values go through NumberChars; only infinities and NaN take the locale-based path
    // below.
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
    // A sign column is always present: a minus, or a blank when the text is not negative.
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
    // The extra eighth leaves room for lone LFs growing into CR LF without reallocating.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (!IsBreak(text[k])) {
            out += text[k];
            continue;
        }
        // A CR directly followed by an LF counts as one break, so "\r\n" yields one lineBreak
        // while "\r\r\n" yields two.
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

int PrintGrey(int32_t bgr) {
    // qGray weights red, green and blue as 11, 16 and 5 out of 32.
    return qGray(Colors::FromBgr(bgr).rgb());
}

int32_t PrintInk(int32_t bgr, int32_t behind) {
    const int grey = PrintGrey(bgr);
    // Ink already at or below PrintInkGrey, or on ground darker than mid-grey (under 128), is
    // returned unchanged; grey is therefore above 118 below, so the division is safe.
    if (grey <= PrintInkGrey || PrintGrey(behind) < 128) return bgr;
    // Each part scaled alike keeps the hue; the grey falls in proportion.
    const QColor c = Colors::FromBgr(bgr);
    // Yellow (255, 255, 0) has grey 215; each part times 118 / 215 gives (139, 139, 0), whose grey
    // is 117.
    const auto part = [grey](int v) { return v * PrintInkGrey / grey; };
    return Colors::ToBgr(QColor(part(c.red()), part(c.green()), part(c.blue())));
}

} // namespace ReportShared
