#include "ui/platform/mouse_model.h"

#include "ui/platform/services.h"

namespace platform {

MouseModel& Mouse() {
  static MouseModel mouse;
  return mouse;
}

bool MouseReset(int* buttons) {
  Mouse().Reset();
  const bool present = CurrentDevice().MouseReset();
  if (buttons != nullptr) *buttons = present ? 2 : 0;
  return present;
}

void MouseShow() { Mouse().Show(); }
void MouseHide() { Mouse().Hide(); }
MouseReading MouseRead() { return Mouse().Take(); }

void MouseSetPosition(int x, int y) {
  Mouse().MoveTo(x, y);
  CurrentDevice().WarpPointer();
}

void MouseSetYRange(int min_y, int max_y) {
  const int before = Mouse().Read().y;
  Mouse().SetYRange(min_y, max_y);
  if (Mouse().Read().y != before) CurrentDevice().WarpPointer();
}

}  // namespace platform
