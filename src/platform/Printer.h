#pragma once
// The printer as report printing uses it: a page surface in twips (1/1440 inch) whose origin is the
// top-left corner of the printable area, with fonts, pens, fills, texts, lines, rectangles and
// pictures, page breaks, the end of the document and its discarding. PrintTarget is the surface;
// Printer puts it on QPrinter (a real printer, or a PDF file for tests and previews), and tests may
// record the calls with a surface of their own.
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

struct PrintFont {
    QString name;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The font a print font is drawn in: its size in twips, the unit a printer page is drawn in, so its
// metrics are twips too.
QFont PrintQFont(const PrintFont& font);

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual void setFont(const PrintFont& font) = 0;
    // A text with its top-left corner at `at`, no background of its own.
    virtual void text(QPointF at, const QString& text, int32_t bgr) = 0;
    // A solid rule; width in printer dots.
    virtual void line(QPointF from, QPointF to, int32_t bgr, int width) = 0;
    // A rectangle outlined with a 1-dot pen, filled when fill is given.
    virtual void rect(const QRectF& r, int32_t penBgr, std::optional<int32_t> fillBgr) = 0;
    // A picture stretched into the rectangle.
    virtual void image(const QRectF& r, const QImage& picture) = 0;
    // Ends the page; false when the device refused.
    virtual bool newPage() = 0;
};

class Printer : public PrintTarget {
public:
    // Paper of the report's page formats: 0 A4, 1 Letter, 2 Folio (216 x 330 mm); any other keeps
    // the printer's paper.
    explicit Printer(QPrinter& printer);
    ~Printer() override;
    // Grey scale, one-sided, portrait, and the paper of a page format.
    static void SetUp(QPrinter& printer, int16_t pageFormat);

    // Starts the document (at the first drawing, as the print system does); false when it fails.
    bool begin();
    // Ends the document; false when it could not be finished.
    bool end();
    // Discards the open document.
    void abort();
    bool failed() const { return failed_; }

    void setFont(const PrintFont& font) override;
    void text(QPointF at, const QString& text, int32_t bgr) override;
    void line(QPointF from, QPointF to, int32_t bgr, int width) override;
    void rect(const QRectF& r, int32_t penBgr, std::optional<int32_t> fillBgr) override;
    void image(const QRectF& r, const QImage& picture) override;
    bool newPage() override;

private:
    double dot() const; // one printer dot in twips
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    bool failed_ = false;
};
