// Our raster graphics layer: the classic PC graphics operation set over one 640x480 framebuffer
// of palette indices. All graphics state is global (current position, colour, line style and
// thickness, fill style or user pattern, text font/size/justification, write mode, palette).
// Every primitive clips at the screen edges: no pixel outside 640x480 is ever written or read.
// Arguments out of range leave the setting unchanged and record an error for GraphResult.
//
// Contents: constants and records; set-up; position and lines; shapes and fills; colours and
// palette; styles; text; saved screen blocks; pixel access for tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/platform/frame.h"

namespace platform {

// Results reported by GraphResult.
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grError = -11;

// Fill style numbers: 0 empty (background colour 0), 1 solid, 2..11 the other stock patterns,
// 12 the user pattern (reported by GetFillSettings, never accepted by SetFillStyle).
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
inline constexpr int kUserFill = 12;

// Line styles 0..4 (0 solid); thickness 1 or 3.
inline constexpr int kSolidLine = 0;
inline constexpr int kNormWidth = 1;
inline constexpr int kThickWidth = 3;

// Fonts: 0 the 8x8 bitmap font, 1 triplex, 2 small, 3 sans-serif.
inline constexpr int kDefaultFont = 0;
inline constexpr int kTriplexFont = 1;
inline constexpr int kSmallFont = 2;
inline constexpr int kSansSerifFont = 3;

// Justification: horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

// PutImage modes and write modes.
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;

using FillPattern = std::array<uint8_t, 8>;  // one byte per row from the top, bit 7 leftmost

struct LineSettings {
  int style = 0;
  unsigned pattern = 0;
  int thickness = 1;
};

struct FillSettings {
  int pattern = 1;  // fill style number, kUserFill after SetFillPattern
  int color = 15;
};

struct TextSettings {
  int font = 0;
  int direction = 0;
  int size = 1;
  int horiz = 0;
  int vert = 2;
};

// --- Set-up -------------------------------------------------------------------------------------
// Registration of the compiled-in driver and fonts; result >= 0 on success.
int RegisterBGIdriver();
int RegisterBGIfont(int font);
// Opens the display through the current device and resets all graphics state to its defaults
// (the default EGA palette, colour 15, solid lines of thickness 1, solid fill in 15, font 0
// size 1 left/top, copy mode, CP 0,0, screen cleared). Failure shows in GraphResult.
void InitGraph(int* driver, int* mode, std::string_view path);
void SetGraphMode(int mode);
int GraphResult();  // the last error, then cleared
void CloseGraph();
void ClearDevice();  // whole screen in colour 0; CP to (0, 0)
int GetMaxX();
int GetMaxY();

// --- Current position and lines -----------------------------------------------------------------
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);  // CP unchanged
void SetWriteMode(int mode);                // lines: 0 copy, 1 exclusive-or

// --- Shapes and fills ---------------------------------------------------------------------------
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void FloodFill(int x, int y, int border);

// --- Colours and palette ------------------------------------------------------------------------
void SetColor(int color);
int GetColor();
// The background is framebuffer index 0: SetBkColor(c) makes index 0 show what colour c shows
// (entry 0 takes c's palette value) and GetBkColor then reports c; SetPalette(0, v) makes it 0.
void SetBkColor(int color);
int GetBkColor();
void SetPalette(int entry, int value);  // value 0..63 of the EGA palette

// --- Styles -------------------------------------------------------------------------------------
void SetLineStyle(int style, unsigned pattern, int thickness);
LineSettings GetLineSettings();
void SetFillStyle(int style, int color);
void SetFillPattern(const FillPattern& pattern, int color);
FillSettings GetFillSettings();
FillPattern GetFillPattern();

// --- Text ---------------------------------------------------------------------------------------
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
TextSettings GetTextSettings();
void OutTextXY(int x, int y, std::string_view text);
void OutText(std::string_view text);  // at CP; left justification advances CP by the width
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// --- Saved screen blocks ------------------------------------------------------------------------
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int mode);

// --- Pixels -------------------------------------------------------------------------------------
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);  // 0 outside the screen
const Frame& CurrentFrame();

// RGB of an EGA palette value 0..63.
Rgb EgaColor(int value);

}  // namespace platform
