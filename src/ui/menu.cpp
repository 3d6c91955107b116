/*
 * Runs a column of choice boxes from the first drawing to the closing wipe. DrawMenu clamps
 * MenuCount and MenuChoice and fills MenuRect, which the hit test, the repaints and CloseMenu
 * read, so it has to run first. PollMenu turns a click or key into a focus move or a chosen line;
 * both go through ShowItemLook, which relies on ShownChoice to know which box to put back to the
 * plain look.
 */
#include "ui/menu.h"

#include <algorithm>
#include <cstdlib>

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

// Keeps an index inside MenuRect's used slots: 0 becomes 1 and 11 becomes 10.
int ClampLine(int line) { return line < 1 ? 1 : (line > kMaxMenuLines ? kMaxMenuLines : line); }

namespace description = platform::description;

// Draws one line's box in the given look; the caller has hidden the pointer. The focused line's
// caption is the description's focus.
void DrawItemLook(int line, int fill, int frame, int text, bool focus) {
  const BoxRect& r = MenuRect[ClampLine(line)];
  // The solid bar clears the old look first, since the patterned bar stops 2 pixels short of each
  // side.
  SetFillStyle(kSolidFill, BackgroundColor);
  Bar(r.Left, r.Top, r.Right, r.Bottom);
  SetTextJustify(kCenterText, kCenterText);
  SetFillPattern(MenuStyle.Pattern, fill);
  Bar(r.Left + 2, r.Top, r.Right - 2, r.Bottom);
  SetColor(frame);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  DrawItemFrame(r.Left, r.Top, r.Right, r.Bottom);
  SetColor(text);
  SetTextStyle(MenuStyle.Font, 0, MenuStyle.Size);
  const description::RoleScope caption(focus ? description::Role::kFocus
                                             : description::Role::kChoice);
  OutTextXY(r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2,
            MenuItem[ClampLine(line)]);
}

void ShowItemLook(int line, bool chosen) {
  if (MousePresent) HideMouse();
  // The old line goes plain before ShownChoice moves on; if it is the same line, it is drawn twice
  // and ends highlighted.
  DrawItemLook(ShownChoice, MenuStyle.Fill, MenuStyle.Frame, MenuStyle.Text, false);
  ShownChoice = ClampLine(line);
  if (chosen) {
    DrawItemLook(ShownChoice, MenuStyle.ChosenFill, MenuStyle.ChosenFrame, MenuStyle.ChosenText,
                 true);
  } else {
    DrawItemLook(ShownChoice, MenuStyle.FocusFill, MenuStyle.FocusFrame, MenuStyle.FocusText, true);
  }
  if (MousePresent) ShowMouse();
  ClickTone();
}

}  // namespace

// The focus look keeps the plain fill 11 and differs in frame and text; the chosen look also
// changes the fill, to 9.
void SetMenuColors() {
  MenuStyle.Fill = 11;
  MenuStyle.Text = 3;
  MenuStyle.Frame = 1;
  MenuStyle.ChosenFrame = 12;
  MenuStyle.ChosenText = 15;
  MenuStyle.ChosenFill = 9;
  MenuStyle.FocusFrame = 12;
  MenuStyle.FocusText = 15;
  MenuStyle.FocusFill = 11;
  MenuStyle.Pattern = HalfTonePattern;
}

void DrawItemFrame(int x1, int y1, int x2, int y2) { DrawCutCornerBox(x1, y1, x2, y2, 3); }

void DrawMenu(const TextLines& items) {
  BeginDraw();
  MenuCount = ClampLine(MenuCount);
  MenuChoice = std::clamp(MenuChoice, 1, MenuCount);
  const int width = GetMaxX() * 4 / 5;
  const int left = (GetMaxX() + 1 - width) / 2;
  // With GetMaxX() 639, GetMaxY() 479 and three lines, the boxes run from x 64 to 575 with tops at
  // 344, 389 and 434, leaving 15 pixels between them.
  for (int i = MenuCount; i >= 1; --i) {
    BoxRect& r = MenuRect[i];
    r.Left = static_cast<int16_t>(left);
    r.Right = static_cast<int16_t>(left + width);
    r.Top = static_cast<int16_t>(GetMaxY() - (MenuCount + 1 - i) * 45);
    r.Bottom = static_cast<int16_t>(r.Top + 30);
  }
  if (MousePresent) HideMouse();
  ShowSoundStatus();
  SetFillPattern(MenuStyle.Pattern, MenuStyle.Fill);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  SetTextStyle(MenuStyle.Font, 0, MenuStyle.Size);
  // Captions come from items here but from MenuItem in later repaints, so both must hold the same
  // lines. They are centred only if centre/centre justification is already in force, as
  // DrawTitleBar leaves it.
  for (int i = 1; i <= MenuCount; ++i) {
    const BoxRect& r = MenuRect[i];
    Bar(r.Left + 2, r.Top, r.Right - 2, r.Bottom);
    SetColor(MenuStyle.Frame);
    DrawItemFrame(r.Left, r.Top, r.Right, r.Bottom);
    SetColor(MenuStyle.Text);
    const description::RoleScope caption(description::Role::kChoice);
    OutTextXY(r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2, items[i]);
  }
  if (MousePresent) {
    ShowMouse();
    StartControlMouse();
  }
  // A key held from the screen before acts there only: its repeats do not count here.
  StartControlKeys();
  // ShownChoice may still name a line of the previous menu; without this, ShowItemFocus would
  // first repaint a box by that old number.
  ShownChoice = MenuChoice;
  ShowItemFocus(MenuChoice);
  EndDraw();
}

void ShowItemFocus(int line) { ShowItemLook(line, false); }
void ShowItemChosen(int line) { ShowItemLook(line, true); }

int PollMenu() {
  int result = 0;
  if (MousePresent) {
    const MouseReading mouse = ReadMouse();
    const int x = mouse.x, y = mouse.y;
    if (IsClick(mouse.buttons)) {
      for (int i = 1; i <= MenuCount; ++i) {
        const BoxRect& r = MenuRect[i];
        if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom) {
          result = i;
          ShowItemChosen(i);
        }
      }
    }
  }
  if (result != 0) InputDueNow();
  // With no key waiting, a click is returned here; otherwise the key is handled too, and a
  // choosing key replaces the clicked line.
  if (!KeyPressed()) return result;

  const int key = ReadKey();
  if (key == keys::kExtended) {
    // An extended key takes two reads; leaving the second would make the next poll take it for an
    // ordinary key.
    const int scan = ReadKey();
    switch (scan) {
      case keys::kF1:
        HelpBox();
        break;
      case keys::kUp:
      case keys::kLeft:
        MenuChoice = MenuChoice <= 1 ? MenuCount : MenuChoice - 1;
        ShowItemFocus(MenuChoice);
        break;
      case keys::kDown:
      case keys::kRight:
        MenuChoice = MenuChoice >= MenuCount ? 1 : MenuChoice + 1;
        ShowItemFocus(MenuChoice);
        break;
      case keys::kPgDn:
        MenuChoice = MenuCount;
        ShowItemFocus(MenuChoice);
        break;
      case keys::kPgUp:
        MenuChoice = 1;
        ShowItemFocus(MenuChoice);
        break;
      default:
        break;
    }
    return result;
  }
  if (key == keys::kCtrlS) {
    ToggleSound();
  } else if (key >= '1' && key <= '9') {
    const int digit = key - '0';
    if (digit <= MenuCount) {
      MenuChoice = digit;
      ShowItemChosen(MenuChoice);
      result = digit;
    }
  } else if (key == keys::kEscape) {
    MenuChoice = MenuCount;
    ShowItemChosen(MenuChoice);
    result = MenuCount;
  } else if (key == keys::kEnter || key == keys::kSpace) {
    ShowItemChosen(MenuChoice);
    result = MenuChoice;
  }
  return result;
}

void CloseMenu() {
  BeginDraw();
  SetLineStyle(kSolidLine, 0, kThickWidth);
  SetFillStyle(kSolidFill, 0);
  const BoxRect& first = MenuRect[1];
  const BoxRect& last = MenuRect[ClampLine(MenuCount)];
  const int mid_y = first.Top + std::abs(last.Bottom - first.Top) / 2;
  const int mid_x = first.Left + std::abs(first.Right - first.Left) / 2;
  int top = first.Top - 5;
  int bottom = GetMaxY();
  int left = first.Left - 5;
  int right = first.Right + 5;

  // The wipe's steps share kMenuWipeMs between them, so every menu closes in the same time.
  int steps = 0;
  // Must advance exactly as the drawing loop does. For the three-line example, left goes from 59
  // to the middle at 319, which takes 27 steps. The start lies before the middle, so steps is at
  // least 1 when it divides below.
  for (int t = top, l = left; t <= mid_y || l <= mid_x; t += 10, l += 10) ++steps;
  int step = 0;
  int waited_ms = 0;
  while (top <= mid_y || left <= mid_x) {
    Bar(left, top, left + 10, bottom);
    Bar(left, top, right, top + 10);
    Bar(right - 10, top, right, bottom);
    Bar(left, bottom - 10, right, bottom);
    left += 10;
    top += 10;
    right -= 10;
    bottom -= 10;
    ++step;
    if (ReducedMotion) continue;
    // Each due time is counted from the start, so rounding does not add up: 27 steps wait 4, 4, 5
    // and so on, 120 in total.
    const int due_ms = kMenuWipeMs * step / steps;
    Delay(due_ms - waited_ms);
    waited_ms = due_ms;
  }
  // Without the motion, the last frame stands for the wipe's whole time.
  if (ReducedMotion) Delay(kMenuWipeMs);
  EndDraw();
}

}  // namespace ui
