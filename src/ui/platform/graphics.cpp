// The graphics state and the operations that only set or read it: set-up and shutdown, the
// current position, colours and palette, line and fill styles, single pixels.
//
// Defaults (after InitGraph and SetGraphMode): CP (0, 0); drawing colour 15; background colour
// number 0; copy write mode; solid lines of thickness 1 with pattern 0; solid fill in colour 15
// with the user pattern all ones; font 0 size 1, direction 0, justified left/top; the default EGA
// palette; the screen cleared to colour 0.
#include "ui/platform/graphics.h"

#include "ui/platform/graphics_state.h"
#include "ui/platform/services.h"

namespace platform {

namespace gfx {

GraphicsState state;
std::array<uint8_t, kScreenWidth * kScreenHeight> scratch_mask{};

namespace {

// The on/off patterns of line styles 1..3 (style 0 is solid, style 4 the caller's pattern).
constexpr uint16_t kDottedBits = 0xCCCC;  // two on, two off
constexpr uint16_t kCenterBits = 0xFF18;  // long dash, short dash
constexpr uint16_t kDashedBits = 0xF8F8;  // five on, three off

uint16_t LineStyleBits(int style, unsigned pattern) {
  switch (style) {
    case 1:
      return kDottedBits;
    case 2:
      return kCenterBits;
    case 3:
      return kDashedBits;
    case kUserLineStyle:
      return static_cast<uint16_t>(pattern & 0xFFFF);
    default:
      return 0xFFFF;
  }
}

bool IsColor(int c) { return c >= 0 && c < kColorCount; }

void ApplyPaletteEntry(int entry) { state.frame.colors[entry] = EgaColor(state.palette[entry]); }

}  // namespace

GraphicsState::GraphicsState() { Reset(); }

void GraphicsState::Reset() {
  frame.pixels.fill(0);
  cp_x = 0;
  cp_y = 0;
  color = 15;
  bk_color = 0;
  write_mode = kCopyPut;
  line = LineSettings{kSolidLine, 0, kNormWidth};
  line_bits = 0xFFFF;
  fill_style = kSolidFill;
  fill_color = 15;
  user_pattern.fill(0xFF);
  text = TextSettings{kDefaultFont, 0, 1, kLeftText, kTopText};
  palette = kDefaultPalette;
  for (int entry = 0; entry < kColorCount; ++entry) frame.colors[entry] = EgaColor(palette[entry]);
}

void RecordError(int code) { state.error = code; }

Pen CurrentLinePen() {
  Pen pen;
  pen.color = static_cast<uint8_t>(state.color);
  pen.bits = state.line_bits;
  pen.thick = state.line.thickness == kThickWidth;
  pen.mode = state.write_mode == kXorPut ? PenMode::kXor : PenMode::kCopy;
  return pen;
}

}  // namespace gfx

using gfx::state;

Rgb EgaColor(int value) {
  // Bits 0..2 add two thirds of blue, green, red; bits 3..5 add one third of each.
  const auto component = [value](int high_bit, int low_bit) {
    return static_cast<uint8_t>(((value >> high_bit) & 1) * 170 + ((value >> low_bit) & 1) * 85);
  };
  return Rgb{component(2, 5), component(1, 4), component(0, 3)};
}

// --- Set-up -------------------------------------------------------------------------------------

// The display driver and the fonts are compiled in, so registering only checks the font number.
int RegisterBGIdriver() { return 0; }

int RegisterBGIfont(int font) {
  if (font < kTriplexFont || font > kSansSerifFont) {
    gfx::RecordError();
    return grError;
  }
  return font;
}

void InitGraph(int* driver, int* mode, std::string_view path) {
  (void)driver;  // there is one display and one 640x480 mode; no driver is read from a path
  (void)mode;
  (void)path;
  if (!CurrentDevice().OpenDisplay(&state.frame)) {
    gfx::RecordError(grNotDetected);
    return;
  }
  state.display_open = true;
  state.Reset();
  state.error = grOk;  // a fresh start reports success, whatever an earlier session left
}

void SetGraphMode(int mode) {
  if (mode < 0 || mode > 2 || !state.display_open) {
    gfx::RecordError();
    return;
  }
  state.Reset();
}

int GraphResult() {
  const int result = state.error;
  state.error = grOk;
  return result;
}

void CloseGraph() {
  if (!state.display_open) return;
  state.display_open = false;
  CurrentDevice().CloseDisplay();
}

void ClearDevice() {
  state.frame.pixels.fill(0);
  gfx::InkClearScreen();
  if (gfx::describing) gfx::DescribeClearScreen();
  state.cp_x = 0;
  state.cp_y = 0;
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

// --- Current position ---------------------------------------------------------------------------

void MoveTo(int x, int y) {
  state.cp_x = x;
  state.cp_y = y;
}

void MoveRel(int dx, int dy) {
  state.cp_x += dx;
  state.cp_y += dy;
}

int GetX() { return state.cp_x; }
int GetY() { return state.cp_y; }

void SetWriteMode(int mode) {
  if (mode != kCopyPut && mode != kXorPut) {
    gfx::RecordError();
    return;
  }
  state.write_mode = mode;
}

// --- Colours and palette ------------------------------------------------------------------------

void SetColor(int color) {
  if (!gfx::IsColor(color)) {
    gfx::RecordError();
    return;
  }
  state.color = color;
}

int GetColor() { return state.color; }

// The background is always index 0 of the framebuffer (what ClearDevice and empty fills paint).
// SetBkColor(c) makes index 0 show what colour c shows now, by copying c's palette value into
// entry 0, and remembers c as the background colour number. SetPalette(0, v) sets entry 0
// directly, after which the background is colour 0 again.
void SetBkColor(int color) {
  if (!gfx::IsColor(color)) {
    gfx::RecordError();
    return;
  }
  state.palette[0] = state.palette[color];
  gfx::ApplyPaletteEntry(0);
  state.bk_color = color;
}

int GetBkColor() { return state.bk_color; }

void SetPalette(int entry, int value) {
  if (!gfx::IsColor(entry) || value < 0 || value >= gfx::kPaletteValues) {
    gfx::RecordError();
    return;
  }
  state.palette[entry] = static_cast<uint8_t>(value);
  gfx::ApplyPaletteEntry(entry);
  if (entry == 0) state.bk_color = 0;
}

// --- Styles -------------------------------------------------------------------------------------

void SetLineStyle(int style, unsigned pattern, int thickness) {
  if (style < 0 || style >= gfx::kLineStyleCount ||
      (thickness != kNormWidth && thickness != kThickWidth)) {
    gfx::RecordError();
    return;
  }
  state.line = LineSettings{style, pattern, thickness};
  state.line_bits = gfx::LineStyleBits(style, pattern);
}

LineSettings GetLineSettings() { return state.line; }

void SetFillStyle(int style, int color) {
  // The user pattern (12) is only set through SetFillPattern; refusing it here is what lets a
  // caller restore saved fill settings without losing a user pattern in force.
  if (style < 0 || style >= gfx::kFillStyleCount || !gfx::IsColor(color)) {
    gfx::RecordError();
    return;
  }
  state.fill_style = style;
  state.fill_color = color;
}

void SetFillPattern(const FillPattern& pattern, int color) {
  if (!gfx::IsColor(color)) {
    gfx::RecordError();
    return;
  }
  state.user_pattern = pattern;
  state.fill_style = kUserFill;
  state.fill_color = color;
}

FillSettings GetFillSettings() { return FillSettings{state.fill_style, state.fill_color}; }

FillPattern GetFillPattern() { return state.user_pattern; }

// --- Pixels -------------------------------------------------------------------------------------

void PutPixel(int x, int y, int color) {
  if (!gfx::OnScreen(x, y)) return;
  gfx::PixelRow(y)[x] = static_cast<uint8_t>(color & 15);
  gfx::InkErase(y, x, x);
}

int GetPixel(int x, int y) {
  if (!gfx::OnScreen(x, y)) return 0;
  return gfx::PixelRow(y)[x];
}

const Frame& CurrentFrame() { return state.frame; }

}  // namespace platform
