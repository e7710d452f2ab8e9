#pragma once
// Printing of report pages: every object of a printed page is drawn again from its record and the
// page's values, at 1.9 times the editor's geometry, in twips, kind by kind (texts, lines, boxes,
// grids, graphs, images, information blocks: the later cover the earlier).
#include "platform/Printer.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class Report;

namespace ReportShared {

struct RptObject;

// What printing takes from the editor: the text of an information block composed for a page, and
// the picture of a graph of a page at a size in pixels. Without them a block prints its caption
// and a graph its frame only.
struct PrintSources {
    std::function<QString(int16_t page, int16_t index)> infoText;
    std::function<QImage(int16_t page, int16_t index, QSize pixels)> graphImage;
    // Or, in its place, the picture of a graph painted into `picture`, given at the size in pixels
    // (at least 1 x 1) and holding whatever it held before: printing then reuses its pictures from
    // graph to graph, and a long report asks no fresh memory for each.
    std::function<void(int16_t page, int16_t index, QImage& picture)> paintGraph;
    QString scanLabel; // the instrument's label of scan cells
};

// An object's print frame: place and size times 1.9, rounded to the nearest (the factor lies just
// below 1.9, so 15 gives 28), in 32 bits.
QRect PrintFrame(const RptObject& r);

// The pages first..last of the report, copies times over, in one document: a page break between pages, none
// after the last. Collated, each copy is the whole range in page order (1, 2, 3, 1, 2, 3); else
// each page is printed its copies at once (1, 1, 2, 2, 3, 3). False when the device refused a page.
bool RptPrintPages(Report& rpt, PrintTarget& target, int16_t first, int16_t last, int16_t copies,
                   const PrintSources& sources, bool collated = true);

// The pages a print dialog's answer names: the current page, a range (within the report's pages,
// whatever was typed), or all.
struct PrintRange {
    int16_t first;
    int16_t last;
};
enum class PagesChosen { All, Current, Range };
PrintRange PrintedPages(PagesChosen chosen, int from, int to, int16_t current, int16_t count);

// One object of one page on the current printer page.
void RptPrintObject(Report& rpt, PrintTarget& target, int16_t page, int16_t kind, int16_t index,
                    const PrintSources& sources);

// The lines a text object prints: control characters dropped, a carriage return ends a line.
QStringList TextLines(const QString& caption);
// The lines an information block prints: cut at each carriage return, which goes with the
// character after it; a final carriage return stays.
QStringList InfoLines(const QString& text);
// The font a text or an information block prints in: its name, its size in points and its styles.
PrintFont PrintFontOf(const RptObject& r);
// A line of an information block and its top-left corner, in printer twips.
struct PlacedLine {
    QString text;
    QPointF at;
};
// The lines an information block prints and the editor shows, in its frame (printer twips): its
// text cut at each carriage return (InfoLines), each line wrapped at blanks to the frame's width
// within 30 twips of its sides (a word wider than that is cut), the lines one pitch (25 twips a
// point) apart from 30 twips below its top. A line that would reach below the frame is left out,
// the first never: the block shows what it prints, and a block too small for its text shows that by
// the mark at the end of its last line shown.
std::vector<PlacedLine> InfoBlockLines(const QString& text, const QRect& frame, const PrintFont& font);
inline const QString InfoBlockMoreMark = QStringLiteral("\u2026");
// The height (in the page's twips) a block needs to print every line of `text` at its width and font:
// its own height where that holds them; never more than leaves it on the page (pageHeight, in the
// page's twips, from the block's top).
int16_t InfoBlockHeightFor(const QString& text, const RptObject& r, double pageHeight);
// A grid's printed cell size in twips for its font size.
QSize GridCellSize(int16_t fontSize);
// A picture's printed size in twips: its natural size (96 dots an inch when it gives none) in
// hundredths of a millimetre, times 1.1.
QSize PictureTwips(const QImage& picture);
// The bitmap size of a printed graph: the frame / 7, rounded.
QSize GraphPixels(const QRect& frame);

} // namespace ReportShared
