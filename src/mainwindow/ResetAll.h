#pragma once
// The start state of the whole program in one call: every module's Reset, for the main window's
// start-up and for every test. Only module state goes back; open windows stay open, and what the
// windows or the tests install (handlers, the message presenter, the HID access) stays installed,
// and so do the installed link, instrument and settings (their owners install fresh ones) and the
// platform's nested waits and quit signals, which are the process's (src/platform/README.md).
void ResetAll();
