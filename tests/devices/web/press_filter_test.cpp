// The page's presses as the program sees them: a press that begins where the window would never
// let the pointer be does not count until it is released.
#include "devices/web/press_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace web {
namespace {

struct Event {
  int buttons;
  bool may_press;
};

struct PressCase {
  const char* name;
  std::vector<Event> events;
  int held;     // what the program sees held after the last event
  int pressed;  // presses read at the end (none were read before)
};

TEST(WebPressFilter, PressesBegunOutsideTheAllowedPlaceDoNotCountUntilReleased) {
  const PressCase cases[] = {
      {"tap inside", {{1, true}, {0, true}}, 0, 1},
      {"tap above the allowed rows", {{1, false}, {0, false}}, 0, 0},
      {"pressed outside, dragged inside", {{1, false}, {1, true}}, 0, 0},
      {"pressed inside, dragged outside", {{1, true}, {1, false}}, 1, 1},
      {"released outside, pressed again inside", {{1, false}, {0, false}, {1, true}}, 1, 1},
      {"right button inside while the left one is ignored", {{1, false}, {3, true}}, 2, 2},
      {"left ignored, right pressed outside too", {{1, false}, {3, false}}, 0, 0},
      {"both at once outside", {{3, false}, {0, true}}, 0, 0},
      {"bits above the two buttons", {{4 | 1, true}}, 1, 1},
  };
  for (const PressCase& c : cases) {
    PressFilter filter;
    for (const Event& e : c.events) filter.Update(e.buttons, e.may_press);
    EXPECT_EQ(filter.Held(), c.held) << c.name;
    EXPECT_EQ(filter.TakePressed(), c.pressed) << c.name;
    EXPECT_EQ(filter.TakePressed(), 0) << c.name << ": a press is read once";
  }
}

TEST(WebPressFilter, AResetForgetsPressesButNotButtonsHeld) {
  PressFilter filter;
  filter.Update(1, true);
  filter.ForgetPresses();
  EXPECT_EQ(filter.TakePressed(), 0);
  EXPECT_EQ(filter.Held(), 1);
}

}  // namespace
}  // namespace web
