/*
 * Holds one process-wide device pointer and starts the input, announcement and block state afresh
 * whenever a device is installed.
 */
#include "ui/platform/services.h"

#include <cstdio>
#include <cstdlib>

#include "ui/platform/announcements.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/mouse.h"

namespace platform {

namespace {
Device* current_device = nullptr;
}  // namespace

void InstallDevice(Device* device) {
  current_device = device;
  Keys().Clear();
  ForgetKeyboard();
  announcements::Forget();
  Mouse() = MouseModel{};
  Blocks().Reset();
}

Device& CurrentDevice() {
  // Installing null also ends up here: the next use of the device prints the message and aborts.
  if (current_device == nullptr) {
    std::fputs("internal error: no device installed\n", stderr);
    std::abort();
  }
  return *current_device;
}

}  // namespace platform
