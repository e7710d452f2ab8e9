#include "data/FileSlot.h"

#include <memory>

FileSlot::FileSlot() {
    using namespace GridShared;
    CellRec end;
    end.Value = EndValue;
    Cells.assign(FreeCellCount, end);
    Scans.fill(-1.0f);
    RowParam.fill(NoRowParam);
}

void FileSlot::reset() {
    // Built again in place from the start values of every member: a member added later is reset
    // without anyone remembering to.
    const int index = Index;
    Workspace* const owner = Owner;
    std::destroy_at(this);
    std::construct_at(this);
    Index = index;
    Owner = owner;
}
