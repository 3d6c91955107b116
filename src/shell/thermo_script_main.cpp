// thermo-script [--no-mouse] SCRIPT: the tutorial on the headless device, driven by a script.
// thermo-script --version prints the version and exits with 0.
// Exit code: the program's own when it ends during the script, 3 when the script ends first,
// 2 for a bad script (reported as "line N: reason" before anything runs).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/main_menu.h"
#include "ui/platform/devices/headless/headless_device.h"
#include "ui/platform/devices/headless/script.h"
#include "ui/platform/devices/headless/script_runner.h"

namespace {

int Usage() {
  std::fputs("usage: thermo-script [--no-mouse] SCRIPT\n       thermo-script --version\n", stderr);
  return headless::kBadScriptExit;
}

}  // namespace

int main(int argc, char** argv) {
  bool no_mouse = false;
  std::string script_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      std::puts("thermo-script " THERMO_VERSION);
      return 0;
    }
    if (arg == "--no-mouse") {
      no_mouse = true;
    } else if (script_path.empty() && !(arg.size() > 1 && arg[0] == '-')) {
      script_path = arg;
    } else {
      return Usage();
    }
  }
  if (script_path.empty()) return Usage();

  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "thermo-script: cannot read %s\n", script_path.c_str());
    return headless::kBadScriptExit;
  }
  std::ostringstream text;
  text << in.rdbuf();
  headless::ParsedScript script = headless::ParseScript(text.str());
  if (!script.ok()) {
    std::fprintf(stderr, "%s\n", script.error.c_str());
    return headless::kBadScriptExit;
  }

  headless::HeadlessDevice device;
  device.SetMousePresent(!no_mouse);
  headless::ScriptRunner runner(device, std::move(script.commands));
  runner.Attach();
  return shell::RunProgram(device);
}
