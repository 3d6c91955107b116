// Text: the text settings, metrics from the font module, and drawing placed by the current
// justification. Text is always drawn horizontally (the direction is only recorded), in the
// drawing colour by plain copying, clipped to the screen.
//
// Placement at (x, y). Across: left starts the text at x, centre at x - width / 2, right at
// x - width + 1 so that its last column is x. Down, for the stroked fonts: bottom puts the
// baseline on y, top puts the top row of the text's height on y (baseline y + height - 1),
// centre puts the baseline at y + capital height / 2 so capitals are centred on y. For the bitmap
// font, whose cells are 8n pixels high at size n: top puts the cell's top row on y, bottom its
// bottom row on y, centre its top row on y - 4n.
//
// Stroked text is drawn from each glyph's pixels, worked out once per font and size (the glyph
// cache below), so a character costs a few stores per pixel instead of a line walk per stroke.
#include <algorithm>
#include <array>
#include <cstdint>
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

// --- Glyph cache ---------------------------------------------------------------------------------
// A glyph's pixels are its strokes as the fonts module places them for the character alone at a
// fixed origin, walked by the line drawing into the scratch mask and read back as offsets from the
// pen position and the baseline. A line's pixels move with its ends, and text is always drawn solid
// in copy mode, so a glyph drawn from its pixels is exactly the glyph drawn from its strokes,
// clipping included. The pixels live in one fixed pool (no allocation, ever); a glyph that does not
// fit in the pool, or not on the screen at the origin, is drawn from its strokes.

struct GlyphPixel {
  int16_t dx, dy;
};

enum class GlyphKind : uint8_t { kUnknown, kPixels, kStrokes };

struct CachedGlyph {
  GlyphKind kind = GlyphKind::kUnknown;
  uint32_t first = 0;  // in the pool
  uint32_t count = 0;
  int16_t left = 0, right = 0, top = 0, bottom = 0;  // bounds of the offsets
};

constexpr int kStrokedFonts = fonts::kFontCount - 1;
constexpr int kSizes = fonts::kMaxSize - fonts::kMinSize + 1;
// Room for every glyph of every stroked font at every size (about 260 000 pixels in all).
constexpr size_t kPoolPixels = size_t{1} << 19;
// Where a glyph is drawn to be read back: room for the largest on every side.
constexpr int kOriginX = kScreenWidth / 4;
constexpr int kOriginY = kScreenHeight * 5 / 8;

struct GlyphCache {
  std::array<CachedGlyph, kStrokedFonts * kSizes * 256> glyphs{};
  std::array<GlyphPixel, kPoolPixels> pool{};
  size_t used = 0;
};
GlyphCache glyph_cache;  // filled as glyphs are first drawn

// The strokes of the glyph being read back, marked in the scratch mask while they stay clear of
// the screen's edges.
struct GlyphMarks {
  bool fits = true;
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
};

void MarkStroke(void* context, int x1, int y1, int x2, int y2) {
  auto& marks = *static_cast<GlyphMarks*>(context);
  for (const auto [x, y] : {std::array{x1, y1}, std::array{x2, y2}}) {
    if (x < 1 || x > kScreenWidth - 2 || y < 1 || y > kScreenHeight - 2) marks.fits = false;
  }
  if (!marks.fits) return;
  marks.left = std::min({marks.left, x1, x2});
  marks.right = std::max({marks.right, x1, x2});
  marks.top = std::min({marks.top, y1, y2});
  marks.bottom = std::max({marks.bottom, y1, y2});
  gfx::DrawLine(x1, y1, x2, y2, gfx::Pen{0, 0xFFFF, false, gfx::PenMode::kMark});
}

const CachedGlyph& Glyph(int font, int size, unsigned char c) {
  CachedGlyph& glyph = glyph_cache.glyphs[(static_cast<size_t>(font - 1) * kSizes +
                                           static_cast<size_t>(size - fonts::kMinSize)) *
                                              256 +
                                          c];
  if (glyph.kind != GlyphKind::kUnknown) return glyph;
  GlyphMarks marks;
  const char one = static_cast<char>(c);
  fonts::DrawStrokes(font, size, kOriginX, kOriginY, std::string_view(&one, 1), MarkStroke, &marks);
  glyph.kind = marks.fits ? GlyphKind::kPixels : GlyphKind::kStrokes;
  glyph.first = static_cast<uint32_t>(glyph_cache.used);
  size_t used = glyph_cache.used;
  for (int y = marks.top; y <= marks.bottom; ++y) {
    uint8_t* row = gfx::scratch_mask.data() + static_cast<size_t>(y) * kScreenWidth;
    for (int x = marks.left; x <= marks.right; ++x) {
      if (row[x] == 0) continue;
      row[x] = 0;
      if (used == kPoolPixels) glyph.kind = GlyphKind::kStrokes;
      if (glyph.kind != GlyphKind::kPixels) continue;
      glyph_cache.pool[used++] =
          GlyphPixel{static_cast<int16_t>(x - kOriginX), static_cast<int16_t>(y - kOriginY)};
    }
  }
  if (glyph.kind != GlyphKind::kPixels) return glyph;
  glyph.count = static_cast<uint32_t>(used - glyph.first);
  glyph_cache.used = used;
  glyph.left = static_cast<int16_t>(marks.left - kOriginX);
  glyph.right = static_cast<int16_t>(marks.right - kOriginX);
  glyph.top = static_cast<int16_t>(marks.top - kOriginY);
  glyph.bottom = static_cast<int16_t>(marks.bottom - kOriginY);
  return glyph;
}

void DrawGlyphPixels(const CachedGlyph& glyph, int64_t pen_x, int64_t baseline, uint8_t color) {
  const GlyphPixel* pixel = glyph_cache.pool.data() + glyph.first;
  const GlyphPixel* const end = pixel + glyph.count;
  uint8_t* const frame = state.frame.pixels.data();
  if (pen_x + glyph.left >= 0 && pen_x + glyph.right < kScreenWidth && baseline + glyph.top >= 0 &&
      baseline + glyph.bottom < kScreenHeight) {
    const int64_t origin = baseline * kScreenWidth + pen_x;
    for (; pixel != end; ++pixel) frame[origin + pixel->dy * kScreenWidth + pixel->dx] = color;
    if (gfx::ink_owner == nullptr) return;
    for (pixel = glyph_cache.pool.data() + glyph.first; pixel != end; ++pixel) {
      gfx::InkDrawAt(origin + pixel->dy * kScreenWidth + pixel->dx);
    }
    return;
  }
  for (; pixel != end; ++pixel) {
    const int64_t x = pen_x + pixel->dx;
    const int64_t y = baseline + pixel->dy;
    if (!gfx::OnScreen(x, y)) continue;
    frame[y * kScreenWidth + x] = color;
    gfx::InkDraw(static_cast<int>(x), static_cast<int>(y));
  }
}

// Text in a stroked font with its left end at x and its baseline at baseline_y.
void DrawStrokedText(int x, int baseline_y, std::string_view text, uint8_t color) {
  const int font = state.text.font;
  const int size = state.text.size;
  gfx::Pen pen{color, 0xFFFF, false, gfx::PenMode::kCopy};
  fonts::PenWalk walk(font, size);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int pen_x = x + walk.Pen();
    walk.Pass(c);
    const CachedGlyph& glyph = Glyph(font, size, c);
    if (glyph.kind == GlyphKind::kPixels && glyph.count == 0) continue;  // nothing to draw
    if (glyph.kind == GlyphKind::kPixels) {
      DrawGlyphPixels(glyph, pen_x, baseline_y, color);
    } else {
      fonts::DrawStrokes(font, size, pen_x, baseline_y, text.substr(i, 1), DrawStroke, &pen);
    }
  }
}

// The clipped square of n x n pixels at (x, y), one call of row(y, left, right) per row on the
// screen.
template <class Row>
void ForClippedBlock(int64_t x, int64_t y, int n, Row row) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(x + n - 1, kScreenWidth - 1);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(y + n - 1, kScreenHeight - 1);
  if (left > right) return;
  for (int64_t r = top; r <= bottom; ++r) {
    row(static_cast<int>(r), static_cast<int>(left), static_cast<int>(right));
  }
}

// The top row of bitmap text placed at y by the vertical justification.
int64_t BitmapTop(int64_t y) {
  const int64_t cell = int64_t{kBitmapCell} * state.text.size;
  if (state.text.vert == kBottomText) return y - cell + 1;
  if (state.text.vert == kCenterText) return y - cell / 2;
  return y;  // kTopText
}

// Calls block(x, y) with the top-left corner of each set pixel of the text's glyphs, each an
// n x n block, in the cells from x0 that reach the screen.
template <class Block>
void ForEachGlyphBlock(int64_t x0, int64_t top, std::string_view text, int n, Block block) {
  const int64_t cell = int64_t{kBitmapCell} * n;
  int64_t cell_x = x0;
  for (const char c : text) {
    if (cell_x >= kScreenWidth) break;
    if (cell_x + cell > 0) {
      const uint8_t* glyph = fonts::BitmapGlyph(static_cast<unsigned char>(c));
      for (int row = 0; row < kBitmapCell; ++row) {
        const unsigned bits = glyph[row];
        for (int bit = 0; bits != 0 && bit < kBitmapCell; ++bit) {
          if ((bits >> (7 - bit)) & 1) block(cell_x + int64_t{bit} * n, top + int64_t{row} * n);
        }
      }
    }
    cell_x += cell;
  }
}

// The text is painted first and, while the ink trace runs, its pixels are then recorded in a
// second walk over the same blocks, so painting itself never asks about the trace.
void DrawBitmapText(int64_t x0, int64_t y, std::string_view text) {
  const int n = state.text.size;
  const int64_t cell = int64_t{kBitmapCell} * n;
  const int64_t top = BitmapTop(y);
  if (top >= kScreenHeight || top + cell <= 0) return;
  const auto color = static_cast<uint8_t>(state.color);
  if (n == 1) {
    uint8_t* const frame = state.frame.pixels.data();
    ForEachGlyphBlock(x0, top, text, 1, [frame, color](int64_t x, int64_t py) {
      if (gfx::OnScreen(x, py)) frame[py * kScreenWidth + x] = color;
    });
  } else {
    ForEachGlyphBlock(x0, top, text, n, [n, color](int64_t x, int64_t py) {
      ForClippedBlock(x, py, n, [color](int row, int left, int right) {
        std::memset(gfx::PixelRow(row) + left, color, static_cast<size_t>(right - left + 1));
      });
    });
  }
  if (gfx::ink_owner == nullptr) return;
  ForEachGlyphBlock(x0, top, text, n, [n](int64_t x, int64_t py) {
    ForClippedBlock(x, py, n, [](int row, int left, int right) {
      for (int px = left; px <= right; ++px) gfx::InkDraw(px, row);
    });
  });
}

void DrawText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  if (gfx::ink_owner != nullptr) gfx::BeginInkCall(true, text, x, y);
  const int width = TextWidth(text);
  int64_t x0 = x;
  if (state.text.horiz == kCenterText) x0 = int64_t{x} - width / 2;
  if (state.text.horiz == kRightText) x0 = int64_t{x} - width + 1;
  if (state.text.font == kDefaultFont) {
    // The capitals stand on the cell's seventh row.
    if (gfx::describing) gfx::DescribeText(x0, BitmapTop(y) + 7 * state.text.size - 1, text);
    DrawBitmapText(x0, y, text);
    return;
  }
  int64_t baseline = y;  // kBottomText
  if (state.text.vert == kTopText) baseline = int64_t{y} + TextHeight(text) - 1;
  if (state.text.vert == kCenterText) {
    baseline = int64_t{y} + fonts::CapHeight(state.text.font, state.text.size) / 2;
  }
  if (gfx::describing) gfx::DescribeText(x0, baseline, text);
  DrawStrokedText(static_cast<int>(gfx::ClampCoord(x0)),
                  static_cast<int>(gfx::ClampCoord(baseline)), text,
                  static_cast<uint8_t>(state.color));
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
