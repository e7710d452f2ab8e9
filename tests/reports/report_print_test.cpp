// Printing of report pages on a surface that records every call: page and copy order, frames,
// texts and blocks, backgrounds, pens, pictures, grids and graphs; and the print command to PDF.
#include "CaptionFit.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "mainwindow/ResetAll.h"
#include "platform/Colors.h"
#include "report_fixture.h"
#include "reports/InfoBlockLabel.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/ReportPrint.h"
#include "reports/ReportShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <span>

using namespace ReportShared;

namespace {

struct Call {
    QString what; // "text", "line", "rect", "image", "page", "font"
    QRectF at;    // text: top-left; line: from-to as a rectangle; rect and image: the rectangle
    QString text;
    int32_t color = 0;
    int width = 0;
    bool filled = false;
};

class Recorder : public PrintTarget {
public:
    std::vector<Call> calls;
    void setFont(const PrintFont& f) override {
        calls.push_back({"font", {}, f.name, 0, int(f.size), f.bold});
    }
    void text(QPointF at, const QString& t, int32_t bgr) override {
        calls.push_back({"text", QRectF(at, at), t, bgr, 0, false});
    }
    void line(QPointF a, QPointF b, int32_t bgr, int w) override {
        calls.push_back({"line", QRectF(a, b), {}, bgr, w, false});
    }
    void rect(const QRectF& r, int32_t pen, std::optional<int32_t> fill) override {
        calls.push_back({"rect", r, {}, fill.value_or(pen), 1, fill.has_value()});
    }
    // An image's colour is that of its first pixel.
    void image(const QRectF& r, const QImage& picture) override {
        calls.push_back(
            {"image", r, {}, picture.isNull() ? -1 : int32_t(picture.pixel(0, 0) & 0xFFFFFF), 0, false});
    }
    bool newPage() override {
        calls.push_back({"page", {}, {}, 0, 0, false});
        return true;
    }
    std::vector<Call> only(const char* what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == QLatin1String(what)) out.push_back(c);
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const Call& c : only("text")) out << c.text;
        return out;
    }
};

class ReportPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
    RptObject& make(int16_t page, int16_t kind, int16_t index = 0) {
        RptObject& r = Report::get().RptObjs[page][kind + index];
        SetCreationDefaults(r, kind, index, QImage());
        return r;
    }
    Recorder rec;
    PrintSources none;
};

TEST_F(ReportPrintTest, PagesAndCopiesPrintInOrderWithoutATrailingPage) {
    Report::get().RptPageCount = 3;
    for (int16_t p = 1; p <= 3; ++p) make(p, KindText).Caption = QStringLiteral("P%1").arg(p);
    ASSERT_TRUE(RptPrintPages(Report::get(), rec, 3, 3, 2, none));
    EXPECT_EQ(rec.texts(), QStringList({"P3", "P3"}));
    EXPECT_EQ(rec.only("page").size(), 1u);
    Recorder all;
    ASSERT_TRUE(RptPrintPages(Report::get(), all, 1, 3, 2, none));
    EXPECT_EQ(all.texts(), QStringList({"P1", "P2", "P3", "P1", "P2", "P3"}));
    EXPECT_EQ(all.only("page").size(), 5u);
    Recorder uncollated;
    ASSERT_TRUE(RptPrintPages(Report::get(), uncollated, 2, 3, 2, none, false));
    EXPECT_EQ(uncollated.texts(), QStringList({"P2", "P2", "P3", "P3"}));
    EXPECT_EQ(uncollated.only("page").size(), 3u);
}

// The pages a print dialog's answer names, within the report's pages whatever was typed.
TEST_F(ReportPrintTest, PrintedPagesOfTheDialogsAnswer) {
    struct Case {
        const char* name;
        PagesChosen chosen;
        int from, to;
        int16_t first, last;
    };
    const Case cases[] = {
        {"all", PagesChosen::All, 0, 0, 1, 5},
        {"current", PagesChosen::Current, 0, 0, 3, 3},
        {"1 to 1", PagesChosen::Range, 1, 1, 1, 1},
        {"2 to 4", PagesChosen::Range, 2, 4, 2, 4},
        {"beyond the end", PagesChosen::Range, 4, 9, 4, 5},
        {"reversed", PagesChosen::Range, 4, 2, 4, 4},
        {"open end", PagesChosen::Range, 2, 0, 2, 5},
        {"below 1", PagesChosen::Range, -3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const PrintRange r = PrintedPages(c.chosen, c.from, c.to, 3, 5);
        EXPECT_EQ(r.first, c.first) << c.name;
        EXPECT_EQ(r.last, c.last) << c.name;
    }
}

TEST_F(ReportPrintTest, FramesAreTimesOnePointNineRoundedAndBeyond16Bits) {
    RptObject r;
    r.Left = 15;
    r.Top = 25;
    r.Width = 100;
    r.Height = 30000;
    EXPECT_EQ(PrintFrame(r), QRect(28, 47, 190, 57000));
}

TEST_F(ReportPrintTest, TextsPrintTheirLinesBackgroundBorderInThatOrder) {
    RptObject& t = make(1, KindText);
    t.Left = 100;
    t.Top = 200;
    t.FontSize = 10;
    t.Caption = QStringLiteral("ab\r\ncd\tx\r\n");
    t.Mode = 3; // centred on screen, left on paper
    t.ForeColor = 0x0000FF;
    t.BackColor = 0xC0C0C0;
    t.Flags = FlagBorder | FlagBold;
    RptPrintObject(Report::get(), rec, 1, KindText, 0, none);
    ASSERT_EQ(rec.calls.size(), 1u + 1 + 4 + 3);
    EXPECT_EQ(rec.calls[0].what, "font");
    EXPECT_TRUE(rec.calls[0].filled); // bold
    EXPECT_EQ(rec.calls[1].what, "rect");
    EXPECT_TRUE(rec.calls[1].filled);
    EXPECT_EQ(rec.calls[1].color, 0xC0C0C0);
    EXPECT_EQ(rec.calls[2].what, "line");
    EXPECT_EQ(rec.texts(), QStringList({"ab", "cdx", ""}));
    const auto texts = rec.only("text");
    EXPECT_EQ(texts[0].at.topLeft(), QPointF(190 + 30, 380 + 30));
    EXPECT_EQ(texts[1].at.topLeft(), QPointF(190 + 30, 380 + 30 + 250));
    EXPECT_EQ(texts[0].color, 0x0000FF);
    for (int32_t back : {0xFFFFFF, -1}) {
        Recorder plain;
        t.BackColor = back;
        RptPrintObject(Report::get(), plain, 1, KindText, 0, none);
        EXPECT_TRUE(plain.only("rect").empty()) << back;
    }
    Recorder free;
    t.Used = false;
    RptPrintObject(Report::get(), free, 1, KindText, 0, none);
    EXPECT_TRUE(free.calls.empty());
}

TEST_F(ReportPrintTest, BlocksPrintTheTextComposedForThePrintedPage) {
    Report::get().RptPageCount = 2;
    RptObject& b = make(2, KindInfo, 3);
    b.FontSize = 8;
    b.Height = 600; // room for the three lines
    b.Caption = QStringLiteral("stale");
    std::vector<int> pages;
    PrintSources sources;
    sources.infoText = [&](int16_t page, int16_t index) {
        pages.push_back(page * 100 + index);
        return QStringLiteral("Min: 1\r\nMax: 2\r\nMean: 1.5");
    };
    RptPrintObject(Report::get(), rec, 2, KindInfo, 3, sources);
    EXPECT_EQ(pages, std::vector<int>{203});
    EXPECT_EQ(rec.texts(), QStringList({"Min: 1", "Max: 2", "Mean: 1.5"}));
    EXPECT_EQ(rec.only("text")[2].at.top() - rec.only("text")[0].at.top(), 2 * 25 * 8);
    EXPECT_EQ(InfoLines("one line"), QStringList{"one line"});
    EXPECT_EQ(InfoLines("a\r\nb\r"), QStringList({"a", "b\r"}));
}

TEST_F(ReportPrintTest, LinesAreBlackWithTwiceTheirThicknessAndBoxesFillUnlessWhite) {
    RptObject& l = make(1, KindLineX);
    l.FontSize = 3;
    l.ForeColor = 0x0000FF;
    RptObject& box = make(1, KindBox);
    RptPrintObject(Report::get(), rec, 1, KindLineX, 0, none);
    RptPrintObject(Report::get(), rec, 1, KindBox, 0, none);
    box.BackColor = 0x00FF00;
    RptPrintObject(Report::get(), rec, 1, KindBox, 0, none);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].width, 6);
    EXPECT_EQ(rec.calls[0].color, 0);
    EXPECT_FALSE(rec.calls[1].filled);
    EXPECT_TRUE(rec.calls[2].filled);
}

TEST_F(ReportPrintTest, PicturesFitTheirFrameOnlyWhenLarger) {
    QImage picture(100, 50, QImage::Format_RGB32); // no resolution: 96 dots an inch
    picture.setDotsPerMeterX(0);
    picture.setDotsPerMeterY(0);
    EXPECT_EQ(PictureTwips(picture), QSize(2911, 1455));
    RptObject& im = make(1, KindImage);
    im.Picture = picture;
    im.Flags = FlagBorder;
    im.Width = 2000;
    im.Height = 1000;
    RptPrintObject(Report::get(), rec, 1, KindImage, 0, none);
    EXPECT_EQ(rec.calls[0].what, "line"); // the border first, under the picture
    EXPECT_EQ(rec.only("image")[0].at, QRectF(28, 28, 2911, 1455));
    im.Height = 700; // 1330 twips high: smaller than the picture
    Recorder fitted;
    RptPrintObject(Report::get(), fitted, 1, KindImage, 0, none);
    EXPECT_EQ(fitted.only("image")[0].at, QRectF(28, 28, 3800, 1330));
}

TEST_F(ReportPrintTest, GridCellSizesFollowTheFontSize) {
    const int table[][3] = {{8, 189, 709}, {9, 169, 798}, {10, 237, 886}, {11, 228, 975}, {12, 284, 1064}};
    for (const auto& row : table)
        EXPECT_EQ(GridCellSize(static_cast<int16_t>(row[0])), QSize(row[2], row[1])) << row[0];
}

TEST_F(ReportPrintTest, GridsAreCutToTheirFrameAndRuled) {
    RptObject& g = make(1, KindGrid);
    g.Flags &= ~FlagBorder; // the table's own rules
    g.RowFrom = 1;
    g.RowTo = 30;
    g.ColFrom = 1;
    g.ColTo = 3;
    g.Left = 0;
    g.Top = 0; // frame 3800 x 1900
    RptPrintObject(Report::get(), rec, 1, KindGrid, 0, none);
    // Rows 1..7: a rule on top of each, then the bottom one; columns kept.
    std::vector<Call> across;
    for (const Call& c : rec.only("line"))
        if (c.at.top() == c.at.bottom()) across.push_back(c);
    ASSERT_EQ(across.size(), 8u);
    EXPECT_EQ(across.back().at, QRectF(QPointF(0, 7 * 228), QPointF(2925, 7 * 228)));
    EXPECT_EQ(rec.texts().size(), 7 * 3);

    g.Flags |= FlagGridHeaders | FlagCountFromOne;
    g.RowFrom = 5;
    g.RowTo = 34;
    Recorder headed;
    RptPrintObject(Report::get(), headed, 1, KindGrid, 0, none);
    const QStringList t = headed.texts();
    // Header row: blanks, then the column labels; then rows labelled 1.. to the cut (6 data rows).
    EXPECT_EQ(t[0], "       ");
    EXPECT_EQ(headed.only("text")[1].at.left(), 975 + 975 / 4.0);
    EXPECT_EQ(t[4].trimmed(), "1");
    EXPECT_EQ(t.size(), 7 * 4);
    const auto rules = headed.only("line");
    EXPECT_EQ(rules.back().at, QRectF(QPointF(0, 0), QPointF(0, 7 * 228))); // the left edge last
}

// A grid's Border frames it on paper as on the page: four rules round its frame, over its table; without
// it, the table's own rules only.
TEST_F(ReportPrintTest, AGridsBorderFramesItOnPaperAsOnThePage) {
    for (const bool border : {true, false}) {
        SCOPED_TRACE(border);
        RptObject& g = make(1, KindGrid);
        g.RowFrom = 1, g.RowTo = 2, g.ColFrom = 1, g.ColTo = 2;
        g.Left = 100, g.Top = 200, g.Width = 3000, g.Height = 1500;
        g.Flags = border ? g.Flags | FlagBorder : g.Flags & ~FlagBorder;
        Recorder paper;
        RptPrintObject(Report::get(), paper, 1, KindGrid, 0, none);
        const QRect f = PrintFrame(g);
        const double x = f.x(), y = f.y(), w = f.width(), h = f.height();
        const QRectF edges[] = {{QPointF(x, y), QPointF(x, y + h)},
                                {QPointF(x, y), QPointF(x + w, y)},
                                {QPointF(x + w, y), QPointF(x + w, y + h)},
                                {QPointF(x, y + h), QPointF(x + w, y + h)}};
        std::vector<QRectF> frame;
        for (const Call& c : paper.only("line"))
            if (std::find(std::begin(edges), std::end(edges), c.at) != std::end(edges)) frame.push_back(c.at);
        EXPECT_EQ(frame.size(), border ? 4u : 0u);
        if (border) EXPECT_EQ(paper.calls.back().at, frame.back()) << "drawn over the table";
    }
}

// No rule of a printed grid runs through the figures of a text, at any font size: each text's line
// is centred in its row, and a value starts a little in from its column's rule.
TEST_F(ReportPrintTest, GridRulesPassClearOfTheTexts) {
    for (int16_t size : {8, 9, 10, 11, 12, 16}) {
        SCOPED_TRACE(size);
        RptObject& g = make(1, KindGrid);
        g.FontSize = size;
        g.RowFrom = 1, g.RowTo = 3, g.ColFrom = 1, g.ColTo = 3;
        g.Width = g.Height = 6000;
        g.Flags |= FlagGridHeaders;
        const float values[] = {-3.125f, 21.75f, 1100000, 1000007, 0.25f, -40, 8, 9, 1234.5f};
        for (int k = 0; k < 9; ++k) Report::get().RptGridData[1][0][k / 3 + 1][k % 3 + 1] = values[k];
        Recorder grid;
        PrintSources sources;
        sources.scanLabel = QStringLiteral("Scan");
        RptPrintObject(Report::get(), grid, 1, KindGrid, 0, sources);
        PrintFont font;
        font.name = g.FontName;
        font.size = size;
        const QFontMetricsF fm(PrintQFont(font));
        int inked = 0;
        for (const Call& text : grid.only("text")) {
            if (text.text.trimmed().isEmpty()) continue;
            ++inked;
            const QRectF ink =
                fm.tightBoundingRect(text.text).translated(text.at.topLeft() + QPointF(0, fm.ascent()));
            for (const Call& rule : grid.only("line")) {
                const QRectF r = rule.at.normalized();
                const bool crosses = r.top() == r.bottom()
                                         ? r.top() > ink.top() - 1 && r.top() < ink.bottom() + 1 &&
                                               r.left() < ink.right() && r.right() > ink.left()
                                         : r.left() > ink.left() - 1 && r.left() < ink.right() + 1 &&
                                               r.top() < ink.bottom() && r.bottom() > ink.top();
                EXPECT_FALSE(crosses) << qPrintable(text.text) << " ink " << ink.top() << ".." << ink.bottom()
                                      << "," << ink.left() << ".." << ink.right() << " rule " << r.left()
                                      << "," << r.top() << " " << r.right() << "," << r.bottom();
            }
        }
        EXPECT_EQ(inked, 3 + 3 + 9);
    }
}

TEST_F(ReportPrintTest, GridValuesPrintAsInvariantTexts) {
    RptObject& g = make(1, KindGrid);
    g.RowFrom = 1;
    g.RowTo = 1;
    g.ColFrom = 1;
    g.ColTo = 7;
    g.Width = 9000;
    const float values[] = {12.5f, -3, 0.25f, 0, 1000007, 1100000, 2000000};
    for (int c = 0; c < 7; ++c) Report::get().RptGridData[1][0][1][c + 1] = values[c];
    PrintSources sources;
    sources.scanLabel = QStringLiteral("Scan");
    RptPrintObject(Report::get(), rec, 1, KindGrid, 0, sources);
    EXPECT_EQ(rec.texts(), QStringList({" 12.5", "-3", " .25", "       ", " Scan:7", " -----", " -----"}));
}

TEST_F(ReportPrintTest, GraphsPrintTheirPagesPictureStretchedWithTheBorderOver) {
    Report::get().RptPageCount = 2;
    RptObject& g = make(2, KindGraph, 1);
    g.Width = 2500;
    g.Height = 1000;
    std::vector<std::pair<int, QSize>> asked;
    PrintSources sources;
    sources.graphImage = [&](int16_t page, int16_t index, QSize px) {
        asked.push_back({page * 10 + index, px});
        return QImage(px, QImage::Format_RGB32);
    };
    RptPrintObject(Report::get(), rec, 2, KindGraph, 1, sources);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 21);
    EXPECT_EQ(asked[0].second, QSize(679, 271));
    EXPECT_EQ(rec.calls[0].what, "image");
    EXPECT_EQ(rec.calls[0].at, QRectF(28, 28, 4750, 1900));
    EXPECT_EQ(rec.only("line").size(), 4u);
}

// The pictures of graphs are drawn ahead of their page: every copy of every page still shows its own
// page's graphs, each in its place among the page's objects.
TEST_F(ReportPrintTest, EveryPageOfEveryCopyShowsItsOwnGraphs) {
    Report::get().RptPageCount = 3;
    for (int16_t page = 1; page <= 3; ++page) {
        make(page, KindText).Caption = QStringLiteral("P%1").arg(page);
        if (page != 2) make(page, KindGraph, 0), make(page, KindGraph, 3);
    }
    PrintSources sources;
    sources.graphImage = [](int16_t page, int16_t index, QSize px) {
        QImage picture(px, QImage::Format_RGB32);
        picture.fill(qRgb(0, page, index));
        return picture;
    };
    ASSERT_TRUE(RptPrintPages(Report::get(), rec, 1, 3, 2, sources));
    QStringList seen;
    for (const Call& c : rec.calls)
        if (c.what == "text" || c.what == "page")
            seen << (c.what == "page" ? QStringLiteral("|") : c.text);
        else if (c.what == "image")
            seen << QStringLiteral("G%1.%2").arg((c.color >> 8) & 0xFF).arg(c.color & 0xFF);
    EXPECT_EQ(seen.join(' '), "P1 G1.0 G1.3 | P2 | P3 G3.0 G3.3 | P1 G1.0 G1.3 | P2 | P3 G3.0 G3.3");
}

// Painted in place, a graph's picture is painted over from page to page: two pages' pictures serve a
// report of any length, every page still shows its own graphs, and each picture reaches the printer
// under a key of its own (a PDF writer keeps the pictures it has stored by their keys).
TEST_F(ReportPrintTest, GraphsPaintedInPlaceReuseTwoPagesOfPictures) {
    // Keeps of each picture its key and first pixel only, as a PDF writer keeps no picture.
    struct Keys : Recorder {
        QStringList seen;
        std::vector<qint64> keys;
        void text(QPointF, const QString& t, int32_t) override { seen << t; }
        void image(const QRectF&, const QImage& picture) override {
            keys.push_back(picture.cacheKey());
            const QRgb first = picture.pixel(0, 0);
            seen << QStringLiteral("G%1.%2").arg(qGreen(first)).arg(qBlue(first));
        }
        bool newPage() override {
            seen << QStringLiteral("|");
            return true;
        }
    } printed;
    Report::get().RptPageCount = 6;
    for (int16_t page = 1; page <= 6; ++page) {
        make(page, KindText).Caption = QStringLiteral("P%1").arg(page);
        make(page, KindGraph, 0), make(page, KindGraph, 2);
    }
    std::set<const uchar*> buffers; // touched by the drawing thread only, read once printing is done
    PrintSources sources;
    sources.paintGraph = [&buffers](int16_t page, int16_t index, QImage& picture) {
        buffers.insert(picture.constBits());
        picture.fill(qRgb(0, page, index));
    };
    ASSERT_TRUE(RptPrintPages(Report::get(), printed, 1, 6, 1, sources));
    EXPECT_EQ(printed.seen.join(' '), "P1 G1.0 G1.2 | P2 G2.0 G2.2 | P3 G3.0 G3.2 | P4 G4.0 G4.2 | "
                                      "P5 G5.0 G5.2 | P6 G6.0 G6.2");
    EXPECT_LE(buffers.size(), 4u);
    EXPECT_EQ(std::set<qint64>(printed.keys.begin(), printed.keys.end()).size(), printed.keys.size());
}

// Texts and blocks print in their colour made dark enough for the page: a pale text on the paper
// darkens (its hue kept), a dark one stays, and a light text on its own dark ground stays light.
TEST_F(ReportPrintTest, TextsPrintDarkEnoughForTheirGround) {
    struct Case {
        const char* name;
        int16_t kind;
        int32_t fore, back;
        bool darkened;
    };
    const Case cases[] = {
        {"pale text on the paper", KindText, 0xC0FFC0, -1, true},
        {"pale text on white", KindText, 0xC0C0C0, 0xFFFFFF, true},
        {"dark text", KindText, 0x404040, -1, false},
        {"white text on black", KindText, 0xFFFFFF, 0x000000, false},
        {"pale block", KindInfo, 0xE0E0E0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder out;
        RptObject& r = make(1, c.kind);
        r.Caption = QStringLiteral("words");
        r.ForeColor = c.fore;
        r.BackColor = c.back;
        RptPrintObject(Report::get(), out, 1, c.kind, 0, none);
        const std::vector<Call> texts = out.only("text");
        ASSERT_EQ(texts.size(), 1u);
        if (c.darkened) {
            EXPECT_LE(PrintGrey(texts[0].color), PrintInkGrey);
            EXPECT_GE(PrintGrey(texts[0].color), PrintInkGrey - 2) << "no darker than it must";
            const QColor printed = Colors::FromBgr(texts[0].color), asked = Colors::FromBgr(c.fore);
            EXPECT_EQ(printed.hsvHue(), asked.hsvHue());
        } else {
            EXPECT_EQ(texts[0].color, c.fore);
        }
        r.Used = false;
    }
}

class ReportPrintCommandTest : public ReportTest::ReportFixture {};

TEST_F(ReportPrintCommandTest, TwoPagesPrintToPdfAndACancelPrintsNothing) {
    frmReport* editor = open();
    editor->imgTools_Click(0);
    editor->imgTools_Click(4);
    editor->xcmdPageAdd_Click();
    editor->imgTools_Click(6);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    int copies = 2;
    bool selection = false;
    CommonDialog::SetHandler([&](const CommonDialog::Request& r) {
        CommonDialog::Result result;
        if (!r.printer) return result;
        r.printer->setOutputFormat(QPrinter::PdfFormat);
        r.printer->setOutputFileName(pdf);
        r.printer->setCopyCount(copies);
        if (selection) r.printer->setPrintRange(QPrinter::Selection);
        result.accepted = copies > 0;
        return result;
    });
    editor->PrintReport();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("/Count 4")) << "two pages, two copies";
    EXPECT_TRUE(asked.empty());
    file.close();
    QFile::remove(pdf);
    selection = true;
    copies = 1;
    editor->PrintReport();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/Count 1"));
    file.close();
    QFile::remove(pdf);
    copies = 0; // cancelled
    editor->PrintReport();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(asked.empty());
}

// The dialog offers the current page and a range of the report's pages, and what it answers is
// printed: a range, the current page, copies collated or not.
TEST_F(ReportPrintCommandTest, TheDialogsRangeAndCopiesArePrinted) {
    frmReport* editor = open();
    editor->imgTools_Click(0);
    editor->xcmdPageAdd_Click();
    editor->xcmdPageAdd_Click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("range.pdf");
    struct Case {
        const char* name;
        QPrinter::PrintRange range;
        int from, to, copies;
        bool collate;
        int pages;
    };
    const Case cases[] = {
        {"1 to 1", QPrinter::PageRange, 1, 1, 1, true, 1},
        {"2 to 3, two copies", QPrinter::PageRange, 2, 3, 2, true, 4},
        {"2 to 3, two copies not collated", QPrinter::PageRange, 2, 3, 2, false, 4},
        {"current page", QPrinter::CurrentPage, 0, 0, 3, false, 3},
        {"all", QPrinter::AllPages, 0, 0, 1, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> offered;
        CommonDialog::SetHandler([&](const CommonDialog::Request& r) {
            CommonDialog::Result result;
            offered.push_back(r.pages);
            r.printer->setOutputFormat(QPrinter::PdfFormat);
            r.printer->setOutputFileName(pdf);
            r.printer->setCopyCount(c.copies);
            r.printer->setCollateCopies(c.collate);
            r.printer->setPrintRange(c.range);
            if (c.range == QPrinter::PageRange) r.printer->setFromTo(c.from, c.to);
            result.accepted = true;
            return result;
        });
        editor->PrintReport();
        EXPECT_EQ(offered, std::vector<int>{3}) << "the dialog offers the report's three pages";
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(QByteArray("/Count ") + QByteArray::number(c.pages)));
        file.close();
        QFile::remove(pdf);
    }
    EXPECT_TRUE(asked.empty());
}

// The pictures of a PDF file: each image stream's grey bytes with its width and height (the writer
// compresses them with zlib, which qUncompress reads after a four-byte size).
struct PdfImage {
    int width = 0, height = 0;
    QByteArray grey;
};
std::vector<PdfImage> PdfImages(const QByteArray& pdf) {
    std::vector<PdfImage> images;
    static const QRegularExpression head(QStringLiteral(
        "/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)[^>]*/ColorSpace /DeviceGray[^>]*/FlateDecode"));
    qsizetype at = 0;
    const QString text = QString::fromLatin1(pdf);
    for (QRegularExpressionMatch m = head.match(text, at); m.hasMatch(); m = head.match(text, at)) {
        PdfImage image{m.captured(1).toInt(), m.captured(2).toInt(), {}};
        const qsizetype start = pdf.indexOf("stream", m.capturedEnd()) + 6;
        const qsizetype begin = pdf.at(start) == '\r' ? start + 2 : start + 1;
        const qsizetype end = pdf.indexOf("endstream", begin);
        QByteArray packed;
        const auto size = static_cast<quint32>(image.width * image.height);
        for (int shift = 24; shift >= 0; shift -= 8) packed.append(static_cast<char>((size >> shift) & 0xFF));
        packed.append(pdf.mid(begin, end - begin));
        image.grey = qUncompress(packed);
        images.push_back(image);
        at = end;
    }
    return images;
}

// The contrast of a grey against white paper (relative luminances, 1 : 1 to 21 : 1).
double ContrastToWhite(int grey) {
    const double c = grey / 255.0;
    const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return 1.05 / (linear + 0.05);
}

// A graph in the pale colour of normal readings prints in grey dark enough to read on the page: its
// area, which fills the plot, is the most common grey of the printed picture after the paper's.
TEST_F(ReportPrintCommandTest, ThePalestTracePrintsDarkEnoughToRead) {
    ConfigManager::CfgColor()[CfgC::Normal] = 0x90EE90; // pale green
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 99999;
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = -99999;
    frmReport* editor = open();
    editor->imgTools_Click(5);
    RptObject& g = Report::get().RptObjs[1][KindGraph];
    g.Mode = 3; // an area
    g.PointLast = 11;
    g.AxisMin = 0;
    g.AxisMax = 100;
    g.BackColor = 0xFFFFFF;
    for (int k = 0; k <= 11; ++k) Report::get().RptGraphData[1][0][0][k] = 100;
    ASSERT_GT(PrintGrey(0x90EE90), 190) << "a colour that prints pale as it stands";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("graph.pdf");
    CommonDialog::SetHandler([&](const CommonDialog::Request& r) {
        CommonDialog::Result result;
        r.printer->setOutputFormat(QPrinter::PdfFormat);
        r.printer->setOutputFileName(pdf);
        result.accepted = true;
        return result;
    });
    editor->PrintReport();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<PdfImage> images = PdfImages(file.readAll());
    ASSERT_EQ(images.size(), 1u) << "the graph's picture, in grey";
    const PdfImage& picture = images[0];
    ASSERT_EQ(picture.grey.size(), picture.width * picture.height);
    std::array<int, 256> count{};
    for (const char byte : picture.grey) ++count[static_cast<uint8_t>(byte)];
    count[255] = 0; // the paper
    const int trace = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    EXPECT_LE(trace, PrintInkGrey);
    EXPECT_GE(ContrastToWhite(trace), 4.5) << "grey " << trace;
}

// The print dialog offers again the file printed into last, for as long as the program runs.
TEST_F(ReportPrintCommandTest, TheDialogKeepsTheLastOutputFile) {
    frmReport* editor = open();
    editor->imgTools_Click(0);
    QTemporaryDir dir;
    const QString chosen = dir.filePath("chosen.pdf");
    std::vector<QString> offered;
    CommonDialog::SetHandler([&](const CommonDialog::Request& r) {
        offered.push_back(r.printer->outputFileName());
        CommonDialog::Result result;
        r.printer->setOutputFormat(QPrinter::PdfFormat);
        r.printer->setOutputFileName(chosen);
        result.accepted = true;
        return result;
    });
    editor->PrintReport();
    answers.push_back(2); // drop the unsaved text
    editor->imgClose_Click();
    ASSERT_FALSE(Forms::find<frmReport>());
    editor = open();
    editor->PrintReport();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], chosen);
    EXPECT_TRUE(QFile::exists(chosen));
}

} // namespace

namespace {
// The rows of a picture that hold ink (darker than light grey), inside its one-pixel border, as
// bands of touching rows; and the column right of the rightmost ink.
struct Ink {
    int bands = 0;
    int right = 0;
};
Ink InkOf(const QImage& picture) {
    Ink ink;
    bool inBand = false;
    for (int y = 1; y < picture.height() - 1; ++y) {
        bool inked = false;
        for (int x = 1; x < picture.width() - 1; ++x)
            if (qGray(picture.pixel(x, y)) < 160) {
                inked = true;
                ink.right = std::max(ink.right, x + 1);
            }
        if (inked && !inBand) ++ink.bands;
        inBand = inked;
    }
    return ink;
}
} // namespace

// An information block shows on the page the lines it prints, at each desktop font: the time, date
// and weekday block of its first height in a width too narrow for the three in any common font (the
// weekday goes to a second line, which its height holds only once it is made higher), and stacked
// items below its frame.
TEST_F(ReportPrintCommandTest, ABlockShowsTheLinesItPrints) {
    struct Case {
        const char* name;
        int16_t mode, items;
        int32_t flags;
        int16_t height;
        int lines;          // printed
        double width = 1.0; // of the block's first width
    };
    const Case cases[] = {
        {"time, date and weekday", 2, 1 | 8 | 32, FlagBorder, 255, 1, 0.8},
        {"time, date and weekday, two lines high", 2, 1 | 8 | 32, FlagBorder, 600, 2, 0.8},
        {"four stacked values", 3, 15, FlagBorder | FlagInfoStacked | FlagInfoTitles, 255, 1},
        {"four stacked values, four lines high", 3, 15, FlagBorder | FlagInfoStacked | FlagInfoTitles, 1200,
         4},
    };
    for (const double points : CaptionFit::Sizes) {
        const CaptionFit::FontScope font(points);
        frmReport* editor = open();
        editor->imgTools_Click(6); // a block of the first size
        RptObject& block = Report::get().RptObjs[1][KindInfo];
        const int16_t firstWidth = block.Width;
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 points").arg(QLatin1String(c.name)).arg(points).toStdString());
            block.Mode = static_cast<uint8_t>(c.mode);
            block.Items = static_cast<uint8_t>(c.items);
            block.Flags = c.flags;
            block.Height = c.height;
            block.Width = static_cast<int16_t>(firstWidth * c.width);
            editor->UpdateObject(KindInfo, 0);
            const Ink screen = InkOf(editor->lblInfoRpt[0]->grab().toImage());

            Recorder paper;
            RptPrintObject(Report::get(), paper, 1, KindInfo, 0, PrintSources());
            const std::vector<Call> printed = paper.only("text");
            const QRect frame = PrintFrame(block);
            const QFontMetricsF metrics(PrintQFont(PrintFontOf(block)));
            double right = 0;
            for (const Call& line : printed)
                right = std::max(right, line.at.left() + metrics.horizontalAdvance(line.text) - frame.left());
            EXPECT_EQ(int(printed.size()), c.lines);
            EXPECT_LE(right, frame.width()) << "the lines print within the frame";
            EXPECT_EQ(screen.bands, int(printed.size())) << "the page shows the lines printed";
            EXPECT_NEAR(double(screen.right) / editor->lblInfoRpt[0]->width(), right / frame.width(), 0.06)
                << "as far across the block";
        }
        delete editor;
    }
}

// What the user typed into an information block or chose for it is never left out unseen: after the
// edit a block of the first size grows to hold every line its text prints (within the page), and one
// left smaller than its text (by the mouse, or as a file laid it out) prints and shows the lines it
// holds with a mark at the end of the last.
TEST_F(ReportPrintCommandTest, ABlockPrintsEveryLineItWasGivenOrMarksTheRest) {
    struct Case {
        const char* name;
        QString typed; // its own text, lines apart by a line break
        bool stacked;
        int mode, items; // chosen in the object page (1, bit 0: the page number, as a new block has it)
        bool titles = false;
    };
    const QString five = QStringLiteral("Company\nDepartment\nLine 4\nShift B\nInspector");
    const Case cases[] = {
        {"own text of one line", QStringLiteral("Company"), false, 1, 1},
        {"own text of one line, stacked", QStringLiteral("Company"), true, 1, 1},
        {"own text of two lines", QStringLiteral("Company\nDepartment"), false, 1, 1},
        {"own text of two lines, stacked", QStringLiteral("Company\nDepartment"), true, 1, 1},
        {"own text of five lines", five, false, 1, 1},
        {"own text of five lines, stacked", five, true, 1, 1},
        {"statistics", QString(), false, 4, 63, true},
        {"statistics, stacked", QString(), true, 4, 63, true},
        {"time, date and weekday", QString(), false, 2, 1 | 8 | 32},
        {"time, date and weekday, stacked", QString(), true, 2, 1 | 8 | 32},
    };
    frmReport* editor = open();
    auto* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    ReportObjectPanel* page = tools->reportObject;
    const auto tick = [](QCheckBox* box, bool on) {
        if (box->isChecked() != on) box->click();
    };
    PrintSources sources;
    QString composed; // the text printed last
    sources.infoText = [editor, &composed](int16_t, int16_t index) {
        composed = editor->UpdateInfo(index);
        return composed;
    };
    // The words of a text, whatever lines it takes.
    const auto words = [](const QStringList& lines) {
        return lines.join(QLatin1Char(' '))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->imgTools_Click(6); // a new block of the first size, selected on the object page
        const int16_t index = editor->RptSelIndex;
        RptObject& block = Report::get().RptObjs[1][KindInfo + index];
        const int16_t first = block.Height;
        for (int k = 0; k < 6; ++k) Report::get().RptInfoStats[1][index][k] = 1234.5f + k;
        page->scmbInfoType->setCurrentIndex(c.mode - 1);
        emit page->scmbInfoType->activated(c.mode - 1);
        for (int k = 0; k < 6; ++k) tick(page->achkInfoData[k], (c.items >> k) & 1);
        tick(page->achkInfoStacked, c.stacked);
        tick(page->achkInfoTitle, c.titles);
        page->txtString->setPlainText(c.typed);
        ASSERT_EQ(block.Mode, c.mode);
        ASSERT_EQ(block.Items, c.items);
        const QString text = editor->UpdateInfo(index);
        for (const QString& line : c.typed.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ASSERT_TRUE(text.contains(line)) << text.toStdString();

        Recorder paper;
        RptPrintObject(Report::get(), paper, 1, KindInfo, index, sources);
        EXPECT_EQ(words(paper.texts()), words(InfoLines(composed))) << "every line printed";
        EXPECT_GE(block.Height, first);
        EXPECT_LE(block.Top + block.Height, PageHeightTwips);

        // Left at its first height, as a report laid out earlier had it: what it leaves out is marked.
        const int16_t grown = block.Height;
        block.Height = first;
        editor->UpdateObject(KindInfo, index);
        Recorder small;
        RptPrintObject(Report::get(), small, 1, KindInfo, index, sources);
        const QStringList printed = small.texts();
        ASSERT_FALSE(printed.isEmpty());
        if (grown == first) {
            EXPECT_EQ(printed, paper.texts());
        } else {
            EXPECT_TRUE(printed.last().endsWith(InfoBlockMoreMark)) << printed.join('|').toStdString();
            EXPECT_LT(printed.size(), paper.texts().size());
            // The page shows the same lines as it prints, the mark with them.
            const InfoBlockLabel* label = editor->lblInfoRpt[index];
            const auto shown = InfoBlockLines(label->text(), label->PrintedFrame(), PrintFontOf(block));
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(shown.back().text.endsWith(InfoBlockMoreMark));
        }
        block.Used = false;
        editor->UpdateObject(KindInfo, index);
    }
}

// The tests named "...AsTheDesktopMakesIt" run once more in processes started at a larger font
// resolution (QT_FONT_DPI 128 and 171, tests/CMakeLists.txt), where the screen's pixels are finer than
// the program's and a pixel's edge can fall between them.

// A block grown to hold the two lines typed into it keeps that height wherever it is moved to, on
// every path that puts it elsewhere, and prints both lines; the page shows what prints.
TEST_F(ReportPrintCommandTest, AMovedBlockKeepsItsSizeAndPrintsEveryLineAsTheDesktopMakesIt) {
    struct Case {
        const char* name;
        std::function<void(frmReport*, InfoBlockLabel*)> move;
    };
    const auto mid = [](const QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); };
    const Case cases[] = {
        {"dragged by its body",
         [&](frmReport*, InfoBlockLabel* l) { ReportTest::Drag(l, mid(l), {QPoint(30, 20)}); }},
        {"dragged in two steps, back up and left",
         [&](frmReport*, InfoBlockLabel* l) {
             ReportTest::Drag(l, mid(l), {QPoint(40, 40), QPoint(-53, -47)});
         }},
        {"pressed and dragged without a hover first",
         [&](frmReport*, InfoBlockLabel* l) { ReportTest::Drag(l, mid(l), {QPoint(17, 11)}, false); }},
        {"duplicated", [](frmReport* e, InfoBlockLabel*) { e->mnuReportPopUpDup_Click(); }},
        {"copied and pasted",
         [](frmReport* e, InfoBlockLabel*) {
             e->mnuReportPopUpCopy_Click();
             e->mnuReportPopUpOnPagePaste_Click();
         }},
    };
    for (const double points : CaptionFit::Sizes) {
        const CaptionFit::FontScope font(points);
        frmReport* editor = open();
        auto* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        PrintSources sources;
        sources.infoText = [editor](int16_t, int16_t index) { return editor->UpdateInfo(index); };
        const auto blocks = [] {
            return std::span(Report::get().RptObjs[1]).subspan(KindInfo, LastIndex(KindInfo) + 1);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 points").arg(QLatin1String(c.name)).arg(points).toStdString());
            for (RptObject& r : blocks()) r.Used = false;
            editor->RptRefreshPage(false);
            editor->imgTools_Click(6); // a new block, selected on the object page
            const int16_t index = editor->RptSelIndex;
            RptObject& block = Report::get().RptObjs[1][KindInfo + index];
            block.Left = 1500;
            block.Top = 1500;
            editor->UpdateObject(KindInfo, index);
            tools->reportObject->txtString->setPlainText(QStringLiteral("First line ABC\nSecond line DEF"));
            const QSize grown(block.Width, block.Height);
            ASSERT_EQ(InfoLines(block.Caption).size(), 2);
            ASSERT_EQ(editor->lblInfoRpt[index]->ShownLines().size(), 2u) << "grown to hold both lines";

            c.move(editor, editor->lblInfoRpt[index]);
            // The block moved, or its copy: the one away from where the block was.
            int16_t moved = index;
            for (int16_t k = 0; k <= LastIndex(KindInfo); ++k)
                if (k != index && blocks()[k].Used) moved = k;
            const RptObject& r = blocks()[moved];
            EXPECT_NE(QPoint(r.Left, r.Top), QPoint(1500, 1500)) << "it stands elsewhere";
            EXPECT_EQ(QSize(r.Width, r.Height), grown) << "its size as it was";
            Recorder paper;
            ASSERT_TRUE(RptPrintPages(Report::get(), paper, 1, 1, 1, sources));
            QStringList printed;
            for (const Call& line : paper.only("text"))
                if (PrintFrame(r).contains(line.at.topLeft().toPoint())) printed << line.text;
            EXPECT_EQ(printed.join('|').toStdString(),
                      InfoLines(editor->UpdateInfo(moved)).join('|').toStdString())
                << "every line printed";
            QStringList shown;
            for (const PlacedLine& line : editor->lblInfoRpt[moved]->ShownLines()) shown << line.text;
            EXPECT_EQ(shown.join('|').toStdString(), printed.join('|').toStdString())
                << "the page shows what prints";
        }
        delete editor;
    }
}

// A block lower than its first line prints that line past its frame, ended by the mark of the line
// left out; the page shows the same line whole, the mark with it, past the frame as on paper.
TEST_F(ReportPrintCommandTest, ABlockLowerThanALineShowsTheLineItPrintsAsTheDesktopMakesIt) {
    for (const double points : CaptionFit::Sizes) {
        const CaptionFit::FontScope font(points);
        frmReport* editor = open();
        editor->imgTools_Click(6);
        RptObject& block = Report::get().RptObjs[1][KindInfo];
        block.UserText = QStringLiteral("First line ABC\r\nSecond line DEF");
        block.Flags = 0;   // no border: every dark pixel is the text's
        block.Height = 60; // as a report laid out earlier has it
        editor->UpdateObject(KindInfo, 0);
        SCOPED_TRACE(QStringLiteral("at %1 points").arg(points).toStdString());

        Recorder paper;
        RptPrintObject(Report::get(), paper, 1, KindInfo, 0, PrintSources());
        const std::vector<Call> printed = paper.only("text");
        ASSERT_EQ(printed.size(), 1u);
        ASSERT_TRUE(printed[0].text.endsWith(InfoBlockMoreMark));
        const QRect frame = PrintFrame(block);
        const QFontMetricsF metrics(PrintQFont(PrintFontOf(block)));
        ASSERT_GT(printed[0].at.top() + metrics.height(), frame.bottom()) << "it prints past the frame";

        // The same line on the page, laid out as on paper in the block's own frame.
        InfoBlockLabel* label = editor->lblInfoRpt[0];
        const auto shown = InfoBlockLines(label->text(), label->PrintedFrame(), PrintFontOf(block));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, printed[0].text);
        EXPECT_EQ(shown[0].at, printed[0].at.topLeft() - QPointF(frame.topLeft()));
        // Drawn whole: its ink ends above the label's foot, and the mark's dots are there, right of
        // the letters before it.
        const QImage picture = label->grab().toImage();
        const double across = picture.width() / double(frame.width());
        const double letters = shown[0].at.x() + metrics.horizontalAdvance(printed[0].text.chopped(1));
        const double mark = shown[0].at.x() + metrics.horizontalAdvance(printed[0].text);
        int lowest = -1;
        bool dots = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 160) {
                    lowest = std::max(lowest, y);
                    if (x > letters * across + 1 && x < mark * across + 1) dots = true;
                }
        EXPECT_GE(lowest, 0);
        EXPECT_LT(lowest, picture.height() - 1) << "the line is not cut at the label's foot";
        EXPECT_TRUE(dots) << "the mark shows";
        delete editor;
    }
}

// The border of a text and of a block is whole on the page wherever it stands, also where the
// screen's pixels are finer than the program's and a side falls between them.
TEST_F(ReportPrintCommandTest, AnObjectsBorderIsWholeAsTheDesktopMakesIt) {
    frmReport* editor = open();
    for (const int16_t kind : {KindText, KindInfo}) {
        editor->imgTools_Click(kind == KindText ? 0 : 6); // the one object of the page
        RptObject& r = Report::get().RptObjs[1][kind];
        r.Flags = FlagBorder;
        r.Caption.clear();
        r.UserText.clear();
        r.Items = 0;
        r.Width = 1600;
        r.Height = 600;
        for (const QPoint at : {QPoint(15, 15), QPoint(105, 100), QPoint(120, 1000), QPoint(165, 315)}) {
            SCOPED_TRACE(QStringLiteral("kind %1 at %2, %3").arg(kind).arg(at.x()).arg(at.y()).toStdString());
            r.Left = static_cast<int16_t>(at.x());
            r.Top = static_cast<int16_t>(at.y());
            editor->UpdateObject(kind, 0);
            // The window as the screen shows it, in the screen's pixels.
            QWidget* window = editor->window();
            const QImage picture = window->grab().toImage();
            const double scale = picture.devicePixelRatio();
            const QWidget* control = editor->ObjectControl(kind, 0);
            const QRectF box(QPointF(control->mapTo(window, QPoint(0, 0))) * scale,
                             QSizeF(control->size()) * scale);
            // A side is whole when a run of pixels along it, all but three at each end, is dark
            // throughout, there or one pixel to either side.
            const auto whole = [&](QPoint from, QPoint step, int count) {
                const QPoint across(step.y(), step.x());
                for (int k = -1; k <= 1; ++k) {
                    int dark = 0;
                    for (int i = 0; i < count; ++i)
                        dark += qGray(picture.pixel(from + across * k + step * i)) < 100;
                    if (dark == count) return true;
                }
                return false;
            };
            const int left = int(box.left()), top = int(box.top());
            const int right = int(box.right()), bottom = int(box.bottom());
            EXPECT_TRUE(whole(QPoint(left + 3, top), QPoint(1, 0), right - left - 6)) << "top";
            EXPECT_TRUE(whole(QPoint(left + 3, bottom - 1), QPoint(1, 0), right - left - 6)) << "bottom";
            EXPECT_TRUE(whole(QPoint(left, top + 3), QPoint(0, 1), bottom - top - 6)) << "left";
            EXPECT_TRUE(whole(QPoint(right - 1, top + 3), QPoint(0, 1), bottom - top - 6)) << "right";
        }
        r.Used = false;
        editor->UpdateObject(kind, 0);
    }
}
