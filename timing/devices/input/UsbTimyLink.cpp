#include "timing/devices/input/UsbTimyLink.h"

// Stub: the USB link is filled in with the Timy's windows.
bool UsbTimyLink::Open() { return false; }
void UsbTimyLink::Close() { autoOpen_ = false; }
void UsbTimyLink::AutoOpenTick(bool, int) {}
