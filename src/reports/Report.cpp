/*
 * The report object: its value tables live in one zeroed block from calloc, released by
 * FreeValues, and the public references RptInfoVals through RptGraphData are bound to that block's
 * members once, in the constructor, so they stay valid for the report's whole life. Page work
 * (DeletePage, ClearPages, CopyKeptObjects) indexes RptObjs and those tables by page; Reset brings
 * everything back to the start state and gives the tables' memory back through ZeroMemory::Clear.
 * BuildCellHistory borrows the workspace's current cell while asking, through the notices, for the
 * first cell's history.
 */
#include "reports/Report.h"

#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "platform/ZeroMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

using namespace ReportShared;

void Report::FreeValues::operator()(Values* v) const {
    // Pairs with the calloc in ZeroedValues: the block was never made by new.
    std::free(v);
}

Report::Values* Report::ZeroedValues() {
    // Plain numbers only: the tables are taken from zeroed memory, never written to make them zero,
    // so their pages stay untouched until a value is written.
    static_assert(std::is_trivial_v<Values>);
    // A failed allocation throws std::bad_alloc, as new would; the static_assert lets the zeroed
    // bytes stand as the tables without any constructor run.
    void* memory = std::calloc(1, sizeof(Values));
    if (!memory) throw std::bad_alloc();
    return static_cast<Values*>(memory);
}

Report::Report(Notices& notices)
    : notices_(notices), values_(ZeroedValues()), RptInfoVals(values_->infoVals),
      RptInfoStats(values_->infoStats), RptInfoAlarms(values_->infoAlarms), RptGridData(values_->gridData),
      RptGraphData(values_->graphData) {}

Report::~Report() = default;

Report& Report::get() {
    // Made on the first call, with the program's notices.
    static Report report(Notices::get());
    return report;
}

int16_t Report::RptGetFreeObject(int16_t page, int16_t kind) {
    // Slot kind + index on the page; 100 when none of a kind's indices is free.
    for (int16_t index = 0; index <= LastIndex(kind); ++index)
        if (!RptObjs[page][kind + index].Used) return index;
    return 100;
}

bool Report::HasContent() {
    // More than one page counts as content before the table is looked at.
    if (RptPageCount > 1) return true;
    // A table not yet made has no page 1 to read.
    if (!RptObjs.made()) return false;
    for (const RptObject& r : RptObjs[1])
        if (r.Used) return true;
    return false;
}

void Report::ClearPages(int first, int last) {
    // Both ends included.
    for (int p = first; p <= last; ++p)
        for (RptObject& r : RptObjs[p]) r.Used = false;
}

int16_t Report::DeletePage(int16_t page) {
    // Example: 3 pages, page 2 deleted: page 3 moves to 2, page 3 is emptied, 2 pages remain and
    // page 1 is given. Deleting page 1 gives 1; deleting the last page 3 gives 2.
    if (RptPageCount < 2 || page < 1 || page > RptPageCount) return page;
    ClearPages(page, page);
    // The later pages move down one place with the values their objects show.
    for (int p = page; p < RptPageCount; ++p) {
        RptObjs[p] = RptObjs[p + 1];
        RptInfoVals[p] = RptInfoVals[p + 1];
        RptInfoStats[p] = RptInfoStats[p + 1];
        RptInfoAlarms[p] = RptInfoAlarms[p + 1];
        RptGridData[p] = RptGridData[p + 1];
        RptGraphData[p] = RptGraphData[p + 1];
    }
    const int last = RptPageCount;
    ClearPages(last, last);
    // The freed last page still holds a copy of the values now one page lower; they are zeroed.
    std::memset(&RptInfoVals[last], 0, sizeof RptInfoVals[last]);
    std::memset(&RptInfoStats[last], 0, sizeof RptInfoStats[last]);
    std::memset(&RptInfoAlarms[last], 0, sizeof RptInfoAlarms[last]);
    std::memset(&RptGridData[last], 0, sizeof RptGridData[last]);
    std::memset(&RptGraphData[last], 0, sizeof RptGraphData[last]);
    --RptPageCount;
    return std::min<int16_t>(page != 1 ? page - 1 : page, RptPageCount);
}

std::array<bool, MaxSlot + 1> Report::CopyKeptObjects(int16_t seedPage) {
    std::array<bool, MaxSlot + 1> copied{};
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            const RptObject& seed = RptObjs[seedPage][kind + index];
            if (seed.Used && (seed.Flags & FlagKeep)) {
                // Written into page RptPageCount, the current last page, in the seed object's
                // slot.
                RptObjs[RptPageCount][kind + index] = seed;
                copied[kind + index] = true;
            }
        }
    return copied;
}

QString Report::WindowTitle() const {
    const QString& name = LanguageManager::LangText()[Txt::ReportEditor];
    return RptFileTitle.isEmpty() ? name : name + QStringLiteral(" : ") + RptFileTitle;
}

QString Report::PageCounterText(int16_t page) const {
    return QStringLiteral("%1/%2").arg(page).arg(RptPageCount);
}

QRectF Report::MarginFrame(double pageHeightTwips) const {
    // The scale is kept in single precision.
    const double s = static_cast<float>(pageHeightTwips / RptPageHeight);
    return QRectF(RptMarginLeft * 10 * s, RptMarginTop * 10 * s,
                  s * (RptPageWidth - (RptMarginRight + RptMarginLeft) * 10),
                  s * (RptPageHeight - (RptMarginBottom + RptMarginTop) * 10));
}

void Report::BuildCellHistory(Workspace& ws) {
    using namespace GridShared;
    const int16_t keptRow = ws.CurRow;
    const int16_t keptCol = ws.CurCol;
    // The history is asked for the first cell, so the data window's current cell is moved there
    // and set back after the notice.
    ws.CurRow = 1;
    ws.CurCol = 1;
    // A file counts as shown only with a grid open and a current slot inside SlotCount.
    const bool fileShown = ws.OpenGridCount > 0 && ws.CurGridSlot < SlotCount;
    // Without a file shown, the history of a file closed since is not offered.
    if (!fileShown) ws.HistoryPairs.fill(HistoryPair());
    emit notices_.cellHistoryAsked();
    RptHistoryFile = fileShown ? ws.slot(ws.CurGridSlot).FileInfo.Name : QString();
    ws.CurRow = keptRow;
    ws.CurCol = keptCol;
}

void Report::Reset() {
    // The editor's view is left as it is, for the editor to set.
    RptObjs.clear();
    ReportObjectClipboard = RptObject{};
    RptPasteCount = 0;
    ZeroMemory::Clear(&Clip, sizeof Clip);
    // The value arrays are megabytes: zeroed in place, never through a temporary, and their memory
    // given back, so the start (and a report never filled) holds none of it.
    for (void* values : {static_cast<void*>(&RptInfoVals), static_cast<void*>(&RptInfoStats),
                         static_cast<void*>(&RptInfoAlarms)})
        ZeroMemory::Clear(values, sizeof(InfoArray));
    ZeroMemory::Clear(&RptGridData, sizeof RptGridData);
    ZeroMemory::Clear(&RptGraphData, sizeof RptGraphData);
    RptPageCount = 1;
    RptSaved = true;
    RptFolder.clear();
    RptFileTitle.clear();
    RptPageFormat = 0;
    RptPageWidth = 210;
    RptPageHeight = 297;
    // The page set-up values match the members' own starting values.
    RptMarginTop = RptMarginBottom = RptMarginLeft = RptMarginRight = 0.7f;
    RptGlobFlag = false;
    RptGroupColor = false;
    RptPageGrid = 100;
    RptPageSetupChosen = false;
    RptHistoryFile.clear();
    RptPrintFile.clear();
    ChosenPictures.clear();
    ReadPictures.clear();
}
