#include "core/ImageLists.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <array>
#include <cstdint>

static void initIconResources() {
    Q_INIT_RESOURCE(Icons);
}

namespace ImageLists {

namespace ToolPictures {
constexpr int Width = 64;
constexpr int Height = 56;
// The number of pictures and their premultiplied 32-bit pixels, line by line (written at build time
// by tarnovista-toolpictures).
extern const int Count;
extern const std::uint32_t Pixels[][Width * Height];
} // namespace ToolPictures

namespace {
// A drawing stretched over a transparent picture of the size. Qt's picture reader draws it through
// its SVG plug-in, which brings the SVG library only when the first drawing is asked for: the
// start-up shows none (the tool-bar pictures were drawn when the program was built).
QPixmap render(const QString& name, const QSize& size) {
    static const bool ready = (initIconResources(), true);
    (void)ready;
    QImageReader reader(QStringLiteral(":/icons/") + name, "svg");
    reader.setScaledSize(size);
    QImage drawing = reader.read();
    if (drawing.size() != size) {
        // An unreadable drawing gives a transparent picture, as an empty drawing does.
        drawing = QImage(size, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
    }
    return QPixmap::fromImage(std::move(drawing));
}
} // namespace

QPixmap MessageImage(int n) {
    static const std::array<const char*, 8> names = {"msg_back",  "msg_check",       "msg_exclamation",
                                                     "msg_cross", "msg_prohibition", "msg_question",
                                                     "msg_clock", "msg_arrows"};
    if (n < 1 || n > 8) return {};
    return render(QString::fromLatin1(names[n - 1]) + QStringLiteral(".svg"), QSize(111, 103));
}

QIcon ProgramIcon() {
    // Read when something first asks for a picture of it (the desktop for the window's frame, the
    // task bar): a small and a large picture, each scaled from the nearer. Until then the icon holds
    // only the names of its files, not 300 KB of pixels a start without a frame never shows.
    class Engine : public QIconEngine {
    public:
        QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
            return icon().actualSize(size, mode, state);
        }
        QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
            return icon().pixmap(size, mode, state);
        }
        QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
            return icon().pixmap(size, scale, mode, state);
        }
        void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
            icon().paint(painter, rect, Qt::AlignCenter, mode, state);
        }
        QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{64, 64}, {256, 256}}; }
        bool isNull() override { return false; }
        QIconEngine* clone() const override { return new Engine; }
        QString key() const override { return QStringLiteral("program-icon"); }

    private:
        QIcon& icon() {
            if (icon_.isNull()) {
                static const bool ready = (initIconResources(), true);
                (void)ready;
                icon_.addFile(QStringLiteral(":/icons/tarnovista-64.png"), QSize(64, 64));
                icon_.addFile(QStringLiteral(":/icons/tarnovista-256.png"), QSize(256, 256));
            }
            return icon_;
        }
        QIcon icon_;
    };
    return QIcon(new Engine);
}

QPixmap ToolImage(int n) {
    // The main window shows these at start: they were drawn from their artwork (tool_back.svg and on)
    // when the program was built, so start-up neither parses nor renders a drawing.
    if (n < 1 || n > ToolPictures::Count) return {};
    const QImage pixels(reinterpret_cast<const uchar*>(ToolPictures::Pixels[n - 1]), ToolPictures::Width,
                        ToolPictures::Height, ToolPictures::Width * 4, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(pixels);
}

QPixmap ReportImage(int n) {
    static const std::array<const char*, 16> names = {"rpt_ring_a", "rpt_ring_b", "rpt_text", "rpt_linex",
                                                      "rpt_liney",  "rpt_box",    "rpt_grid", "rpt_graph",
                                                      "rpt_info",   "rpt_image",  "rpt_new",  "rpt_template",
                                                      "rpt_open",   "rpt_print",  "rpt_save", "rpt_saveas"};
    if (n < 1 || n > 16) return {};
    return render(QString::fromLatin1(names[n - 1]) + QStringLiteral(".svg"), QSize(48, 48));
}

QPixmap ReportCloseImage() {
    return render(QStringLiteral("rpt_close.svg"), QSize(16, 16));
}

QImage ReportPicture() {
    return render(QStringLiteral("rpt_picture.svg"), QSize(64, 64)).toImage();
}

QPixmap AboutImage(const QSize& size) {
    return render(QStringLiteral("about.svg"), size);
}

QPixmap ToolsGroupImage(int n) {
    // The groups borrow the main tool bar's drawings: instrument, reports, alarms and filters, data
    // analysis, plug-ins.
    static constexpr int drawing[5] = {7, 6, 5, 2, 8};
    if (n == 1) return ToolImage(1);
    if (n < 2 || n > 11) return {};
    const bool current = n >= 7;
    QPixmap picture = ToolImage(drawing[(n - 2) % 5]);
    if (current) {
        // The current group glows: a warm wash and a light frame.
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(picture.rect(), QColor(0xFD, 0xC6, 0x89, 90));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(QColor(0xFD, 0xC6, 0x89), 2));
        painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    }
    return picture;
}

QPixmap ToolsFrameImage(int n) {
    if (n < 1 || n > 6) return {};
    QPixmap pixmap(25, 17);
    const bool pressed = n >= 4;
    pixmap.fill(pressed ? QColor(0x49, 0x5B, 0x63) : QColor(0x1A, 0x21, 0x23));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pressed ? QColor(0xFD, 0xC6, 0x89) : Qt::white, 2));
    const QPointF c(12.5, 8.5);
    switch (n) {
    case 1:
    case 4: // a cross
        painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        painter.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
        break;
    case 2:
    case 6: // a chevron up: fold the window
        painter.drawLine(c + QPointF(-5, 3), c + QPointF(0, -2));
        painter.drawLine(c + QPointF(0, -2), c + QPointF(5, 3));
        break;
    default: // 3 and 5, a chevron down: unfold it
        painter.drawLine(c + QPointF(-5, -2), c + QPointF(0, 3));
        painter.drawLine(c + QPointF(0, 3), c + QPointF(5, -2));
        break;
    }
    return pixmap;
}

QPixmap Overlay(const QPixmap& back, const QPixmap& symbol) {
    QPixmap result = back;
    QPainter painter(&result);
    painter.drawPixmap(0, 0, symbol);
    return result;
}

} // namespace ImageLists
