/*
 * Turns the text of the page set-up's boxes into margins and snap steps and back. MarginNumber is
 * the one parser that the typed, left and arrow paths share, and each path then applies the 0..4
 * range its own way. MarginFrameIn scales the report's margins onto a drawn page, and FrameWithin
 * keeps the result visible.
 */
#include "reports/PageSetup.h"

#include "platform/Basic.h"
#include "reports/Report.h"

#include <algorithm>

namespace PageSetup {

float& Margin(Report& rpt, int i) {
    // Any index other than 0, 1 or 2, negatives included, gives the bottom margin.
    switch (i) {
    case 0:
        return rpt.RptMarginLeft;
    case 1:
        return rpt.RptMarginRight;
    case 2:
        return rpt.RptMarginTop;
    default:
        return rpt.RptMarginBottom;
    }
}

namespace {
bool InRange(double v) {
    return v >= MarginMin && v <= MarginMax;
}
// A limit as the box shows it: one decimal ("4,0", "0,0").
QString LimitText(double limit) {
    // Only the integer part is kept, so 4 gives "4" plus the separator plus "0", such as "4,0"
    // where the separator is a comma.
    return QString::number(static_cast<int>(limit)) + Basic::DecimalSeparator() + QLatin1Char('0');
}
} // namespace

std::optional<double> MarginNumber(const QString& text) {
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    // After the swap, "1,5" reads 1.5, while "1.2,3" has two points and is no number.
    if (plain.count(QLatin1Char('.')) > 1) return std::nullopt;
    return Basic::InvariantTextToNumber(plain);
}

QString CutToBox(const QString& text) {
    return text.left(MaxBoxLength);
}

MarginEntry MarginTyped(const QString& text) {
    const auto v = MarginNumber(text);
    if (!v) return {};
    if (!InRange(*v)) return {Typed::Refused, 0};
    return {Typed::Accepted, static_cast<float>(*v)};
}

std::optional<MarginFix> MarginLeft(const QString& text) {
    const auto v = MarginNumber(text);
    if (!v || *v < MarginMin) return MarginFix{static_cast<float>(MarginMin), LimitText(MarginMin)};
    if (*v > MarginMax) return MarginFix{static_cast<float>(MarginMax), LimitText(MarginMax)};
    return std::nullopt;
}

MarginFix MarginArrow(const QString& text, float stored, bool up) {
    const double from = MarginNumber(text).value_or(stored);
    // Rounded first, so a step that lands on a limit is not pushed past it by the binary fraction.
    double v = Basic::Round(from + (up ? 0.1 : -0.1), 2);
    // Stepping down stops at 0: from 0.05 the step gives -0.05, which lands on 0.
    if (!up && v < MarginMin) v = MarginMin;
    // Only a negative number typed into the box can still lie below the range here.
    if (v < MarginMin) return {static_cast<float>(MarginMin), LimitText(MarginMin)};
    // For example, 3.95 stepped up gives 4.05, which is returned as 4 with its limit text.
    if (v > MarginMax) return {static_cast<float>(MarginMax), LimitText(MarginMax)};
    return {static_cast<float>(v), ReportShared::LocaleText(static_cast<float>(v))};
}

std::optional<int16_t> PageGridTyped(const QString& text) {
    const double n = Basic::RoundHalfEven(Basic::LeadingNumber(text));
    // The range is checked before narrowing, so the cast to int16_t cannot overflow.
    if (n < 1 || n > 1000) return std::nullopt;
    return static_cast<int16_t>(n);
}

int16_t PageGridArrow(int16_t grid, bool up) {
    // 995 stepped up gives 1000, and 1000 stepped up stays 1000.
    if (up) return grid < 1000 ? static_cast<int16_t>(std::min(grid + 10, 1000)) : grid;
    return grid > 10 ? static_cast<int16_t>(grid - 10) : grid;
}

QRectF FrameWithin(const QRectF& frame, const QRectF& page) {
    QRectF within = frame.normalized() & page;
    // The frame lies wholly outside the page or is flat. Its corner is pushed onto the page, and
    // the result is at least 15 twips each way so it stays visible.
    if (within.isEmpty()) {
        const QPointF corner(std::clamp(frame.normalized().left(), page.left(), page.right()),
                             std::clamp(frame.normalized().top(), page.top(), page.bottom()));
        within = QRectF(corner, QSizeF(std::max(within.width(), 15.0), std::max(within.height(), 15.0)));
    }
    return within;
}

QRectF MarginFrameIn(const Report& rpt, const QRectF& page) {
    const auto format = ReportShared::PageFormatOf(rpt.RptPageFormat);
    const double width = format ? format->width : rpt.RptPageWidth;
    const double height = format ? format->height : rpt.RptPageHeight;
    if (width <= 0 || height <= 0) return page;
    // Margins are centimetres, the page millimetres.
    const double sx = page.width() / width, sy = page.height() / height;
    const QRectF frame(page.left() + rpt.RptMarginLeft * 10 * sx, page.top() + rpt.RptMarginTop * 10 * sy,
                       page.width() - (rpt.RptMarginLeft + rpt.RptMarginRight) * 10 * sx,
                       page.height() - (rpt.RptMarginTop + rpt.RptMarginBottom) * 10 * sy);
    return FrameWithin(frame, page);
}

} // namespace PageSetup
