// thermo: the tutorial in a desktop window.
#include "shell/main_menu.h"
#include "ui/platform/devices/sdl/sdl_device.h"

int main() {
  sdl::SdlDevice device;
  return shell::RunProgram(device);
}
