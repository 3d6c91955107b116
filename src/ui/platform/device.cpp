#include "ui/platform/device.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Device* current_device = nullptr;
}  // namespace

void InstallDevice(Device* device) { current_device = device; }

Device& CurrentDevice() {
  if (current_device == nullptr) {
    std::fputs("internal error: no device installed\n", stderr);
    std::abort();
  }
  return *current_device;
}

bool HasDevice() { return current_device != nullptr; }

}  // namespace platform
