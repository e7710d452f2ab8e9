// Turns the user's manual, the Markdown files of a folder read in name order, into a PDF: A4, the
// title page's text, a contents list of the chapters and sections with their pages, the chapters,
// and the page number at the foot of every page. The pictures the text names are read relative to
// the folder and shrunk to the page's width.
//   tarnovista-manual <folder of .md files> <output.pdf>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Resolution = 300; // dots an inch of the PDF's page surface
constexpr double FooterHeight = 0.5 * Resolution;

struct Heading {
    int level;
    QString text;
    int page = 0;
};

// The headings of levels 1 and 2 of the laid-out document, with the page each starts on.
std::vector<Heading> Headings(QTextDocument& doc, double pageHeight) {
    std::vector<Heading> list;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 2) continue;
        const double top = doc.documentLayout()->blockBoundingRect(b).top();
        list.push_back({level, b.text(), static_cast<int>(top / pageHeight) + 1});
    }
    return list;
}

// The contents as Markdown: one line a heading, sections indented under their chapter.
QString ContentsMarkdown(const std::vector<Heading>& headings) {
    QString md = QStringLiteral("\n\n## Contents\n\n| | Page |\n|---|---:|\n");
    for (const Heading& h : headings) {
        if (h.text == QLatin1String("Contents")) continue;
        const QString title = h.level == 1 ? QStringLiteral("**%1**").arg(h.text)
                                           : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + h.text;
        md += QStringLiteral("| %1 | %2 |\n")
                  .arg(title, h.page > 0 ? QString::number(h.page) : QStringLiteral("0"));
    }
    return md + QLatin1Char('\n');
}

// Pictures wider than the page, or taller than half of it, are drawn smaller.
void FitPictures(QTextDocument& doc, QSizeF page) {
    struct Place {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Place> places;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                places.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    for (Place& p : places) {
        // A picture read from a file comes as its bytes.
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(p.format.name()));
        QImage picture = resource.value<QImage>();
        if (picture.isNull()) picture = QImage::fromData(resource.toByteArray());
        if (picture.isNull()) {
            std::fprintf(stderr, "picture not found: %s\n", qPrintable(p.format.name()));
            continue;
        }
        // On screen a picture's pixel is a 96th of an inch.
        const double aspect = static_cast<double>(picture.height()) / picture.width();
        const double w =
            std::min({picture.width() * Resolution / 96.0, page.width(), page.height() / 2 / aspect});
        // The layout scales a picture's size from screen pixels to the page's dots.
        p.format.setWidth(w * 96.0 / Resolution);
        p.format.setHeight(w * aspect * 96.0 / Resolution);
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnovista-manual <folder of .md files> <output.pdf>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QStringList names = folder.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no manual text in %s\n", argv[1]);
        return 1;
    }
    QStringList parts;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        parts << QString::fromUtf8(file.readAll());
    }

    // The PDF is written aside and put in place whole.
    QSaveFile target(output);
    if (!target.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    QPdfWriter writer(&target);
    writer.setResolution(Resolution);
    writer.setTitle(QStringLiteral("Tarnovista user's manual"));
    writer.setCreator(QStringLiteral("Tarnovista"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter));
    const QRectF body = writer.pageLayout().paintRectPixels(Resolution);
    const QSizeF pageSize(body.width(), body.height() - FooterHeight);

    // Laid out three times: without the contents list, with it, and with the pages the second
    // layout gives the headings (the list is as long as in the second).
    QTextDocument doc;
    std::vector<Heading> headings;
    for (int pass = 0; pass < 3; ++pass) {
        doc.clear();
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setBaseUrl(QUrl::fromLocalFile(folder.absolutePath() + QLatin1Char('/')));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10.5);
        doc.setDefaultFont(font);
        QString text = parts.first() + (pass > 0 ? ContentsMarkdown(headings) : QString());
        for (int k = 1; k < parts.size(); ++k) text += QStringLiteral("\n\n") + parts[k];
        doc.setMarkdown(text);
        // Every chapter after the first starts on a page of its own.
        bool first = true;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() != 1) continue;
            if (!first) {
                QTextCursor c(b);
                QTextBlockFormat f = b.blockFormat();
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.setBlockFormat(f);
            }
            first = false;
        }
        FitPictures(doc, pageSize);
        doc.setPageSize(pageSize);
        headings = Headings(doc, pageSize.height());
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    const int pages = doc.pageCount();
    QFont footer(QStringLiteral("DejaVu Sans"));
    footer.setPointSizeF(9);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.save();
        const QRectF clip(0, page * pageSize.height(), pageSize.width(), pageSize.height());
        painter.translate(0, -clip.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footer);
        painter.drawText(QRectF(0, body.height() - FooterHeight * 0.6, body.width(), FooterHeight * 0.6),
                         Qt::AlignHCenter | Qt::AlignVCenter, QString::number(page + 1));
    }
    if (!painter.end() || !target.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
