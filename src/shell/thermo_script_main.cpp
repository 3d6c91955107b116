// thermo-script [--no-mouse] [--colours projector] SCRIPT: the tutorial on the headless device,
// driven by a script; with the projector colours its snapshots show them, as the user would.
// thermo-script --version prints the version and, on a second line, the licence, and --help the
// usage and what the program does, both on standard output with exit code 0.
// Exit code: the program's own when it ends during the script, 3 when the script ends first,
// 2 for a bad script (reported as "line N: reason" before anything runs).
#include <csignal>
#include <cstdio>
#include <string>

#include "devices/headless/headless_device.h"
#include "script/atomic_file.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "shell/start_options.h"

namespace {

constexpr const char* kUsage =
    "usage: thermo-script [--no-mouse] [--colours projector|standard] [--open PATH] [--mass M] "
    "SCRIPT\n"
    "       thermo-script --version | --help\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return script::kBadScriptExit;
}

}  // namespace

int main(int argc, char** argv) {
  bool no_mouse = false;
  shell::DisplayOptions display;
  shell::StartOptions start;
  std::string script_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      std::puts("thermo-script " THERMO_VERSION "\nLicence: MIT");
      return 0;
    }
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::puts(
          "Runs the thermodynamics tutorial headless, driven by SCRIPT (see thermo-script(1)).");
      return 0;
    }
    std::string error;
    shell::OptionTaken taken =
        shell::TakeDisplayOption(argc, argv, &i, /*motion_option=*/false, &display, &error);
    if (taken == shell::OptionTaken::kNotOurs) {
      taken = shell::TakeStartOption(argc, argv, &i, &start, &error);
    }
    if (taken == shell::OptionTaken::kBad) {
      std::fprintf(stderr, "thermo-script: %s\n", error.c_str());
      return Usage();
    }
    if (taken == shell::OptionTaken::kTaken) {
      continue;
    } else if (arg == "--no-mouse") {
      no_mouse = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "thermo-script: unknown option '%s'\n", arg.c_str());
      return Usage();
    } else if (script_path.empty()) {
      script_path = arg;
    } else {
      std::fprintf(stderr, "thermo-script: one script at a time, not also '%s'\n", arg.c_str());
      return Usage();
    }
  }
  if (script_path.empty()) return Usage();

  std::string text;
  std::string error;
  if (!script::ReadScriptFile(script_path, &text, &error)) {
    std::fprintf(stderr, "thermo-script: %s\n", error.c_str());
    return script::kBadScriptExit;
  }
  script::ParsedScript script = script::ParseScript(text);
  text = std::string();
  if (!script.ok()) {
    std::fprintf(stderr, "%s\n", script.error.c_str());
    return script::kBadScriptExit;
  }

  // A file size limit (ulimit -f) then fails a snapshot's write, which is reported, instead of
  // killing the run with a half-written temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // Stopped from outside, the run says so and leaves no temporary file behind.
  script::ExitOnStopSignals("thermo-script");
  shell::ApplyDisplayOptions(display);
  shell::ApplyStartOptions(start);
  headless::HeadlessDevice device;
  device.SetMousePresent(!no_mouse);
  script::ScriptRunner runner(device, std::move(script.commands));
  runner.Attach();
  return shell::RunProgram(device);
}
