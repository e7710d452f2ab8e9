#pragma once
// What the tools panel's object page shows for a report object, and what its edits write, apart from
// the widgets: which controls a kind shows and with which captions, the entries of the colour and
// thickness lists, the captions of an information block's six item checks in each mode, the typed
// page-number offset, and the bits a check box sets.
#include "reports/ReportShared.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace PropertyPanel {

// Captions are language-text numbers; 0 hides the control (and disables it).
struct KindView {
    int group = 0; // group label; its list and circle go with it
    int fore = 0;  // fore colour label; its list and circle go with it
    int back = 0;  // back colour (or thickness) label and list
    bool backCircle = false;
    bool text = false; // the text box
    bool font = false; // font name and size lists
    int border = 0;
    int title = 0;   // the first kind-specific switch
    int stacked = 0; // the second kind-specific switch
    int type = 0;    // the alignment, source or mode list's label
    // The heading of the item checks: a text number, Untitled for a line left empty (an image's
    // file line), 0 hidden.
    int heading = 0;
    bool items = false; // the frame of the item checks
    // Captions of the six checks inside the frame: a number, Hidden, or Untouched (the check keeps
    // what it had: the frame is hidden or the block's mode sets it).
    std::array<int, 6> checks{};
};
constexpr int Hidden = 0;
constexpr int Untouched = -1;
constexpr int Untitled = -1;
// The view of a kind; every control hidden for a code that is no kind.
KindView ViewOf(int16_t kind);

// The back colour list: four colours, five with the transparent entry first (texts and information
// blocks), or the line thickness "1".."7" (lines).
enum class BackList { Colors, WithTransparent, Thickness };
BackList BackListOf(int16_t kind);
QStringList BackListTexts(BackList list);
// The entry (from 1) that shows a stored colour: the fixed colours by exact value, the last entry for
// any other. For the thickness list the entry is the thickness; 0 (no entry) outside 1..7.
int ForeEntry(int32_t color);
int BackEntry(BackList list, int32_t value);
// The colour an entry stands for; nothing for the last entry, which asks the colour dialog.
std::optional<int32_t> ForeColorOf(int entry);
std::optional<int32_t> BackColorOf(BackList list, int entry);
// The colour a circle shows for a stored colour: white for transparent (-1).
int32_t CircleColor(int32_t value);

// The lists of the alignment, picture source and information mode.
QStringList AlignmentTexts();
QStringList SourceTexts();
QStringList InfoModeTexts();

// The six item checks of an information block in a mode (1..9).
struct InfoChecks {
    bool known = false; // a mode outside 1..9 changes no caption and leaves the checks shown
    std::array<QString, 6> captions;
    std::array<bool, 6> shown{};
    bool pageBox = false;           // the page-number box in the place of check 5
    std::optional<bool> fourthTick; // page-number mode: check 4 ticked when the offset applies
};
// historyLabels: the labels of the first six settings of the cell history.
InfoChecks ChecksForMode(int mode, int32_t flags, const std::array<QString, 6>& historyLabels);

// A typed page-number offset. A text of five characters or more is cut to its first four (and typed
// again); a shorter one gives its leading number rounded halves to even, or nothing when that number
// does not fit 16 bits (the box turns red and the offset stays).
struct OffsetTyped {
    std::optional<QString> cut;
    std::optional<int16_t> value;
};
constexpr int OffsetMaxLength = 4;
OffsetTyped PageOffsetTyped(const QString& text);

// A field with one bit set or cleared, the other bits kept.
int32_t WithBit(int32_t field, int32_t bit, bool on);
// The style bits of a text from its four style checks (bold, italic, underline, strike-out).
constexpr std::array<int32_t, 4> StyleBits = {ReportShared::FlagBold, ReportShared::FlagItalic,
                                              ReportShared::FlagUnderline, ReportShared::FlagStrike};
// The graph bits of the six graph checks, in check order.
constexpr std::array<int32_t, 6> GraphCheckBits = {0x100, 0x80, 0x20, 0x40, 0x200, 0x10};
constexpr int32_t GraphOutlineBit = 0x8;
// An information block's items from its six checks (bits 6 and 7 end cleared).
uint8_t ItemsFromChecks(const std::array<bool, 6>& ticked);

// A font size from the font dialog: rounded halves to even for the record, and its text for the size
// list (a blank before it, "." as decimal point: " 10.5").
int16_t FontSizeOf(double points);
QString FontSizeText(double points);

// The line under an image's source list for a picture file: a blank, the text of 0, ": " and the
// file's name.
QString PictureFileLine(const QString& fileName);

} // namespace PropertyPanel
