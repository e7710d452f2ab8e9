/*
 * Builds the five file slots and a spare, each numbered and pointing back to this workspace, and
 * serves them by number. reset clears slots, cell state and the copy. resetTabs clears only the
 * tab bookkeeping.
 */
#include "data/Workspace.h"

#include "core/Instrument.h"

Workspace::Workspace(Notices& notices) : notices_(notices) {
    for (int n = 0; n < GridShared::SlotCount; ++n) {
        slots_[n].Index = n;
        slots_[n].Owner = this;
    }
    // The spare takes the first number past the real slots.
    spare_.Index = GridShared::SlotCount;
    spare_.Owner = this;
}

Workspace& Workspace::get() {
    // Built on first use, with the program's notices.
    static Workspace workspace(Notices::get());
    return workspace;
}

AlarmLimits& Workspace::alarms() const {
    return AlarmLimits::get();
}

Instrument& Workspace::instrument() const {
    return Instrument::Current();
}

FileSlot& Workspace::slot(int n) {
    if (n >= 0 && n < GridShared::SlotCount) return slots_[static_cast<size_t>(n)];
    // Whatever lands here belongs to no file; it starts from nothing each time.
    spare_.reset();
    return spare_;
}

void Workspace::reset() {
    reportCopy.Reset();
    for (FileSlot& s : slots_) s.reset();
    spare_.reset();
    CurGridSlot = 0;
    CurRow = 0;
    CurCol = 0;
    CurCell = GridShared::CellRec();
    for (auto& row : CellHistory) row.fill(QString());
    HistoryPairs.fill(GridShared::HistoryPair());
    ChartClickX = ChartClickY = 0;
    // -1 marks no point clicked.
    ChartClickPoint = -1;
    ChartClickSlot = 0;
}

void Workspace::resetTabs() {
    OpenGridCount = 0;
    TabSlot.fill(0);
    OpenFileExt.clear();
    FileDevInfo.fill(QVariant());
}
