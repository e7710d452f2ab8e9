#pragma once
// The statistics the windows show, as numbers: the six figures of the data window's statistics
// boxes (the current file's selection) and of the tools panel's statistics labels. They are kept
// in the unit they are in and made text only when shown, so a change of the display unit converts
// numbers, never texts. Each set announces its changes; the windows only show them.
#include "core/UnitManager.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

// Minimum, maximum, mean, range, standard deviation and count of one computation.
struct StatFigures {
    enum class Kind : uint8_t {
        Blank,   // nothing computed: the boxes are empty
        NoValue, // nothing counted
        Mixed,   // the values mixed units: nothing counted
        Values,
    };
    Kind kind = Kind::Blank;
    // Mixed only because the readings, all in one unit, are not in the linked instrument's unit
    // (instrumentUnit, an index of the unit table).
    bool notInstrumentUnit = false;
    uint8_t instrumentUnit = 0;
    std::array<double, 5> values{}; // minimum, maximum, mean, range, standard deviation
    int32_t count = 0;
    UnitManager::UnitDef unit; // the unit of the values, for their rounding and conversion
    bool asKept = false;       // a scan's points carry no unit: shown as they are, in any display unit

    // The six texts shown: the values rounded as the unit shows them, the count as " n"; the
    // no-value or mixed-units text in all six; six empty texts when blank.
    std::array<QString, 6> texts() const;
    // Why the boxes show the mixed-units text (empty for any other kind): the readings hold
    // different units, or they are converted away from the linked instrument's unit.
    QString why() const;
    // The same figures in unit `to`; a spread (range, standard deviation) converts by the scale of
    // the conversion alone. Figures that hold no values stay as they are.
    StatFigures convertedTo(const UnitManager::UnitDef& to) const;
    // The figures as the display unit `display` shows them (null: none): converted when both units
    // take part in conversions and differ, else as they are.
    StatFigures shownIn(const UnitManager::UnitDef* display) const;
};

class ShownStatistics : public QObject {
    Q_OBJECT
public:
    // The workspace owns the program's shown statistics (Workspace::statistics()).
    ShownStatistics() = default;

    const StatFigures& selection() const { return selection_; }
    const StatFigures& panel() const { return panel_; }
    // The figures of a computation, shown in the display unit (CurUnit) like the limits and every
    // statistic shown.
    void setSelection(const StatFigures& figures);
    void setPanel(const StatFigures& figures);
    // Both sets in another display unit, converted from the figures as computed: switching units
    // and back shows the same figures again.
    void convertTo(const UnitManager::UnitDef& to);
    // Whether the tools panel shows the alarm zones of the selection (its analysis group's zone
    // page): the data window then counts the zones with each selection's figures.
    bool zonesWanted() const { return zonesWanted_; }
    void setZonesWanted(bool on) { zonesWanted_ = on; }
    // Nothing shown (start-up, tests); the mixed-units text is UnitManager::MixedUnitsText().
    void Reset();

signals:
    void selectionChanged();
    void panelChanged();

private:
    StatFigures selection_;
    StatFigures panel_;
    StatFigures selectionComputed_; // as computed, in their own unit
    StatFigures panelComputed_;
    bool zonesWanted_ = false;
};
