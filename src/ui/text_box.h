// A framed, filled block of text lines, placed by the style's justification around (x, y).
#pragma once

#include "ui/types.h"

namespace ui {

inline constexpr int kTextBoxLines = 10;  // lines 11..16 of the list are never drawn

// Draws lines 1..10 of the list in a filled, framed box. The box takes its width from the
// longest line (four average character widths wider) and ends one blank line below the last
// filled line: the lines drawn run from 1 up to the first empty line that is followed by another
// empty one, or to line 10. Hides the pointer meanwhile and discards stale keys at the end.
// A list whose lines 1..10 are all empty draws nothing.
void DrawTextBox(const TextLines& lines, int x, int y, const TextStyle& style,
                 const FrameStyle& frame);

}  // namespace ui
