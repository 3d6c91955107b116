// Idle polls through the whole program: the screens that wait for the user tell the device that
// nothing of theirs moves until input comes (so a desktop or browser device may sleep), and the
// running Maxwell gas, whose polls are its clock, never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/mouse_model.h"
#include "ui/platform/poll_slots.h"

namespace {

// Notes what every input poll was told about the program's own time, and checks the promise
// an idle poll makes: when it brought no input, the screen stays as it was until the next poll.
class RecordingDevice : public headless::HeadlessDevice {
 public:
  std::vector<int64_t> quiet_until;
  std::vector<std::string> broken;  // idle polls after which the screen changed

  void InputPoll(int64_t quiet_until_ms) override {
    const auto& frame = platform::CurrentFrame();
    if (check_ && frame.pixels != pixels_) {
      broken.push_back("poll " + std::to_string(quiet_until.size() - 1));
    }
    quiet_until.push_back(quiet_until_ms);
    const Input before = Now();
    HeadlessDevice::InputPoll(quiet_until_ms);
    check_ = quiet_until_ms == platform::kNothingDue && Now() == before;
    if (check_) pixels_ = frame.pixels;
  }

 private:
  struct Input {
    bool key_waiting;
    int x, y, buttons;  // a scripted click shows among the buttons until it is read
    bool operator==(const Input&) const = default;
  };
  Input Now() const {
    const platform::MouseReading m = Mouse().Read();
    return Input{platform::Keys().Waiting(), m.x, m.y, m.buttons};
  }
  bool check_ = false;
  decltype(platform::Frame::pixels) pixels_{};
};

int RunScript(RecordingDevice& device, const std::string& script) {
  const script::ParsedScript parsed = script::ParseScript(script);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  script::ScriptRunner runner(device, parsed.commands);
  runner.Attach();
  return shell::RunProgram(device);
}

// The polls of the script's last `wait N` (the screen as it stood at the end).
std::vector<int64_t> LastPolls(const std::string& script, int count) {
  RecordingDevice device;
  EXPECT_EQ(RunScript(device, script), script::kScriptEndedExit) << script;
  const auto& all = device.quiet_until;
  const size_t n = std::min(all.size(), static_cast<size_t>(count));
  return std::vector<int64_t>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

TEST(IdlePolls, ScreensThatWaitForTheUserSayNothingMovesAndTheRunningGasNeverDoes) {
  struct Case {
    const char* screen;
    const char* script;
    bool idle;
  };
  const Case cases[] = {
      {"main menu", "wait 20\n", true},
      {"topic menu", "key 5\nwait 20\n", true},
      {"notice page", "type 24\nwait 20\n", true},
      {"Maxwell set-up page", "type 542\nwait 20\n", true},
      {"Maxwell gas running", "type 542\nkey Enter\nwait 300\n", false},
      {"Maxwell gas paused", "type 542\nkey Enter\nwait 30\nkey Left\nkey Enter\nwait 20\n", true},
      {"Maxwell gas running again",
       "type 542\nkey Enter\nwait 30\nkey Left\nkey Enter\nwait 20\nkey Enter\nwait 300\n", false},
      {"van der Waals explorer", "type 233\nkey Enter\nkey Enter\nkey Enter\nwait 20\n", true},
      {"fluid problem page", "type 115\nwait 20\n", true},
      {"fluid problem answer panel", "type 115\nkey Enter\nwait 20\n", true},
  };
  for (const Case& c : cases) {
    const int count = c.idle ? 20 : 300;
    const std::vector<int64_t> polls = LastPolls(c.script, count);
    ASSERT_EQ(polls.size(), static_cast<size_t>(count)) << c.screen;
    for (size_t i = 0; i < polls.size(); ++i) {
      if (c.idle) {
        EXPECT_EQ(polls[i], platform::kNothingDue) << c.screen << ", poll " << i;
      } else {
        EXPECT_EQ(polls[i], platform::kPollsAreTime) << c.screen << ", poll " << i;
      }
    }
  }
}

// What an idle poll promises, on walks that draw after their polls: a click that chose a line
// or a button (acted on once the poll returns), the explorer (its readout drawn after the poll),
// a held button's steps, pages turned, the gas paused and run again.
TEST(IdlePolls, AnIdlePollThatBroughtNoInputLeavesTheScreenAsItWas) {
  const char* const walks[] = {
      "click 320 404\nwait 20\nclick 320 449\nwait 20\n",
      "type 542\nclick 316 404\nwait 20\nmouse 316 404 1\nwait 200\nmouse 316 404 0\nwait 20\n",
      "type 542\nkey Enter\nwait 30\nclick 316 404\nwait 20\nclick 316 404\nwait 20\n",
      "type 233\nkey Enter\nkey Enter\nkey Enter\nwait 5\nkey H\nwait 5\nkey P\nwait 5\n"
      "key X\nwait 5\nkey C\nkey C\nwait 5\n",
      "type 115\nkey Enter\nclick 100 80\nwait 20\nkey Enter\nwait 20\n",
      "type 24\nwait 5\nclick 10 10\nwait 20\nkey F1\nwait 5\nkey Esc\nwait 5\n",
  };
  for (const char* walk : walks) {
    RecordingDevice device;
    RunScript(device, walk);
    EXPECT_TRUE(device.broken.empty()) << walk << "first at " << device.broken.front();
  }
}

}  // namespace
