// The mouse as the program knows it, with a mouse driver's semantics: a position in screen pixels
// kept inside the screen and the vertical range, the buttons held, presses too short for any
// reading to have seen them held, and a pointer shown while the nested show/hide count is positive
// (reset leaves it hidden, as a driver does). There is one model, set back to its start when a
// device is installed. The device feeds it at its input poll (position, buttons, short presses)
// and reads it to draw the pointer; the program drives it through the procedures below.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/platform/frame.h"
#include "ui/platform/mouse_reading.h"

namespace platform {

class MouseModel {
 public:
  void Reset() { *this = MouseModel{}; }
  void Show() {
    if (show_count_ < 0) ++show_count_;
    // The driver never counts above "shown": extra shows do not need extra hides.
  }
  void Hide() { --show_count_; }
  bool Visible() const { return show_count_ >= 0; }
  int ShowCount() const { return show_count_; }

  void MoveTo(int x, int y) {
    x_ = std::clamp(x, 0, kScreenWidth - 1);
    y_ = std::clamp(y, min_y_, max_y_);
  }
  void SetButtons(int buttons) { buttons_ = buttons & 3; }
  // Buttons that went down since the last reading, held or not any more: the next reading sees
  // them once (a tap that comes and goes between two readings, a scripted click).
  void AddPresses(int buttons) { presses_ |= buttons & 3; }
  void ForgetPresses() { presses_ = 0; }
  void SetYRange(int min_y, int max_y) {
    if (min_y > max_y) std::swap(min_y, max_y);
    min_y_ = std::clamp(min_y, 0, kScreenHeight - 1);
    max_y_ = std::clamp(max_y, 0, kScreenHeight - 1);
    MoveTo(x_, y_);
  }
  // The state a reading would give, without taking the presses.
  MouseReading Read() const { return MouseReading{x_, y_, buttons_ | presses_}; }
  // A reading by the program: takes the presses, and counts.
  MouseReading Take() {
    const MouseReading reading = Read();
    presses_ = 0;
    ++reads_;
    return reading;
  }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }
  // Readings the program has made since the device was installed.
  int64_t Reads() const { return reads_; }

 private:
  int x_ = kScreenWidth / 2;
  int y_ = kScreenHeight / 2;
  int buttons_ = 0;
  int presses_ = 0;
  int show_count_ = -1;
  int min_y_ = 0;
  int max_y_ = kScreenHeight - 1;
  int64_t reads_ = 0;
};

// The program's one mouse.
MouseModel& Mouse();

// The driver calls. MouseReset puts the model back at its start and says whether a mouse is
// there (with its button count); a move or a range that moves the pointer also moves a window's
// real pointer (Device::WarpPointer).
bool MouseReset(int* buttons);
void MouseShow();
void MouseHide();
MouseReading MouseRead();
void MouseSetPosition(int x, int y);
void MouseSetYRange(int min_y, int max_y);

}  // namespace platform
