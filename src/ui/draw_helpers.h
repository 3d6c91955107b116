// Drawing helpers used by every page: the title band, styled text and the octagon box.
#pragma once

#include <string_view>

#include "ui/types.h"

namespace ui {

// Full-width band at the top, twice the title's text height; leaves the justification at
// centre/centre.
void DrawTitleBar(std::string_view title, const TitleStyle& style);
// One string at (x, y); the style's justification stays in force afterwards.
void DrawStyledText(std::string_view text, int x, int y, const TextStyle& style);
// Octagon outline with corners cut by 4 pixels, in the current colour and line style.
void DrawRoundedBox(int x1, int y1, int x2, int y2);
// The same octagon with corners cut by any number of pixels, drawn from the top left corner's cut.
void DrawCutCornerBox(int x1, int y1, int x2, int y2, int cut);

}  // namespace ui
