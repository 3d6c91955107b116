// A paragraph drawn line by line, as a page has always drawn it, that the screen's description
// holds as one text: a screen reader then reads the paragraph's sentences whole instead of lines
// cut where the screen's width cut them, and a new page's first text is a whole paragraph.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/types.h"

namespace ui {

struct ParagraphLine {
  std::string_view text;
  int x = 0;
  int y = 0;
  const TextStyle* style = nullptr;
};

// Draws the lines in order exactly as DrawStyledText does and records them in the description
// as one text in the current role: `words`, or when that is empty the lines' texts trimmed and
// joined by single blanks. It reads from the first line's place and its box is the union of the
// lines' boxes, so that whatever hides the lines' middle hides it.
void DrawParagraph(std::span<const ParagraphLine> lines, std::string_view words = {});

// The lines' texts trimmed and joined by single blanks, as DrawParagraph records them.
std::string ParagraphWords(std::span<const ParagraphLine> lines);

}  // namespace ui
