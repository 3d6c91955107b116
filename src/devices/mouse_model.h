// The mouse driver's semantics, shared by every device: a position in screen pixels kept inside
// the screen and the vertical range, the button state, and a pointer shown while the nested
// show/hide count is positive (reset leaves it hidden, as a driver does).
#pragma once

#include <algorithm>

#include "ui/platform/device.h"

namespace platform {

class MouseModel {
 public:
  void Reset() {
    x_ = kScreenWidth / 2;
    y_ = kScreenHeight / 2;
    buttons_ = 0;
    show_count_ = -1;
    min_y_ = 0;
    max_y_ = kScreenHeight - 1;
  }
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
  void SetYRange(int min_y, int max_y) {
    if (min_y > max_y) std::swap(min_y, max_y);
    min_y_ = std::clamp(min_y, 0, kScreenHeight - 1);
    max_y_ = std::clamp(max_y, 0, kScreenHeight - 1);
    MoveTo(x_, y_);
  }
  MouseReading Read() const { return MouseReading{x_, y_, buttons_}; }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }

 private:
  int x_ = kScreenWidth / 2;
  int y_ = kScreenHeight / 2;
  int buttons_ = 0;
  int show_count_ = -1;
  int min_y_ = 0;
  int max_y_ = kScreenHeight - 1;
};

}  // namespace platform
