#include "graphs/GraphShared.h"

namespace GraphShared {

std::array<GraphInfoRec, 6> GraphInfo;

void Reset() {
    GraphInfo.fill(GraphInfoRec{});
}

void DrawGraph(uint8_t, bool, bool) {}

void RecolorGraph(uint8_t) {}

} // namespace GraphShared
