#pragma once
// What the cell-extras strip below the grid works with, apart from any widget: the settings history
// of a cell as a text and as label/value pairs (the report editor and the tools panel read the
// pairs), and the comment and picture commands on a cell's record.
#include "core/UnitManager.h"
#include "data/GridShared.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace CellExtras {

// The pairs of a cell's history (the last one built is GridShared::HistoryPairs): a marker has the
// label "$$1" (group 0) or "$$2" (group 1) and its name as value; a parameter its name and its
// value text; entries not filled hold empty texts.
constexpr int PairCount = 17;
using PairTable = std::array<GridShared::HistoryPair, PairCount>;

// The names and texts a history is written with.
struct HistoryNames {
    std::array<QString, 16> marker0;                   // ParamName0
    std::array<QString, 16> marker1;                   // ParamName1
    std::array<QString, 16> param;                     // ParamName2
    std::array<std::array<QString, 16>, 8> valueNames; // ParamValueName
    UnitManager::UnitTable units;                      // ParamUnits
    QString unknownValue;                              // Txt::Unknown: a value without a name
    QString unnamed;                                   // Txt::GridUnnamed
    QString before;                                    // Txt::GridAt: the word before a position
    QString time, date, lineParam;                     // Txt::GridTime, GridDate, GridLineParameter
};
// The names as the instrument's description and the language give them now.
HistoryNames CurrentNames();

struct History {
    PairTable pairs;
    QString text; // items joined by "  -  ", three to a line, each line ended by CR LF
    int items = 0;
};
// The history of a cell from its source table (GridShared::CellHistory: group 0 and 1 markers,
// group 2 parameter arguments, group 3 their positions; empty where nothing was met). The pairs stop
// at the seventeenth item; the text takes every item. positionLabel names a position number.
History BuildHistory(const std::array<std::array<QString, 17>, 4>& source, const HistoryNames& names,
                     const std::function<QString(int32_t)>& positionLabel);

// What storing a comment or attaching a picture did.
enum class PutResult {
    Done,
    NoCell, // the grid shows no record there: nothing changed
    Full,   // the slot's table is full (for a comment: and the cell has no entry of its own): nothing changed
};

// The comment to store of a text typed in the strip: less the blanks and line breaks it ends with
// (the data file would write a line break as a blank). Empty when nothing else was typed.
QString CommentToStore(const QString& typed);
// The comment stored for the record shown at grid column `line`, row `pos`; empty for none.
QString StoredComment(FileSlot& fs, int32_t line, int32_t pos);

// Comment commands on the record shown at grid column `line`, row `pos` of `slot`.
// Stores text as the cell's comment under a new index and sets its comment mark. Once the slot's
// comment count has reached the table's end, the cell's own index is used again when it has one.
PutResult StoreComment(FileSlot& fs, int32_t line, int32_t pos, const QString& text);
// Empties the cell's comment entry (its index is never given out again; the count stays) and clears
// its index and mark. False when the cell carries no comment mark (nothing changed).
bool DelComment(FileSlot& fs, int32_t line, int32_t pos);

// Picture commands on the same record; only its picture index and mark change.
// Takes the next picture index of the slot for path and marks the cell.
PutResult AttachPicture(FileSlot& fs, int32_t line, int32_t pos, const QString& path);
// Empties the path entry of the cell's picture index (never given out again; the count stays) and
// clears its index and mark. False when the cell has neither (nothing changed).
bool DetachPicture(FileSlot& fs, int32_t line, int32_t pos);

} // namespace CellExtras
