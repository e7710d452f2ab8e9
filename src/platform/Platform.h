#pragma once
// Services of the operating system that the program relies on: its folder, the tick counter and
// waits that keep the window events flowing.
#include <QString>
#include <cstdint>

// The program folder: TARNOVISTA_HOME when set, else the folder of the executable. No trailing "/".
QString ProgramFolder();

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick counter.
uint32_t TickCount();

// Handles pending window events once.
void DoEvents();

// Waits about ms milliseconds inside the event loop: timers and clicks are handled meanwhile and the
// CPU sleeps. Without an application object it simply sleeps.
void WaitPumping(int ms);
