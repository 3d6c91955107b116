// thermo: the tutorial in a desktop window. `--colours projector` and `--reduced-motion` choose
// how it is shown, `--speak` makes it speak (as it does when the desktop's screen reader is on);
// `--version` (the version, then the licence) and `--help` answer without opening a window (exit
// code 1 when the answer cannot be written). A word it does not know ends it with exit code 2, the
// first such word named.
#include <cstdio>
#include <string>

#include "devices/sdl/sdl_device.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "shell/program_start.h"
#include "shell/start_options.h"
#include "ui/platform/printable_text.h"
#include "ui/platform/screen_description.h"

namespace {

constexpr const char* kUsage =
    "usage: thermo [--colours projector|standard] [--reduced-motion] [--speak] [--open PATH] "
    "[--mass M] | --version | --help\n";

}  // namespace

int main(int argc, char** argv) {
  const unsigned closed = shell::OpenClosedStandardDescriptors();
  shell::DisplayOptions options;
  bool speak = false;
  std::string answer;  // --version or --help, the first one given
  shell::StartOptions start;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--speak") {
      speak = true;
      continue;
    }
    if (arg == "--version" || arg == "--help") {
      if (answer.empty()) answer = arg;
      continue;
    }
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
      std::fprintf(stderr, "thermo: unknown option %s\n", platform::Quoted(arg).c_str());
    } else {
      std::fprintf(stderr, "thermo: unexpected argument %s\n", platform::Quoted(arg).c_str());
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool stdout_closed = (closed & 2u) != 0;
  if (answer == "--version") {
    return shell::AnswerOnStandardOutput("thermo", "thermo " THERMO_VERSION "\nLicence: MIT\n",
                                         stdout_closed);
  }
  if (answer == "--help") {
    return shell::AnswerOnStandardOutput(
        "thermo",
        std::string(kUsage) + "Starts the thermodynamics tutorial in a window (see thermo(1)).\n",
        stdout_closed);
  }
  shell::ApplyDisplayOptions(options);
  shell::ApplyStartOptions(start);
  sdl::SdlDevice device;
  device.SpeakWhen(speak ? sdl::SpeechWhen::kAlways : sdl::SpeechWhen::kScreenReaderOn);
  // The window's title and its speech come from the screen's description.
  platform::description::Start();
  return shell::RunProgram(device);
}
