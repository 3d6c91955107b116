// thermo: the tutorial in a desktop window. The tutorial itself takes no options; `--version`
// (the version, then the licence) and `--help` answer without opening a window.
#include <cstdio>
#include <cstring>

#include "shell/main_menu.h"
#include "devices/sdl/sdl_device.h"

namespace {

constexpr const char* kUsage = "usage: thermo [--version | --help]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("thermo " THERMO_VERSION "\nLicence: MIT");
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kUsage, stdout);
      std::puts("Starts the thermodynamics tutorial in a window (see thermo(1)).");
      return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  sdl::SdlDevice device;
  return shell::RunProgram(device);
}
