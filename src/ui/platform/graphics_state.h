// Internal to the graphics layer: the one global graphics state, the scratch mask shared by the
// primitives that must touch each pixel once, and the raster helpers the operation files share
// (pens for lines, row spans in the current fill). Nothing outside src/ui/platform/graphics*.cpp
// includes this; everyone else goes through graphics.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/platform/frame.h"
#include "ui/platform/graphics.h"

namespace platform::gfx {

inline constexpr int kColorCount = 16;
inline constexpr int kPaletteValues = 64;
inline constexpr int kFillStyleCount = 12;  // 0..11 accepted by SetFillStyle
inline constexpr int kLineStyleCount = 5;   // 0..4, 4 taking the caller's pattern
inline constexpr int kUserLineStyle = 4;

// Coordinates are exact within +-2^29 (far beyond the int16 range callers use); beyond that they
// are clamped, which keeps every 64-bit intermediate of the rasterisers below 2^62.
inline constexpr int64_t kCoordLimit = int64_t{1} << 29;

inline constexpr std::array<uint8_t, kColorCount> kDefaultPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

struct GraphicsState {
  Frame frame;
  bool display_open = false;
  int error = grOk;

  // The settings below are given their defaults by Reset.
  int cp_x;
  int cp_y;
  int color;
  int bk_color;
  int write_mode;

  LineSettings line;
  uint16_t line_bits;  // the on/off pattern of the current line style, bit 15 first

  int fill_style;
  int fill_color;
  FillPattern user_pattern;

  TextSettings text;

  std::array<uint8_t, kColorCount> palette;

  GraphicsState();
  // Every setting back to its default, the palette applied to the frame, the screen cleared.
  void Reset();
};

extern GraphicsState state;

// A screen-sized mask of zero bytes. A primitive that needs to know which pixels it has already
// touched marks them here and clears its marks before it returns, so the mask is all zero between
// calls.
extern std::array<uint8_t, kScreenWidth * kScreenHeight> scratch_mask;

inline bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

inline uint8_t* PixelRow(int y) { return state.frame.pixels.data() + y * kScreenWidth; }

inline int64_t ClampCoord(int64_t v) {
  return v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v);
}

void RecordError(int code = grError);

// --- Ink trace (ink_trace.h) ---
// While tracing, the call that owns each pixel (0: ground); nullptr while off, so every hook
// below costs one untaken branch.
extern uint32_t* ink_owner;
extern uint32_t ink_call;  // the owner given to the pixels drawn now
// While tracing, the half-tone fill each ground pixel belongs to (0: a plain colour), and when
// each pixel was last painted, on a clock that advances with every call and span.
extern uint8_t* ink_tone;
extern uint32_t* ink_time;
extern uint32_t ink_clock;

// Pixel `at` (y * kScreenWidth + x) becomes the current call's ink (only called while tracing).
inline void InkDrawAt(int64_t at) {
  ink_owner[at] = ink_call;
  ink_time[at] = ink_clock;
}
inline void InkDraw(int x, int y) {
  if (ink_owner != nullptr) InkDrawAt(int64_t{y} * kScreenWidth + x);
}
inline void InkErase(int y, int x1, int x2) {
  if (ink_owner == nullptr) return;
  ++ink_clock;
  const int at = y * kScreenWidth;
  for (int x = x1; x <= x2; ++x)
    ink_owner[at + x] = 0, ink_tone[at + x] = 0, ink_time[at + x] = ink_clock;
}
// A span of the current fill (only called while tracing): ground, in the fill's half-tone when
// it has a pattern, or the ink of the ink::Mark in force.
void InkFillSpan(int y, int x1, int x2, const uint8_t* pattern_row);
// Start of a public text or line call (only called while tracing).
void BeginInkCall(bool text, std::string_view label, int x1, int y1, int x2 = 0, int y2 = 0);
// A saved block keeps its owners and half-tones; a copy put of it gives them back. A copy put of
// another block inside an ink::Mark makes the picture's pixels other than index 0 (the ground
// it was cut from) the mark's ink; any other put erases. Called once the put is done.
void InkSaveBlock(const void* buffer, int64_t left, int64_t top, int64_t width, int64_t height);
void InkPutBlock(const void* buffer, int64_t x, int64_t y, int64_t width, int64_t height,
                 bool copy);
void InkClearScreen();

// --- Screen description (screen_description.h) ---
// Whether the description is being recorded; while it is not, each hook below is skipped by one
// untaken branch at its call.
extern bool describing;
// A text call's characters, drawn with their left end at left and their baseline at baseline in
// the current font and size.
void DescribeText(int64_t left, int64_t baseline, std::string_view text);
// A rectangle painted over (a fill, a put block), corners included and in any order.
void DescribeCover(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// A saved block keeps the texts it covers; a copy put of it at the same place gives them back.
void DescribeSaveBlock(const void* buffer, int64_t left, int64_t top, int64_t width,
                       int64_t height);
void DescribePutBlock(const void* buffer, int64_t x, int64_t y, int64_t width, int64_t height,
                      bool copy);
void DescribeClearScreen();

// How a line is put on the screen.
enum class PenMode : uint8_t {
  kCopy,  // store the colour
  kXor,   // exclusive-or the colour into the pixel
  kMark,  // set the pixel's byte in scratch_mask (the frame is untouched)
};

struct Pen {
  uint8_t color = 15;
  uint16_t bits = 0xFFFF;  // on/off pattern along the line, bit 15 for the first pixel
  bool thick = false;      // three pixels wide, offset across the major axis
  PenMode mode = PenMode::kCopy;
};

// The pen the current colour, line style, thickness and write mode describe.
Pen CurrentLinePen();

// A Bresenham line with both ends included, clipped to the screen. The on-screen pixels are
// exactly those of the unclipped line, the pattern phase included, and a line and its reverse
// light the same pixels. Each pixel of one call is visited once.
void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Pen& pen);

// Paints pixels x1..x2 of row y (already on screen, x1 <= x2) with the current fill style.
void FillSpan(int y, int x1, int x2);

}  // namespace platform::gfx
