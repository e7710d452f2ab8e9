#include "reports/InfoBlockLabel.h"

#include "data/ReportCopy.h"
#include "platform/Colors.h"
#include "platform/Twips.h"
#include "reports/ReportPrint.h"

#include <QPainter>
#include <cmath>

void InfoBlockLabel::SetBlock(const PrintFont& font, int16_t width, int16_t height) {
    font_ = font;
    width_ = width;
    height_ = height;
    update();
}

QRect InfoBlockLabel::PrintedFrame() const {
    const auto side = [](int16_t twips, int px) {
        return Twips::toPx(twips) == px ? twips : static_cast<int16_t>(std::lround(Twips::fromPx(px)));
    };
    ReportShared::RptObject r;
    r.Width = side(width_, width());
    r.Height = side(height_, height());
    return ReportShared::PrintFrame(r);
}

void InfoBlockLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (Opaque()) painter.fillRect(rect(), Colors::FromBgr(BackColor()));
    const QRect frame = PrintedFrame();
    if (frame.width() > 0 && frame.height() > 0) {
        painter.save();
        painter.scale(static_cast<double>(width()) / frame.width(),
                      static_cast<double>(height()) / frame.height());
        painter.setFont(PrintQFont(font_));
        painter.setPen(Colors::FromBgr(ForeColor()));
        // Drawn as the printer draws a text: from its top-left corner, unclipped.
        for (const ReportShared::PlacedLine& line : ReportShared::InfoBlockLines(text(), frame, font_))
            painter.drawText(QRectF(line.at, QSizeF(1e6, 1e6)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, line.text);
        painter.restore();
    }
    if (BorderStyle() != 0) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
