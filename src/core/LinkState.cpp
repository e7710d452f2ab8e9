/*
 * Defines namespace-level variables named and initialised like the fields of LinkState::Values.
 * They are objects of their own: LinkState::Get() gives the installed instrument's Values, so
 * writing these changes nothing it returns, and writing through it changes none of these.
 */
#include "core/LinkState.h"

namespace LinkState {

int16_t Transport = LinkType::Usb;
int16_t ComPort = 0;
int16_t BluePort = 0;
bool TermPcFormat = false;
bool Connected = false;
bool FileDevLoaded = false;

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

} // namespace LinkState
