#include "link/DevCommands.h"

namespace DevCommands {

int32_t ScriptSize = 0;
int32_t ModelCode = 0;
int32_t VersionBuild = 0;
int32_t VersionAux = 0;
int32_t AppBegin = 0;
int32_t AppSize = 0;
int32_t DlogBegin = 0;
int32_t DlogLast = 0;
int32_t DlogSize = 0;
int32_t DlogTable = 0;
uint8_t DlogTableSize = 0;
uint8_t Sets1 = 0;
uint8_t Sets2 = 0;
uint8_t Sets3 = 0;
uint8_t Sets4 = 0;
uint8_t AppFlags = 0;
uint8_t HardCfg = 0;
uint8_t BootLoaderFlags = 0;
int32_t Enables = 0;
uint8_t BattLevel = 0;
uint8_t OneUnit = 0;
uint8_t TwoUnit = 0;
uint8_t Lang = 0;
uint8_t What = 0;
uint8_t How = 0;
uint8_t Display = 0;
uint8_t KeysX = 0;
uint8_t KeysY = 0;
bool DevInfoBad = false;

void ResetDeviceInfo() {
    ScriptSize = ModelCode = VersionBuild = VersionAux = AppBegin = AppSize = 0;
    DlogBegin = DlogLast = DlogSize = DlogTable = 0;
    DlogTableSize = Sets1 = Sets2 = Sets3 = Sets4 = AppFlags = HardCfg = BootLoaderFlags = 0;
    Enables = 0;
    BattLevel = OneUnit = TwoUnit = Lang = What = How = Display = KeysX = KeysY = 0;
    DevInfoBad = false;
}

} // namespace DevCommands

namespace DevCommands {
void EndSession(int16_t value) {
    // The command set is not linked in yet.
    (void)value;
}
} // namespace DevCommands
