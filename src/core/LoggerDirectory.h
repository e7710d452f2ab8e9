#pragma once
// The header record of a file (FileInfoRec), as a file slot keeps it and as the instrument's logger
// directory lists the logged files, and that directory (DeviceDir), which the link's logger module
// fills (link/DlogTable.h). Plain values: the data model gives a directory entry back when its file
// closes without depending on the link.
#include <QString>
#include <array>
#include <cstdint>

namespace LoggerDirectory {

struct FileInfoRec {
    QString Name;
    int32_t Start = 0;
    int32_t Size = 0;
    QString DateText;
    int16_t LineCount = 0;
    int16_t MaxLineLen = 0;
    int16_t ViewLeftCol = 0;
    int16_t ViewTopRow = 0;
    int16_t ViewCol = 0;
    int16_t ViewRow = 0;
    // The flags are -1 or 0 where a file stores them.
    bool InUse = false; // holds a file (or is a valid directory entry)
    bool NeedsRefresh = false;
    uint8_t RowLabelFirst = 0;
    uint8_t RowLabelStep = 0;
    bool Downloaded = false;
    uint8_t ExtraMode = 0;
    QString ExtraText;
    bool FromDisk = false;
};

constexpr int DirCount = 101; // DeviceDir 0..100

// The logger directory: entry i for directory entry i; DeviceFileCount counts the valid ones.
struct Directory {
    std::array<FileInfoRec, DirCount> DeviceDir;
    int16_t DeviceFileCount = 0;
};

// The directory of the installed instrument (core/Instrument.h).
Directory& Get();

} // namespace LoggerDirectory
