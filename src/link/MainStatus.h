#pragma once
// The texts of the main window's status panels, from the link and instrument state.
#include "core/TextNumbers.h"

#include <QString>
#include <optional>

namespace MainStatus {

// Panel 2 while the Bluetooth port is closed, by the program or because its device vanished.
constexpr int TextBluetoothClosed = Txt::BluetoothClosed;
constexpr int TextBluetoothLost = Txt::BluetoothLost;

// Panel 0 names the link, panel 1 the instrument, panel 2 the Bluetooth reception state; an empty
// optional leaves the panel as it is.
struct PanelTexts {
    std::optional<QString> link;
    std::optional<QString> instrument;
    std::optional<QString> bluetooth;
};
PanelTexts StatusPanelTexts();

// The instrument's model text (device variable 0,16) and variant text (0,18); present is false when
// the instrument described no model.
struct InstrumentModel {
    bool present = false;
    QString model;
    QString variant;
};
InstrumentModel CurrentModel();

void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // Text between the instrument's model and its variant.
    QString ModelNameSep;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace MainStatus
