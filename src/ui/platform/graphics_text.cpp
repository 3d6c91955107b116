// Text: the text settings, metrics from the font module, and drawing placed by the current
// justification. Text is always drawn horizontally (the direction is only recorded), in the
// drawing colour by plain copying, clipped to the screen.
//
// Placement at (x, y). Across: left starts the text at x, centre at x - width / 2, right at
// x - width + 1 so that its last column is x. Down, for the stroked fonts: bottom puts the
// baseline on y, top puts the capitals' top row on y (baseline y + height - 1), centre puts the
// baseline at y + height / 2 so capitals are centred on y. For the bitmap font, whose cells are
// 8n pixels high at size n: top puts the cell's top row on y, bottom its bottom row on y, centre
// its top row on y - 4n.
#include <algorithm>
#include <cstring>

#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"

namespace platform {

using gfx::state;

namespace {

constexpr int kBitmapCell = 8;

// Strokes arrive as 1-pixel solid lines in the drawing colour.
void DrawStroke(void* context, int x1, int y1, int x2, int y2) {
  gfx::DrawLine(x1, y1, x2, y2, *static_cast<const gfx::Pen*>(context));
}

// Paints the clipped square of n x n pixels at (x, y).
void PaintBlock(int64_t x, int64_t y, int n, uint8_t color) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(x + n - 1, kScreenWidth - 1);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(y + n - 1, kScreenHeight - 1);
  if (left > right) return;
  for (int64_t row = top; row <= bottom; ++row) {
    std::memset(gfx::PixelRow(static_cast<int>(row)) + left, color,
                static_cast<size_t>(right - left + 1));
  }
}

void DrawBitmapText(int64_t x0, int64_t y, std::string_view text) {
  const int n = state.text.size;
  const int64_t cell = int64_t{kBitmapCell} * n;
  int64_t top = y;  // kTopText
  if (state.text.vert == kBottomText) top = y - cell + 1;
  if (state.text.vert == kCenterText) top = y - cell / 2;
  if (top >= kScreenHeight || top + cell <= 0) return;
  const auto color = static_cast<uint8_t>(state.color);
  int64_t cell_x = x0;
  for (const char c : text) {
    if (cell_x >= kScreenWidth) break;
    if (cell_x + cell > 0) {
      const uint8_t* glyph = fonts::BitmapGlyph(static_cast<unsigned char>(c));
      for (int row = 0; row < kBitmapCell; ++row) {
        for (int bit = 0; bit < kBitmapCell; ++bit) {
          if ((glyph[row] >> (7 - bit)) & 1) {
            PaintBlock(cell_x + int64_t{bit} * n, top + int64_t{row} * n, n, color);
          }
        }
      }
    }
    cell_x += cell;
  }
}

void DrawText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const int width = TextWidth(text);
  int64_t x0 = x;
  if (state.text.horiz == kCenterText) x0 = int64_t{x} - width / 2;
  if (state.text.horiz == kRightText) x0 = int64_t{x} - width + 1;
  if (state.text.font == kDefaultFont) {
    DrawBitmapText(x0, y, text);
    return;
  }
  const int height = TextHeight(text);
  int64_t baseline = y;  // kBottomText
  if (state.text.vert == kTopText) baseline = int64_t{y} + height - 1;
  if (state.text.vert == kCenterText) baseline = int64_t{y} + height / 2;
  gfx::Pen pen{static_cast<uint8_t>(state.color), 0xFFFF, false, gfx::PenMode::kCopy};
  fonts::DrawStrokes(state.text.font, state.text.size, static_cast<int>(gfx::ClampCoord(x0)),
                     static_cast<int>(gfx::ClampCoord(baseline)), text, DrawStroke, &pen);
}

}  // namespace

void SetTextStyle(int font, int direction, int size) {
  if (font < 0 || font >= fonts::kFontCount || direction < 0 || direction > 1 ||
      size < fonts::kMinSize || size > fonts::kMaxSize) {
    gfx::RecordError();
    return;
  }
  state.text.font = font;
  state.text.direction = direction;
  state.text.size = size;
}

void SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
    gfx::RecordError();
    return;
  }
  state.text.horiz = horiz;
  state.text.vert = vert;
}

TextSettings GetTextSettings() { return state.text; }

int TextWidth(std::string_view text) {
  return fonts::TextWidth(state.text.font, state.text.size, text);
}

int TextHeight(std::string_view text) {
  (void)text;  // every font has one height for all text
  return fonts::TextHeight(state.text.font, state.text.size);
}

void OutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

void OutText(std::string_view text) {
  DrawText(state.cp_x, state.cp_y, text);
  if (state.text.horiz == kLeftText) state.cp_x += TextWidth(text);
}

}  // namespace platform
