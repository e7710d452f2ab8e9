#pragma once
// Names of the device-variable cells DevVar[group][tag] that the program reads or writes. A cell is
// named by its group (DevGroup) and its tag within that group (<Group>Tag): the model name is
// DevVar[DevGroup::Identity][IdentityTag::Model]. The names are the numbers the instrument's script
// gives the cells, so nothing of the table or of the script changes.

namespace DevGroup {
inline constexpr int Identity = 0; // what the instrument is: model, variant, information block
inline constexpr int Settings = 1; // the instrument's own settings and owner data
inline constexpr int Data = 2;     // how the instrument's data are shown and stored
inline constexpr int Lab = 3;      // lab-mode display words
} // namespace DevGroup

namespace IdentityTag {
inline constexpr int InfoBlock = 1;    // the information block, spread over tags 21 to 32
inline constexpr int Model = 16;       // model name
inline constexpr int Level = 17;       // level code of the model variant (&H80: special)
inline constexpr int Variant = 18;     // model-variant (level) text
inline constexpr int Description = 19; // description text of a Bluetooth transfer
inline constexpr int MadeOn = 21;      // date of manufacture
inline constexpr int SerialNumber = 22;
inline constexpr int ProcessorRevision = 23;
inline constexpr int ApplicationRevision = 24;
inline constexpr int TickScale = 30; // scale of the auto-off counter
} // namespace IdentityTag

namespace SettingsTag {
inline constexpr int FirmwareDate = 16;
inline constexpr int HighAlarm = 17; // the instrument's alarm thresholds, raw
inline constexpr int LowAlarm = 18;
inline constexpr int Reference = 19; // differential reference, raw
inline constexpr int AutoOff = 20;   // auto-off counter
inline constexpr int Keyboard = 21;  // keyboard counter
inline constexpr int OwnerData = 23; // owner data, four texts: tags 23 to 26
inline constexpr int UnitsFile = 28; // name of the units file
} // namespace SettingsTag

namespace DataTag {
inline constexpr int FileExtension = 16;  // extension of the instrument's data files
inline constexpr int ScanLabel = 17;      // label of scan cells
inline constexpr int GraphBits = 18;      // graph option bits
inline constexpr int GridBits = 19;       // grid option bits: &H2000 rotated, &H8000 letter labels
inline constexpr int MarkerNames0 = 0x80; // list: names of the group-0 markers
} // namespace DataTag

namespace LabTag {
inline constexpr int PanelOne = 19; // what the lab mode's first value panel shows
inline constexpr int PanelTwo = 22; // the same for the second panel
} // namespace LabTag
