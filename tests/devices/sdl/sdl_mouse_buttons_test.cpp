// The desktop device's mouse buttons as the program reads them, fed with SDL's own button
// events in a window of SDL's dummy video driver (asked for by name): a press and release that
// arrive between two readings still show the button held once, a held press stays held, every
// press of a quick run of clicks on one control counts, and a double click's second press does
// nothing on the control its first press started.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "devices/sdl/sdl_device.h"
#include "ui/platform/mouse.h"
#include "ui/platform/services.h"

namespace sdl {
namespace {

struct Button {
  bool down;
  uint8_t button = SDL_BUTTON_LEFT;
  uint8_t clicks = 1;    // SDL's count: 2 for a double click's second press
  bool control = false;  // instead of an event: the program starts a new control
};

void Push(const Button& b) {
  SDL_Event event{};
  event.type = b.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = b.button;
  event.button.state = b.down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = b.clicks;
  event.button.x = 100;
  event.button.y = 100;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SdlMouseButtons, EveryPressIsSeenOnceAndADoubleClicksSecondPressOnlyOnItsOwnControl) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Button kDown{true}, kUp{false}, kNewControl{false, 0, 0, true};
  auto second = [](bool down, uint8_t clicks = 2) { return Button{down, SDL_BUTTON_LEFT, clicks}; };
  const Button kRightDown{true, SDL_BUTTON_RIGHT}, kRightUp{false, SDL_BUTTON_RIGHT};
  struct Case {
    const char* what;
    // The events that arrive before each poll, and the buttons the program reads after it.
    std::vector<std::vector<Button>> events;
    std::vector<int> buttons;
  } cases[] = {
      {"a quick click", {{kDown, kUp}, {}, {}}, {1, 0, 0}},
      {"a held press", {{kDown}, {}, {kUp}, {}}, {1, 1, 0, 0}},
      {"a right-button tap", {{kRightDown, kRightUp}, {}}, {2, 0}},
      {"a double click between two reads", {{kDown, kUp, second(true), second(false)}, {}}, {1, 0}},
      {"a double click on one control", {{kDown, kUp}, {second(true)}, {second(false)}}, {1, 1, 0}},
      {"five quick clicks on one control",
       {{kDown, kUp},
        {second(true, 2), second(false, 2)},
        {second(true, 3), second(false, 3)},
        {second(true, 4), second(false, 4)},
        {second(true, 5), second(false, 5)},
        {}},
       {1, 1, 1, 1, 1, 0}},
      {"a double click whose first press started a new control",
       {{kDown, kUp}, {kNewControl, second(true)}, {second(false)}, {kDown}},
       {1, 0, 0, 1}},
      {"a press held into a new control", {{kDown}, {kNewControl}, {kUp}, {kDown}}, {1, 0, 0, 1}},
      {"both buttons, one quick", {{kRightDown}, {kDown, kUp}, {kRightUp}, {}}, {2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    auto frame = std::make_unique<platform::Frame>();
    SdlDevice device;
    platform::InstallDevice(&device);
    ASSERT_TRUE(device.OpenDisplay(frame.get())) << SDL_GetError();
    platform::ResetMouse(nullptr);
    device.InputPoll(platform::kPollsAreTime);  // whatever opening the window queued
    ASSERT_EQ(platform::ReadMouse().buttons, 0) << c.what;
    for (size_t read = 0; read < c.events.size(); ++read) {
      for (const Button& b : c.events[read]) {
        if (b.control) {
          // The screen the last reading opened starts its control before the next poll.
          platform::StartControlMouse();
        } else {
          Push(b);
        }
      }
      device.InputPoll(platform::kPollsAreTime);
      EXPECT_EQ(platform::ReadMouse().buttons, c.buttons[read]) << c.what << ", poll " << read + 1;
    }
    device.CloseDisplay();
    platform::InstallDevice(nullptr);
  }
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sdl
