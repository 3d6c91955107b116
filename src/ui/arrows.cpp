/*
 * Draws each arrow as one continuous pen path: StartArrow sets the colour and line and moves to
 * the tail, one relative line makes the shaft, and three more trace the head and end back at the
 * tip.
 */
#include "ui/arrows.h"

#include <algorithm>
#include <cstdlib>

#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"

namespace ui {

using namespace platform;

// A length of 20 gives 44 / 8 = 5, while 100 gives 25, cut to 8. Negative lengths all give 2.
int ArrowHeadSize(int length) {
  const int magnitude = (std::abs(length) * 2 + 4) / 8;  // |length| / 4 rounded half up
  const int rounded = length < 0 ? -magnitude : magnitude;
  return std::clamp(rounded, 2, 8);
}

namespace {
void StartArrow(int x, int y, int color) {
  SetColor(color);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  MoveTo(x, y);
}
}  // namespace

void DrawArrowRight(int x, int y, int length, int color) {
  const ink::Group glyph("arrow right");
  const int s = ArrowHeadSize(length);
  StartArrow(x, y, color);
  LineRel(length, 0);
  // With s = 5 the steps are (-5, -4), (0, 8) and (5, -4), which add up to zero and so close the
  // head.
  LineRel(-s, 1 - s);
  LineRel(0, 2 * s - 2);
  LineRel(s, 1 - s);
}

void DrawArrowLeft(int x, int y, int length, int color) {
  const ink::Group glyph("arrow left");
  const int s = ArrowHeadSize(length);
  StartArrow(x, y, color);
  LineRel(-length, 0);
  LineRel(s, 1 - s);
  LineRel(0, 2 * s - 2);
  LineRel(-s, 1 - s);
}

void DrawArrowUp(int x, int y, int length, int color) {
  const ink::Group glyph("arrow up");
  const int s = ArrowHeadSize(length);
  StartArrow(x, y, color);
  LineRel(0, -length);
  LineRel(-s, s + 1);
  LineRel(2 * s, 0);
  LineRel(-s, -s - 1);
}

void DrawArrowDown(int x, int y, int length, int color) {
  const ink::Group glyph("arrow down");
  const int s = ArrowHeadSize(length);
  StartArrow(x, y, color);
  LineRel(0, length);
  LineRel(-s, -s - 1);
  LineRel(2 * s, 0);
  LineRel(-s, s + 1);
}

}  // namespace ui
