#pragma once
// A small file slot with every kind of record, a comment and a picture, and a snapshot of the
// shared tables a data file replaces, for the data-file tests.
#include "core/UnitManager.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace DataFileTest {

using namespace GridShared;

// The lock call of a network folder's lock service: an exclusive lock is given only on a descriptor
// open for writing; any other is refused with EBADF.
inline int WritersOnlyLock(int fd, int operation) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

inline CellRec Rec(float value, int32_t flags, int32_t extra = 0, uint8_t unit = 0) {
    return CellRec{value, unit, flags, extra, 0, 0};
}

// The instrument description and the tables a saved file carries.
inline void DescribeInstrument() {
    auto& dv = DevTables::Get().DevVar;
    dv[0][16].Value = QStringLiteral("TV-105");
    dv[0][17].Value = QStringLiteral("2");
    dv[0][18].Value = QStringLiteral("Pro");
    dv[0][22].Value = int32_t{4711};
    dv[2][16].Value = QStringLiteral("tvd");
    dv[2][17].Value = QStringLiteral("Scan");
    dv[2][18].Value = int32_t{5};
    dv[2][19].Value = int32_t{0};
    LinkState::Get().ModelCode = 0x0105;
    LinkState::Get().VersionBuild = 0x0203;
    LinkState::Get().Enables = 0x0400;
    UnitManager::UnitDef& um = UnitManager::Units()[0];
    um.InUse = true;
    um.Decimals = 1;
    um.Threshold = 9999;
    um.Max = 65000;
    um.Symbol = QStringLiteral("µm");
    um.Name = QStringLiteral("Micrometre");
    um.ConvId = 3;
    DevTables::Get().ParamName0[0] = QStringLiteral("Batch");
    DevTables::Get().ParamName1[0] = QStringLiteral("Mark");
    DevTables::Get().ParamName2[0] = QStringLiteral("Line");
}

// One line: its line parameter, values (one in unit 3, one with a comment), both markers, a scan and
// a struck value with a picture; then the end record and a spare.
inline void FillSmallSlot(uint8_t slot, const QString& picture) {
    DescribeInstrument();
    FreeSlot(Workspace::get().slot(slot));
    auto& c = Workspace::get().slot(slot).Cells;
    c = {Rec(RowStartValue, ItemRowStart),
         Rec(42, ItemParam, TagLineParam),
         Rec(12.5f, ItemValue, 0, 3),
         Rec(0.25f, ItemValue | MarkComment),
         Rec(65477, ItemMarker0),
         Rec(65505, ItemMarker1),
         Rec(1, ItemScan, 0),
         Rec(-3, ItemValue | MarkStruck | MarkPicture),
         Rec(EndValue, ItemEmpty),
         Rec(0, ItemEmpty)};
    c[3].CommentIdx = 1;
    Workspace::get().slot(slot).Comments[1] = QStringLiteral("a|b\r\nc");
    Workspace::get().slot(slot).CommentCount = 2;
    c[7].ImageIdx = 1;
    Workspace::get().slot(slot).ImagePaths[1] = picture;
    Workspace::get().slot(slot).ImageCount = 2;
    Workspace::get().slot(slot).Scans[0] = 1.5f;
    Workspace::get().slot(slot).Scans[1] = 2;
    Workspace::get().slot(slot).Scans[2] = ScanEnd;
    Workspace::get().slot(slot).ScanCount = 3;
    Workspace::get().slot(slot).RowStart[0] = 0;
    Workspace::get().slot(slot).RowParam[0] = 42;
    FileInfoRec& info = Workspace::get().slot(slot).FileInfo;
    info.InUse = true;
    info.Name = QStringLiteral("RUN1");
    info.RowLabelFirst = 1;
    info.RowLabelStep = 1;
    info.DateText = QStringLiteral("2026-12-01 10:30");
    info.LineCount = 1;
    info.ViewTopRow = 1;
    info.ViewLeftCol = 1;
    info.MaxLineLen = 5;
    info.Start = 1234;
    info.Size = 40;
    info.ExtraText = QStringLiteral("extra text");
    info.ExtraMode = 2;
    info.ViewRow = 3;
    info.ViewCol = 1;
}

// What a data file replaces besides its slot: compared before and after a read that must change
// nothing.
struct SharedState {
    UnitManager::UnitTable units = UnitManager::Units();
    UnitManager::UnitTable paramUnits = UnitManager::ParamUnits();
    std::array<QString, 16> names0 = DevTables::Get().ParamName0;
    std::array<QVariant, 21> devInfo = Workspace::get().FileDevInfo;
    QString scanLabel =
        DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value);
    bool devLoaded = LinkState::Get().FileDevLoaded;

    static bool SameUnits(const UnitManager::UnitTable& a, const UnitManager::UnitTable& b) {
        for (size_t k = 0; k < a.size(); ++k) {
            const auto& x = a[k];
            const auto& y = b[k];
            if (x.InUse != y.InUse || x.Decimals != y.Decimals || x.Threshold != y.Threshold ||
                x.Min != y.Min || x.Max != y.Max || x.Symbol != y.Symbol || x.Name != y.Name ||
                x.ConvId != y.ConvId || x.Exponent != y.Exponent)
                return false;
        }
        return true;
    }
    bool operator==(const SharedState& o) const {
        return SameUnits(units, o.units) && SameUnits(paramUnits, o.paramUnits) && names0 == o.names0 &&
               devInfo == o.devInfo && scanLabel == o.scanLabel && devLoaded == o.devLoaded;
    }
};

inline bool SameRecords(const CellRec& a, const CellRec& b) {
    return a.Value == b.Value && a.Unit == b.Unit && a.Flags == b.Flags && a.Extra == b.Extra &&
           a.CommentIdx == b.CommentIdx && a.ImageIdx == b.ImageIdx;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace DataFileTest
