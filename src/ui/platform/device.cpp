/*
 * Holds one program-wide device pointer and an install count; CurrentDevice aborts until
 * InstallDevice has set a device.
 */
#include "ui/platform/device.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Device* current_device = nullptr;
int installations = 0;
}  // namespace

void InstallDevice(Device* device) {
  current_device = device;
  // Counts every call, even one with the same device or null, so an equal count means no install
  // came between.
  ++installations;
}

int DeviceInstallations() { return installations; }

Device& CurrentDevice() {
  if (current_device == nullptr) {
    std::fputs("internal error: no device installed\n", stderr);
    std::abort();
  }
  return *current_device;
}

bool HasDevice() { return current_device != nullptr; }

}  // namespace platform
