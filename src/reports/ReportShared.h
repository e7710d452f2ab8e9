#pragma once
// The report in memory: up to 50 pages of typed objects, each object one record in a table of pages
// and slots (slot = kind code + index), the values behind grids, graphs and information blocks, and
// the state the report windows share. Page 0 of every table is the copy staging area: copies of the
// data window and the graph pane put their data there, and nothing on it is shown, saved or printed.
//
// Nothing here knows a widget: the editor window draws the records, and what a module must tell it
// goes through the notices object. The object record, the value tables and the copy source are
// declared in data/ReportCopy.h, below the data window and the graphs whose copies fill them.
#include "data/ReportCopy.h"

#include <QImage>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class Workspace;

namespace ReportShared {

using Page = std::array<RptObject, MaxSlot + 1>;
// The object records of pages 0..MaxPage, made when first used: the program starts without their
// megabyte and a reset gives it back, every record then blank.
class PageTable {
public:
    Page& operator[](size_t page) { return pages()[page]; }
    Page* begin() { return pages().begin(); }
    Page* end() { return pages().end(); }
    // Whether the records are made (before, every one of them is blank).
    bool made() const { return pages_ != nullptr; }
    // Every record blank again, and their memory freed.
    void clear() { pages_.reset(); }

private:
    std::array<Page, MaxPage + 1>& pages() {
        if (!pages_) pages_ = std::make_unique<std::array<Page, MaxPage + 1>>();
        return *pages_;
    }
    std::unique_ptr<std::array<Page, MaxPage + 1>> pages_;
};
extern PageTable RptObjs;
// The report object last copied with the object menu, and the number of its next paste.
extern RptObject ReportObjectClipboard;
extern int16_t RptPasteCount;

// State the report windows share.
extern int16_t RptCurPage;    // page shown, 1..RptPageCount
extern int16_t RptPageCount;  // 1..50
extern bool RptSaved;         // the report counts as saved
extern QString RptFolder;     // folder of the report file, ending in the separator
extern QString RptFileTitle;  // file name without folder; empty: unnamed
extern int16_t RptPageFormat; // 0 A4, 1 216 x 279 mm, 2 216 x 330 mm
extern int16_t RptPageWidth;  // millimetres
extern int16_t RptPageHeight;
extern float RptMarginTop; // centimetres
extern float RptMarginBottom;
extern float RptMarginLeft;
extern float RptMarginRight;
extern bool RptGlobFlag;    // page-unit flag of the last report file read, written into the next one
extern bool RptGroupColor;  // draw objects in their group's colour
extern int16_t RptPageGrid; // snap step in twips
// The page set-up was chosen while the editor was closed: the editor's next load keeps it.
extern bool RptPageSetupChosen;
extern int16_t RptSelKind; // the selected object: slot RptSelKind + RptSelIndex of the current page
extern int16_t RptSelIndex;
// 1 when the user refused to close the report editor, 0 when it closed.
extern int16_t RptCloseCancel;
extern QString RptHistoryFile; // data file whose cell history a block in history mode shows

// The last index of a kind (9 texts, 4 lines, boxes and images, 3 grids and graphs, 19 blocks);
// 0 for a code that is no kind.
int16_t LastIndex(int16_t kind);
bool IsKind(int16_t kind);
// The first free index of a kind on a page, 100 when every index is used. A code that is no kind
// looks at its slot kind + 0 only.
int16_t RptGetFreeObject(int16_t page, int16_t kind);

// The report has content: more than one page, or any object on page 1.
bool HasContent();
// Used cleared on pages first..last.
void ClearPages(int first, int last);

// Fills the slot of a new object with the kind's defaults (name, place, size, colours, font,
// flags); the fields a kind does not list keep what the slot held.
void SetCreationDefaults(RptObject& r, int16_t kind, int16_t index, const QImage& builtInPicture);

// Deletes the page shown: the later pages and their values move down one place, the freed last
// page is emptied; the page before it is shown (the new first page after deleting page 1). Nothing
// happens to a one-page report.
void DeleteCurrentPage();
// Copies the kept objects (FlagKeep) of seedPage onto the last page; gives the slots copied.
std::array<bool, MaxSlot + 1> CopyKeptObjects(int16_t seedPage);

// The editor's title: its name, and " : " and the file title when the report has one.
QString WindowTitle();
// The page counter's text: "3/7".
QString PageCounterText();

// Group colours (blue-green-red) of groups 1..9; 0 for any other group.
int32_t GroupColor(int group);
// Tool tips: T1 names the object and its group, T2 only the object.
QString ToolTipWithGroup(const RptObject& r);
// Kinds whose tool tip names the group: texts, grids, graphs, information blocks.
bool ToolTipNamesGroup(int16_t kind);

// Page geometry. A page format's size in millimetres and the height/width ratio the editor draws
// it in; nothing for a format that is not 0..2.
struct PageFormat {
    int16_t width;
    int16_t height;
    double ratio;
};
std::optional<PageFormat> PageFormatOf(int16_t format);
constexpr double PageHeightTwips = 8415;
// The page picture's size in twips for a format.
std::optional<QSizeF> PageSizeTwips(int16_t format);
// The margin frame in twips on a page picture of that height, from the margins and page size.
QRectF MarginFrame(double pageHeightTwips);

// The editor window's size after a resize: the width at least 8805 (from under 8650), the height
// 9200..9350.
QSizeF ResizedEditor(QSizeF twips);

// Numbers as the report writes them in files, grids and blocks: "." for the decimal sign, a blank
// before numbers that are not negative, no zero before the sign, at most seven significant digits.
QString InvariantText(float v);
// Numbers as the report shows and reads them in boxes: the user's decimal sign, no blank, a zero
// before the sign, at most seven significant digits.
QString LocaleText(float v);
QString LocaleText(float v, const QLocale& locale);

// Line breaks: the report holds them as a carriage return and a line feed, whatever brought them (a
// text typed into a box, the clipboard, pasted grid data), and printing breaks lines there; a text
// box shows them as line feeds.
QString ReportLineBreaks(const QString& text);
QString BoxLineBreaks(const QString& text);

// Empties the editor's four report grids (contents and layout); records and values stay.
void RptClearGrids();
// Reads a report file into the tables; false when it could not be read, and then nothing changed.
bool RptLoadFile(const QString& path, bool layoutOnly);
// Writes the report into a file; false when it could not be written.
bool RptSaveFile(const QString& path, bool layoutOnly);

// The settings history that information blocks in history mode show: that of the first cell of the
// first data line of the file shown in the data window (asked of the data window through the
// notices), and that file's name in RptHistoryFile. The data window's current cell stays.
void BuildCellHistory(Workspace& ws);

// The start state: every record free and empty, the values zero, the state as before the editor's
// first load.
void Reset();

} // namespace ReportShared
