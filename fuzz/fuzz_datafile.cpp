// Feeds arbitrary bytes to the data-file reader as the contents of a file. A file it accepts must
// leave a slot whose walks stay inside its tables; one it refuses must leave the slot free.
#include "data/DataFile.h"
#include "data/GridShared.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace GridShared;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The data model is reset only once per process; each input then reuses slot 0, which both
    // paths below leave in the state the refused branch checks for.
    static const bool ready = [] {
        ResetDataModel(Workspace::get());
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FileResult read = ReadDataBytes(Workspace::get().slot(0), bytes, QStringLiteral("/data/run_Images"),
                                          QStringLiteral("run"));
    // A refused file must leave slot 0 unused and holding exactly FreeCellCount cells.
    if (!read.ok) {
        if (Workspace::get().slot(0).FileInfo.InUse ||
            Workspace::get().slot(0).Cells.size() != static_cast<size_t>(FreeCellCount))
            __builtin_trap();
        return 0;
    }
    const auto& cells = Workspace::get().slot(0).Cells;
    if (cells.size() < 2 || !Workspace::get().slot(0).FileInfo.InUse) __builtin_trap();
    for (int32_t at : Workspace::get().slot(0).RowStart)
        if (at < 0 || static_cast<size_t>(at) >= cells.size()) __builtin_trap();
    const int32_t points = Workspace::get().slot(0).ScanCount;
    // ScanCount may reach MaxScans + 1, and a nonzero table must end with ScanEnd, which is what
    // bounds the walk from each scan cell below.
    if (points < 0 || points > MaxScans + 1) __builtin_trap();
    if (points > 0 && Workspace::get().slot(0).Scans[points - 1] != ScanEnd) __builtin_trap();
    for (const CellRec& r : cells) {
        if (r.Unit > 15) __builtin_trap();
        if (r.Flags & MarkComment) {
            // A cell marked with a comment must name an index from 1 up to below CommentCount; an
            // unmarked cell must carry index 0.
            if (r.CommentIdx < 1 || r.CommentIdx >= Workspace::get().slot(0).CommentCount ||
                Workspace::get().slot(0).CommentCount > MaxComments + 1)
                __builtin_trap();
        } else if (r.CommentIdx != 0) {
            __builtin_trap();
        }
        if (r.Flags & MarkPicture) {
            if (r.ImageIdx < 1 || r.ImageIdx >= Workspace::get().slot(0).ImageCount ||
                Workspace::get().slot(0).ImageCount > MaxImages + 1)
                __builtin_trap();
            if (!Workspace::get().slot(0).ImagePaths[r.ImageIdx].startsWith(
                    QStringLiteral("/data/run_Images/")))
                __builtin_trap();
            // mid(17) skips the 17-character folder prefix, so the remaining name may hold no
            // further slash and the image sits directly in that folder.
            if (Workspace::get().slot(0).ImagePaths[r.ImageIdx].mid(17).contains(QLatin1Char('/')))
                __builtin_trap();
        }
        // A scan's points run inside the table to their end value.
        if (r.Flags & ItemScan) {
            if (r.Extra < 0 || r.Extra >= points) __builtin_trap();
            // Walks from the scan's first point and traps if it reaches the table's end before
            // meeting ScanEnd.
            int32_t k = r.Extra;
            while (Workspace::get().slot(0).Scans[k] != ScanEnd) {
                if (++k >= points) __builtin_trap();
            }
        }
    }
    // Clears the file record before freeing, so the next input starts from the same slot state.
    Workspace::get().slot(0).FileInfo = FileInfoRec();
    FreeSlot(Workspace::get().slot(0));
    return 0;
}
