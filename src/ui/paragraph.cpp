/*
 * Draws a paragraph as separate lines but hands the screen's description a single text.
 * DrawParagraph first draws with recording held off, then measures each line with BoxOf, merges
 * the boxes and adds the joined words once. Each line's style pointer is dereferenced unchecked,
 * so it must be set.
 */
#include "ui/paragraph.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ui/draw_helpers.h"
#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"

namespace ui {

namespace {

namespace description = platform::description;

// Edges are inclusive pixels; x is where the text starts, which for bold lies one pixel right of
// the left edge.
struct LineBox {
  int x = 0;
  int baseline = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Where a line drawn with DrawStyledText puts its ink, as the description records a text call
// (placement by the style's justification; a bold copy one pixel to the left).
LineBox BoxOf(const ParagraphLine& line) {
  const TextStyle& style = *line.style;
  platform::SetTextStyle(style.Font, 0, style.Size);
  const int width = platform::TextWidth(line.text);
  int x0 = line.x;
  // A width of 101 at x 320 starts at 270 when centred and at 220 when right-justified, where it
  // ends on 320 itself.
  if (style.HJustify == platform::kCenterText) x0 = line.x - width / 2;
  if (style.HJustify == platform::kRightText) x0 = line.x - width + 1;
  LineBox box;
  box.x = x0;
  box.left = style.Bold ? x0 - 1 : x0;
  box.right = x0 + std::max(width, 1) - 1;
  if (style.Font == platform::kDefaultFont) {
    // The default font is a square cell of 8 pixels times the size: size 2 with its top at 100 has
    // its baseline at 113 and its bottom at 115.
    const int cell = 8 * style.Size;
    int top = line.y;  // kTopText
    if (style.VJustify == platform::kBottomText) top = line.y - cell + 1;
    if (style.VJustify == platform::kCenterText) top = line.y - cell / 2;
    box.baseline = top + 7 * style.Size - 1;
    box.top = top;
    box.bottom = top + cell - 1;
    return box;
  }
  const int cap = platform::fonts::CapHeight(style.Font, style.Size);
  box.baseline = line.y;  // kBottomText
  if (style.VJustify == platform::kTopText) box.baseline = line.y + platform::TextHeight("I") - 1;
  if (style.VJustify == platform::kCenterText) box.baseline = line.y + cap / 2;
  // A cap height of 20 on baseline 100 gives a box from 80 to 105, the lower quarter being room
  // for descenders.
  box.top = box.baseline - cap;
  box.bottom = box.baseline + cap / 4;
  return box;
}

}  // namespace

std::string ParagraphWords(std::span<const ParagraphLine> lines) {
  std::string words;
  for (const ParagraphLine& line : lines) {
    const std::string shown = description::ShownText(line.style->Font, line.text);
    const size_t first = shown.find_first_not_of(' ');
    // A blank line is skipped before the separator is added, so it leaves no double blank.
    if (first == std::string::npos) continue;
    const size_t last = shown.find_last_not_of(' ');
    if (!words.empty()) words += ' ';
    words += shown.substr(first, last - first + 1);
  }
  return words;
}

void DrawParagraph(std::span<const ParagraphLine> lines, std::string_view words) {
  {
    // This scope must close before AddText below, or the whole paragraph would go unrecorded as
    // well.
    const description::Unrecorded drawn_whole;
    for (const ParagraphLine& line : lines) DrawStyledText(line.text, line.x, line.y, *line.style);
  }
  // The empty case has to leave here, because whole is dereferenced at the end without a check.
  if (!description::Recording() || lines.empty()) return;
  const platform::TextSettings settings = platform::GetTextSettings();
  std::optional<LineBox> whole;
  for (const ParagraphLine& line : lines) {
    const LineBox box = BoxOf(line);
    if (!whole) {
      // The first line supplies x and baseline for good; later lines only widen the edges.
      whole = box;
      continue;
    }
    whole->left = std::min(whole->left, box.left);
    whole->top = std::min(whole->top, box.top);
    whole->right = std::max(whole->right, box.right);
    whole->bottom = std::max(whole->bottom, box.bottom);
  }
  // The boxes were measured in the lines' styles; the last line's style stays, as after drawing.
  platform::SetTextStyle(settings.font, settings.direction, settings.size);
  const std::string joined = words.empty() ? ParagraphWords(lines) : std::string(words);
  description::AddText(whole->x, whole->baseline, joined, whole->left, whole->top, whole->right,
                       whole->bottom);
}

}  // namespace ui
