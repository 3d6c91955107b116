// A coverage-guided fuzzer (libFuzzer) of thermo-script's language and runner, in process: each
// input is a script text. The parser must take it whole or refuse it with "line N: reason" for a
// line the text has and no commands; a good script then runs the whole program on the headless
// device through the runner, as thermo-script would, and must end with one of the program's exit
// codes (0 or 1) or the runner's (2, 3), with nothing else thrown. Every file a script writes goes
// to a scratch folder (a folder of the process's own in THERMO_FUZZ_SCRATCH, else a new one in
// /tmp), emptied after each input: each slash of its name becomes an underscore. Waits, holds and
// paces are cut short so that one input stays a few milliseconds of the program's work. The
// sanitizers (address, undefined) watch the rest.
//
// Built by tests/libfuzzer/run_libfuzzer.sh in a configure of its own with clang; see README.md
// (Robustness) for a long run.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"

namespace {

std::string g_scratch;

// Polls of the program an input may ask for in all, and the longest hold and pace.
constexpr int64_t kPollBudget = 3000;
constexpr int64_t kLongestHoldMs = 3000;
constexpr int64_t kLongestPaceMs = 200;

[[noreturn]] void Violated(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "script fuzzer: %s\nscript: %s\n", what.c_str(),
               script::Quoted(text, 2000).c_str());
  std::abort();
}

void CheckParse(std::string_view text, const script::ParsedScript& parsed) {
  if (parsed.ok()) return;
  if (!parsed.commands.empty()) Violated("a refused script kept commands", text);
  // "line N: reason", N one of the text's lines.
  const std::string& error = parsed.error;
  const std::size_t colon = error.find(": ");
  if (error.rfind("line ", 0) != 0 || colon == std::string::npos || colon == 5 ||
      colon + 2 >= error.size()) {
    Violated("the refusal is not \"line N: reason\": " + error, text);
  }
  const std::string number = error.substr(5, colon - 5);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Violated("the refusal's line is not a number: " + error, text);
  }
  const long line = std::strtol(number.c_str(), nullptr, 10);
  const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  if (line < 1 || line > lines) Violated("the refusal names a line the text has not", text);
}

// The commands as the fuzzer runs them: files in the scratch folder, the time the program is
// asked for cut to the budget.
std::vector<script::ScriptCommand> Bounded(std::vector<script::ScriptCommand> commands) {
  using Kind = script::ScriptCommand::Kind;
  int64_t polls = 0;
  std::vector<script::ScriptCommand> bounded;
  for (script::ScriptCommand& command : commands) {
    switch (command.kind) {
      case Kind::kWait:
        command.polls = std::min(command.polls, kPollBudget - polls);
        polls += command.polls;
        break;
      case Kind::kHold:
        command.ms = std::min(command.ms, kLongestHoldMs);
        polls += command.ms / 7;
        break;
      case Kind::kPace:
        command.ms = std::min(command.ms, kLongestPaceMs);
        break;
      default:
        ++polls;
        break;
    }
    if (!command.path.empty() || command.kind == Kind::kSnap || command.kind == Kind::kTones ||
        command.kind == Kind::kTexts) {
      std::replace(command.path.begin(), command.path.end(), '/', '_');
      command.path = g_scratch + "/" + command.path;
    }
    if (polls > kPollBudget || (command.kind == Kind::kWait && command.polls <= 0)) break;
    bounded.push_back(std::move(command));
  }
  return bounded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* scratch = std::getenv("THERMO_FUZZ_SCRATCH")) {
    // A folder of its own for each process, as with -jobs.
    g_scratch = std::string(scratch) + "/" + std::to_string(::getpid());
  } else {
    char folder[] = "/tmp/thermo-libfuzzer-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    g_scratch = folder;
  }
  std::filesystem::create_directories(g_scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  script::ParsedScript parsed = script::ParseScript(text);
  CheckParse(text, parsed);
  if (!parsed.ok()) return 0;
  std::vector<script::ScriptCommand> commands = Bounded(std::move(parsed.commands));
  headless::HeadlessDevice device;
  script::ScriptRunner runner(device, std::move(commands));
  runner.Attach();
  const int code = shell::RunProgram(device);
  if (code < 0 || code > script::kScriptEndedExit) {
    Violated("the run ended with exit code " + std::to_string(code), text);
  }
  // Each input starts from an empty folder, so that a run does not depend on the ones before.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(g_scratch, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  return 0;
}
