/*
 * Turns a report object's kind, stored colours and flags into what the tools panel's object page
 * shows, and that page's entries back into stored values, without touching any widget. ViewOf
 * gives each kind its captions; BackListOf picks the back list, whose texts, entry numbers and
 * colours BackListTexts, BackEntry and BackColorOf give in the same order, built on ForeEntry and
 * ForeColorOf over the fixed colours black, white and grey. ChecksForMode fills an information
 * block's six check captions for its mode, and PageOffsetTyped, WithBit and ItemsFromChecks turn
 * typed text and ticks into stored numbers. Language texts are read anew at each call.
 */
#include "reports/PropertyPanel.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"

#include <QRegularExpression>
#include <cmath>

using namespace ReportShared;

namespace PropertyPanel {

namespace {
// The current language is read on each call, so lists built after a language change take the new
// texts.
QString Lang(int n) {
    return LanguageManager::LangText()[n];
}

constexpr int32_t Black = 0;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Grey = 0x808080;
// The stored value of a transparent back colour.
constexpr int32_t Transparent = -1;
// Their order gives the list entries 1..3; the entry after them asks for another colour.
constexpr std::array<int32_t, 3> FixedColors = {Black, White, Grey};
constexpr int Thickest = 7;
} // namespace

KindView ViewOf(int16_t kind) {
    // Every caption starts at 0 (hidden) and every check Untouched; a kind's case then sets what
    // it shows, and a code that is no kind leaves all hidden.
    KindView v;
    constexpr std::array<int, 6> untouched = {Untouched, Untouched, Untouched,
                                              Untouched, Untouched, Untouched};
    v.checks = untouched;
    switch (kind) {
    case KindText:
        v.group = 250, v.fore = 251, v.back = 252, v.backCircle = true, v.text = true, v.font = true;
        v.border = 253, v.type = 254, v.heading = 255, v.items = true;
        // A text's four checks are captioned; the last two are hidden.
        v.checks = {256, 257, 258, 259, Hidden, Hidden};
        break;
    case KindLineX:
    case KindLineY:
        // A line shows only its fore and back labels, the back list being its thickness.
        v.fore = 274, v.back = 275;
        break;
    case KindBox:
        v.back = 252, v.backCircle = true, v.border = 253;
        break;
    case KindGrid:
        v.group = 250, v.fore = 251, v.back = 252, v.backCircle = true, v.font = true;
        v.border = 253, v.title = 279, v.stacked = 346;
        break;
    case KindGraph:
        v.group = 250, v.fore = 274, v.back = 252, v.backCircle = true, v.font = true;
        v.border = 253, v.title = 281, v.heading = 282, v.items = true;
        v.checks = {283, 284, 285, 286, 287, 288};
        break;
    case KindImage:
        v.border = 253, v.title = 312, v.type = 313, v.heading = Untitled;
        break;
    case KindInfo:
        v.group = 250, v.fore = 251, v.back = 252, v.backCircle = true, v.text = true, v.font = true;
        // The checks stay Untouched here, since ChecksForMode sets them from the block's mode.
        v.border = 253, v.title = 311, v.stacked = 347, v.type = 261, v.heading = 262, v.items = true;
        break;
    default:
        break;
    }
    return v;
}

BackList BackListOf(int16_t kind) {
    if (kind == KindLineX || kind == KindLineY) return BackList::Thickness;
    if (kind == KindText || kind == KindInfo) return BackList::WithTransparent;
    return BackList::Colors;
}

QStringList BackListTexts(BackList list) {
    QStringList texts;
    if (list == BackList::Thickness) {
        // The thickness list "1".."7": the entry number is the thickness itself.
        for (int k = 1; k <= Thickest; ++k) texts << QString::number(k);
        return texts;
    }
    // Four entries (black, white, grey, other), or five with transparent first.
    if (list == BackList::WithTransparent) texts << Lang(Txt::PropTransparent);
    texts << Lang(Txt::PropBlack) << Lang(Txt::PropWhite) << Lang(Txt::PropGrey)
          << Lang(Txt::PropOtherColour);
    return texts;
}

int ForeEntry(int32_t color) {
    for (int k = 0; k < 3; ++k)
        if (color == FixedColors[static_cast<size_t>(k)]) return k + 1;
    return 4;
}

int BackEntry(BackList list, int32_t value) {
    switch (list) {
    case BackList::Thickness:
        // Example: thickness 3 gives entry 3; 0 or 9 give 0, no entry.
        return value >= 1 && value <= Thickest ? value : 0;
    case BackList::WithTransparent:
        // The transparent entry shifts the rest by one: grey gives 3 + 1 = 4, any other colour 5.
        return value == Transparent ? 1 : ForeEntry(value) + 1;
    case BackList::Colors:
        break;
    }
    return ForeEntry(value);
}

std::optional<int32_t> ForeColorOf(int entry) {
    // Entries 1..3 only; the other-colour entry 4, or any entry outside them, gives nothing.
    if (entry >= 1 && entry <= 3) return FixedColors[static_cast<size_t>(entry - 1)];
    return std::nullopt;
}

std::optional<int32_t> BackColorOf(BackList list, int entry) {
    if (list == BackList::WithTransparent)
        return entry == 1 ? std::optional<int32_t>(Transparent) : ForeColorOf(entry - 1);
    return ForeColorOf(entry);
}

int32_t CircleColor(int32_t value) {
    return value == Transparent ? White : value;
}

QStringList AlignmentTexts() {
    return {Lang(Txt::PropLeft), Lang(Txt::PropRight), Lang(Txt::PropCentre)};
}

QStringList SourceTexts() {
    return {Lang(Txt::PropBuiltInPicture), Lang(Txt::GridFile), Lang(Txt::GridNone)};
}

QStringList InfoModeTexts() {
    // Nine texts, the page text first and the cell-history text last, as modes 1 and 9 of
    // ChecksForMode are the page-number and history modes.
    QStringList texts{Lang(Txt::PropPage)};
    for (int n = 301; n <= 307; ++n) texts << Lang(n);
    texts << Lang(Txt::PropCellHistory);
    return texts;
}

InfoChecks ChecksForMode(int mode, int32_t flags, const std::array<QString, 6>& historyLabels) {
    InfoChecks c;
    // Every check starts shown, so an unknown mode hides none.
    c.shown.fill(true);
    // Numbers are language texts; a negative number is a fixed caption below, 0 a hidden check.
    constexpr int Ones = -1, OfTotal = -2, Roman = -3, Count = -4;
    static constexpr std::array<std::array<int, 6>, 8> captions = {{
        {Ones, OfTotal, Roman, 314, 315, 0},
        {316, 317, 318, 319, 320, 321},
        // Check i stands for item bit i: bit 0 the low alarm, bit 1 the high alarm, bit 2 the high
        // warning, bit 3 the low warning.
        {32, 33, 35, 34, 0, 0},
        {186, 184, 185, 187, 83, Count},
        {195, 196, 322, 323, 324, 325},
        {195, 196, 322, 323, 324, 0},
        {326, 327, 328, 329, 330, 0},
        {342, 343, 344, 345, 0, 0},
    }};
    // Modes 1..8 take row mode - 1 of the table; mode 9 takes none.
    if (mode < 1 || mode > 9) return c;
    c.known = true;
    if (mode == 9) {
        for (size_t i = 0; i < 6; ++i) {
            c.captions[i] = historyLabels[i];
            // An empty history label hides its check.
            c.shown[i] = !historyLabels[i].isEmpty();
        }
        return c;
    }
    for (size_t i = 0; i < 6; ++i) {
        const int n = captions[static_cast<size_t>(mode - 1)][i];
        switch (n) {
        case Ones:
            c.captions[i] = QStringLiteral("1,2...");
            break;
        case OfTotal:
            c.captions[i] = QStringLiteral("1/Tot,2/Tot...");
            break;
        case Roman:
            c.captions[i] = QStringLiteral("I,II...");
            break;
        case Count:
            c.captions[i] = QStringLiteral("N");
            break;
        // 0 hides the check and leaves its caption empty.
        case 0:
            c.shown[i] = false;
            break;
        default:
            c.captions[i] = Lang(n);
            break;
        }
    }
    if (mode == 1) {
        c.pageBox = true;
        // Only mode 1 sets fourthTick: ticked when FlagGridHeaders is clear; every other mode
        // leaves it empty.
        c.fourthTick = (flags & FlagGridHeaders) == 0;
    }
    return c;
}

namespace {
// The number a text begins with (blanks before it skipped, "." as decimal point); 0 without one.
double LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eEdD][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return 0;
    QString digits = m.captured(1);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return digits.toDouble();
}
} // namespace

OffsetTyped PageOffsetTyped(const QString& text) {
    OffsetTyped t;
    // Example: "12345" gives cut "1234" and no value; the box is typed again with the cut text.
    if (text.size() > OffsetMaxLength) {
        t.cut = text.left(OffsetMaxLength);
        return t;
    }
    // Example: "12ab" gives 12 and "" gives 0.
    t.value = Basic::CInt(LeadingNumber(text));
    return t;
}

int32_t WithBit(int32_t field, int32_t bit, bool on) {
    // Example: field 0x5 with bit 0x4 cleared gives 0x1; set again, 0x5.
    return on ? (field | bit) : (field & ~bit);
}

uint8_t ItemsFromChecks(const std::array<bool, 6>& ticked) {
    uint8_t items = 0;
    for (size_t i = 0; i < 6; ++i)
        if (ticked[i]) items = static_cast<uint8_t>(items | (1u << i));
    return items;
}

int16_t FontSizeOf(double points) {
    // A size Basic::CInt cannot give is stored as 0.
    return Basic::CInt(points).value_or(0);
}

QString FontSizeText(double points) {
    return InvariantText(static_cast<float>(points));
}

QString PictureFileLine(const QString& fileName) {
    return QStringLiteral(" ") + Lang(Txt::File) + QStringLiteral(": ") + fileName;
}

} // namespace PropertyPanel
