// Delivers a parsed script to the program through the headless device. Each command is carried
// out at an input poll, the first one that finds no key waiting once the previous command is
// done: a key is done when the program has read it, mouse and click once the program has made one
// more input poll, wait N once it has made N more. When the commands run out before the program ends, the
// runner stops the program with exit code 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/devices/headless/headless_device.h"
#include "ui/platform/devices/headless/script.h"

namespace headless {

// Exit code when the script ends before the program does, and for a bad script.
inline constexpr int kScriptEndedExit = 3;
inline constexpr int kBadScriptExit = 2;

class ScriptRunner {
 public:
  ScriptRunner(HeadlessDevice& device, std::vector<ScriptCommand> commands);
  // Installs the runner as the device's input hook.
  void Attach();
  // Asked for one more command each time the list is used up, at the input poll where that
  // command is due; returning nothing ends the script. Lets a driver choose every command when
  // the program is ready for it (the fuzz and soak drivers) while delivering it exactly as a
  // script line would be. Commands it gives are carried out, not kept.
  using Source = std::function<std::optional<ScriptCommand>()>;
  void SetSource(Source source) { source_ = std::move(source); }
  // One input poll's worth of delivery.
  void OnInputPoll();
  bool Finished() const { return next_ >= commands_.size() && pending_ == Pending::kNone; }

 private:
  enum class Pending { kNone, kKeyRead, kPolls };
  void Execute(const ScriptCommand& command);

  HeadlessDevice& device_;
  std::vector<ScriptCommand> commands_;
  Source source_;
  std::size_t next_ = 0;
  Pending pending_ = Pending::kNone;
  int64_t polls_left_ = 0;
};

}  // namespace headless
