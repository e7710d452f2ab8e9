/*
 * Draws report pages onto a QPrinter through one QPainter that begin creates and scales so that
 * all coordinates are twips. The drawing calls use that painter, so begin must come first. end or
 * abort finishes the document. A failed begin or page break sets failed_, which makes end report
 * failure.
 */
#include "platform/Printer.h"

#include "platform/Colors.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

Printer::Printer(QPrinter& printer) : printer_(printer) {}

Printer::~Printer() {
    // Ends a still-open document when the Printer goes away without end or abort.
    if (painter_ && painter_->isActive()) painter_->end();
}

void Printer::SetUp(QPrinter& printer, int16_t pageFormat) {
    printer.setColorMode(QPrinter::GrayScale);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPageOrientation(QPageLayout::Portrait);
    switch (pageFormat) {
    case 0:
        printer.setPageSize(QPageSize(QPageSize::A4));
        break;
    case 1:
        printer.setPageSize(QPageSize(QPageSize::Letter));
        break;
    case 2:
        printer.setPageSize(QPageSize(QPageSize::Folio));
        break;
    // Other formats keep the paper the printer already has.
    default:
        break;
    }
}

bool Printer::begin() {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        failed_ = true;
        return false;
    }
    // Twips from here on: 1440 to the inch.
    const double scale = printer_.resolution() / 1440.0;
    painter_->scale(scale, scale);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    return true;
}

bool Printer::end() {
    if (!painter_ || !painter_->isActive()) return false;
    // A page break that failed earlier still makes the whole document fail.
    return painter_->end() && !failed_;
}

void Printer::abort() {
    if (painter_ && painter_->isActive()) {
        // The printer job is aborted while the painter is still active; ending the painter comes
        // only after.
        printer_.abort();
        painter_->end();
    }
}

double Printer::dot() const {
    // At 600 dpi one dot is 2.4 twips. The max keeps a zero resolution from dividing by zero.
    return 1440.0 / std::max(1, printer_.resolution());
}

QFont PrintQFont(const PrintFont& f) {
    QFont font(f.name);
    // Twenty twips to the point, in the painter's twips.
    font.setPixelSize(std::max(1, static_cast<int>(f.size * 20 + 0.5)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

void Printer::setFont(const PrintFont& f) {
    painter_->setFont(PrintQFont(f));
}

void Printer::text(QPointF at, const QString& text, int32_t bgr) {
    painter_->setPen(Colors::FromBgr(bgr));
    // The huge box keeps the text on one unclipped line from its top-left corner.
    painter_->drawText(QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void Printer::line(QPointF from, QPointF to, int32_t bgr, int width) {
    // A width of 0 still draws one dot.
    painter_->setPen(QPen(Colors::FromBgr(bgr), std::max(1, width) * dot(), Qt::SolidLine, Qt::FlatCap));
    painter_->drawLine(from, to);
}

void Printer::rect(const QRectF& r, int32_t penBgr, std::optional<int32_t> fillBgr) {
    painter_->setPen(QPen(Colors::FromBgr(penBgr), dot(), Qt::SolidLine));
    painter_->setBrush(fillBgr ? QBrush(Colors::FromBgr(*fillBgr)) : QBrush(Qt::NoBrush));
    painter_->drawRect(r);
    // Clears the brush so a later rectangle without a fill is not filled.
    painter_->setBrush(Qt::NoBrush);
}

void Printer::image(const QRectF& r, const QImage& picture) {
    painter_->drawImage(r, picture);
}

bool Printer::newPage() {
    if (!printer_.newPage()) {
        failed_ = true;
        return false;
    }
    return true;
}
