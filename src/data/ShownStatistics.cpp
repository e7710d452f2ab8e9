/*
 * StatFigures holds one computation's figures and turns them into texts or into another unit.
 * ShownStatistics keeps each set twice: as computed, and as shown in the display unit. The shown
 * set is always derived from the computed one, and a signal follows each change.
 */
#include "data/ShownStatistics.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "platform/Basic.h"

std::array<QString, 6> StatFigures::texts() const {
    std::array<QString, 6> out;
    switch (kind) {
    case Kind::Blank:
        break;
    case Kind::NoValue:
        out.fill(UnitManager::NoValueText());
        break;
    case Kind::Mixed:
        out.fill(UnitManager::MixedUnitsText());
        break;
    case Kind::Values:
        // The five values fill texts 0..4, and the count fills text 5.
        for (size_t k = 0; k < values.size(); ++k)
            out[k] =
                Basic::LocaleNumberText(UnitManager::RoundForDisplay(static_cast<float>(values[k]), unit));
        out[5] = QStringLiteral(" ") + QString::number(count);
        break;
    }
    return out;
}

QString StatFigures::why() const {
    if (kind != Kind::Mixed) return {};
    if (!notInstrumentUnit) return LanguageManager::LangText()[Txt::MixedUnitsNotCounted];
    const UnitManager::UnitDef* unit = UnitManager::UnitAt(instrumentUnit);
    return LanguageManager::TextWith(Txt::ConvertedAwayNotCounted, {unit ? unit->Name.trimmed() : QString()});
}

StatFigures StatFigures::convertedTo(const UnitManager::UnitDef& to) const {
    if (kind != Kind::Values) return *this;
    StatFigures out = *this;
    const auto convert = [&](double v) {
        return static_cast<double>(UnitManager::ConvertValue(unit, to, static_cast<float>(v)));
    };
    // An offset (as between degrees Celsius and Fahrenheit) does not move a spread.
    const double offset = convert(0.0);
    for (size_t k = 0; k < 3; ++k) out.values[k] = convert(values[k]);
    for (size_t k = 3; k < 5; ++k) out.values[k] = convert(values[k]) - offset;
    out.unit = to;
    return out;
}

StatFigures StatFigures::shownIn(const UnitManager::UnitDef* display) const {
    if (kind != Kind::Values || asKept || !display || !display->InUse) return *this;
    // A ConvId of 254 or more on either side takes no part in conversion, so the figures stay as
    // they are.
    const bool convertible = unit.ConvId < 254 && display->ConvId < 254;
    // The same ConvId and Exponent would convert to itself, so no conversion runs.
    const bool same = unit.ConvId == display->ConvId && unit.Exponent == display->Exponent;
    return convertible && !same ? convertedTo(*display) : *this;
}

void ShownStatistics::setSelection(const StatFigures& figures) {
    selectionComputed_ = figures;
    // UnitAt may give null, and shownIn then leaves the figures as computed.
    selection_ = figures.shownIn(UnitManager::UnitAt(UnitManager::CurUnit()));
    emit selectionChanged();
}

void ShownStatistics::setPanel(const StatFigures& figures) {
    panelComputed_ = figures;
    panel_ = figures.shownIn(UnitManager::UnitAt(UnitManager::CurUnit()));
    emit panelChanged();
}

void ShownStatistics::convertTo(const UnitManager::UnitDef& to) {
    // Figures converted before would be rounded twice: the computed ones are converted.
    selection_ = selectionComputed_.shownIn(&to);
    emit selectionChanged();
    panel_ = panelComputed_.shownIn(&to);
    emit panelChanged();
}

// No signal is emitted, and the windows read the empty sets when they next show them.
void ShownStatistics::Reset() {
    selection_ = {};
    panel_ = {};
    selectionComputed_ = {};
    panelComputed_ = {};
    zonesWanted_ = false;
}
