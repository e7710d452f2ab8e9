#include "core/Instrument.h"

namespace {

// Module state: the platform's callbacks, the timers and the windows below the main window reach
// the instrument without a caller to hand it over; the owner of the link installs its instrument
// here (Link::Install), and a test installs a fresh one.
Instrument* Installed = nullptr;

} // namespace

Instrument& Instrument::Current() {
    if (Installed) return *Installed;
    static Instrument own;
    return own;
}

Instrument* Instrument::Install(Instrument* instrument) {
    Instrument* before = Installed;
    Installed = instrument;
    return before;
}

namespace LinkState {
Values& Get() {
    return Instrument::Current().state;
}
} // namespace LinkState

namespace DevTables {
Tables& Get() {
    return Instrument::Current().tables;
}
} // namespace DevTables

namespace LoggerDirectory {
Directory& Get() {
    return Instrument::Current().directory;
}
} // namespace LoggerDirectory
