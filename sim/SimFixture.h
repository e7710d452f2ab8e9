#pragma once
// The instrument a simulator plays, described by a small text file: one "key = value" a line,
// "#" starts a comment, numbers in decimal or with a "0x" prefix in hexadecimal.
//
//   model = 0x0105      # model family in bits 8..14, model number in bits 0..7
//   version = 0x0203    # firmware version
//
// Lines whose key starts with "script." describe the instrument's self-description (SimScript.h).
#include "SimLogger.h"

#include <QString>
#include <cstdint>
#include <optional>

struct SimFixture {
    uint16_t model = 0x0105;
    uint16_t version = 0x0203;
    uint16_t versionAux = 0x0100;
    uint8_t unit = 0;       // index of the current unit
    uint8_t language = 0;   // the instrument's language number
    uint16_t enables = 0;   // capability bits
    uint8_t hardCfg = 0x80; // hardware configuration (bit 7: has a clock)
    uint8_t bootLoader = 0; // bit 7: runs its boot loader
    // The firmware's upgrade mark in non-volatile memory: 128 there when the instrument restarts
    // sends it into its boot loader.
    uint32_t upgradeMark = 0x000060;
    // Where the firmware's record lies in non-volatile memory (0: the fixture's versions stand for
    // good): the versions the identity block reports, the image's length and its check word
    // (SimCommands::FirmwareImage). After an upgrade the instrument runs the firmware written there.
    uint32_t firmwareRecord = 0;
    uint8_t sets1 = 0; // settings (bit 3: dates month first)
    uint8_t battery = 100;
    SimLoggerPlan logger; // the data logger's files (keys in SimLogger.h)

    // The name of its model: its family's prefix and its model number, as its firmware names itself
    // (unless the fixture names another, script.model) and as a firmware file for it names the model.
    QString modelName() const;

    // Reads a fixture text; on failure gives nothing and says why in error (line number and text).
    // A fixture whose logger cannot be built (an item the instrument cannot write) is refused.
    static std::optional<SimFixture> parse(const QString& text, QString* error = nullptr);
    static std::optional<SimFixture> load(const QString& path, QString* error = nullptr);
};
