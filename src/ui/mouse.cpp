/*
 * Passes pointer calls on to the platform layer and adds one piece of state, a flag that masks a
 * press carried over from an earlier control. StartControlMouse sets the flag from the current
 * buttons, and ReadControlMouse applies and clears it; ReadMouse bypasses it.
 */
#include "ui/mouse.h"

#include "ui/platform/graphics.h"
#include "ui/platform/mouse_model.h"

namespace ui {

namespace {
// True from the start of a control that found a button down until all buttons are up.
bool held_press_ignored = false;
}  // namespace

bool ResetMouse(int* buttons) {
  int count = 0;
  const bool present = platform::MouseReset(&count);
  if (buttons != nullptr) *buttons = present ? count : 0;
  return present;
}

void ShowMouse() { platform::MouseShow(); }
void HideMouse() { platform::MouseHide(); }

void ReadMouse(int* x, int* y, int* buttons) {
  const platform::MouseReading reading = platform::MouseRead();
  *x = reading.x;
  *y = reading.y;
  *buttons = reading.buttons;
}

void StartControlMouse() {
  int x = 0, y = 0, buttons = 0;
  ReadMouse(&x, &y, &buttons);
  held_press_ignored = buttons != 0;
}

void ReadControlMouse(int* x, int* y, int* buttons) {
  ReadMouse(x, y, buttons);
  if (held_press_ignored) {
    // Only a reading with no button down ends the masking, so the next press is the first to
    // count. The position is reported throughout.
    if (*buttons == 0) {
      held_press_ignored = false;
    } else {
      *buttons = 0;
    }
  }
}

void SetMousePosition(int x, int y) { platform::MouseSetPosition(x, y); }
void SetMouseYRange(int min_y, int max_y) {
  platform::MouseSetYRange(min_y, max_y);
}
void LimitMouseY(int min_y, int max_y) { SetMouseYRange(min_y, max_y); }
void ReleaseMouseY() { SetMouseYRange(0, platform::GetMaxY()); }

}  // namespace ui
