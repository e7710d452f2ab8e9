#pragma once
// The program's settings as one object: the settings arrays, the units, the windows' states, the
// texts of the language and the model of the alarm limits. The program owns one for its whole run; the
// modules reach the one in effect through their accessors (ConfigManager::CfgInt(), UnitManager::Units(),
// LanguageManager::LangText(), ToolsWinState() ...), which every window's text table and nearly
// every module read. A test or fuzz target that wants settings of its own makes a fresh set with a
// Scope instead of resetting variables.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"

#include <memory>

class ProgramSettings {
public:
    ConfigManager::Config config;
    UnitManager::UnitState units;
    WindowStates::States windows;
    LanguageManager::Texts texts;
    // The model of the alarm limits, whose values live in the settings arrays.
    AlarmLimits alarms;

    // The settings in effect: the program's own, or the fresh set of the innermost Scope.
    static ProgramSettings& current();

    // Installs a fresh set of settings (every value at its start) for its lifetime and puts the
    // previous set back when it ends. Scopes nest; each ends before the one it covered.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ProgramSettings& settings() { return *fresh_; }

    private:
        std::unique_ptr<ProgramSettings> fresh_;
        ProgramSettings* previous_;
    };
};
