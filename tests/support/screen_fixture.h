// Test fixtures on the headless device: a set-up screen for testing controls directly, and a
// driver that runs the whole program with steps carried out at its input polls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "devices/headless/headless_device.h"
#include "shell/main_menu.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/services.h"
#include "ui/screen.h"

namespace testing_support {

// The screen as start-up leaves it, on a fresh headless device.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.SetMousePresent(WithMouse());
    platform::InstallDevice(&device);
    ui::BackgroundColor = 0;
    ui::ForegroundColor = 15;
    ui::InitScreen();
    ui::SetMenuColors();
  }
  virtual bool WithMouse() const { return true; }

  std::vector<uint8_t> Pixels() const {
    const auto& p = platform::CurrentFrame().pixels;
    return std::vector<uint8_t>(p.begin(), p.end());
  }
  int Pixel(int x, int y) const { return platform::GetPixel(x, y); }
  // Whether any pixel of the rectangle has the colour.
  bool AnyPixel(int x1, int y1, int x2, int y2, int color) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (platform::GetPixel(x, y) == color) return true;
    return false;
  }
  bool AllPixels(int x1, int y1, int x2, int y2, int color) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (platform::GetPixel(x, y) != color) return false;
    return true;
  }

  headless::HeadlessDevice device;
};

// Runs the whole program on a headless device. Steps are carried out like script commands: a
// key at the first input poll that finds no key waiting, done once the program has read it; a
// check runs at such a poll too; a mouse state or click is done once the program has made one
// more poll, a wait once it has made that many. When the steps run out the
// program is stopped with exit code 3.
class ProgramDriver {
 public:
  explicit ProgramDriver(bool mouse = true) { device.SetMousePresent(mouse); }

  ProgramDriver& Key(int code) { return Keys({code}); }
  ProgramDriver& Ext(int scan) { return Keys({platform::keys::kExtended, scan}); }
  ProgramDriver& Keys(std::vector<int> codes) {
    Step step;
    step.codes = std::move(codes);
    return Add(std::move(step));
  }
  // Digits and other printable keys, one key each.
  ProgramDriver& Type(const std::string& text) {
    for (char c : text) Key(static_cast<unsigned char>(c));
    return *this;
  }
  ProgramDriver& Check(std::function<void()> check) {
    Step step;
    step.check = std::move(check);
    return Add(std::move(step));
  }
  ProgramDriver& Mouse(int x, int y, int buttons) {
    Step step;
    step.mouse = true;
    step.x = x;
    step.y = y;
    step.buttons = buttons;
    return Add(std::move(step));
  }
  // Lets the program make this many more input polls.
  ProgramDriver& Wait(int polls) {
    Step step;
    step.wait_polls = polls;
    return Add(std::move(step));
  }
  // clicks: the press's place in a quick run of clicks, as a window system counts it (2 for a
  // double click's second press).
  ProgramDriver& Click(int x, int y, int buttons = 1, int clicks = 1) {
    Step step;
    step.click = true;
    step.x = x;
    step.y = y;
    step.buttons = buttons;
    step.clicks = clicks;
    return Add(std::move(step));
  }

  int Run() {
    device.SetInputHook([this] { OnPoll(); });
    return shell::RunProgram(device);
  }
  // Every step was carried out and the last key was read.
  bool AllStepsDone() { return next_ >= steps_.size() && !platform::Keys().Waiting(); }

  headless::HeadlessDevice device;

 private:
  struct Step {
    std::vector<int> codes;
    std::function<void()> check;
    bool mouse = false;
    bool click = false;
    int x = 0, y = 0, buttons = 0, clicks = 1;
    int wait_polls = 0;
  };
  ProgramDriver& Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  void OnPoll() {
    if (polls_left_ > 0) {
      // Mouse states and waits are done once the program has made their polls; the next step
      // comes at the poll after, as in a script.
      if (--polls_left_ > 0) return;
      device.ReleaseClick();
      return;
    }
    if (platform::Keys().Waiting()) return;
    while (polls_left_ == 0 && next_ < steps_.size()) {
      Step& step = steps_[next_++];
      if (step.check) {
        step.check();
      } else if (step.wait_polls > 0) {
        polls_left_ = step.wait_polls;
      } else if (step.mouse) {
        device.SetMouse(step.x, step.y, step.buttons);
        polls_left_ = 1;
      } else if (step.click) {
        device.ClickMouse(step.x, step.y, step.buttons, step.clicks);
        polls_left_ = 1;
      } else {
        for (int code : step.codes) device.PushKey(code);
        return;  // the next step waits until the program has read the key
      }
    }
    if (polls_left_ == 0 && next_ >= steps_.size()) throw platform::ProgramExit{3};
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int polls_left_ = 0;
};

}  // namespace testing_support
