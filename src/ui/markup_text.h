// Text in which single characters are raised or lowered, for formulas on the pages and in the
// answer boxes: "~" draws the character after it 6 pixels higher (a superscript), "|" draws it
// 6 pixels lower (a subscript); the markers themselves are not drawn. The text goes out one
// character at a time with CharSpacing extra pixels after each.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/types.h"

namespace ui {

inline constexpr char kRaiseMark = '~';
inline constexpr char kLowerMark = '|';
inline constexpr int kMarkupShift = 6;  // pixels up or down

// The text at the current position, one character at a time, each followed by a move of
// CharSpacing pixels to the right. Sets the style's font and size; the colour, the current
// position and the justification are the caller's. An empty text draws nothing.
void OutTextSpaced(std::string_view text, const TextStyle& style);

// The text with its markup, from (x, y) as the bottom left of the first character, in the
// style's colour, font and size (its justification is ignored; left/bottom stays in force
// afterwards). Bold draws the whole text a second time one pixel to the left. A marker that is
// the last character has nothing to move and is dropped. Hides the pointer while it draws and
// discards stale keys at the end, as every drawing helper does.
void DrawMarkupText(std::string_view text, int x, int y, const TextStyle& style);
// The same drawing without the helper's frame: the pointer, the saved settings and waiting keys
// are left alone. For controls that draw labels inside their own drawing (whose settings the
// frame's one save slot holds) or in a poll.
void OutMarkupText(std::string_view text, int x, int y, const TextStyle& style);

// How many characters the text shows: all but the markers.
int16_t VisibleLength(std::string_view text);

}  // namespace ui
