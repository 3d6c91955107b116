// thermo: the tutorial in a desktop window. `--colours projector` and `--reduced-motion` choose
// how it is shown; `--version` (the version, then the licence) and `--help` answer without
// opening a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "devices/sdl/sdl_device.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "shell/start_options.h"

namespace {

constexpr const char* kUsage =
    "usage: thermo [--colours projector|standard] [--reduced-motion] [--open PATH] [--mass M] | "
    "--version | --help\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("thermo " THERMO_VERSION "\nLicence: MIT");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::puts("Starts the thermodynamics tutorial in a window (see thermo(1)).");
    return 0;
  }
  shell::DisplayOptions options;
  shell::StartOptions start;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    shell::OptionTaken taken =
        shell::TakeDisplayOption(argc, argv, &i, /*motion_option=*/true, &options, &error);
    if (taken == shell::OptionTaken::kNotOurs) {
      taken = shell::TakeStartOption(argc, argv, &i, &start, &error);
    }
    if (taken == shell::OptionTaken::kTaken) continue;
    if (taken == shell::OptionTaken::kBad) {
      std::fprintf(stderr, "thermo: %s\n", error.c_str());
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "thermo: unknown option '%s'\n", argv[i]);
    } else {
      std::fprintf(stderr, "thermo: unexpected argument '%s'\n", argv[i]);
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  shell::ApplyDisplayOptions(options);
  shell::ApplyStartOptions(start);
  sdl::SdlDevice device;
  return shell::RunProgram(device);
}
