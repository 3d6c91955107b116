/*
 * Draws a page saying that a section is disabled, and waits for the user to dismiss it. The two
 * functions share no state: drawing returns at once, so the wait must be called after it for the
 * page to stay up. The OK box is only a picture, since no click position is compared with it.
 */
#include "shell/notice_page.h"

#include "ui/draw_helpers.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"
#include "ui/types.h"

namespace shell {

using namespace platform;
namespace description = platform::description;

void ShowDisabledNotice(std::string_view title) {
  ui::ClearScreen();
  ui::DrawTitleBar(ui::CutText(title, ui::kLongTextLength), ui::TitleBarStyle);
  ui::DrawStyledText("Sorry, this section has been disabled.", 30, 200, ui::BodyText);
  SetColor(1);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  const int box_width = 128;
  // On a 640 by 480 screen the box spans x 256 to 384 and y 429 to 459.
  const int left = (GetMaxX() + 1 - box_width) / 2;
  const int right = left + box_width;
  const int bottom = GetMaxY() - 20;
  const int top = bottom - 30;
  if (ui::MousePresent) platform::HideMouse();
  ui::DrawRoundedBox(left, top, right, bottom);
  if (ui::MousePresent) platform::ShowMouse();
  SetColor(0);
  // The page's one button, which any key or click presses.
  const description::RoleScope button(description::Role::kFocus);
  ui::DrawStyledText("OK", (left + right) / 2 - 10, (bottom + top) / 2 - 2, ui::BodyTextBold);
}

void WaitKeyOrClick() {
  if (ui::MousePresent) platform::StartControlMouse();
  StartControlKeys();
  for (;;) {
    if (ui::MousePresent) {
      if (IsClick(ReadMouse().buttons)) return;
    }
    IdleUntilInput();
    if (KeyPressed()) return;
  }
}

}  // namespace shell
