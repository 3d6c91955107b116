#include "ui/markup_text.h"

#include <string>

#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

namespace ui {

using namespace platform;

namespace {

namespace description = platform::description;

// What one pass of a markup text reads as, for the screen's description: its characters with
// the raised and lowered ones as superscripts and subscripts, from the first one shown.
struct MarkupReading {
  std::string text;
  int x = 0;  // where the first character that is not a blank starts
  bool started = false;
  bool raised = false;   // whether any character shown is raised
  bool lowered = false;  // or lowered
};

void ReadCharacter(MarkupReading* reading, std::string_view c, const TextStyle& style, int shift) {
  if (reading == nullptr) return;
  std::string shown = description::ShownText(style.Font, c);
  if (!reading->started) {
    if (shown.empty() || shown == " ") return;
    reading->started = true;
    reading->x = GetX();
  }
  if (shift != 0 && shown != " ") {
    shown = description::ShiftedText(shown, shift < 0);
    (shift < 0 ? reading->raised : reading->lowered) = true;
  }
  reading->text += shown;
}

// One pass over the text from the current position.
void DrawMarkupPass(std::string_view text, const TextStyle& style, MarkupReading* reading) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    char ch = text[i];
    if (ch != kRaiseMark && ch != kLowerMark) {
      ReadCharacter(reading, text.substr(i, 1), style, 0);
      OutTextSpaced(text.substr(i, 1), style);
    }
    if (ch == kRaiseMark) {
      if (i + 1 >= length) break;
      MoveRel(0, -kMarkupShift);
      ch = text[++i];
      ReadCharacter(reading, text.substr(i, 1), style, -kMarkupShift);
      OutTextSpaced(text.substr(i, 1), style);
      MoveRel(0, kMarkupShift);
    }
    // Also right after a raised character: a raised "|" lowers the character after it.
    if (ch == kLowerMark) {
      if (i + 1 >= length) break;
      MoveRel(0, kMarkupShift);
      ++i;
      ReadCharacter(reading, text.substr(i, 1), style, kMarkupShift);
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
  // The characters go out one by one; the description takes the text whole.
  MarkupReading reading;
  {
    const description::Unrecorded by_character;
    DrawMarkupPass(text, style, description::Recording() ? &reading : nullptr);
    const int end_x = GetX();
    if (style.Bold) {
      MoveTo(x - 1, y);
      DrawMarkupPass(text, style, nullptr);
    }
    if (reading.started) {
      const int h = TextHeight("I");
      while (!reading.text.empty() && reading.text.back() == ' ') reading.text.pop_back();
      description::AddText(reading.x, y, reading.text, x - 1,
                           y - h + 1 - (reading.raised ? kMarkupShift : 0), end_x,
                           y + h / 4 + (reading.lowered ? kMarkupShift : 0));
    }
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
