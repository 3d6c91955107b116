#include "ui/platform/keyboard.h"

#include "ui/platform/device.h"

namespace platform {

bool KeyPressed() {
  Device& device = CurrentDevice();
  device.InputPoll();
  return device.KeyWaiting();
}

int ReadKey() {
  Device& device = CurrentDevice();
  while (!device.KeyWaiting()) device.WaitForKey();
  return device.TakeKey() & 0xFF;
}

bool KeyBuffered() { return CurrentDevice().KeyWaiting(); }

}  // namespace platform
