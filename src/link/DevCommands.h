#pragma once
// The instrument's identity block, as last decoded.
#include <cstdint>

namespace DevCommands {

extern int32_t ScriptSize;
extern int32_t ModelCode;
extern int32_t VersionBuild;
extern int32_t VersionAux;
extern int32_t AppBegin;
extern int32_t AppSize;
extern int32_t DlogBegin;
extern int32_t DlogLast;
extern int32_t DlogSize;
extern int32_t DlogTable;
extern uint8_t DlogTableSize;
extern uint8_t Sets1; // bit 3: the instrument writes dates month first
extern uint8_t Sets2;
extern uint8_t Sets3;
extern uint8_t Sets4;
extern uint8_t AppFlags;
extern uint8_t HardCfg;
extern uint8_t BootLoaderFlags;
extern int32_t Enables;
extern uint8_t BattLevel;
extern uint8_t OneUnit;
extern uint8_t TwoUnit;
extern uint8_t Lang;
extern uint8_t What;
extern uint8_t How;
extern uint8_t Display;
extern uint8_t KeysX;
extern uint8_t KeysY;
extern bool DevInfoBad;

// Puts every identity field back to its start value (0).
void ResetDeviceInfo();

} // namespace DevCommands

namespace DevCommands {
// Tells the instrument the session ends (the closing command, with its value).
void EndSession(int16_t value);
} // namespace DevCommands
