// Types shared by the screens and controls: lists of text lines, screen rectangles, and the
// style records that say how text, title bands, framed boxes and columns of choices look.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/platform/graphics.h"

namespace ui {

inline constexpr std::size_t kListLineLength = 50;   // a line of a TextLines list
inline constexpr std::size_t kLongTextLength = 255;  // titles and explanation lines

// Strings keep a declared maximum; longer values are cut on assignment.
inline std::string CutText(std::string_view text, std::size_t max_length) {
  return std::string(text.substr(0, max_length));
}

// A list of 16 lines numbered from 1, each of at most 50 characters.
class TextLines {
 public:
  static constexpr int kCount = 16;
  void Set(int number, std::string_view text) {
    if (number >= 1 && number <= kCount) lines_[number] = CutText(text, kListLineLength);
  }
  const std::string& operator[](int number) const {
    return number >= 1 && number <= kCount ? lines_[number] : lines_[0];
  }
  void Clear() { lines_.fill(std::string()); }

 private:
  std::array<std::string, kCount + 1> lines_{};  // [0] stays empty
};

// A screen rectangle in pixels.
struct BoxRect {
  int16_t Top = 0;
  int16_t Bottom = 0;
  int16_t Left = 0;
  int16_t Right = 0;
};

using platform::FillPattern;

inline constexpr FillPattern HalfTonePattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
inline constexpr FillPattern SolidPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// How one string is drawn; Bold draws it a second time one pixel to the left.
struct TextStyle {
  int Color = 15;
  int Font = 0;
  int Size = 1;
  int HJustify = 0;
  int VJustify = 0;
  bool Bold = false;
};

// Look of the full-width title band.
struct TitleStyle {
  int TextColor = 15;
  int FillColor = 0;
  int FrameColor = 15;
  int LineStyle = 0;
  int Thickness = 1;
  int Font = 0;
  int Size = 1;
  bool Bold = false;
  FillPattern Pattern = SolidPattern;
};

// Frame and fill of a text box.
struct FrameStyle {
  int FrameColor = 15;
  int LineStyle = 0;
  int Thickness = 1;
  int FillColor = 0;
  FillPattern Pattern = SolidPattern;
};

// The three looks of a column of selectable boxes: normal, just chosen, holding the focus.
struct ChoiceStyle {
  int Fill = 0;
  int Text = 15;
  int Frame = 15;
  int Font = 0;
  int Size = 1;
  int ChosenFrame = 15;
  int ChosenText = 15;
  int ChosenFill = 0;
  int FocusFrame = 15;
  int FocusText = 15;
  int FocusFill = 0;
  FillPattern Pattern = SolidPattern;
};

}  // namespace ui
