/*
 * Places a label from a block's twips frame and paints its text as the printed lines, laid out in
 * printer twips and scaled to the label's pixels. SetBlock and ShowText both end in fit, since
 * position, height and line layout depend on font, frame and text together. The lines are computed
 * again on every paint rather than stored.
 */
#include "reports/InfoBlockLabel.h"

#include "data/ReportCopy.h"
#include "platform/Colors.h"
#include "platform/Twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

void InfoBlockLabel::SetBlock(const PrintFont& font, const QRect& twips) {
    font_ = font;
    twips_ = twips;
    fit();
}

void InfoBlockLabel::ShowText(const QString& text) {
    // The lines, and so the label's height, depend on the text, so the label is fitted again.
    setText(text);
    fit();
}

QRect InfoBlockLabel::PrintedFrame() const {
    ReportShared::RptObject r;
    r.Width = static_cast<int16_t>(twips_.width());
    r.Height = static_cast<int16_t>(twips_.height());
    return ReportShared::PrintFrame(r);
}

std::vector<ReportShared::PlacedLine> InfoBlockLabel::ShownLines() const {
    return ReportShared::InfoBlockLines(text(), PrintedFrame(), font_);
}

QPointF InfoBlockLabel::scale() const {
    const QRect frame = PrintedFrame();
    // Page pixels per printer twip: a 100-pixel-wide label over a 1500-twip frame gives about
    // 0.067.
    const double across = frame.width() > 0 ? static_cast<double>(width()) / frame.width() : 0;
    // A frame too low for a pixel scales as it does across.
    const double down =
        frame.height() > 0 && frameHeight_ > 0 ? static_cast<double>(frameHeight_) / frame.height() : across;
    return QPointF(across, down);
}

void InfoBlockLabel::fit() {
    const int left = Twips::toPx(twips_.x());
    const int top = Twips::toPx(twips_.y());
    const int width = Twips::toPx(twips_.width());
    // frameHeight_ keeps the frame's own pixel height even when the label is set taller below.
    frameHeight_ = Twips::toPx(twips_.height());
    setGeometry(left, top, width, frameHeight_);
    // The lowest line's foot, in printer twips: only the first can reach below the frame.
    const std::vector<ReportShared::PlacedLine> lines = ShownLines();
    if (lines.empty()) return;
    const double foot = lines.back().at.y() + QFontMetricsF(PrintQFont(font_)).height();
    // Rounded up so the last line's foot is never cut off by a fraction of a pixel.
    const int reach = static_cast<int>(std::ceil(foot * scale().y()));
    if (reach > frameHeight_) setGeometry(left, top, width, reach);
}

void InfoBlockLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect box(0, 0, width(), frameHeight_);
    if (Opaque()) painter.fillRect(box, Colors::FromBgr(BackColor()));
    const QPointF s = scale();
    // A frame of zero width gives a zero scale, and then no text is drawn.
    if (s.x() > 0) {
        painter.save();
        painter.scale(s.x(), s.y());
        painter.setFont(PrintQFont(font_));
        painter.setPen(Colors::FromBgr(ForeColor()));
        // Drawn as the printer draws a text: from its top-left corner, unclipped.
        for (const ReportShared::PlacedLine& line : ShownLines())
            painter.drawText(QRectF(line.at, QSizeF(1e6, 1e6)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line.text);
        painter.restore();
    }
    if (BorderStyle() != 0) PaintBorder(painter, box);
}
