/*
 * Carries out a parsed script from inside the program's own input polls. Attach installs
 * OnInputPoll as the device's hook; each poll first settles what the last command left in
 * pending_, then takes commands through NextCommand and hands them to Execute until one leaves
 * something to wait for. A command met while typing is still under way is parked in held_back_ and
 * comes out first later. A failure and a script that runs out both end the run by throwing
 * ProgramExit from within the poll.
 */
#include "script/script_runner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "script/script_files.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/screen_data.h"
#include "ui/platform/screen_description.h"

namespace script {

ScriptRunner::ScriptRunner(headless::HeadlessDevice& device, std::vector<ScriptCommand> commands)
    : device_(device), commands_(std::move(commands)) {
  // tones_end_ lets NextTonesLine stop early: with tones lines at indexes 2 and 5 of 40 commands
  // it ends up 6, so the remaining 34 are not searched.
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i].kind == ScriptCommand::Kind::kTones) tones_end_ = i + 1;
  }
  if (!commands_.empty()) active_line_ = commands_.front().line;
}

void ScriptRunner::Attach() {
  // The hook captures this, so the runner must stay alive and unmoved for as long as the device
  // may poll.
  device_.SetInputHook([this] { OnInputPoll(); });
  UpdateToneKeeping();
  // The screen's description is recorded from the start when a line will write it or what was
  // announced from it; the speech log is kept only then.
  const auto writes = [&](ScriptCommand::Kind kind) {
    return std::any_of(commands_.begin(), commands_.end(),
                       [&](const ScriptCommand& command) { return command.kind == kind; });
  };
  const bool speech = writes(ScriptCommand::Kind::kSpeech);
  device_.KeepSpeechLog(speech);
  if (speech || writes(ScriptCommand::Kind::kTexts)) platform::description::Start();
}

void ScriptRunner::SetSource(Source source) {
  source_ = std::move(source);
  UpdateToneKeeping();
  // A source may ask for the description, or the speech, at any time.
  device_.KeepSpeechLog(true);
  if (!platform::description::Recording()) platform::description::Start();
}

int ScriptRunner::NextTonesLine() {
  using Kind = ScriptCommand::Kind;
  // A held-back command is already behind next_, so the scan below would miss it.
  if (held_back_ && held_back_->kind == Kind::kTones) return held_back_->line;
  // Commands before next_ have been taken, so the cursor jumps past them and never goes back; the
  // whole run walks the list once.
  tones_cursor_ = std::max(tones_cursor_, next_);
  while (tones_cursor_ < tones_end_ && commands_[tones_cursor_].kind != Kind::kTones) {
    ++tones_cursor_;
  }
  return tones_cursor_ < tones_end_ ? commands_[tones_cursor_].line : 0;
}

void ScriptRunner::UpdateToneKeeping() { device_.KeepToneLog(source_ || NextTonesLine() != 0); }

void ScriptRunner::Fail(int line, const std::string& reason) {
  std::fprintf(stderr, "line %d: %s\n", line, reason.c_str());
  throw platform::ProgramExit{kBadScriptExit};
}

void ScriptRunner::ReportWrite(const ScriptCommand& command, const char* what, bool written,
                               const std::string& error, const std::string& in_place) {
  if (!written) {
    Fail(command.line, std::string("cannot write ") + what + " " +
                           Quoted(command.path, kEchoedPathBytes) + ": " + Printable(error));
  }
  // insert reports false for a path seen before, so a script that writes one file in place ten
  // times gets one notice.
  if (in_place.empty() || !written_in_place_.insert(command.path).second) return;
  std::fprintf(
      stderr, "line %d: writing %s in place: its folder does not allow replacing it (%s)\n",
      command.line, Quoted(command.path, kEchoedPathBytes).c_str(), Printable(in_place).c_str());
}

void ScriptRunner::OnInputPoll() {
  // A run that has played more tones than the log may hold stops as soon as it is seen, rather
  // than running on to a tone log it can no longer write.
  if (device_.ToneLogFull()) {
    // With no tones line left to come, a full log does not stop the run; a tones command from a
    // source meets its own check in Execute.
    if (const int tones_line = NextTonesLine(); tones_line != 0) {
      Fail(active_line_, "the run played more than " +
                             std::to_string(headless::HeadlessDevice::kToneLogLimit) +
                             " tones, the most it may keep for the tone log of line " +
                             std::to_string(tones_line));
    }
  }
  switch (pending_) {
    case Pending::kNone:
      break;
    case Pending::kKeyRead:
      if (platform::Keys().Waiting()) return;
      pending_ = Pending::kNone;
      break;
    case Pending::kPolls:
      // Mouse, click and wait are done once the program has made their polls; the program acts
      // on what it read only after that last poll, so the next command waits for the poll after.
      if (--polls_left_ > 0) return;
      device_.ReleaseClick();
      pending_ = Pending::kNone;
      return;
    case Pending::kTyping:
      // Keys still on the clock have not reached the buffer, so an empty buffer proves nothing
      // until StillTyping is false.
      if (StillTyping()) return;
      if (platform::Keys().Waiting()) return;
      pending_ = Pending::kNone;
      break;
  }
  if (platform::Keys().Waiting()) return;

  while (pending_ == Pending::kNone) {
    std::optional<ScriptCommand> command = NextCommand();
    const bool typed_at_pace =
        command && command->kind == ScriptCommand::Kind::kKey && pace_ms_ > 0;
    // A paced key may join those on the clock; anything else waits. At the end of the script
    // command is empty: nothing is held back, and NextCommand is asked again once the typing is
    // over.
    if (!typed_at_pace && StillTyping()) {
      held_back_ = std::move(command);
      pending_ = Pending::kTyping;
      break;
    }
    if (!command) break;
    Execute(*command);
    UpdateToneKeeping();
  }
  if (pending_ == Pending::kNone) {
    std::fputs("thermo-script: the script ended before the program did; stopping it\n", stderr);
    throw platform::ProgramExit{kScriptEndedExit};
  }
}

std::optional<ScriptCommand> ScriptRunner::NextCommand() {
  if (held_back_) {
    std::optional<ScriptCommand> command = std::move(held_back_);
    // A moved-from optional still counts as holding a value, so without the reset the same slot
    // would be delivered again.
    held_back_.reset();
    return command;
  }
  if (next_ < commands_.size()) return commands_[next_++];
  return source_ ? source_() : std::nullopt;
}

bool ScriptRunner::StillTyping() const {
  // The last key of a hold arrives before the hold ends, so an empty clock alone does not mean the
  // key is up.
  return device_.KeysScheduled() || device_.Millis() < released_ms_;
}

// With a pace of 200 and the last key at 1000, a call at 1050 gives 1200, while one at 1500 gives
// 1500: a late key goes at once and is not put in the past.
int64_t ScriptRunner::NextTypingMs() const {
  const int64_t now = device_.Millis();
  return pace_ms_ > 0 ? std::max(now, last_typed_ms_ + pace_ms_) : now;
}

void ScriptRunner::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  active_line_ = command.line;
  switch (command.kind) {
    case Kind::kKey:
      if (pace_ms_ > 0) {
        // pending_ stays kNone, so a run of keys can be scheduled in one poll: at a pace of 100
        // from 5000 they land at 5000, 5100 and 5200.
        last_typed_ms_ = NextTypingMs();
        device_.ScheduleKey(last_typed_ms_, command.codes, false);
        break;
      }
      device_.PushKeyBytes(command.codes, false);
      pending_ = Pending::kKeyRead;
      break;
    case Kind::kPace:
      pace_ms_ = command.ms;
      break;
    case Kind::kHold: {
      const int64_t press_ms = NextTypingMs();
      device_.ScheduleKey(press_ms, command.codes, false);
      // A hold of 600 pressed at 1000 repeats at 1500, 1533, 1566 and 1599, then ends at 1600; a
      // hold of 500 or less has no repeats.
      for (int64_t at = press_ms + kRepeatDelayMs; at < press_ms + command.ms;
           at += kRepeatIntervalMs) {
        device_.ScheduleKey(at, command.codes, true);
      }
      released_ms_ = press_ms + command.ms;
      // The next paced key is spaced from the release, not from the press.
      last_typed_ms_ = released_ms_;
      pending_ = Pending::kTyping;
      break;
    }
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
      std::string error, in_place;
      const bool written = WriteSnapshotPng(device_.SnapshotRgb(), command.path, &error, &in_place);
      ReportWrite(command, "snapshot", written, error, in_place);
      break;
    }
    case Kind::kTexts: {
      std::string error, in_place;
      const bool written =
          WriteTextFile(platform::description::DescriptionLines(), command.path, &error, &in_place);
      ReportWrite(command, "the screen's texts", written, error, in_place);
      break;
    }
    case Kind::kSpeech: {
      std::string error, in_place;
      const bool written =
          WriteTextFile(SpeechLogText(device_.Announcements()), command.path, &error, &in_place);
      ReportWrite(command, "the speech log", written, error, in_place);
      break;
    }
    case Kind::kData: {
      std::string error, in_place;
      const bool written =
          WriteTextFile(platform::data::CurrentCsv(), command.path, &error, &in_place);
      ReportWrite(command, "data", written, error, in_place);
      break;
    }
    case Kind::kTones: {
      if (device_.ToneLogFull()) {
        Fail(command.line, "the run played more than " +
                               std::to_string(headless::HeadlessDevice::kToneLogLimit) +
                               " tones, the most it may keep for this tone log");
      }
      std::string error, in_place;
      const bool written =
          WriteToneLog(device_.Tones(), device_.Millis(), command.path, &error, &in_place);
      ReportWrite(command, "tone log", written, error, in_place);
      break;
    }
  }
}

}  // namespace script
