// Which of the page's mouse and touch presses are the program's. The window holds the real
// pointer inside the picture and inside the vertical range the program sets (the Maxwell run and
// the van der Waals explorer keep it on the button bar's rows); the page cannot, and a tap can
// land anywhere. So a press that begins outside the picture or outside the range does not count
// until it is released: the program sees neither the button held nor the press, wherever the
// pointer goes meanwhile. A press that begins inside counts until released, wherever it goes.
// Pure bit arithmetic, tested without a browser.
#pragma once

namespace web {

class PressFilter {
 public:
  // The page's buttons held now (bit 0 left, bit 1 right) and whether a press beginning at the
  // pointer's place may count. Remembers the presses that do not.
  void Update(int buttons, bool may_press) {
    buttons &= 3;
    const int begun = buttons & ~held_;
    if (!may_press) ignored_ |= begun;
    ignored_ &= buttons;  // a released button counts again at its next press
    pressed_ |= begun & ~ignored_;
    held_ = buttons;
  }
  // The buttons the program sees held.
  int Held() const { return held_ & ~ignored_; }
  // The buttons that went down and counted since the last call, held or not any more (a tap
  // that comes and goes between two of the program's readings is still read once).
  int TakePressed() {
    const int pressed = pressed_;
    pressed_ = 0;
    return pressed;
  }
  // Forgets the presses seen so far (a mouse reset); buttons held stay held.
  void ForgetPresses() { pressed_ = 0; }

 private:
  int held_ = 0;     // as the page reports them
  int ignored_ = 0;  // held, but begun where a press does not count
  int pressed_ = 0;
};

}  // namespace web
