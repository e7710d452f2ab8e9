#pragma once
// The link the user chose and the identity of the instrument on it (namespace LinkState). The
// configuration, the texts, the units, the data files and the graphs read these without depending on
// the link; the link fills them and names them as its own (DualComm, DevCommands). Only plain
// values, so this header includes nothing of the program.
#include <cstdint>

// The link types LinkState::Transport takes (the number the settings file stores).
namespace LinkType {
enum Value : int16_t {
    Usb = 0,
    Serial = 1,    // RS-232
    Bluetooth = 2, // like Serial, it goes through the serial path
};
} // namespace LinkType

namespace LinkState {

// The link.

extern int16_t Transport;  // a LinkType; anything but Usb uses the serial path
extern int16_t ComPort;    // RS-232 port number, 0 none
extern int16_t BluePort;   // Bluetooth serial port number, 0 none
extern bool TermPcFormat;  // text receiver in the PC format (38400 baud), else paper format (9600)
extern bool Connected;     // an instrument is linked
extern bool FileDevLoaded; // a data file has been read (its instrument is known)

// The identity block (the 64-byte reply of GetDeviceInfo and the first reply of ReadScript), as
// last decoded.
extern int32_t ScriptSize;   // length of the self-description script in bytes
extern int32_t ModelCode;    // bits 8..14 the model family, bits 0..7 the model number
extern int32_t VersionBuild; // firmware version
extern int32_t VersionAux;   // second version word
extern int32_t AppBegin;     // 24-bit; its high byte is the low byte of VersionAux
extern int32_t AppSize;
extern int32_t DlogBegin; // address of the data-logger directory
extern int32_t DlogLast;  // last address of the data logger
extern int32_t DlogSize;
extern int32_t DlogTable; // length of the logger directory in bytes
extern uint8_t DlogTableSize;
extern uint8_t Sets1; // bit 3: the instrument writes dates month first
extern uint8_t Sets2;
extern uint8_t Sets3;
extern uint8_t Sets4; // bit 7: measurement-mode option
extern uint8_t AppFlags;
extern uint8_t HardCfg;         // bit 7: the instrument has a clock
extern uint8_t BootLoaderFlags; // bit 7: the instrument runs its boot loader
extern int32_t Enables;         // capability bits (EnableSigned ... EnableUpgrade)
// Capability bits of Enables.
constexpr int32_t EnableSigned = 0x001;      // values in sign and magnitude
constexpr int32_t EnableDecimalsTag = 0x100; // logger data carry the decimals tag
constexpr int32_t EnableTwoWords = 0x200;    // logger values take two words
constexpr int32_t EnableLabMode = 0x400;
constexpr int32_t EnableUpgrade = 0x800;
extern uint8_t BattLevel;
extern uint8_t OneUnit; // index of the instrument's current unit
extern uint8_t TwoUnit;
extern uint8_t Lang; // the instrument's language number plus 1
extern uint8_t What; // measurement type code
extern uint8_t How;  // physical principle code
extern uint8_t Display;
extern uint8_t KeysX;
extern uint8_t KeysY;
// The last block failed its check word or ended at byte 43; the windows then leave the instrument
// alone.
extern bool DevInfoBad;

} // namespace LinkState
