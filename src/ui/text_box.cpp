#include "ui/text_box.h"

#include <string>

#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/mouse.h"
#include "ui/screen.h"

namespace ui {

using namespace platform;

namespace {

// The line that ends the box: the first empty line from 2 on whose next line is empty too, or
// the last line the box can hold.
int CountBoxLines(const TextLines& lines) {
  for (int j = 2; j < kTextBoxLines; ++j) {
    if (lines[j].empty() && lines[j + 1].empty()) return j;
  }
  return kTextBoxLines;
}

}  // namespace

void DrawTextBox(const TextLines& lines, int x, int y, const TextStyle& style,
                 const FrameStyle& frame) {
  BeginDraw();
  if (MousePresent) HideMouse();

  // The first of equally long lines wins.
  int longest = 1;
  for (int j = 2; j <= kTextBoxLines; ++j) {
    if (lines[j].size() > lines[longest].size()) longest = j;
  }
  const std::string& widest = lines[longest];
  const int length = static_cast<int>(widest.size());

  if (length > 0) {
    SetFillPattern(frame.Pattern, frame.FillColor);
    SetTextStyle(style.Font, 0, style.Size);
    SetTextJustify(style.HJustify, style.VJustify);
    const int w = TextWidth(widest);
    const int c = w / length;  // average character width
    const int h = TextHeight(widest);
    const int n = CountBoxLines(lines);

    int left = x - 2 * c;
    if (style.HJustify == kCenterText) left = x - w / 2 - 2 * c;
    if (style.HJustify == kRightText) left = GetMaxX() - 4 * c - w;
    const int right = left + w + 4 * c;
    int top = y - h / 2;
    int bottom = y + n * (h + h / 4);
    if (style.VJustify == kBottomText) top -= h;
    if (style.VJustify == kTopText) bottom += h;

    Bar(left, top, right, bottom);
    SetColor(frame.FrameColor);
    SetLineStyle(frame.LineStyle, 0, frame.Thickness);
    Rectangle(left, top, right, bottom);

    SetColor(style.Color);
    for (int j = 1; j <= n; ++j) {
      const ink::Group bold_copies(lines[j]);
      OutTextXY(x, y + j * h, lines[j]);
      if (style.Bold) OutTextXY(x - 1, y + j * h, lines[j]);
    }
  }

  EndDraw();
  if (MousePresent) ShowMouse();
}

}  // namespace ui
