#include "ui/platform/mouse_model.h"

#include <cstdlib>

namespace platform {

int MouseModel::CountClicks(Click& click, int clicks, int x, int y, int64_t time_ms) {
  if (clicks <= 0) {
    const bool near = std::abs(x - click.last_x) <= kDoubleClickPx &&
                      std::abs(y - click.last_y) <= kDoubleClickPx;
    const bool soon =
        click.count > 0 && time_ms - click.last_ms < kDoubleClickMs && time_ms >= click.last_ms;
    clicks = near && soon ? click.count + 1 : 1;
  }
  click.last_ms = time_ms;
  click.last_x = x;
  click.last_y = y;
  return clicks;
}

void MouseModel::Press(int button, int clicks, int x, int y, int64_t time_ms) {
  const int bit = Bit(button);
  if (bit != 1 && bit != 2) return;
  Click& click = clicks_[bit - 1];
  click.count = CountClicks(click, clicks, x, y, time_ms);
  if (click.count <= 1) click.first_control = controls_started_;
  const bool begun_inside = x >= 0 && x < kScreenWidth && y >= min_y_ && y <= max_y_;
  const bool same_control = click.first_control == controls_started_;
  held_ |= bit;
  if (begun_inside && same_control) {
    ignored_ &= ~bit;
    // Seen by the next reading even when released before it (a tap, a quick click).
    presses_ |= bit;
  } else {
    ignored_ |= bit;
  }
}

void MouseModel::Release(int button) {
  const int bit = Bit(button);
  held_ &= ~bit;
  ignored_ &= ~bit;  // the button's next press counts again
}

void MouseModel::SetHeld(int buttons, int clicks, int x, int y, int64_t time_ms) {
  buttons &= 3;
  for (const int bit : {1, 2}) {
    const bool down = (buttons & bit) != 0;
    if (down == ((held_ & bit) != 0)) continue;
    if (down) {
      Press(bit, clicks, x, y, time_ms);
    } else {
      Release(bit);
    }
  }
}

void MouseModel::StartControl() {
  // Presses the last control did not read are not this one's, nor are buttons still held.
  Take();
  ignored_ |= held_;
  ++controls_started_;
}

}  // namespace platform
