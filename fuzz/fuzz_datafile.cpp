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
    static const bool ready = [] {
        ResetDataModel();
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FileResult read =
        ReadDataBytes(0, bytes, QStringLiteral("/data/run_Images"), QStringLiteral("run"));
    if (!read.ok) {
        if (FileInfo[0].InUse || Cells[0].size() != static_cast<size_t>(FreeCellCount)) __builtin_trap();
        return 0;
    }
    const auto& cells = Cells[0];
    if (cells.size() < 2 || !FileInfo[0].InUse) __builtin_trap();
    for (int32_t at : RowStart[0])
        if (at < 0 || static_cast<size_t>(at) >= cells.size()) __builtin_trap();
    const int32_t points = ScanCount[0];
    if (points < 0 || points > MaxScans + 1) __builtin_trap();
    if (points > 0 && Scans[0][points - 1] != ScanEnd) __builtin_trap();
    for (const CellRec& r : cells) {
        if (r.Unit > 15) __builtin_trap();
        if (r.Flags & MarkComment) {
            if (r.CommentIdx < 1 || r.CommentIdx >= CommentCount[0] || CommentCount[0] > MaxComments + 1)
                __builtin_trap();
        } else if (r.CommentIdx != 0) {
            __builtin_trap();
        }
        if (r.Flags & MarkPicture) {
            if (r.ImageIdx < 1 || r.ImageIdx >= ImageCount[0] || ImageCount[0] > MaxImages + 1)
                __builtin_trap();
            if (!ImagePaths[0][r.ImageIdx].startsWith(QStringLiteral("/data/run_Images/"))) __builtin_trap();
            if (ImagePaths[0][r.ImageIdx].mid(17).contains(QLatin1Char('/'))) __builtin_trap();
        }
        // A scan's points run inside the table to their end value.
        if (r.Flags & ItemScan) {
            if (r.Extra < 0 || r.Extra >= points) __builtin_trap();
            int32_t k = r.Extra;
            while (Scans[0][k] != ScanEnd) {
                if (++k >= points) __builtin_trap();
            }
        }
    }
    FileInfo[0] = FileInfoRec();
    FreeSlot(0);
    return 0;
}
