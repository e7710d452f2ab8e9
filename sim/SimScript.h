#pragma once
// The simulated instrument's description of itself: what its self-description script says, and the
// RAM and non-volatile memory the script points into. The encoder here writes the script and the
// memory from the instrument's side; it shares nothing with the program's parser.
//
// The description has defaults for a whole instrument and is changed by "script." lines of the
// fixture file (texts with "|" between list entries, fields with "," between them):
//
//   script.model = TV-105                     # model name (by default the one of the fixture's
//                                             # model code, SimFixture::modelName)
//   script.level = 2                          # level code of the variant
//   script.level_text = Pro|Profi             # variant text, one per language
//   script.level_names = Basic|Standard|Pro   # level-name list
//   script.unit = µm, Micrometre|Mikrometer, 1, 9000, 0, 60000, 3, 0x86   # first one replaces the
//                 # defaults: symbol, names, decimals, threshold, min, max, conversion id, exponent
//   script.marker0 = Start|Stop               # names of the group-0 markers (no blanks)
//   script.marker1 = ZoneA|ZoneB              # names of the group-1 markers (no blanks)
//   script.param = Probe, 0, Normal|Rough     # first one replaces the defaults: name, unit index
//                                             # (- for none), names of its argument values
//   script.extension = tvd                    # data-file extension
//   script.scan_label = Scan                  # label of scan cells
//   script.graph_bits = 0x0003
//   script.grid_bits = 0x2000
//   script.units_file = basics.uni
//   script.made = 2024-05-17 10:20:30         # manufacturing date of the information block
//   script.info = 22, 12345                   # another cell 22..32 of the information block
//   script.labkey = Zero, 0x11                # first one replaces the defaults: name, key code
//   script.languages = 1|2                    # language codes the instrument offers
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

struct SimScriptDescription {
    struct Unit {
        QString symbol;
        QStringList names; // one per language
        uint8_t decimals = 0;
        uint16_t threshold = 0;
        uint16_t min = 0;
        uint16_t max = 0;
        uint8_t convId = 255;
        uint8_t exponent = 0; // bits 0..6 the power of ten, bit 7 negative
        uint8_t aux = 0;
    };
    struct Param {
        QString name;
        int unit = -1; // index into units, -1 for none
        QStringList valueNames;
    };
    struct LabKey {
        QString name;
        int32_t code = 0;
    };
    // One variable of the script, at (group, tag), of the given value type 0..31. Numbers are given
    // as the instrument holds them (negative ones in two's complement), texts as texts, dates as
    // date-times, blocks (types 5, 14, 24) as their bytes.
    using Value = std::variant<int64_t, QString, QDateTime, QByteArray, QStringList>;
    struct Var {
        uint8_t group = 4;
        uint8_t tag = 0;
        uint8_t type = 0;
        Value value;
        uint32_t addr = 0; // RAM address of types 10..18
    };

    QString model = QStringLiteral("TV-105");
    uint8_t level = 2;
    QStringList levelText = {QStringLiteral("Pro"), QStringLiteral("Profi")};
    QStringList levelNames = {QStringLiteral("Basic"), QStringLiteral("Standard"), QStringLiteral("Pro")};
    std::vector<Unit> units;
    QStringList markers0 = {QStringLiteral("Start"), QStringLiteral("Stop")};
    QStringList markers1 = {QStringLiteral("ZoneA"), QStringLiteral("ZoneB")};
    std::vector<Param> params;
    QString extension = QStringLiteral("tvd");
    QString scanLabel = QStringLiteral("Scan");
    uint16_t graphBits = 0x0003;
    uint16_t gridBits = 0x2000;
    QString unitsFile = QStringLiteral("basics.uni");
    uint16_t alarmHigh = 1500;
    uint16_t alarmLow = 500;
    QDateTime made = QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30), Qt::UTC);
    // Cells (0, 22) .. (0, 32) of the information block, by cell number - 21 (index 8, cell 29, unused).
    std::array<uint32_t, 12> info = {0, 12345, 3, 7, 1, 100000, 0xFFFFFFFF, 42, 0, 0x0203, 0x0104, 9};
    std::vector<LabKey> labKeys;
    std::vector<uint8_t> languages = {1, 2};
    std::vector<Var> vars; // one of every value type in group 4, tag = type
    // The instrument's gain variables (its second list of live variables): name and 16-bit value,
    // kept in RAM at addr (not 0).
    struct Gain {
        QString name;
        uint16_t value = 0;
        uint16_t addr = 0;
    };
    std::vector<Gain> gains;

    SimScriptDescription();

    // Takes one "script." line of a fixture (key without the prefix); false with the reason on a bad
    // value or an unknown key.
    bool take(const QString& key, const QString& value, QString* why = nullptr);
    // Reads the "script." lines of a fixture text, ignoring every other line.
    static std::optional<SimScriptDescription> parse(const QString& text, QString* error = nullptr);

private:
    // The first unit, parameter or lab key of a fixture replaces the defaults; later ones add to it.
    bool unitsTaken_ = false;
    bool paramsTaken_ = false;
    bool keysTaken_ = false;
};

// The script and the memory images of an instrument.
struct SimScriptImage {
    // The description's part of non-volatile memory: banks 12..15, above every bank a firmware image
    // can address (0..8) and above the logger, so an upgrade leaves the description whole.
    static constexpr uint32_t FarBase = 0xC0000;
    static constexpr uint32_t FarSize = 0x40000;
    std::vector<uint8_t> script;
    std::vector<uint8_t> ram;
    std::vector<uint8_t> far; // from FarBase on
};

// Writes the description as the instrument holds it.
SimScriptImage EncodeScript(const SimScriptDescription& description);

class SimCommands;
// Gives the instrument the script and loads its memory with the images.
void InstallScript(SimCommands& commands, const SimScriptImage& image);
