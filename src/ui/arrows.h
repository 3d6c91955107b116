// Thick arrow glyphs: a shaft of the given length from (x, y) and a closed triangular head at
// the tip, in the given colour. They set the colour and a thick solid line and leave them so;
// they do not hide the pointer.
#pragma once

namespace ui {

void DrawArrowRight(int x, int y, int length, int color);
void DrawArrowLeft(int x, int y, int length, int color);
void DrawArrowUp(int x, int y, int length, int color);
void DrawArrowDown(int x, int y, int length, int color);

// Head size for a shaft length: a quarter of it, rounded half away from zero, within 2..8.
int ArrowHeadSize(int length);

}  // namespace ui
