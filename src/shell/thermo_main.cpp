// thermo: the tutorial in a desktop window. `--colours projector` and `--reduced-motion` choose
// how it is shown, `--speak` makes it speak (as it does when the desktop's screen reader is on);
// `--version` (the version, then the licence) and `--help` answer without opening a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "devices/sdl/sdl_device.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "ui/platform/screen_description.h"

namespace {

constexpr const char* kUsage =
    "usage: thermo [--colours projector|standard] [--reduced-motion] [--speak] | --version | "
    "--help\n";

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
  bool speak = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--speak") == 0) {
      speak = true;
      continue;
    }
    std::string error;
    const shell::OptionTaken taken =
        shell::TakeDisplayOption(argc, argv, &i, /*motion_option=*/true, &options, &error);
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
  sdl::SdlDevice device;
  device.SpeakWhen(speak ? sdl::SpeechWhen::kAlways : sdl::SpeechWhen::kScreenReaderOn);
  // The window's title and its speech come from the screen's description.
  platform::description::Start();
  return shell::RunProgram(device);
}
