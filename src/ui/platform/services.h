// The device the platform services reach the outside world through, and installing it.
#pragma once

#include "ui/platform/device.h"

namespace platform {

// Installed once by the program's entry (or a test) before anything is drawn; the caller keeps
// ownership. Installing starts the services afresh: an empty key buffer and keyboard, the mouse
// model at its start, no memory blocks held.
void InstallDevice(Device* device);

// The device installed; ends the program with an internal error when there is none.
Device& CurrentDevice();

}  // namespace platform
