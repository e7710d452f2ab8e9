/*
 * Turns fixture text into a SimFixture. Each line is stripped of its comment and blanks, and its
 * key is offered first to the logger plan, then to a table of numeric fields that range-check and
 * store the value. Parsing stops at the first bad line with a line-numbered message. Only after
 * every line is read is the logger built against the capability bits, and a build error refuses
 * the whole fixture.
 */
#include "SimFixture.h"

#include <QFile>
#include <QStringList>
#include <functional>
#include <map>

namespace {

// Makes a setter for one field: a value above max returns false and leaves the field untouched,
// else it is narrowed to the field's type; e.g. unit = 256 against max 0xFF fails as "bad value".
template <typename T> std::function<bool(SimFixture&, uint32_t)> Field(T SimFixture::*member, uint32_t max) {
    return [member, max](SimFixture& f, uint32_t value) {
        if (value > max) return false;
        f.*member = static_cast<T>(value);
        return true;
    };
}

// Built once on first use; its keys are lower case because parse lowercases each key before the
// lookup.
const std::map<QString, std::function<bool(SimFixture&, uint32_t)>>& Fields() {
    static const std::map<QString, std::function<bool(SimFixture&, uint32_t)>> fields = {
        {"model", Field(&SimFixture::model, 0xFFFF)},
        {"version", Field(&SimFixture::version, 0xFFFF)},
        {"version_aux", Field(&SimFixture::versionAux, 0xFFFF)},
        {"unit", Field(&SimFixture::unit, 0xFF)},
        {"language", Field(&SimFixture::language, 0xFF)},
        {"enables", Field(&SimFixture::enables, 0xFFFF)},
        {"hardcfg", Field(&SimFixture::hardCfg, 0xFF)},
        {"bootloader", Field(&SimFixture::bootLoader, 0xFF)},
        {"upgrade_mark", Field(&SimFixture::upgradeMark, 0xFFFFFF)},
        {"firmware_record", Field(&SimFixture::firmwareRecord, 0xFFFFFF)},
        {"sets1", Field(&SimFixture::sets1, 0xFF)},
        {"battery", Field(&SimFixture::battery, 0xFF)},
    };
    return fields;
}

// Decimal, or hexadecimal after a 0x or 0X prefix, fitting 32 bits; a text that does not convert,
// such as an empty value or "0x" alone, gives nothing.
std::optional<uint32_t> Number(const QString& text) {
    bool ok = false;
    const uint32_t value =
        text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

std::optional<SimFixture> SimFixture::parse(const QString& text, QString* error) {
    SimFixture fixture;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Everything from the first "#" on is dropped, so no value can contain a "#".
        const QString line = lines[i].section('#', 0, 0).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith("script.", Qt::CaseInsensitive)) continue; // the self-description's (SimScript)
        const auto fail = [&](const QString& why) {
            if (error) *error = QString("line %1: %2: %3").arg(i + 1).arg(why, lines[i].trimmed());
            return std::nullopt;
        };
        const int eq = line.indexOf('=');
        if (eq < 0) return fail("expected key = value");
        const QString key = line.left(eq).trimmed().toLower();
        QString why;
        // parseKey gives nothing for keys the logger does not own, true when it stored the value,
        // and false with the reason in why; only the nothing case falls through to the numeric
        // fields.
        if (const auto taken = fixture.logger.parseKey(key, line.mid(eq + 1).trimmed(), &why, i + 1)) {
            if (!*taken) return fail(why);
            continue;
        }
        const auto field = Fields().find(key);
        if (field == Fields().end()) return fail("unknown key");
        const std::optional<uint32_t> value = Number(line.mid(eq + 1).trimmed());
        if (!value || !field->second(fixture, *value)) return fail("bad value");
    }
    // The logger's items are checked once the whole fixture is read: how a reading is written
    // depends on the capability bits, which may come after the data lines.
    const SimLogger::Built built = SimLogger::build(fixture.logger, fixture.enables);
    if (!built.error.isEmpty()) {
        if (error) *error = built.error;
        return std::nullopt;
    }
    return fixture;
}

QString SimFixture::modelName() const {
    // The firmware's own names of the model families 1 to 4, and of every other family. The program
    // has a table of its own: the two may disagree, and a test then shows it.
    static constexpr const char* FamilyNames[5] = {"TV-10", "TV-20", "TV-30", "TV-40", "TV-0"};
    // Bit 15 is dropped; e.g. model 0x0105 gives family 1 and number 5, so "TV-10" followed by "5"
    // makes "TV-105", while family 0 or 5 to 127 takes the last entry, "TV-0".
    const unsigned family = (model >> 8) & 0x7Fu;
    const unsigned number = model & 0xFFu;
    return QLatin1String(FamilyNames[family >= 1 && family <= 4 ? family - 1 : 4]) + QString::number(number);
}

std::optional<SimFixture> SimFixture::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QString("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}
