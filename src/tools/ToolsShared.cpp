#include "tools/ToolsShared.h"

namespace ToolsShared {

uint8_t ToolGroup = 0;
std::array<int16_t, 9> ToolGroupTab{};
float NormMu = 0.0f;
float NormSigma = 1.0f;

void Reset() {
    ToolGroup = 0;
    ToolGroupTab.fill(0);
    NormMu = 0.0f;
    NormSigma = 1.0f;
}

} // namespace ToolsShared
