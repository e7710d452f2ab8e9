#pragma once
// The USB link to the instrument.
namespace MyUSB_Lib {
// Closes the USB device when the link is USB.
void CloseDevice();
} // namespace MyUSB_Lib
