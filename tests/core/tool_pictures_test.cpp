// The tool-bar pictures, drawn when the program is built, are their drawings as rendered on screen;
// the drawings shown while the program runs (read through Qt's SVG picture plug-in) are too.
#include "core/ImageLists.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <gtest/gtest.h>

static void LoadIcons() {
    Q_INIT_RESOURCE(Icons);
}

namespace {

QImage Rendered(const QString& name, const QSize& size) {
    QSvgRenderer drawing(QStringLiteral(":/icons/") + name);
    EXPECT_TRUE(drawing.isValid()) << name.toStdString();
    QPixmap expected(size);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        drawing.render(&painter);
    }
    return expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Shown(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ToolPictures, EachIsItsDrawingRendered) {
    LoadIcons();
    const char* drawings[] = {"tool_back",  "tool_connect", "tool_open", "tool_save",
                              "tool_tools", "tool_report",  "tool_lab",  "tool_upgrade",
                              "tool_clear", "tool_table",   "tool_print"};
    for (int n = 1; n <= 11; ++n) {
        QSvgRenderer drawing(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(drawings[n - 1])));
        ASSERT_TRUE(drawing.isValid()) << drawings[n - 1];
        QPixmap expected(64, 56);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            drawing.render(&painter);
        }
        const QImage shown = ImageLists::ToolImage(n).toImage();
        EXPECT_EQ(shown.size(), QSize(64, 56)) << drawings[n - 1];
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << drawings[n - 1];
    }
    EXPECT_TRUE(ImageLists::ToolImage(0).isNull());
    EXPECT_TRUE(ImageLists::ToolImage(12).isNull());
}

TEST(DrawingPictures, EachIsItsDrawingRendered) {
    LoadIcons();
    // A message symbol, a report tool and its closing cross, the picture placeholder, the about
    // picture at two sizes: each stretched over its size as the drawing renders.
    EXPECT_EQ(Shown(ImageLists::MessageImage(3)),
              Rendered(QStringLiteral("msg_exclamation.svg"), QSize(111, 103)));
    EXPECT_EQ(Shown(ImageLists::ReportImage(8)), Rendered(QStringLiteral("rpt_graph.svg"), QSize(48, 48)));
    EXPECT_EQ(Shown(ImageLists::ReportCloseImage()),
              Rendered(QStringLiteral("rpt_close.svg"), QSize(16, 16)));
    EXPECT_EQ(ImageLists::ReportPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              Rendered(QStringLiteral("rpt_picture.svg"), QSize(64, 64)));
    for (const QSize size : {QSize(120, 90), QSize(300, 140)})
        EXPECT_EQ(Shown(ImageLists::AboutImage(size)), Rendered(QStringLiteral("about.svg"), size));
    EXPECT_TRUE(ImageLists::MessageImage(9).isNull());
}

} // namespace
