#include "core/LoggerDirectory.h"

namespace DevScript {

std::array<GridShared::FileInfoRec, DirCount> DeviceDir;
int16_t DeviceFileCount = 0;

} // namespace DevScript
