// thermo-script [--no-mouse] [--colours projector] SCRIPT: the tutorial on the headless device,
// driven by a script; with the projector colours its snapshots show them, as the user would.
// thermo-script --version prints the version and, on a second line, the licence, and --help the
// usage and what the program does, both on standard output with exit code 0 (1 when that cannot
// be written).
// Exit code: the program's own when it ends during the script, 3 when the script ends first,
// 2 for a bad script (reported as "line N: reason" before anything runs), a bad command line (the
// first word refused is named) or a run that finds no memory.
#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "devices/headless/headless_device.h"
#include "script/atomic_file.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "shell/program_start.h"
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

// Without making a string: the memory is short.
int OutOfMemory(int line) {
  if (line > 0) {
    std::fprintf(stderr, "line %d: out of memory\n", line);
  } else {
    std::fputs("thermo-script: out of memory reading the script\n", stderr);
  }
  return script::kBadScriptExit;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned closed = shell::OpenClosedStandardDescriptors();
  bool no_mouse = false;
  shell::DisplayOptions display;
  shell::StartOptions start;
  std::string script_path;
  std::string answer;  // --version or --help, the first one given
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version" || arg == "--help") {
      if (answer.empty()) answer = arg;
      continue;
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
      std::fprintf(stderr, "thermo-script: unknown option %s\n", script::Quoted(arg).c_str());
      return Usage();
    } else if (script_path.empty()) {
      script_path = arg;
    } else {
      std::fprintf(stderr, "thermo-script: one script at a time, not also %s\n",
                   script::Quoted(arg, script::kEchoedPathBytes).c_str());
      return Usage();
    }
  }
  const bool stdout_closed = (closed & 2u) != 0;
  if (answer == "--version") {
    return shell::AnswerOnStandardOutput(
        "thermo-script", "thermo-script " THERMO_VERSION "\nLicence: MIT\n", stdout_closed);
  }
  if (answer == "--help") {
    return shell::AnswerOnStandardOutput(
        "thermo-script",
        std::string(kUsage) +
            "Runs the thermodynamics tutorial headless, driven by SCRIPT (see thermo-script(1)).\n",
        stdout_closed);
  }
  if (script_path.empty()) return Usage();

  script::ParsedScript script;
  try {
    std::string text;
    std::string error;
    if (!script::ReadScriptFile(script_path, &text, &error)) {
      std::fprintf(stderr, "thermo-script: %s\n", error.c_str());
      return script::kBadScriptExit;
    }
    script = script::ParseScript(text);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(0);
  }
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
  try {
    return shell::RunProgram(device);
  } catch (const std::bad_alloc&) {
    // The line being carried out, or the next one due when the program ran short between lines.
    return OutOfMemory(runner.ActiveLine());
  }
}
