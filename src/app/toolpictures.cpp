// Draws the tool-bar pictures once, when the program is built: each drawing rendered at 64 x 56
// pixels into premultiplied 32-bit pixels, written as a C++ table. The program then shows them
// without parsing and rendering vector drawings at start-up.
//   tarnovista-toolpictures <output.cpp> <tool_1.svg> ... <tool_n.svg>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    constexpr int Width = 64;
    constexpr int Height = 56;
    if (argc < 3) {
        std::fputs("usage: tarnovista-toolpictures <output.cpp> <drawing> ...\n", stderr);
        return 1;
    }
    const int count = argc - 2;
    const QByteArray dimensions =
        "[" + QByteArray::number(count) + "][" + QByteArray::number(Width * Height) + "]";
    QByteArray text = "// Written by tarnovista-toolpictures when the program is built.\n"
                      "#include <cstdint>\n\n"
                      "namespace ImageLists::ToolPictures {\n"
                      "extern const int Count;\nconst int Count = " +
                      QByteArray::number(count) + ";\nextern const std::uint32_t Pixels" + dimensions +
                      ";\nconst std::uint32_t Pixels" + dimensions + " = {\n";
    for (int n = 0; n < count; ++n) {
        QSvgRenderer renderer(QString::fromLocal8Bit(argv[n + 2]));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "tarnovista-toolpictures: cannot read %s\n", argv[n + 2]);
            return 1;
        }
        // The same drawing as onto a cleared screen picture of that size.
        QImage picture(Width, Height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            renderer.render(&painter);
        }
        text += "    {";
        for (int y = 0; y < Height; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
            for (int x = 0; x < Width; ++x) text += "0x" + QByteArray::number(line[x], 16) + "u,";
            text += '\n';
        }
        text += "    },\n";
    }
    text += "};\n} // namespace ImageLists::ToolPictures\n";
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "tarnovista-toolpictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
