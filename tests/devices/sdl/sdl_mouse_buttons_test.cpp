// The desktop device's mouse buttons as the program reads them, fed with SDL's own button
// events in a window of SDL's dummy video driver (asked for by name): a press and release that
// arrive between two readings still show the button held once, a held press stays held, and a
// double click's second press does nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "devices/sdl/sdl_device.h"
#include "ui/platform/mouse_model.h"

namespace sdl {
namespace {

struct Button {
  bool down;
  uint8_t button = SDL_BUTTON_LEFT;
  uint8_t clicks = 1;  // SDL's count: 2 for a double click's second press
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

TEST(SdlMouseButtons, EveryPressIsSeenHeldOnceAndADoubleClicksSecondPressNotAtAll) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Button kDown{true}, kUp{false};
  const Button kSecondDown{true, SDL_BUTTON_LEFT, 2}, kSecondUp{false, SDL_BUTTON_LEFT, 2};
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
      {"a double click between two reads", {{kDown, kUp, kSecondDown, kSecondUp}, {}}, {1, 0}},
      {"a double click over four reads", {{kDown, kUp}, {kSecondDown}, {kSecondUp}}, {1, 0, 0}},
      {"a slow double click", {{kDown}, {kUp}, {kSecondDown}, {kSecondUp}}, {1, 0, 0, 0}},
      {"two single clicks", {{kDown, kUp}, {}, {kDown}, {kUp}}, {1, 0, 1, 0}},
      {"both buttons, one quick", {{kRightDown}, {kDown, kUp}, {kRightUp}, {}}, {2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    auto frame = std::make_unique<platform::Frame>();
    SdlDevice device;
    platform::InstallDevice(&device);
    ASSERT_TRUE(device.OpenDisplay(frame.get())) << SDL_GetError();
    platform::MouseReset(nullptr);
    device.InputPoll(platform::kPollsAreTime);  // whatever opening the window queued
    ASSERT_EQ(platform::MouseRead().buttons, 0) << c.what;
    for (size_t read = 0; read < c.events.size(); ++read) {
      for (const Button& b : c.events[read]) Push(b);
      device.InputPoll(platform::kPollsAreTime);
      EXPECT_EQ(platform::MouseRead().buttons, c.buttons[read]) << c.what << ", poll " << read + 1;
    }
    device.CloseDisplay();
    platform::InstallDevice(nullptr);
  }
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sdl
