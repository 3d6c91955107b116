/*
 * Feeds script commands to the device from inside its input polls. OnInputPoll first settles the
 * command in progress, then passes further ones to Execute until one leaves something pending.
 * Execute records in pending_ and polls_left_ what the following polls must see before the script
 * moves on. The command list is used up before the source is asked, and when both have nothing
 * left, a ProgramExit thrown out of the poll ends the program.
 */
#include "ui/platform/devices/headless/script_runner.h"

#include <cstdio>
#include <fstream>

namespace headless {

ScriptRunner::ScriptRunner(HeadlessDevice& device, std::vector<ScriptCommand> commands)
    : device_(device), commands_(std::move(commands)) {}

void ScriptRunner::Attach() {
  // The hook keeps a bare pointer to this runner, so the runner must outlive every poll that can
  // call it.
  device_.SetInputHook([this] { OnInputPoll(); });
}

void ScriptRunner::OnInputPoll() {
  switch (pending_) {
    case Pending::kNone:
      break;
    case Pending::kKeyRead:
      if (device_.KeysWaiting() > 0) return;
      pending_ = Pending::kNone;
      break;
    case Pending::kPolls:
      // Mouse, click and wait are done once the program has made their polls; the program acts
      // on what it read only after that last poll, so the next command waits for the poll after.
      if (--polls_left_ > 0) return;
      device_.ReleaseClick();
      pending_ = Pending::kNone;
      return;
  }
  if (device_.KeysWaiting() > 0) return;

  // Time, heap, snap and tones leave pending_ at kNone, so several can run in one poll; a key,
  // mouse, click or wait ends the loop.
  while (pending_ == Pending::kNone) {
    if (next_ < commands_.size()) {
      Execute(commands_[next_++]);
      continue;
    }
    std::optional<ScriptCommand> more = source_ ? source_() : std::nullopt;
    if (!more) break;
    Execute(*more);
  }
  if (pending_ == Pending::kNone) {
    std::fputs("thermo-script: the script ended before the program did; stopping it\n", stderr);
    throw platform::ProgramExit{kScriptEndedExit};
  }
}

void ScriptRunner::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  auto write_failed = [&](const std::string& what) {
    std::fprintf(stderr, "line %d: %s\n", command.line, what.c_str());
    throw platform::ProgramExit{kBadScriptExit};
  };
  switch (command.kind) {
    case Kind::kKey:
      for (int code : command.codes) device_.PushKey(code);
      pending_ = Pending::kKeyRead;
      break;
    case Kind::kMouse:
      device_.SetMouse(command.x, command.y, command.buttons);
      polls_left_ = 1;
      pending_ = Pending::kPolls;
      break;
    case Kind::kClick:
      device_.ClickMouse(command.x, command.y, command.buttons);
      polls_left_ = 1;
      pending_ = Pending::kPolls;
      break;
    case Kind::kWait:
      // A wait of 3 carried out at poll 10 counts down at polls 11, 12 and 13, and the next
      // command can run at poll 14. A count of 0 acts like 1.
      polls_left_ = command.polls;
      pending_ = Pending::kPolls;
      break;
    case Kind::kTime:
      device_.SetTimeOfDay(command.time);
      break;
    case Kind::kHeap:
      device_.SetHeapLimit(command.bytes);
      break;
    case Kind::kSnap: {
      std::string error;
      if (!device_.WriteSnapshotPng(command.path, &error)) {
        write_failed("cannot write snapshot " + command.path + ": " + error);
      }
      break;
    }
    case Kind::kTones: {
      std::ofstream out(command.path, std::ios::binary | std::ios::trunc);
      out << device_.TonesText();
      // Closing flushes the buffered text, so the check below also catches a failure in that last
      // write.
      out.close();
      if (!out) write_failed("cannot write tone log " + command.path);
      break;
    }
  }
}

}  // namespace headless
