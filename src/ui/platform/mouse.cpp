/*
 * Ties the one mouse model to the current device: a move changes the model first and then calls
 * WarpPointer, which is passed no position. Readings come from the model, and one with a button
 * down is also reported to the announcements.
 */
#include "ui/platform/mouse.h"

#include "ui/platform/announcements.h"
#include "ui/platform/device.h"
#include "ui/platform/frame.h"
#include "ui/platform/services.h"

namespace platform {

MouseModel& Mouse() {
  static MouseModel mouse;
  return mouse;
}

bool ResetMouse(int* buttons) {
  Mouse().Reset();
  const bool present = CurrentDevice().MouseReset();
  if (buttons != nullptr) *buttons = present ? 2 : 0;
  return present;
}

void ShowMouse() { Mouse().Show(); }
void HideMouse() { Mouse().Hide(); }

void SetMousePosition(int x, int y) {
  Mouse().MoveTo(x, y);
  CurrentDevice().WarpPointer();
}

void SetMouseYRange(int min_y, int max_y) {
  const int before = Mouse().Read().y;
  Mouse().SetYRange(min_y, max_y);
  // The new range clamps y: at y 150, a range of 0 to 99 gives 99 and warps.
  if (Mouse().Read().y != before) CurrentDevice().WarpPointer();
}

void ReleaseMouseY() { SetMouseYRange(0, kScreenHeight - 1); }

void StartControlMouse() { Mouse().StartControl(); }
MouseReading ReadMouse() {
  const MouseReading reading = Mouse().Take();
  // A button down in a reading is input that counts for the control reading it.
  if (reading.buttons != 0) announcements::InputReached();
  return reading;
}

}  // namespace platform
