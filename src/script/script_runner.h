// Delivers a parsed script to the program through the headless device. Each command is carried
// out at an input poll, the first one that finds no key waiting once the previous command is
// done: a key is done when the program has read it, mouse and click once the program has made one
// more input poll, wait N once it has made N more. When the commands run out before the program
// ends, the runner stops the program with exit code 3. The device keeps its tone log only while a
// later `tones` line will write it; a run that fills the log before then stops with exit code 2.
//
// Typing at a person's pace: after "pace MS" each key command is put on the device's clock, MS
// ms after the key before it, and the next command follows at once; the keys then reach the
// buffer at their times whether or not the program polls. "hold NAME MS" puts the press and the
// keyboard's auto-repeats (the first after 500 ms, then one every 33 ms) on the clock. Any other
// command, and the end of the script, waits until every key on the clock has arrived and been
// read and a held key has been released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"

namespace script {

// Exit code when the script ends before the program does, and for a bad script.
inline constexpr int kScriptEndedExit = 3;
inline constexpr int kBadScriptExit = 2;

class ScriptRunner {
 public:
  ScriptRunner(headless::HeadlessDevice& device, std::vector<ScriptCommand> commands);
  // Installs the runner as the device's input hook.
  void Attach();
  // Asked for one more command each time the list is used up, at the input poll where that
  // command is due; returning nothing ends the script. Lets a driver choose every command when
  // the program is ready for it (the fuzz and soak drivers) while delivering it exactly as a
  // script line would be. Commands it gives are carried out, not kept.
  using Source = std::function<std::optional<ScriptCommand>()>;
  void SetSource(Source source);
  // One input poll's worth of delivery.
  void OnInputPoll();
  // The line being carried out, or the first one before any is: for messages.
  int ActiveLine() const { return active_line_; }
  bool Finished() const {
    return next_ >= commands_.size() && !held_back_ && pending_ == Pending::kNone;
  }

  // The keyboard's auto-repeat of a held key.
  static constexpr int64_t kRepeatDelayMs = 500;
  static constexpr int64_t kRepeatIntervalMs = 33;

 private:
  enum class Pending { kNone, kKeyRead, kPolls, kTyping };
  std::optional<ScriptCommand> NextCommand();
  void Execute(const ScriptCommand& command);
  // Keys are still on the device's clock, or a held key is not yet let go.
  bool StillTyping() const;
  // When a key typed at the pace or a press is due: now, or the pace after the last one.
  int64_t NextTypingMs() const;
  // The line of the next `tones` command still to come from the script, 0 when none is left.
  int NextTonesLine();
  // The device keeps its tone log only while a later line (or a source) may still write it.
  void UpdateToneKeeping();
  [[noreturn]] void Fail(int line, const std::string& reason);
  // Ends the run when a file could not be written (`what` names it, as "snapshot"); otherwise
  // says once for each file name, on standard error, that it was written in place.
  void ReportWrite(const ScriptCommand& command, const char* what, bool written,
                   const std::string& error, const std::string& in_place);

  headless::HeadlessDevice& device_;
  std::vector<ScriptCommand> commands_;
  Source source_;
  std::size_t next_ = 0;
  std::size_t tones_end_ = 0;     // one past the last `tones` line of commands_
  std::size_t tones_cursor_ = 0;  // where NextTonesLine last found one (it only moves on)
  int active_line_ = 0;           // the line being carried out, for messages
  Pending pending_ = Pending::kNone;
  int64_t polls_left_ = 0;
  // A command taken from the list or the source that has to wait for the typing to finish.
  std::optional<ScriptCommand> held_back_;
  int64_t pace_ms_ = 0;        // 0: a key when the buffer is empty at a poll
  int64_t last_typed_ms_ = 0;  // when the last key on the clock arrives (or a hold ends)
  int64_t released_ms_ = 0;    // when the last held key is let go
  std::set<std::string> written_in_place_;  // the file names already said to be written in place
};

}  // namespace script
