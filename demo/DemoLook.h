#pragma once
// The demo's alarm limits and colours, so the demo instrument's readings show in several zones.

namespace DemoLook {

// Sets the demo's four alarm and warning limits and enables them all.
void SetLimits();

// On a first start (no alarm or warning limit set, as the default settings file has it) the demo's
// limits, and its colours where the settings hold none; settings the user made are kept.
void BringWhereNoneSet();

} // namespace DemoLook
