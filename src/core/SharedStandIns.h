#pragma once
// The Bluetooth flags that the main window's start-up and status bar use now live in the Bluetooth
// link module; this header only forwards to it.
#include "link/Bluetooth.h"
