#include "link/MyUSB_Lib.h"

namespace MyUSB_Lib {
void CloseDevice() {
    // The USB transport is not linked in yet.
}
} // namespace MyUSB_Lib
