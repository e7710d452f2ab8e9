#include "reports/ReportPrint.h"

#include "data/GridShared.h"
#include "platform/Basic.h"
#include "reports/Report.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ReportShared {

namespace {

constexpr int32_t Black = 0;
constexpr int32_t White = 0xFFFFFF;

// v times 1.9 to the nearest whole number. The factor as a double lies just below 1.9, so a product
// ending in exactly .5 goes towards zero; worked in whole numbers to keep that.
int32_t Scaled(int16_t v) {
    const int32_t tenths = v * 19;
    int32_t whole = tenths / 10;
    const int32_t rest = tenths % 10;
    if (rest > 5) ++whole;
    if (rest < -5) --whole;
    return whole;
}

void Border(PrintTarget& t, const QRect& f) {
    const int x = f.x(), y = f.y(), w = f.width(), h = f.height();
    t.line(QPointF(x, y), QPointF(x, y + h), Black, 1);
    t.line(QPointF(x, y), QPointF(x + w, y), Black, 1);
    t.line(QPointF(x + w, y), QPointF(x + w, y + h), Black, 1);
    t.line(QPointF(x, y + h), QPointF(x + w, y + h), Black, 1);
}

void SetFont(PrintTarget& t, const RptObject& r) {
    t.setFont(PrintFontOf(r));
}

// The distance of two lines of a text or a block: 25 twips a point.
int LinePitch(int16_t fontSize) {
    return 25 * fontSize;
}
constexpr int LineInset = 30; // a text's distance from its frame's left and top edges

// A line wrapped at blanks to the width: the blanks where it breaks are dropped; a word wider than
// the width is cut where it no longer fits (a line keeps one character at least).
QStringList WrapAtBlanks(const QString& line, double width, const QFontMetricsF& metrics) {
    QStringList lines;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        qsizetype cut = 0;
        for (qsizetype blank = rest.indexOf(QLatin1Char(' '), 1); blank > 0;
             blank = rest.indexOf(QLatin1Char(' '), blank + 1)) {
            if (metrics.horizontalAdvance(rest.left(blank)) > width) break;
            cut = blank;
        }
        if (cut == 0) {
            cut = 1;
            while (cut < rest.size() && metrics.horizontalAdvance(rest.left(cut + 1)) <= width) ++cut;
        }
        QString head = rest.left(cut);
        while (head.endsWith(QLatin1Char(' '))) head.chop(1);
        lines.append(head);
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        if (rest.isEmpty()) return lines;
    }
    lines.append(rest);
    return lines;
}

// The lines of a text, in its colour made dark enough for the ground it prints on (its own
// background, or the page).
void Lines(PrintTarget& t, const QRect& f, const QStringList& lines, const RptObject& r, int32_t ground) {
    const int pitch = LinePitch(r.FontSize);
    const int32_t ink = PrintInk(r.ForeColor, ground);
    for (int k = 0; k < lines.size(); ++k)
        t.text(QPointF(f.x() + LineInset, f.y() + LineInset + k * pitch), lines[k], ink);
}

QString CellText(float v, const QString& scanLabel) {
    if (v == 0) return QStringLiteral("       ");
    if (v >= NoValueCell) return QStringLiteral(" -----");
    if (v >= ScanCellBase)
        return QLatin1Char(' ') + scanLabel + QLatin1Char(':') + InvariantText(v - ScanCellBase).trimmed();
    return InvariantText(v);
}

void PrintGrid(Report& rpt, PrintTarget& t, const QRect& f, const RptObject& r, int page, int index,
               const QString& scanLabel) {
    PrintFont font;
    font.name = r.FontName;
    font.size = r.FontSize;
    t.setFont(font);
    const QSize cell = GridCellSize(r.FontSize);
    const int rh = cell.height();
    const int cw = cell.width();
    if (rh <= 0 || cw <= 0) return;
    // Each text's line centred in its row and a value's text a little in from its column's rule, so
    // that the rules pass clear of the figures.
    const double lift = (rh - QFontMetricsF(PrintQFont(font)).height()) / 2;
    constexpr double inset = 30;
    const bool header = r.Flags & FlagGridHeaders;
    const bool fromOne = r.Flags & FlagCountFromOne;
    const int r0 = header ? r.RowFrom - 1 : r.RowFrom;
    int r1 = r.RowTo;
    const int c0 = r.ColFrom;
    int c1 = r.ColTo;
    const int nr = static_cast<int>(Basic::RoundHalfEven(double(f.height()) / rh));
    const int nc = static_cast<int>(Basic::RoundHalfEven(double(f.width()) / cw));
    if (r1 - r0 > nr) r1 = r0 + nr - 2;
    if (c1 - c0 > nc) c1 = c0 + nc - 2;
    if (r1 < r0) return; // the frame leaves no row
    const int h = header ? 1 : 0;
    const int tw = (c1 - c0 + 1) * cw + h * cw;
    const int th = (r1 - r0 + 1) * rh;
    const int X = f.x(), Y = f.y();
    double xl = X;
    int yl = Y;
    for (int row = r0; row <= r1; ++row) {
        const int y = Y + (row - r0) * rh;
        yl = y;
        if (header) {
            QString label = QStringLiteral("       ");
            if (row != r0)
                label =
                    GridShared::FormatIndexName(fromOne ? row - r0 : row, false).trimmed().rightJustified(7);
            t.text(QPointF(X + cw / 4.0, y + lift), label, Black);
        }
        for (int col = c0; col <= c1; ++col) {
            double xc = 0;
            if (header && row == r0) {
                const double x = X + (col - c0 + 1) * cw + cw / 4.0;
                t.text(QPointF(x, y + lift),
                       QStringLiteral("   ") +
                           GridShared::FormatIndexName(fromOne ? col - c0 + 1 : col, true),
                       Black);
                xc = Basic::RoundHalfEven(x);
            } else {
                const int dr = row - r.RowFrom + 1;
                const int dc = col - r.ColFrom + 1;
                const bool held = dr >= 0 && dr <= 120 && dc >= 0 && dc <= 50;
                const float v = held ? rpt.RptGridData[page][index][dr][dc] : 0;
                xc = X + (col - c0 + h) * cw;
                t.text(QPointF(xc + inset, y + lift), CellText(v, scanLabel), Black);
            }
            if (row == r1) t.line(QPointF(xc, Y), QPointF(xc, Y + th), Black, 1);
            xl = xc;
        }
        t.line(QPointF(X, y), QPointF(X + tw, y), Black, 1);
    }
    t.line(QPointF(xl + cw, Y), QPointF(xl + cw, Y + th), Black, 1);
    t.line(QPointF(X, yl + rh), QPointF(X + tw, yl + rh), Black, 1);
    t.line(QPointF(X, Y), QPointF(X, yl + rh), Black, 1);
}

bool HasGraphs(const PrintSources& sources) {
    return sources.paintGraph || sources.graphImage;
}

// The picture of a graph at `pixels`: painted into `spare` where it fits (the size, the format, held
// nowhere else), else into a new one.
QImage GraphPicture(const PrintSources& sources, int16_t page, int16_t index, QSize pixels, QImage spare) {
    if (!sources.paintGraph) return sources.graphImage ? sources.graphImage(page, index, pixels) : QImage();
    const QSize size = pixels.expandedTo(QSize(1, 1));
    if (spare.size() != size || spare.format() != QImage::Format_RGB32 || !spare.isDetached())
        spare = QImage(size, QImage::Format_RGB32);
    sources.paintGraph(page, index, spare);
    return spare;
}

// The pictures of a page's graphs (four at most), drawn ahead of the page.
using PageGraphs = std::array<QImage, 4>;

// Draws the pictures of the printed pages in their order on one thread of its own, for the whole
// job, so that the fonts its charts set up stay set up from page to page (a thread starts with none).
// It draws a page only once the page before has been taken, so at most two pages' pictures are held;
// a printed page's pictures come back to be painted over.
class GraphDrawer {
public:
    GraphDrawer(Report& rpt, const PrintSources& sources, std::vector<int16_t> pages)
        : worker_([this, &rpt, &sources, pages = std::move(pages)] { run(rpt, sources, pages); }) {}
    GraphDrawer(const GraphDrawer&) = delete;
    GraphDrawer& operator=(const GraphDrawer&) = delete;
    ~GraphDrawer() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    // The next page's pictures, once drawn; what went wrong drawing them is thrown here.
    PageGraphs take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_.has_value() || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        PageGraphs graphs = std::move(*ready_);
        ready_.reset();
        lock.unlock();
        changed_.notify_all();
        return graphs;
    }

    // A printed page's pictures, to be painted over.
    void giveBack(PageGraphs& graphs) {
        const std::lock_guard lock(mutex_);
        for (QImage& picture : graphs)
            if (!picture.isNull() && spare_.size() < 2 * graphs.size()) spare_.push_back(std::move(picture));
    }

private:
    void run(Report& rpt, const PrintSources& sources, const std::vector<int16_t>& pages) {
        try {
            for (int16_t page : pages) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] { return !ready_.has_value() || stop_; });
                    if (stop_) return;
                }
                PageGraphs graphs = draw(rpt, page, sources);
                {
                    const std::lock_guard lock(mutex_);
                    ready_ = std::move(graphs);
                }
                changed_.notify_all();
            }
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
            }
            changed_.notify_all();
        }
    }

    PageGraphs draw(Report& rpt, int16_t page, const PrintSources& sources) {
        PageGraphs graphs;
        if (page < 1 || page > MaxPage) return graphs;
        for (int16_t index = 0; index <= LastIndex(KindGraph) && index < int16_t(graphs.size()); ++index) {
            const RptObject& r = rpt.RptObjs[page][KindGraph + index];
            if (!r.Used) continue;
            const QSize pixels = GraphPixels(PrintFrame(r));
            graphs[static_cast<size_t>(index)] = GraphPicture(sources, page, index, pixels, spare(pixels));
        }
        return graphs;
    }

    // A returned picture of the size, if there is one.
    QImage spare(QSize pixels) {
        const std::lock_guard lock(mutex_);
        const QSize size = pixels.expandedTo(QSize(1, 1));
        const auto fits = std::find_if(spare_.begin(), spare_.end(),
                                       [size](const QImage& picture) { return picture.size() == size; });
        if (fits == spare_.end()) return {};
        QImage picture = std::move(*fits);
        spare_.erase(fits);
        return picture;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<PageGraphs> ready_;
    std::vector<QImage> spare_;
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread worker_; // last: started once the rest is in place
};

void PrintObject(Report& rpt, PrintTarget& t, int16_t page, int16_t kind, int16_t index,
                 const PrintSources& sources, const PageGraphs* drawn);

} // namespace

QRect PrintFrame(const RptObject& r) {
    return QRect(Scaled(r.Left), Scaled(r.Top), Scaled(r.Width), Scaled(r.Height));
}

QStringList TextLines(const QString& caption) {
    QStringList lines;
    QString line;
    for (qsizetype k = 0; k < caption.size(); ++k) {
        const QChar ch = caption[k];
        if (ch.unicode() >= 32) line += ch;
        if (ch == QLatin1Char('\r') || k == caption.size() - 1) {
            lines.append(line);
            line.clear();
        }
    }
    return lines;
}

QStringList InfoLines(const QString& text) {
    QStringList lines;
    QString line;
    qsizetype k = 0;
    while (k < text.size()) {
        if (text[k] == QLatin1Char('\r') && k < text.size() - 1) {
            lines.append(line);
            line.clear();
            k += 2;
        } else {
            line += text[k++];
        }
    }
    lines.append(line);
    return lines;
}

PrintFont PrintFontOf(const RptObject& r) {
    PrintFont font;
    font.name = r.FontName;
    font.size = r.FontSize;
    font.bold = r.Flags & FlagBold;
    font.italic = r.Flags & FlagItalic;
    font.strikeOut = r.Flags & FlagStrike;
    font.underline = r.Flags & FlagUnderline;
    return font;
}

namespace {
// Every line of a block's text as it wraps to the frame's width (frame and lines in printer twips).
QStringList WrappedInfoLines(const QString& text, int frameWidth, const QFontMetricsF& metrics) {
    const double width = std::max(1, frameWidth - 2 * LineInset);
    QStringList lines;
    for (const QString& line : InfoLines(text)) lines << WrapAtBlanks(line, width, metrics);
    return lines;
}
// The height a block's lines take from its frame's top: the inset, the pitches between them and the
// last line's own height.
double InfoLinesHeight(qsizetype lines, int pitch, const QFontMetricsF& metrics) {
    return LineInset + static_cast<double>(std::max<qsizetype>(lines, 1) - 1) * pitch + metrics.height();
}
} // namespace

std::vector<PlacedLine> InfoBlockLines(const QString& text, const QRect& frame, const PrintFont& font) {
    const QFontMetricsF metrics(PrintQFont(font));
    const int pitch = LinePitch(static_cast<int16_t>(font.size));
    const QStringList lines = WrappedInfoLines(text, frame.width(), metrics);
    std::vector<PlacedLine> placed;
    for (const QString& line : lines) {
        const double top = LineInset + static_cast<double>(placed.size()) * pitch;
        if (!placed.empty() && top + metrics.height() > frame.height()) break;
        placed.push_back({line, QPointF(frame.x() + LineInset, frame.y() + top)});
    }
    if (placed.size() < static_cast<size_t>(lines.size())) {
        // The last line shown ends with the mark, within the width (letters give way to it).
        const double width = std::max(1, frame.width() - 2 * LineInset);
        QString& last = placed.back().text;
        while (!last.isEmpty() && metrics.horizontalAdvance(last + InfoBlockMoreMark) > width) last.chop(1);
        while (last.endsWith(QLatin1Char(' '))) last.chop(1);
        last += InfoBlockMoreMark;
    }
    return placed;
}

int16_t InfoBlockHeightFor(const QString& text, const RptObject& r, double pageHeight) {
    const QFontMetricsF metrics(PrintQFont(PrintFontOf(r)));
    const double needed = InfoLinesHeight(WrappedInfoLines(text, Scaled(r.Width), metrics).size(),
                                          LinePitch(r.FontSize), metrics);
    // The least height whose printed frame holds them, never past the page's foot nor lower than it was.
    const int16_t room =
        static_cast<int16_t>(std::clamp<double>(pageHeight - r.Top, 0, std::numeric_limits<int16_t>::max()));
    int16_t height = r.Height;
    while (height < room && Scaled(height) < needed) ++height;
    return std::max(height, r.Height);
}

QSize GridCellSize(int16_t s) {
    const float f = s == 9 ? 7.61f : s == 11 ? 10.2555f : static_cast<float>(s * 1.063);
    const float rh = f / 11.0f * 245.0f;
    const double cw = s / 11.0 * 975.0;
    return QSize(static_cast<int>(Basic::RoundHalfEven(cw)), static_cast<int>(Basic::RoundHalfEven(rh)));
}

QSize PictureTwips(const QImage& picture) {
    constexpr double DefaultPerMetre = 96 / 0.0254;
    const auto hundredths = [](int pixels, int perMetre) {
        return pixels * 100000.0 / (perMetre > 0 ? perMetre : DefaultPerMetre);
    };
    const double w = Basic::RoundHalfEven(hundredths(picture.width(), picture.dotsPerMeterX()));
    const double h = Basic::RoundHalfEven(hundredths(picture.height(), picture.dotsPerMeterY()));
    return QSize(static_cast<int>(Basic::RoundHalfEven(w * 1.1)),
                 static_cast<int>(Basic::RoundHalfEven(h * 1.1)));
}

QSize GraphPixels(const QRect& frame) {
    return QSize(static_cast<int>(Basic::RoundHalfEven(frame.width() / 7.0)),
                 static_cast<int>(Basic::RoundHalfEven(frame.height() / 7.0)));
}

void RptPrintObject(Report& rpt, PrintTarget& t, int16_t page, int16_t kind, int16_t index,
                    const PrintSources& sources) {
    PrintObject(rpt, t, page, kind, index, sources, nullptr);
}

namespace {

// One object; a graph takes its picture from `drawn` when the page's pictures were drawn ahead.
void PrintObject(Report& rpt, PrintTarget& t, int16_t page, int16_t kind, int16_t index,
                 const PrintSources& sources, const PageGraphs* drawn) {
    if (page < 1 || page > MaxPage || !IsKind(kind) || index < 0 || index > LastIndex(kind)) return;
    const RptObject& r = rpt.RptObjs[page][kind + index];
    const QRect f = PrintFrame(r);
    if (!r.Used) return;
    const int x = f.x(), y = f.y(), w = f.width(), h = f.height();
    switch (kind) {
    case KindText:
        SetFont(t, r);
        if (r.BackColor != White && r.BackColor != -1) t.rect(f, r.ForeColor, r.BackColor);
        if (r.Flags & FlagBorder) Border(t, f);
        Lines(t, f, TextLines(r.Caption), r, r.BackColor == -1 ? White : r.BackColor);
        break;
    case KindInfo: {
        SetFont(t, r);
        if (r.Flags & FlagBorder) Border(t, f);
        const QString text = sources.infoText ? sources.infoText(page, index) : r.Caption;
        const int32_t ink = PrintInk(r.ForeColor, White);
        for (const PlacedLine& line : InfoBlockLines(text, f, PrintFontOf(r)))
            t.text(line.at, line.text, ink);
        break;
    }
    case KindLineX:
        t.line(QPointF(x, y), QPointF(x + w, y), Black, 2 * r.FontSize);
        break;
    case KindLineY:
        t.line(QPointF(x, y), QPointF(x, y + h), Black, 2 * r.FontSize);
        break;
    case KindBox:
        t.rect(f, Black, r.BackColor == White ? std::nullopt : std::optional<int32_t>(r.BackColor));
        break;
    case KindImage: {
        if (r.Flags & FlagBorder) Border(t, f);
        if (r.Picture.isNull()) break;
        const QSize natural = PictureTwips(r.Picture);
        if (natural.height() > h || natural.width() > w)
            t.image(f, r.Picture);
        else
            t.image(QRect(QPoint(x, y), natural), r.Picture);
        break;
    }
    case KindGrid:
        PrintGrid(rpt, t, f, r, page, index, sources.scanLabel);
        // The frame round the grid that the page shows, round its table.
        if (r.Flags & FlagBorder) Border(t, f);
        break;
    case KindGraph: {
        QImage picture;
        if (drawn && index < int16_t(drawn->size()))
            picture = (*drawn)[static_cast<size_t>(index)];
        else
            picture = GraphPicture(sources, page, index, GraphPixels(f), QImage());
        if (!picture.isNull()) t.image(f, picture);
        if (r.Flags & FlagBorder) Border(t, f);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool RptPrintPages(Report& rpt, PrintTarget& t, int16_t first, int16_t last, int16_t copies,
                   const PrintSources& sources, bool collated) {
    // Collated, each copy is the whole range; else each page comes its copies at once.
    std::vector<int16_t> pages;
    if (collated) {
        for (int copy = 1; copy <= copies; ++copy)
            for (int16_t page = first; page <= last; ++page) pages.push_back(page);
    } else {
        for (int16_t page = first; page <= last; ++page)
            for (int copy = 1; copy <= copies; ++copy) pages.push_back(page);
    }
    // The pictures of each page's graphs are drawn on a second thread while the page before goes out:
    // they read only the page's records and values, which printing leaves alone. A page waits for its
    // own.
    std::optional<GraphDrawer> drawer;
    if (HasGraphs(sources) && !pages.empty()) drawer.emplace(rpt, sources, pages);
    for (size_t k = 0; k < pages.size(); ++k) {
        if (k > 0 && !t.newPage()) return false;
        PageGraphs graphs;
        if (drawer) graphs = drawer->take();
        for (int16_t kind : StackOrder)
            for (int16_t index = 0; index <= LastIndex(kind); ++index)
                PrintObject(rpt, t, pages[k], kind, index, sources, drawer ? &graphs : nullptr);
        if (drawer) drawer->giveBack(graphs);
    }
    return true;
}

PrintRange PrintedPages(PagesChosen chosen, int from, int to, int16_t current, int16_t count) {
    switch (chosen) {
    case PagesChosen::Current:
        return {current, current};
    case PagesChosen::Range: {
        // A range the dialog left open (0) runs to the report's end.
        const int first = std::clamp(from, 1, static_cast<int>(count));
        const int last = std::clamp(to < 1 ? static_cast<int>(count) : to, first, static_cast<int>(count));
        return {static_cast<int16_t>(first), static_cast<int16_t>(last)};
    }
    default:
        return {1, count};
    }
}

} // namespace ReportShared
