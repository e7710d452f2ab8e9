// The tool-bar pictures, drawn when the program is built, are their drawings as rendered on screen.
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

TEST(ToolPictures, EachIsItsDrawingRendered) {
    LoadIcons();
    const char* drawings[] = {"tool_back",  "tool_connect", "tool_open", "tool_save",
                              "tool_tools", "tool_report",  "tool_lab",  "tool_upgrade"};
    for (int n = 1; n <= 8; ++n) {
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
    EXPECT_TRUE(ImageLists::ToolImage(9).isNull());
}

} // namespace
