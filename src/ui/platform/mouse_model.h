// The mouse as the program knows it, with a mouse driver's semantics: a position in screen pixels
// kept inside the screen and the vertical range, the buttons held, presses too short for any
// reading to have seen them held, and a pointer shown while the nested show/hide count is positive
// (reset leaves it hidden, as a driver does).
//
// The model alone decides which presses count. A device reports each press with its click count
// and where it began, and each release; the program says when a control starts. A press does not
// count, from its start to its release, when
// - it began outside the screen or the vertical range (a device whose real pointer can leave the
//   range, the page, reports where it really began);
// - it is held from before the control started (the screen after a click is drawn long before
//   the finger lets go);
// - it is a later press of a double or triple click whose first press came before the control
//   started: the first press may have opened the new screen, where the second would press
//   whatever lies under the pointer (a double click on a menu line opens one level). Repeated
//   clicks within one control all count (five quick clicks on a button are five presses).
// Where the system gives no click count, the model counts presses of one button less than
// kDoubleClickMs apart and within kDoubleClickPx of each other as one click.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "ui/platform/frame.h"
#include "ui/platform/mouse_reading.h"

namespace platform {

// The double click's time and distance where the system gives no click count of its own; the
// window gives SDL the same figures, so the window and the page count alike.
inline constexpr int64_t kDoubleClickMs = 500;
inline constexpr int kDoubleClickPx = 4;

class MouseModel {
 public:
  // The driver's reset: centre, whole screen, hidden, no presses. The buttons still held stay
  // held (a reset lifts no finger), and a press that did not count still does not.
  void Reset() {
    MouseModel fresh;
    fresh.held_ = held_;
    fresh.ignored_ = ignored_;
    fresh.controls_started_ = controls_started_;
    fresh.clicks_ = clicks_;
    *this = fresh;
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
  void SetYRange(int min_y, int max_y) {
    if (min_y > max_y) std::swap(min_y, max_y);
    min_y_ = std::clamp(min_y, 0, kScreenHeight - 1);
    max_y_ = std::clamp(max_y, 0, kScreenHeight - 1);
    MoveTo(x_, y_);
  }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }

  // --- Fed by the devices ---
  // A button (bit 0 left, bit 1 right) went down at (x, y) in screen pixels, outside the screen
  // when it began there, at time_ms on the device's clock; clicks is the system's count (1 a
  // single press, 2 a double click's second press, ...), 0 where it gives none.
  void Press(int button, int clicks, int x, int y, int64_t time_ms);
  void Release(int button);
  // The buttons held now, as a state: presses and releases of the bits that changed, begun at
  // (x, y). For a device that reads the buttons as a whole.
  void SetHeld(int buttons, int clicks, int x, int y, int64_t time_ms);
  // Forgets presses that no reading has taken yet (a scripted click nobody read).
  void ForgetPresses() { presses_ = 0; }

  // --- Used by the program ---
  // A new control (a screen's menu, bar, panel or page) takes the mouse from now on.
  void StartControl();
  // The state a reading would give, without taking the presses.
  MouseReading Read() const { return MouseReading{x_, y_, (held_ & ~ignored_) | presses_}; }
  // A reading by the program: takes the presses, and counts.
  MouseReading Take() {
    const MouseReading reading = Read();
    presses_ = 0;
    ++reads_;
    return reading;
  }
  // Readings the program has made since the device was installed (or the driver reset).
  int64_t Reads() const { return reads_; }

 private:
  // One button's click so far, for telling a later press of it from a new click.
  struct Click {
    int count = 0;               // presses so far
    int64_t first_control = -1;  // controls_started_ at its first press
    int64_t last_ms = 0;         // the last press's time and place, where the system gives no count
    int last_x = 0, last_y = 0;
  };
  static int Bit(int button) { return button & 3; }
  // The press's place in its click, from the system's count or, without one, by time and place.
  static int CountClicks(Click& click, int clicks, int x, int y, int64_t time_ms);

  int x_ = kScreenWidth / 2;
  int y_ = kScreenHeight / 2;
  int held_ = 0;     // buttons down, as the device reports them
  int ignored_ = 0;  // held, but their press does not count
  int presses_ = 0;  // counted presses no reading has taken yet
  int show_count_ = -1;
  int min_y_ = 0;
  int max_y_ = kScreenHeight - 1;
  int64_t reads_ = 0;
  int64_t controls_started_ = 0;
  std::array<Click, 2> clicks_{};
};

}  // namespace platform
