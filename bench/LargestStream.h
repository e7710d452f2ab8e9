#pragma once
// The largest stream the data model holds, for the benchmarks of the data window: 257 lines holding
// 32,000 readings (124 or 125 a line), every value coloured by zone, some struck out, some with a
// comment, a scan now and then; alarm limits on and zone colours set.
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "data/GridShared.h"

#include <algorithm>
#include <vector>

namespace LargestStream {

using namespace GridShared;

constexpr int Lines = 257;
constexpr int Readings = 32000;

inline void FillLargestStream() {
    ResetDataModel(Workspace::get());
    std::vector<CellRec>& cells = Workspace::get().slot(0).Cells;
    cells.clear();
    int32_t longest = 0;
    int n = 0;
    for (int line = 0; line < Lines; ++line) {
        Workspace::get().slot(0).RowStart[line] = static_cast<int32_t>(cells.size());
        cells.push_back(CellRec{RowStartValue, 0, ItemRowStart, 0, 0, 0});
        const int count = Readings / Lines + (line < Readings % Lines ? 1 : 0);
        for (int p = 0; p < count; ++p, ++n) {
            int32_t flags = ItemValue;
            if (n % 97 == 0) flags |= MarkStruck;
            if (n % 211 == 0) flags |= MarkComment;
            if (n % 500 == 0) flags = ItemScan;
            cells.push_back(CellRec{static_cast<float>(n % 1000) * 0.25f, 0, flags, 0, 0, 0});
        }
        longest = std::max(longest, count);
    }
    cells.push_back(CellRec{EndValue, 0, ItemEmpty, 0, 0, 0});
    cells.resize(cells.size() + 10);
    Workspace::get().slot(0).FileInfo.InUse = true;
    Workspace::get().slot(0).FileInfo.LineCount = Lines;
    Workspace::get().slot(0).FileInfo.MaxLineLen = static_cast<int16_t>(longest);
    Workspace::get().slot(0).FileInfo.RowLabelFirst = 1;
    Workspace::get().slot(0).FileInfo.RowLabelStep = 1;
    Workspace::get().CurGridSlot = 0;

    using namespace ConfigManager;
    CfgSingle()[CfgS::LowAlarm] = 20;
    CfgSingle()[CfgS::HighAlarm] = 200;
    CfgSingle()[CfgS::LowWarning] = 40;
    CfgSingle()[CfgS::HighWarning] = 180;
    SetCfgBits(CfgS::AlarmEnables, 0xF000);
    CfgColor()[CfgC::Normal] = 0xC0FFC0;
    CfgColor()[CfgC::SpecialCells] = 0x80FFFF;
    CfgInt()[CfgI::CommentMark] = 2;
}

// The largest stream with one scan, at the start of the first line, of 40,000 points (the other scan
// records become plain readings), for the scan graph of the most points a scan holds.
inline void FillLargestStreamWithLongScan() {
    FillLargestStream();
    bool first = true;
    for (CellRec& r : Workspace::get().slot(0).Cells) {
        if (r.Flags != ItemScan) continue;
        if (first) {
            r.Extra = 0;
            first = false;
        } else {
            r.Flags = ItemValue;
        }
    }
    for (int k = 0; k < MaxScans; ++k)
        Workspace::get().slot(0).Scans[k] = static_cast<float>(50 + (k * 37) % 90);
    Workspace::get().slot(0).Scans[MaxScans] = ScanEnd;
    Workspace::get().slot(0).ScanCount = MaxScans + 1;
}

} // namespace LargestStream
