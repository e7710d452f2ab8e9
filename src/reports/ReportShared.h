#pragma once
// The rules of the report apart from any one report: the kinds of object and their slots (slot =
// kind code + index), the defaults of a new object, page formats, group colours, and the number and
// line-break forms of report texts. The report itself is one object (reports/Report.h).
//
// Nothing here knows a widget: the editor window draws the records, and what a module must tell it
// goes through the notices object. The object record and the value table types are declared in
// data/ReportCopy.h, below the data window and the graphs whose copies fill the copy.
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
// The kinds in the order they lie on a page, the lowest first: paper gets them in this order and the
// editor stacks its controls so (within a kind, a higher index lies higher). A box lies under
// everything, as a background or a frame; information blocks lie on top.
constexpr std::array<int16_t, 8> StackOrder = {KindBox,  KindText,  KindLineX, KindLineY,
                                               KindGrid, KindGraph, KindImage, KindInfo};
// The last index of a kind (9 texts, 4 lines, boxes and images, 3 grids and graphs, 19 blocks);
// 0 for a code that is no kind.
int16_t LastIndex(int16_t kind);
bool IsKind(int16_t kind);

// Fills the slot of a new object with the kind's defaults (name, place, size, colours, font,
// flags); the fields a kind does not list keep what the slot held.
void SetCreationDefaults(RptObject& r, int16_t kind, int16_t index, const QImage& builtInPicture);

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

// Printing is in shades of grey. Ink on light ground prints no lighter than this grey (0 black, 255
// white), so a pale colour that reads on screen still stands out of the page (at least 4.5 : 1
// against white).
constexpr int PrintInkGrey = 118;
// The grey a colour prints in (the printer's weighting of red, green and blue).
int PrintGrey(int32_t bgr);
// The colour ink of colour `bgr` prints in before ground `behind`: on light ground, a colour lighter
// than PrintInkGrey darkened to it with its hue kept; on dark ground, as it is.
int32_t PrintInk(int32_t bgr, int32_t behind = 0xFFFFFF);

} // namespace ReportShared
