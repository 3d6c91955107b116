// The mouse model's rule for which presses count: every press within one control (five quick
// clicks on one button are five presses, whatever click count the system gives them), but not
// a later press of a double or triple click whose first press came before the control started,
// not a press held from before the control, and not one begun outside the screen or the range;
// where the system gives no click count, the model counts for itself by time and distance.
#include "ui/platform/mouse_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// One event of a case: a press (with the system's click count, where and when it began), a
// release, a new control, or a reading and the buttons it must give.
struct Step {
  enum Kind { kPress, kRelease, kControl, kRead } kind;
  int clicks = 1;
  int x = 320, y = 440;
  int64_t ms = 0;
  int expect = 0;
};
Step Press(int clicks, int64_t ms = 0, int x = 320, int y = 440) {
  return {Step::kPress, clicks, x, y, ms};
}
Step Release() { return {Step::kRelease}; }
Step Control() { return {Step::kControl}; }
Step Read(int expect) { return {Step::kRead, 0, 0, 0, 0, expect}; }

TEST(MouseModel, CountsEveryPressOfOneControlAndNoStaleOne) {
  struct Case {
    std::string what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"five quick clicks on one button, as one five-fold click",
       {Press(1), Release(), Read(1), Press(2), Release(), Read(1), Press(3), Release(), Read(1),
        Press(4), Release(), Read(1), Press(5), Release(), Read(1), Read(0)}},
      {"a double click whose first press opened a new screen",
       {Press(1), Read(1), Release(), Control(), Press(2), Read(0), Release(), Read(0)}},
      {"a triple click likewise: neither later press acts",
       {Press(1), Release(), Read(1), Control(), Press(2), Release(), Read(0), Press(3), Read(0),
        Release(), Read(0)}},
      {"a double click whose both presses came before the reading acts once",
       {Press(1), Release(), Press(2), Release(), Read(1), Read(0)}},
      {"a new click after the new screen counts",
       {Press(1), Release(), Read(1), Control(), Press(1), Read(1), Release(), Read(0)}},
      {"a press held from before the control counts only after its release",
       {Press(1), Read(1), Control(), Read(0), Read(0), Release(), Read(0), Press(1), Read(1)}},
      {"a quick click the last control did not read is not the new one's",
       {Press(1), Release(), Control(), Read(0)}},
      {"a press begun outside the screen never counts until released",
       {Press(1, 0, -3, 440), Read(0), Release(), Press(1, 900), Read(1)}},
  };
  for (const Case& c : cases) {
    MouseModel mouse;
    mouse.MoveTo(320, 440);
    int read = 0;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kPress:
          mouse.Press(1, s.clicks, s.x, s.y, s.ms);
          break;
        case Step::kRelease:
          mouse.Release(1);
          break;
        case Step::kControl:
          mouse.StartControl();
          break;
        case Step::kRead:
          EXPECT_EQ(mouse.Take().buttons, s.expect) << c.what << ", reading " << ++read;
          break;
      }
    }
  }
}

TEST(MouseModel, APressBegunOutsideTheRangeDoesNotCountWhereverItGoes) {
  MouseModel mouse;
  mouse.SetYRange(400, 479);
  mouse.Press(1, 1, 320, 100, 0);  // where the page's pointer really is
  mouse.MoveTo(320, 444);
  EXPECT_EQ(mouse.Take().buttons, 0);
  mouse.Release(1);
  mouse.Press(1, 1, 320, 444, 1000);
  EXPECT_EQ(mouse.Take().buttons, 1);
  // The other button is a click of its own.
  mouse.Press(2, 1, 320, 444, 1000);
  EXPECT_EQ(mouse.Take().buttons, 3);
}

TEST(MouseModel, WithoutTheSystemsCountPressesSoonAndNearAreOneClick) {
  struct Case {
    const char* what;
    int64_t second_ms;
    int second_x;
    int counted;  // the second press, after a new control started between the two
  } cases[] = {
      {"soon and near: a double click's second press", 300, 322, 0},
      {"as late as a double click allows", kDoubleClickMs - 1, 320, 0},
      {"too late for a double click: a click of its own", kDoubleClickMs, 320, 1},
      {"too far for a double click: a click of its own", 100, 320 + kDoubleClickPx + 1, 1},
  };
  for (const Case& c : cases) {
    MouseModel mouse;
    mouse.Press(1, 0, 320, 200, 1000);
    mouse.Release(1);
    EXPECT_EQ(mouse.Take().buttons, 1) << c.what;
    mouse.StartControl();
    mouse.Press(1, 0, c.second_x, 200, 1000 + c.second_ms);
    EXPECT_EQ(mouse.Take().buttons, c.counted) << c.what;
  }
  // Five such presses within one control all count; the sixth, after a new control, does not.
  MouseModel mouse;
  for (int i = 0; i < 5; ++i) {
    mouse.Press(1, 0, 320, 200, 250 * i);
    mouse.Release(1);
    EXPECT_EQ(mouse.Take().buttons, 1) << "press " << i + 1;
  }
  mouse.StartControl();
  mouse.Press(1, 0, 320, 200, 1250);
  EXPECT_EQ(mouse.Take().buttons, 0);
}

TEST(MouseModel, TheDriversResetKeepsTheButtonsHeldAndForgetsThePresses) {
  MouseModel mouse;
  mouse.Press(1, 1, 100, 100, 0);
  mouse.Press(2, 1, 100, 100, 0);
  mouse.Release(2);  // a quick right click nobody read
  mouse.Reset();
  EXPECT_EQ(mouse.Read().x, kScreenWidth / 2);
  EXPECT_FALSE(mouse.Visible());
  EXPECT_EQ(mouse.Take().buttons, 1);
  mouse.StartControl();
  EXPECT_EQ(mouse.Take().buttons, 0);  // still held from before this control
}

}  // namespace
}  // namespace platform
