/*
 * Defines the logger directory of DirCount entries and its valid-entry count, starting at zero.
 */
#include "core/LoggerDirectory.h"

namespace LoggerDirectory {

std::array<FileInfoRec, DirCount> DeviceDir;
int16_t DeviceFileCount = 0;

} // namespace LoggerDirectory
