#include "core/ImageLists.h"

#include <QPainter>
#include <QSvgRenderer>
#include <array>

static void initIconResources() {
    Q_INIT_RESOURCE(Icons);
}

namespace ImageLists {

namespace {
QPixmap render(const QString& name, const QSize& size) {
    static const bool ready = (initIconResources(), true);
    (void)ready;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/") + name);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
} // namespace

QPixmap MessageImage(int n) {
    static const std::array<const char*, 8> names = {"msg_back",  "msg_check",       "msg_exclamation",
                                                     "msg_cross", "msg_prohibition", "msg_question",
                                                     "msg_clock", "msg_arrows"};
    if (n < 1 || n > 8) return {};
    return render(QString::fromLatin1(names[n - 1]) + QStringLiteral(".svg"), QSize(111, 103));
}

QPixmap ToolImage(int n) {
    static const std::array<const char*, 8> names = {"tool_back", "tool_connect", "tool_open",
                                                     "tool_save", "tool_tools",   "tool_report",
                                                     "tool_lab",  "tool_upgrade"};
    if (n < 1 || n > 8) return {};
    return render(QString::fromLatin1(names[n - 1]) + QStringLiteral(".svg"), QSize(64, 56));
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

QPixmap Overlay(const QPixmap& back, const QPixmap& symbol) {
    QPixmap result = back;
    QPainter painter(&result);
    painter.drawPixmap(0, 0, symbol);
    return result;
}

} // namespace ImageLists
