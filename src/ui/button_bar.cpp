// The button bar. Sections: the three looks; start-up look; drawing the bar; focus and
// press; the poll; filling and showing a whole bar, and the ready-made bars.
#include "ui/button_bar.h"

#include <cstdint>

#include "ui/draw_helpers.h"
#include "ui/help_box.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"
#include "ui/sound_status.h"
#include "ui/tones.h"

namespace ui {

using namespace platform;

namespace {

constexpr int kButtonHeight = 28;
constexpr int kRowGap = 14;

// A mouse press held on a button repeats like a keyboard key: one step when it begins, more after
// it has been held this long, then one every kPressRepeatMs, whether or not the sound (and with
// it each step's click) is on.
constexpr int64_t kPressRepeatDelayMs = 400;
constexpr int64_t kPressRepeatMs = 100;

// The mouse press under way on this bar. It belongs to the button where it began; once it leaves
// that button, or began on none, it steps no more until all mouse buttons are up.
struct HeldPress {
  int button = 0;
  bool spent = false;
  int64_t next_step_ms = 0;
};
HeldPress held_press;

// The button a press of this state at (x, y) is on, 0 for none.
int pressed_button(int x, int y, int buttons) {
  if (!IsClick(buttons)) return 0;
  for (int n = 1; n <= kButtonCount; ++n) {
    const BoxRect& r = ButtonRect[n];
    if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom && ButtonActive[n] != 0) return n;
  }
  return 0;
}

// The button this reading of the mouse steps, 0 for none.
int press_step(int x, int y, int buttons) {
  if (buttons == 0) {
    held_press = HeldPress{};
    return 0;
  }
  if (held_press.spent) return 0;
  const int n = pressed_button(x, y, buttons);
  const int64_t now = Millis();
  if (held_press.button == 0) {
    if (n == 0) {
      held_press.spent = true;
      return 0;
    }
    held_press.button = n;
    held_press.next_step_ms = now + kPressRepeatDelayMs;
    return n;
  }
  if (n != held_press.button) {
    held_press.spent = true;
    return 0;
  }
  if (now < held_press.next_step_ms) return 0;
  // On schedule while the polls keep up; after a long step (a tone) from now, never in a burst.
  held_press.next_step_ms += kPressRepeatMs;
  if (held_press.next_step_ms <= now) held_press.next_step_ms = now + kPressRepeatMs;
  return n;
}

bool is_button(int n) { return n >= 1 && n <= kButtonCount; }

// The flag of button n in ButtonActive; 0 for numbers outside 1..6.
int flag_of(int n) { return is_button(n) ? ButtonActive[n] : 0; }

namespace description = platform::description;

// The caption in a colour; the focused button's is the description's focus.
void write_caption(int n, int color, bool focus) {
  const BoxRect& r = ButtonRect[n];
  const description::RoleScope caption(focus ? description::Role::kFocus
                                             : description::Role::kChoice);
  SetColor(color);
  SetTextStyle(ButtonFont, 0, ButtonFontSize);
  OutTextXY((r.Right - r.Left) / 2 + r.Left, (r.Bottom - r.Top) / 2 + r.Top, ButtonLabel[n]);
}

void draw_outline(int n, int color, int thickness) {
  const BoxRect& r = ButtonRect[n];
  SetColor(color);
  SetLineStyle(ButtonLineStyle, 0, thickness);
  DrawRoundedBox(r.Left, r.Top, r.Right, r.Bottom);
}

void fill_interior(int n, int color) {
  const BoxRect& r = ButtonRect[n];
  SetFillPattern(ButtonFillPattern, color);
  Bar(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
}

// The focus and pressed looks: the interior cleared to the background first, so that a fill
// pattern with holes never shows the look underneath.
void draw_highlight(int n, int fill, int frame, int thickness, int text) {
  const BoxRect& r = ButtonRect[n];
  SetFillStyle(kSolidFill, BackgroundColor);
  Bar(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  fill_interior(n, fill);
  draw_outline(n, frame, thickness);
  write_caption(n, text, true);
}

void draw_focus_look(int n) {
  draw_highlight(n, FocusFillColor, FocusFrameColor, FocusFrameWidth, FocusTextColor);
}

void draw_pressed_look(int n) {
  draw_highlight(n, PressedFillColor, PressedFrameColor, PressedFrameWidth, PressedTextColor);
}

// From the focus look back to the normal one in four strokes: interior, thick outline erased,
// normal outline, caption.
void return_to_normal(int n) {
  fill_interior(n, ButtonFillColor);
  draw_outline(n, BackgroundColor, FocusFrameWidth);
  draw_outline(n, ButtonFrameColor, ButtonFrameWidth);
  write_caption(n, ButtonTextColor, false);
}

void undo_shown_focus() {
  if (flag_of(ShownFocus) != 0) return_to_normal(ShownFocus);
}

// One focus step from ButtonFocus in direction step (+1 or -1), wrapping 6 -> 1 and 1 -> 6,
// repeated until a button whose flag is exactly 1. With no such button the focus stays.
void step_focus(int step) {
  int n = ButtonFocus;
  for (int tries = 0; tries < kButtonCount; ++tries) {
    n += step;
    if (n > kButtonCount) n = 1;
    if (n < 1) n = kButtonCount;
    if (ButtonActive[n] == 1) {
      ButtonFocus = static_cast<int16_t>(n);
      break;
    }
  }
  SetButtonFocus(ButtonFocus);
}

// PgUp (first = true) or PgDn: the first or last button whose flag is exactly 1.
void end_focus(bool first) {
  for (int i = 0; i < kButtonCount; ++i) {
    const int n = first ? 1 + i : kButtonCount - i;
    if (ButtonActive[n] == 1) {
      ButtonFocus = static_cast<int16_t>(n);
      break;
    }
  }
  SetButtonFocus(ButtonFocus);
}

}  // namespace

void SetButtonColors() {
  ButtonFillColor = 11;
  ButtonFrameColor = 1;
  ButtonTextColor = 3;
  PressedFillColor = 9;
  PressedFrameColor = 12;
  PressedTextColor = 15;
  PressedFrameWidth = kThickWidth;
  FocusFillColor = 11;
  FocusTextColor = 15;
  FocusFrameColor = 15;
  FocusFrameWidth = kThickWidth;
  ButtonLineStyle = kSolidLine;
  ButtonFrameWidth = kNormWidth;
  ButtonFillPattern = SolidPattern;
  ButtonFont = kDefaultFont;
  ButtonFontSize = 2;
}

void DrawButtonBar(TextLines labels, ButtonFlags active) {
  BeginDraw();
  const int w = GetMaxX() / 4;
  const int g = w / 4;
  const int upper_top = GetMaxY() - 2 * kButtonHeight - 2 * kRowGap - 5;
  const int lower_top = GetMaxY() - kButtonHeight - kRowGap - 5;
  for (int k = 0; k < 3; ++k) {
    const int left = k * w + (k + 1) * g;
    for (int row = 0; row < 2; ++row) {
      BoxRect& r = ButtonRect[1 + k + 3 * row];
      r.Top = static_cast<int16_t>(row == 0 ? upper_top : lower_top);
      r.Bottom = static_cast<int16_t>(r.Top + kButtonHeight);
      r.Left = static_cast<int16_t>(left);
      r.Right = static_cast<int16_t>(left + w);
    }
  }
  if (MousePresent) HideMouse();

  SetFillStyle(kSolidFill, GetBkColor());
  if (active[1] != 0) Bar(0, ButtonRect[1].Top - 14, GetMaxX(), GetMaxY());
  if (active[5] != 0) Bar(10, ButtonRect[5].Top - 4, GetMaxX() - 10, GetMaxY());
  ShowSoundStatus();

  SetFillPattern(ButtonFillPattern, ButtonFillColor);
  SetTextJustify(kCenterText, kCenterText);
  SetLineStyle(ButtonLineStyle, 0, ButtonFrameWidth);
  SetTextStyle(ButtonFont, 0, ButtonFontSize);
  for (int n = 1; n <= kButtonCount; ++n) {
    if (active[n] == 0) continue;
    const BoxRect& r = ButtonRect[n];
    SetColor(ButtonFrameColor);
    Bar(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    DrawRoundedBox(r.Left, r.Top, r.Right, r.Bottom);
    SetColor(ButtonTextColor);
    const description::RoleScope caption(description::Role::kChoice);
    OutTextXY((r.Right - r.Left) / 2 + r.Left, (r.Bottom - r.Top) / 2 + r.Top, labels[n]);
  }

  held_press = HeldPress{};
  ButtonPressRepeating = false;
  if (MousePresent) {
    ShowMouse();
    // A press still held from the screen before counts for this bar only after a release.
    StartControlMouse();
  }
  // Likewise a key held from the screen before: its repeats do not count for this bar.
  StartControlKeys();
  SetButtonFocus(ButtonFocus);
  EndDraw();
}

void SetButtonFocus(int n) {
  if (MousePresent) HideMouse();
  SetTextJustify(kCenterText, kCenterText);
  undo_shown_focus();
  ShownFocus = static_cast<int16_t>(n);
  if (flag_of(n) != 0) draw_focus_look(n);
  ClickTone();
  if (MousePresent) ShowMouse();
}

// A press of an inactive button (no screen lets one arise) draws nothing: no button appears where
// the bar has none. The click and the focus change still happen.
void ShowButtonPress(int n) {
  if (MousePresent) HideMouse();
  SetTextJustify(kCenterText, kCenterText);
  undo_shown_focus();
  const bool drawn = flag_of(n) != 0;
  if (drawn) draw_pressed_look(n);
  ClickTone();
  if (drawn) draw_focus_look(n);
  ButtonFocus = static_cast<int16_t>(n);
  ShownFocus = static_cast<int16_t>(n);
  if (MousePresent) ShowMouse();
}

void ResetButtonFocus() {
  ButtonFocus = 3;
  ShownFocus = 3;
}

int16_t PollButtonBar() {
  int16_t result = 0;
  ButtonPressRepeating = false;
  if (MousePresent) {
    const MouseReading mouse = ReadMouse();
    const bool reported_before = held_press.button != 0;
    const int n = press_step(mouse.x, mouse.y, mouse.buttons);
    ButtonPressRepeating = reported_before && held_press.button != 0;
    if (n != 0) {
      result = static_cast<int16_t>(n);
      ShowButtonPress(n);
    }
    // A held press's next step comes at its own time, whether or not anything else happens.
    if (held_press.button != 0 && !held_press.spent) InputDueAt(held_press.next_step_ms);
  }
  if (result != 0) InputDueNow();
  if (!KeyPressed()) return result;

  const int key = ReadKey();
  if (key >= 65 && key <= 127) {
    return static_cast<int16_t>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  }
  switch (key) {
    case keys::kEnter:
    case keys::kSpace: {
      const int16_t focus = ButtonFocus;
      ShowButtonPress(focus);
      return focus;
    }
    case keys::kEscape: {
      const int16_t escape = EscapeButton;
      ShowButtonPress(escape);
      return escape;
    }
    case keys::kCtrlS:
      ToggleSound();
      return result;
    case keys::kExtended:
      break;
    default:
      return result;
  }

  switch (ReadKey()) {
    case keys::kF1:
      HelpBox();
      break;
    case keys::kUp:
    case keys::kLeft:
      step_focus(-1);
      break;
    case keys::kRight:
    case keys::kDown:
      step_focus(+1);
      break;
    case keys::kPgUp:
      end_focus(true);
      break;
    case keys::kPgDn:
      end_focus(false);
      break;
    default:
      break;
  }
  return result;
}

namespace {

// A caption as read: runs of blanks as one.
std::string ReadCaption(std::string_view caption) {
  std::string read;
  for (const char c : caption) {
    if (c == ' ' && (read.empty() || read.back() == ' ')) continue;
    read += c;
  }
  while (!read.empty() && read.back() == ' ') read.pop_back();
  return read;
}

}  // namespace

std::string FocusSentence() {
  return ReadCaption(ButtonLabel[ButtonFocus]) +
         " has the focus: the arrow keys move it, Enter presses it.";
}

void ShowButtonBar(const ButtonCaptions& captions, int16_t escape_button, int focus) {
  for (int n = 1; n <= kButtonCount; ++n) {
    const std::string_view caption = captions[static_cast<std::size_t>(n - 1)];
    if (!caption.empty()) ButtonLabel.Set(n, caption);
    ButtonActive[n] = caption.empty() ? 0 : 1;
  }
  EscapeButton = escape_button;
  if (focus != kKeepFocus) {
    ButtonFocus = static_cast<int16_t>(focus);
    ShownFocus = static_cast<int16_t>(focus);
  }
  DrawButtonBar(ButtonLabel, ButtonActive);
}

void ShowEscapeAheadBar() { ShowButtonBar({"", "", "", "", "Escape", "Ahead"}, 5, 6); }

void ShowBackEscapeAheadBar() {
  ShowButtonBar({"", "", "", "Back", "Escape", "Ahead"}, 5, kKeepFocus);
}

void ShowBackEscapeBar() { ShowButtonBar({"", "", "", "Back", "Escape", ""}, 5, 5); }

}  // namespace ui
