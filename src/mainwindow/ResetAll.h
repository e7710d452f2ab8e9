#pragma once
// The start state of the whole program in one call: every module's Reset, for the main window's
// start-up and for every test. Only module state goes back; open windows stay open, and what the
// windows or the tests install (handlers, the message presenter, the HID access) stays installed.
void ResetAll();
