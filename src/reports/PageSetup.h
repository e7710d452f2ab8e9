#pragma once
// The rules of the page set-up: the page format, the four margins (centimetres, typed in the
// user's number form) and the snap step of the report editor. The tools panel's page reads its
// boxes, asks these rules and shows the answer.
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>

class Report;

namespace PageSetup {

// Margins lie within 0..4 cm, typed, left or stepped alike.
constexpr double MarginMin = 0;
constexpr double MarginMax = 4;
constexpr int MaxBoxLength = 4; // longer texts are cut to their first four characters

// Margin i of the report: 0 left, 1 right, 2 top, 3 bottom.
float& Margin(Report& rpt, int i);

// The number a margin box holds: a comma or a point is its decimal sign, whatever the locale (a
// margin has no thousands to group). Nothing when the text is no number.
std::optional<double> MarginNumber(const QString& text);

// A margin box's text after a change. Ignored: not a number, nothing changes; Accepted: the value
// is the new margin (black text); Refused: out of range, the margin stays (red text).
enum class Typed { Ignored, Accepted, Refused };
struct MarginEntry {
    Typed verdict = Typed::Ignored;
    float value = 0;
};
MarginEntry MarginTyped(const QString& text);

// The margin and box text a box is put right to when it is left: no number gives 0, a value out of
// range its nearest limit. Nothing when the box already holds an accepted margin.
struct MarginFix {
    float value;
    QString text;
};
std::optional<MarginFix> MarginLeft(const QString& text);

// One step of a margin's arrows (0.1 cm), within the limits; a box without a number steps from the
// stored margin. The text is the value to two decimals in the user's number form.
MarginFix MarginArrow(const QString& text, float stored, bool up);

// The snap step a page-grid text gives (its leading number, rounded), when it lies in 1..1000.
std::optional<int16_t> PageGridTyped(const QString& text);
// One step of the page-grid arrows: 10 twips, not below 10 and not above 1000.
int16_t PageGridArrow(int16_t grid, bool up);

// A margin frame as a page drawing shows it: within the page (margins kept from a report file may lie
// beyond the page set-up's range, negative ones too), and at least 15 twips each way.
QRectF FrameWithin(const QRectF& frame, const QRectF& page);
// The report's margin frame in a drawing of its page at `page` (twips), the page's width and height
// scaled each their own way.
QRectF MarginFrameIn(const Report& rpt, const QRectF& page);

// The text a box holds after the cut to four characters.
QString CutToBox(const QString& text);

} // namespace PageSetup
