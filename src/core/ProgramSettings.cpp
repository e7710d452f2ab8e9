#include "core/ProgramSettings.h"

namespace {
// The set a Scope installed; none: the program's own. Module state: see core/README.md.
ProgramSettings* installed = nullptr;
} // namespace

ProgramSettings& ProgramSettings::current() {
    if (installed) return *installed;
    // Zero-initialised before it is made: the units' conversion table is never written whole.
    static ProgramSettings program;
    return program;
}

ProgramSettings::Scope::Scope() : fresh_(std::make_unique<ProgramSettings>()), previous_(installed) {
    installed = fresh_.get();
}

ProgramSettings::Scope::~Scope() {
    installed = previous_;
}
