#pragma once
// The link the user chose and the identity of the instrument on it (LinkState::Values). The
// configuration, the texts, the units, the data files and the graphs read these without depending on
// the link (LinkState::Get(), the values of the installed instrument, core/Instrument.h); the link
// object holds them and fills them. Only plain values, so this header includes nothing of the
// program.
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

// Capability bits of Enables.
constexpr int32_t EnableSigned = 0x001;      // values in sign and magnitude
constexpr int32_t EnableDecimalsTag = 0x100; // logger data carry the decimals tag
constexpr int32_t EnableTwoWords = 0x200;    // logger values take two words
constexpr int32_t EnableLabMode = 0x400;
constexpr int32_t EnableUpgrade = 0x800;

struct Values {
    // The link.

    int16_t Transport = LinkType::Usb; // a LinkType; anything but Usb uses the serial path
    int16_t ComPort = 0;               // RS-232 port number, 0 none
    int16_t BluePort = 0;              // Bluetooth serial port number, 0 none
    bool TermPcFormat = false;  // text receiver in the PC format (38400 baud), else paper format (9600)
    bool Connected = false;     // an instrument is linked
    bool FileDevLoaded = false; // a data file has been read (its instrument is known)

    // The identity block (the 64-byte reply of GetDeviceInfo and the first reply of ReadScript), as
    // last decoded.
    int32_t ScriptSize = 0;   // length of the self-description script in bytes
    int32_t ModelCode = 0;    // bits 8..14 the model family, bits 0..7 the model number
    int32_t VersionBuild = 0; // firmware version
    int32_t VersionAux = 0;   // second version word
    int32_t AppBegin = 0;     // 24-bit; its high byte is the low byte of VersionAux
    int32_t AppSize = 0;
    int32_t DlogBegin = 0; // address of the data-logger directory
    int32_t DlogLast = 0;  // last address of the data logger
    int32_t DlogSize = 0;
    int32_t DlogTable = 0; // length of the logger directory in bytes
    uint8_t DlogTableSize = 0;
    uint8_t Sets1 = 0; // bit 3: the instrument writes dates month first
    uint8_t Sets2 = 0;
    uint8_t Sets3 = 0;
    uint8_t Sets4 = 0; // bit 7: measurement-mode option
    uint8_t AppFlags = 0;
    uint8_t HardCfg = 0;         // bit 7: the instrument has a clock
    uint8_t BootLoaderFlags = 0; // bit 7: the instrument runs its boot loader
    int32_t Enables = 0;         // capability bits (EnableSigned ... EnableUpgrade)
    uint8_t BattLevel = 0;
    uint8_t OneUnit = 0; // index of the instrument's current unit
    uint8_t TwoUnit = 0;
    uint8_t Lang = 0; // the instrument's language number plus 1
    uint8_t What = 0; // measurement type code
    uint8_t How = 0;  // physical principle code
    uint8_t Display = 0;
    uint8_t KeysX = 0;
    uint8_t KeysY = 0;
    // The last block failed its check word or ended at byte 43; the windows then leave the instrument
    // alone.
    bool DevInfoBad = false;
};

// The values of the installed instrument (core/Instrument.h).
Values& Get();

} // namespace LinkState
