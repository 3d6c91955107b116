/*
 * Draws a filled title band, a justified string and a cut-corner outline. Both text routines set
 * their style, then draw between BeginDraw and EndDraw, with the pointer hidden until EndDraw is
 * done. The box routine has no such frame, so pointer and settings are its caller's concern.
 */
#include "ui/draw_helpers.h"

#include "ui/platform/ink_trace.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

namespace ui {

using namespace platform;

void DrawTitleBar(std::string_view title, const TitleStyle& style) {
  BeginDraw();
  if (MousePresent) HideMouse();
  SetTextStyle(style.Font, 0, style.Size);
  SetTextJustify(kCenterText, kCenterText);
  // Measured in the font set above, so that call must come first; a height of 20 gives a band down
  // to y 40 and a frame from 2 to 38.
  const int band_height = 2 * TextHeight(title);
  SetColor(style.FrameColor);
  SetFillPattern(style.Pattern, style.FillColor);
  Bar(0, 0, GetMaxX(), band_height);
  SetLineStyle(style.LineStyle, 0, style.Thickness);
  Rectangle(2, 2, GetMaxX() - 2, band_height - 2);
  SetColor(style.TextColor);
  const ink::Group bold_copies(title);
  const description::RoleScope the_title(description::Role::kTitle);
  OutTextXY((GetMaxX() - 4) / 2, (band_height - 4) / 2, title);
  // With GetMaxX() 639 the two copies start from x 317 and 318.
  if (style.Bold) OutTextXY((GetMaxX() - 3) / 2, (band_height - 4) / 2, title);
  EndDraw();
  if (MousePresent) ShowMouse();
}

void DrawStyledText(std::string_view text, int x, int y, const TextStyle& style) {
  BeginDraw();
  if (MousePresent) HideMouse();
  SetColor(style.Color);
  SetTextStyle(style.Font, 0, style.Size);
  SetTextJustify(style.HJustify, style.VJustify);
  const ink::Group bold_copies(text);
  OutTextXY(x, y, text);
  if (style.Bold) OutTextXY(x - 1, y, text);
  EndDraw();
  if (MousePresent) ShowMouse();
}

void DrawCutCornerBox(int x1, int y1, int x2, int y2, int cut) {
  MoveTo(x1 + cut, y1);
  LineTo(x2 - cut, y1);
  LineTo(x2, y1 + cut);
  LineTo(x2, y2 - cut);
  LineTo(x2 - cut, y2);
  LineTo(x1 + cut, y2);
  LineTo(x1, y2 - cut);
  LineTo(x1, y1 + cut);
  LineTo(x1 + cut, y1);
}

void DrawRoundedBox(int x1, int y1, int x2, int y2) { DrawCutCornerBox(x1, y1, x2, y2, 4); }

}  // namespace ui
