// Filled areas in the current fill: the stock patterns, Bar and FloodFill. Areas are painted by
// row spans; a pattern is aligned to absolute screen coordinates, so pixel (x, y) takes bit
// 7 - (x mod 8) of row y mod 8, and adjoining fills continue each other's pattern.
#include <algorithm>
#include <cstring>

#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"

namespace platform {

namespace gfx {

namespace {

// Stock fill patterns 2..11 (0 is empty, 1 solid), one byte per row from the top, bit 7 leftmost.
constexpr std::array<FillPattern, kFillStyleCount - 2> kStockPatterns = {{
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 2 horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 thin slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 4 thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 5 thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 diagonal cross-hatch
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},  // 9 coarse checks
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
}};

// The pattern row that applies to screen row y, or nullptr for the plain fills (empty, solid).
const uint8_t* PatternRowFor(int y) {
  const int row = y & 7;
  if (state.fill_style == kUserFill) return &state.user_pattern[row];
  if (state.fill_style >= 2) return &kStockPatterns[state.fill_style - 2][row];
  return nullptr;
}

}  // namespace

void FillSpan(int y, int x1, int x2) {
  uint8_t* row = PixelRow(y);
  const uint8_t* pattern_row = PatternRowFor(y);
  if (ink_owner != nullptr) InkFillSpan(y, x1, x2, pattern_row);
  if (pattern_row == nullptr) {
    const int value = state.fill_style == kEmptyFill ? 0 : state.fill_color;
    std::memset(row + x1, value, static_cast<size_t>(x2 - x1 + 1));
    return;
  }
  // The next eight pixel values from x1 on; the row repeats them, written eight at a time.
  uint8_t unit[8];
  for (int i = 0; i < 8; ++i) {
    const int bit = 7 - ((x1 + i) & 7);
    unit[i] = ((*pattern_row >> bit) & 1) ? static_cast<uint8_t>(state.fill_color) : 0;
  }
  uint8_t* out = row + x1;
  const size_t length = static_cast<size_t>(x2 - x1 + 1);
  size_t i = 0;
  for (; i + 8 <= length; i += 8) std::memcpy(out + i, unit, 8);
  for (; i < length; ++i) out[i] = unit[i & 7];
}

namespace {

// A run of the flood fill still to be looked at: a pixel from which a span is grown.
struct Seed {
  int16_t x;
  int16_t y;
};

// Each pixel is pushed at most once from the span above it and once from the span below it, so
// this bounds the stack; it lives in static storage so a fill never allocates.
constexpr size_t kSeedCapacity = 2 * static_cast<size_t>(kScreenWidth) * kScreenHeight + 1;
std::array<Seed, kSeedCapacity> seed_stack;

}  // namespace

}  // namespace gfx

using gfx::state;

void Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) gfx::FillSpan(y, left, right);
  if (gfx::describing) gfx::DescribeCover(left, top, right, bottom);
}

// Fills the 4-connected region around (x, y) free of the border colour. Spans are grown from
// seeds on an explicit stack. Whether a pixel belongs to the region is decided by its value
// before the fill; pixels already painted are recorded in the scratch mask and never looked at
// again, so a pattern that writes the border colour (or leaves pixels unchanged) cannot stop
// the fill short or make it loop.
void FloodFill(int x, int y, int border) {
  if (border < 0 || border >= gfx::kColorCount) {
    gfx::RecordError();
    return;
  }
  if (!gfx::OnScreen(x, y) || gfx::PixelRow(y)[x] == border) return;

  uint8_t* const mask = gfx::scratch_mask.data();
  const auto fillable = [&](int px, int py) {
    const int at = py * kScreenWidth + px;
    return mask[at] == 0 && state.frame.pixels[at] != border;
  };

  size_t depth = 0;
  gfx::seed_stack[depth++] = gfx::Seed{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  int min_y = y;
  int max_y = y;
  int min_x = x;
  int max_x = x;
  while (depth > 0) {
    const gfx::Seed seed = gfx::seed_stack[--depth];
    const int sy = seed.y;
    if (!fillable(seed.x, sy)) continue;
    int left = seed.x;
    int right = seed.x;
    while (left > 0 && fillable(left - 1, sy)) --left;
    while (right < kScreenWidth - 1 && fillable(right + 1, sy)) ++right;
    std::memset(mask + sy * kScreenWidth + left, 1, static_cast<size_t>(right - left + 1));
    gfx::FillSpan(sy, left, right);
    min_y = std::min(min_y, sy);
    max_y = std::max(max_y, sy);
    min_x = std::min(min_x, left);
    max_x = std::max(max_x, right);

    // One seed for each run of region pixels next to the span, in the rows above and below.
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      int px = left;
      while (px <= right) {
        if (!fillable(px, ny)) {
          ++px;
          continue;
        }
        if (depth < gfx::kSeedCapacity) {
          gfx::seed_stack[depth++] = gfx::Seed{static_cast<int16_t>(px), static_cast<int16_t>(ny)};
        }
        while (px <= right && fillable(px, ny)) ++px;
      }
    }
  }
  if (gfx::describing) gfx::DescribeCover(min_x, min_y, max_x, max_y);
  // Only rows min_y..max_y were marked.
  std::memset(mask + min_y * kScreenWidth, 0,
              static_cast<size_t>(max_y - min_y + 1) * kScreenWidth);
}

}  // namespace platform
