// The parsing half of the Bluetooth link: a transfer text into the device tables, the logger
// directory and the word buffer BlueWords.
//
// Every index the text can set is checked before use: at most DeviceDir's 101 file headers, at most
// BlueWords' 32,801 words, item letters within their tables, value names of parameters 0..7 only.
// What lies beyond is ignored. Numbers that become thresholds or table values must be finite and in
// range, else the old value stays.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "platform/Basic.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Bluetooth {

namespace {

const char* const Greeting = "BLUE2KTV!";
const char* const FileHeader = "KLV";
const char* const ListEnd = ":";
constexpr int ListLength = 16;
constexpr int ValueNameRows = 8; // ParamValueName has rows for parameters 0..7
constexpr int Marker0Count = 13; // &HFFC3 + 0..12; higher ones would read as unit selections
constexpr int32_t NoUnitLead = 65534;
constexpr int32_t WordTime = 0xFFFC;
constexpr int32_t WordDate = 0xFFFD;
constexpr int32_t WordLineParam = 0xFFFE;
constexpr int32_t WordEnd = 0xFFFF;
constexpr int32_t WordMarker0 = 0xFFC3;

// What a transfer that stopped early tells (numbers of the language table).
constexpr int TextTransferTitle = Txt::BluetoothTransferTitle;
constexpr int TextNoFileArrived = Txt::BluetoothNoFileArrived;
constexpr int TextFileCut = Txt::BluetoothFileCut;
constexpr int TextSendAgain = Txt::BluetoothSendAgain;

constexpr int TextExcess = Txt::InstrumentSentTooMuch;

QString Blank() {
    return QStringLiteral(" ");
}
QString Amp() {
    return QStringLiteral("&");
}

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A whole number from a double, when it is finite and fits 32 bits.
std::optional<int32_t> WholeNumber(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = Basic::RoundHalfEven(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(r);
}

// The number at the start of a text (blanks, a sign, digits, a decimal point and digits), rounded to
// a whole number, halves to even; 0 when the text starts with no number; nothing when it does not fit
// 32 bits.
std::optional<int32_t> LeadingNumber(const QString& text) {
    return WholeNumber(Basic::LeadingNumber(text));
}

// A number typed in the locale's way, when it is one and finite.
std::optional<double> LocaleNumber(const QString& text) {
    const std::optional<double> v = Basic::LocaleTextToNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// A token of the digits 0 to 9, "+" and "-" only.
bool IsNumberToken(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t) {
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

bool IsDigits(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t) {
        if (!(c.unicode() >= '0' && c.unicode() <= '9')) return false;
    }
    return true;
}

// A whole number written as an optional sign and digits; nothing for anything else (1-2, a lone
// sign) or a number beyond 32 bits.
std::optional<int32_t> SignedInteger(const QString& t) {
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// The position of the first entry equal to text (ignoring case), among the first count entries.
template <class List> std::optional<int> FindName(const List& list, const QString& text, int count = 16) {
    for (int u = 0; u < count && u < static_cast<int>(list.size()); ++u) {
        if (SameText(list[u], text)) return u;
    }
    return std::nullopt;
}

class TransferParser {
public:
    void run();

private:
    void tag(const QString& t);
    void tagH(QChar item);
    void tagS(QChar item);
    void tagF(QChar item);
    void tagE(QChar item);
    void threshold(int caption, int cfg, int derived, double factor);
    void unitRecord(UnitManager::UnitDef& unit);
    void readList(std::array<QString, 16>* list);
    void readUnitList();
    void header();
    void endFile();
    void number(const QString& t);
    void firstParameter();
    void nameLookups(QString t);
    bool dataKeyword(const QString& upper);
    void append(int32_t word);

    QString kw[6];
    QString field[5];
    int32_t files = 0;       // file headers met (k)
    int32_t i = 0;           // write index into BlueWords
    int32_t headerIndex = 0; // i at the current file's header
    int current = -1;        // DeviceDir entry of the current file, -1 none (or one beyond 100)
    bool closed = false;     // the current file's end keyword came
    int32_t score = 0;       // the greeting adds 1000, each header 1
    bool excess = false;     // files or words beyond the tables were left out
};

void TransferParser::append(int32_t word) {
    if (i >= BlueWordCount) {
        excess = true;
        return;
    }
    Bluetooth::Get().BlueWords[static_cast<size_t>(i)] = word;
    ++i;
}

void TransferParser::run() {
    DevScript::ClearScript();
    Bluetooth::Get().BlueFlags &= ~0x8000;
    Bluetooth::Get().BluePos = 1;
    Bluetooth::Get().BlueNextWord = 0;
    const int32_t length =
        static_cast<int32_t>(std::min<qsizetype>(Bluetooth::Get().BlueText.size(), INT32_MAX - 1));
    while (Bluetooth::Get().BluePos < length) {
        const QString t = NextToken(Blank());
        if (t.isEmpty()) continue;
        const QString upper = t.toUpper();
        if (upper.startsWith(QLatin1String("DEV_"))) {
            tag(upper);
        } else if (upper == QLatin1String(Greeting)) {
            Bluetooth::Get().BlueFlags |= 0x8000;
            score += 1000;
        } else if (upper == QLatin1String(FileHeader)) {
            header();
        } else if (dataKeyword(upper)) {
        } else if (upper == DevTables::Get().ParamName2[0].toUpper() + QLatin1Char('=')) {
            firstParameter();
        } else if (upper == kw[5]) {
            endFile();
        } else if (IsNumberToken(t)) {
            number(t);
        } else {
            nameLookups(t);
        }
    }
    // A text that ends inside a file (a burst cut short) keeps the words that came.
    const bool cutInFile = current >= 0 && !closed;
    if (cutInFile) LoggerDirectory::Get().DeviceDir[static_cast<size_t>(current)].Size = i - headerIndex;
    if (excess) {
        General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText()[TextTransferTitle],
                            LanguageManager::LangText()[TextExcess]);
    }
    // A transfer that stopped early (the instrument out of reach) is told: an empty or short list
    // alone does not say that files are missing.
    const auto& t = LanguageManager::LangText();
    if (score >= 1000 && files == 0) {
        General::ShowNotice(General::MessageKind::Warning, t[TextTransferTitle],
                            t[TextNoFileArrived] + QStringLiteral("\r\n") + t[TextSendAgain]);
    } else if (score > 1000 && cutInFile) {
        General::ShowNotice(General::MessageKind::Warning, t[TextTransferTitle],
                            t[TextFileCut] + QStringLiteral("\r\n") + t[TextSendAgain]);
    }
    // Without the greeting and a file header what the tags filled stays and the file list stays empty.
    if (score <= 1000) return;
    LoggerDirectory::Get().DeviceFileCount = static_cast<int16_t>(std::min(files, MaxFileHeaders));
    // The reception that holds the text rewrites the status bar when it is done.
    DualComm::Get().BlueState = 1;
    emit Notices::get().transferDone();
}

// "DEV_" tags: the fifth character names the group, the sixth the item.
void TransferParser::tag(const QString& t) {
    const QChar group = t.size() > 4 ? t[4] : QChar();
    const QChar item = t.size() > 5 ? t[5] : QChar();
    const char16_t g = group.unicode();
    const char16_t c = item.unicode();
    switch (g) {
    case 'H':
        tagH(item);
        break;
    case 'S':
        tagS(item);
        break;
    case 'F':
        tagF(item);
        break;
    case 'P':
        if (c >= 'A' && c <= 'D') {
            DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::OwnerData + (c - 'A')].Value =
                NextToken(Amp()).trimmed();
        }
        break;
    case 'D':
        if (c >= 'A' && c <= 'D') NextToken(Blank());
        break;
    case 'A':
        if (c >= 'A' && c <= 'F') {
            const int row = 7 + (c - 'A');
            Bluetooth::Get().DevConfigTagCaption[row] = NextToken(Amp());
            Bluetooth::Get().DevConfigCaption[row] = NextToken(Amp());
        }
        break;
    case 'U':
        if (c >= 'A' && c <= 'P') unitRecord(UnitManager::Units()[c - 'A']);
        break;
    case 'E':
        tagE(item);
        break;
    default:
        break; // other groups are not the program's
    }
}

void TransferParser::tagH(QChar item) {
    const char16_t c = item.unicode();
    auto text = [](int tagNo, const QString& value) {
        DevScript::DevVarRec& rec = DevTables::Get().DevVar[DevGroup::Identity][tagNo];
        rec.Value = value;
        rec.Type = 23;
    };
    if (c == 'A') {
        text(16, NextToken(Blank()));
    } else if (c == 'B') {
        text(18, NextToken(Blank()));
    } else if (c == 'C') {
        DevScript::DevVarRec& rec = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber];
        const std::optional<double> v = LocaleNumber(NextToken(Blank()));
        const std::optional<int32_t> serial = v ? WholeNumber(*v) : std::nullopt;
        rec.Value = serial ? *serial : DevScript::NoValue;
        rec.Type = 23;
    } else if (c == 'D') {
        text(19, NextToken(Amp()));
    } else if (c >= '0' && c <= '5') {
        kw[c - '0'] = NextToken(Blank()).toUpper();
    }
}

void TransferParser::threshold(int caption, int cfg, int derived, double factor) {
    Bluetooth::Get().DevConfigCaption[caption] = NextToken(Blank());
    const std::optional<double> v = LocaleNumber(Bluetooth::Get().DevConfigCaption[caption]);
    if (!v) return;
    const float value = static_cast<float>(*v);
    const float second = static_cast<float>(static_cast<double>(value) * factor);
    if (!std::isfinite(value) || !std::isfinite(second)) return;
    // Announced at once, so that every box shows the limits that colour the grid, whether or not the
    // transfer goes on to the reference. They are numbers of the instrument's unit, which the unit
    // selector names once the transfer is taken over.
    AlarmLimits::get().setInstrumentValue(cfg, value);
    if (derived >= 0) AlarmLimits::get().setInstrumentValue(derived, second);
}

void TransferParser::tagS(QChar item) {
    switch (item.unicode()) {
    case 'A':
        Bluetooth::Get().DevConfigCaption[0] = NextToken(Blank());
        break;
    case 'B':
        Bluetooth::Get().DevConfigCaption[0] = Bluetooth::Get().DevConfigCaption[0] + QStringLiteral(" (") +
                                               NextToken(Blank()) + QLatin1Char(')');
        break;
    case 'C':
        threshold(1, 0, 2, 1.2);
        break;
    case 'D':
        threshold(2, 1, 3, 0.8);
        break;
    case 'E':
        threshold(3, 4, -1, 1.0);
        emit Notices::get().thresholdsChanged();
        break;
    case 'F':
    case 'G':
    case 'H':
        Bluetooth::Get().DevConfigCaption[4 + (item.unicode() - 'F')] = NextToken(Blank());
        break;
    default:
        break;
    }
}

void TransferParser::tagF(QChar item) {
    const char16_t c = item.unicode();
    if (c < 'A' || c > 'D') return; // FE is recognised and reads nothing
    const std::optional<int32_t> v = LeadingNumber(NextToken(Amp()));
    if (!v) return;
    const int32_t word = *v & 0xFFFF;
    if (c == 'A') {
        LinkState::Get().Enables = word;
    } else if (c == 'B') {
        if (*v >= 0 && *v <= 255) LinkState::Get().HardCfg = static_cast<uint8_t>(*v);
    } else {
        DevTables::Get().DevVar[DevGroup::Data][c == 'C' ? DataTag::GridBits : DataTag::GraphBits].Value =
            word;
    }
}

void TransferParser::tagE(QChar item) {
    const char16_t c = item.unicode();
    if (c >= '0' && c <= '9') {
        // Parameters 8 and 9 have no value-name rows: their list is read and dropped.
        const int row = c - '0';
        readList(row < ValueNameRows ? &DevTables::Get().ParamValueName[row] : nullptr);
    } else if (c == 'A') {
        readList(&DevTables::Get().ParamName2);
    } else if (c == 'B') {
        readUnitList();
    } else if (c == 'C') {
        readList(&DevTables::Get().ParamName0);
    } else if (c == 'D') {
        readList(&DevTables::Get().ParamName1);
    }
}

void TransferParser::unitRecord(UnitManager::UnitDef& unit) {
    unit.InUse = true;
    auto number = [] { return LeadingNumber(NextToken(QStringLiteral("&"))); };
    auto byte = [&](uint8_t& field) {
        const std::optional<int32_t> v = number();
        if (v && *v >= 0 && *v <= 255) field = static_cast<uint8_t>(*v);
    };
    if (const std::optional<int32_t> v = number()) unit.Decimals = static_cast<uint8_t>(*v & 0x7F);
    for (int32_t* field : {&unit.Threshold, &unit.Min, &unit.Max}) {
        if (const std::optional<int32_t> v = number()) *field = *v;
    }
    unit.Symbol = NextToken(Amp());
    unit.Name = NextToken(Amp());
    byte(unit.AuxByte);
    byte(unit.ConvId);
    byte(unit.Exponent);
}

void TransferParser::readList(std::array<QString, 16>* list) {
    int n = 0;
    for (; n < ListLength; ++n) {
        const QString v = NextToken(Amp());
        if (v == QLatin1String(ListEnd)) return;
        if (list) (*list)[n] = v;
        if (Bluetooth::Get().BluePos >= Bluetooth::Get().BlueText.size())
            return; // the text ended inside the list
    }
    NextToken(Amp()); // the value after a full list, ":" or not
}

void TransferParser::readUnitList() {
    for (int l = 0; l < ListLength; ++l) {
        const QString lead = NextToken(Amp());
        if (lead == QLatin1String(ListEnd)) return;
        UnitManager::UnitDef& unit = UnitManager::ParamUnits()[l];
        if (LeadingNumber(lead) == NoUnitLead) {
            unit.InUse = false;
        } else {
            unitRecord(unit);
        }
        if (Bluetooth::Get().BluePos >= Bluetooth::Get().BlueText.size()) return;
    }
    NextToken(Amp());
}

void TransferParser::header() {
    for (QString& f : field) {
        const QString v = NextToken(Blank());
        if (!v.isEmpty()) f = v;
    }
    ++score;
    ++files;
    if (files > MaxFileHeaders) {
        // DeviceDir has no entry for it: the file and its words are left out.
        current = -1;
        excess = true;
        return;
    }
    current = files - 1;
    closed = false;
    GridShared::FileInfoRec& e = LoggerDirectory::Get().DeviceDir[static_cast<size_t>(current)];
    e.InUse = true;
    e.Name = field[2];
    e.DateText = HeaderDateText(field[3], field[4]);
    e.RowLabelFirst = 1;
    e.RowLabelStep = 1;
    e.Start = Bluetooth::Get().BlueNextWord;
    headerIndex = i;
}

void TransferParser::endFile() {
    // An end keyword before any header, or of a file left out, closes nothing.
    if (current < 0) return;
    LoggerDirectory::Get().DeviceDir[static_cast<size_t>(current)].Size = i - headerIndex;
    closed = true;
    append(WordEnd);
    append(WordEnd);
    Bluetooth::Get().BlueNextWord = i;
}

// Data words are kept only for a file the directory holds.
bool TransferParser::dataKeyword(const QString& upper) {
    const auto is = [&](int n) { return upper == kw[n] + QLatin1Char('='); };
    const auto put = [&](int32_t word) {
        if (files == 0 || current >= 0) append(word);
    };
    if (is(0)) {
        NextToken(Blank());
        put(DevScript::WordRowStart);
    } else if (is(2)) {
        const QString v = NextToken(Blank());
        put(WordTime);
        put(PackTime(v));
    } else if (is(3)) {
        const QString v = NextToken(Blank());
        put(WordDate);
        put(PackDate(v));
    } else if (is(1)) {
        const QString v = NextToken(Blank());
        if (const std::optional<int> n = FindName(
                [] {
                    std::array<QString, 16> symbols;
                    for (int u = 0; u < 16; ++u) symbols[u] = UnitManager::Units()[u].Symbol;
                    return symbols;
                }(),
                v)) {
            put(DevScript::WordUnitSelect + *n);
        }
    } else if (is(4)) {
        const std::optional<double> v = LocaleNumber(NextToken(Blank()));
        const std::optional<int32_t> p = v ? WholeNumber(*v) : std::nullopt;
        if (p && *p >= 1) {
            put(WordLineParam);
            put(*p);
        }
    } else {
        return false;
    }
    return true;
}

void TransferParser::number(const QString& t) {
    if (files > 0 && current < 0) return;
    const std::optional<int32_t> parsed = SignedInteger(t);
    if (!parsed) return;
    const int32_t v = *parsed;
    if (!(LinkState::Get().Enables & DevCommands::EnableTwoWords)) {
        append(v);
        return;
    }
    // The two-word form: 30 bits, negative numbers counted down from &H3FFFFFFF as the logger
    // keeps them, so a number decodes to itself.
    const int64_t magnitude = std::abs(static_cast<int64_t>(v));
    const int64_t n = v < 0 ? 0x3FFFFFFF - magnitude : v;
    append(static_cast<int32_t>((n >> 16) & 0x3FFF));
    append(static_cast<int32_t>(n & 0xFFFF));
}

void TransferParser::firstParameter() {
    const QString v = NextToken(Blank()).toUpper();
    const auto& names = DevTables::Get().ParamValueName[0];
    for (int u = 0; u < ListLength; ++u) {
        if (names[u].isEmpty()) return; // no value of that name
        if (names[u].toUpper() == v) {
            if (files == 0 || current >= 0) {
                append(DevScript::WordParam);
                append(u);
            }
            return;
        }
    }
}

void TransferParser::nameLookups(QString t) {
    const bool kept = files == 0 || current >= 0;
    const QString name = t.left(t.size() - 1);
    if (const std::optional<int> m = FindName(DevTables::Get().ParamName2, name)) {
        if (kept) append(DevScript::WordParam + *m);
        const QString v = NextToken(Blank());
        if (!v.isEmpty() && kept) {
            if (IsDigits(v)) {
                if (const std::optional<int32_t> arg = SignedInteger(v)) append(*arg);
            } else if (*m < ValueNameRows) {
                if (const std::optional<int> u = FindName(DevTables::Get().ParamValueName[*m], v)) append(*u);
            }
        }
        t = v;
    }
    if (t.isEmpty() || !kept) return;
    if (const std::optional<int> u = FindName(DevTables::Get().ParamName0, t, Marker0Count)) {
        append(WordMarker0 + *u);
    }
    if (const std::optional<int> u = FindName(DevTables::Get().ParamName1, t)) {
        append(DevScript::WordMarker1 + *u);
    }
}

} // namespace

QString HeaderDateText(const QString& date, const QString& time) {
    // A file's date reads the same whichever link brought it: the date and time of the header, in
    // the instrument's forms dd/mm/yy and h:mm, become the text a logger directory entry gets.
    static const QRegularExpression dateForm(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    static const QRegularExpression timeForm(QStringLiteral("^\\d?\\d:\\d\\d$"));
    if (!dateForm.match(date).hasMatch() || !timeForm.match(time).hasMatch())
        return date + QLatin1Char(' ') + time;
    const int64_t packed = static_cast<int64_t>(PackDate(date)) * 65536 + PackTime(time);
    return DevScript::DateTimeText(General::PackedToDate(packed));
}

void ParseTransfer() {
    TransferParser parser;
    parser.run();
}

int32_t PackDate(const QString& text) {
    const int32_t day = LeadingNumber(text.mid(0, 2)).value_or(0);
    const int32_t month = LeadingNumber(text.mid(3, 2)).value_or(0);
    const int32_t year = LeadingNumber(text.mid(6, 2)).value_or(0);
    return (day & 31) * 2048 + (month & 15) * 128 + (year & 127);
}

int32_t PackTime(const QString& text) {
    const int32_t minute = LeadingNumber(text.right(2)).value_or(0);
    const int32_t hour = LeadingNumber(text.size() == 5 ? text.left(2) : text.left(1)).value_or(0);
    return (hour & 31) * 256 + (minute & 63);
}

} // namespace Bluetooth
