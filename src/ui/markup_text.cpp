#include "ui/markup_text.h"

#include "ui/mouse.h"
#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/screen.h"

namespace ui {

using namespace platform;

namespace {

// One pass over the text from the current position.
void DrawMarkupPass(std::string_view text, const TextStyle& style) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    char ch = text[i];
    if (ch != kRaiseMark && ch != kLowerMark) OutTextSpaced(text.substr(i, 1), style);
    if (ch == kRaiseMark) {
      if (i + 1 >= length) break;
      MoveRel(0, -kMarkupShift);
      ch = text[++i];
      OutTextSpaced(text.substr(i, 1), style);
      MoveRel(0, kMarkupShift);
    }
    // Also right after a raised character: a raised "|" lowers the character after it.
    if (ch == kLowerMark) {
      if (i + 1 >= length) break;
      MoveRel(0, kMarkupShift);
      ++i;
      OutTextSpaced(text.substr(i, 1), style);
      MoveRel(0, -kMarkupShift);
    }
    ++i;
  }
}

}  // namespace

void OutTextSpaced(std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  SetTextStyle(style.Font, 0, style.Size);
  for (std::size_t i = 0; i < text.size(); ++i) {
    OutText(text.substr(i, 1));
    MoveRel(CharSpacing, 0);
  }
}

void DrawMarkupText(std::string_view text, int x, int y, const TextStyle& style) {
  BeginDraw();
  if (MousePresent) HideMouse();
  OutMarkupText(text, x, y, style);
  EndDraw();
  if (MousePresent) ShowMouse();
}

void OutMarkupText(std::string_view text, int x, int y, const TextStyle& style) {
  SetTextJustify(kLeftText, kBottomText);
  SetColor(style.Color);
  SetTextStyle(style.Font, 0, style.Size);
  MoveTo(x, y);
  const ink::Group one_text(text);
  DrawMarkupPass(text, style);
  if (style.Bold) {
    MoveTo(x - 1, y);
    DrawMarkupPass(text, style);
  }
}

int16_t VisibleLength(std::string_view text) {
  int count = 0;
  for (const char ch : text) {
    if (ch != kRaiseMark && ch != kLowerMark) ++count;
  }
  return static_cast<int16_t>(count);
}

}  // namespace ui
