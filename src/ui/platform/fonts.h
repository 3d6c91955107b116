// The four text fonts and their metrics. Font 0 is our 8x8 bitmap font; fonts 1-3 (triplex,
// small, sans-serif) are stroked fonts compiled in from Hershey glyph data. The graphics layer
// places and justifies text; this module says how wide a string is and where its strokes or
// bitmap pixels go.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::fonts {

inline constexpr int kFontCount = 4;
inline constexpr int kMinSize = 1;
inline constexpr int kMaxSize = 10;

// The codes above 127 that the sans-serif font (font 3) draws: a capital delta, a small beta and
// an approximately-equal sign. Every other code above 127 draws nothing in any font.
inline constexpr unsigned char kSansCapitalDelta = 131;
inline constexpr unsigned char kSansSmallBeta = 153;
inline constexpr unsigned char kSansApproxEqual = 247;

// Width in pixels of text in font 0..3 at size 1..10. For stroked fonts each character's advance
// is fractional; the width is the rounded sum, and the pen position of character i is the rounded
// sum of the advances before it, so widths of pieces add up with the whole.
int TextWidth(int font, int size, std::string_view text);

// The pen walking along a stroked text, character by character: Pen() is where the next
// character starts, as an offset from the text's left end (the TextWidth of the text before it,
// to the pixel), and Pass(c) moves it past character c. Placing every character this way costs
// one addition each, where measuring each prefix again would cost its length.
class PenWalk {
 public:
  PenWalk(int font, int size);
  int Pen() const;
  void Pass(unsigned char c);

 private:
  int font_;
  double scale_;
  double advanced_ = 0.0;  // at size 4
};

// Height in pixels used for layout (TextHeight): for a stroked font at least its capital height,
// more where the font keeps room above its capitals; 8 x size for the bitmap font. It does not
// depend on the text.
int TextHeight(int font, int size);

// Height in pixels of the capitals above the baseline (8 x size for the bitmap font): what
// centring on a point centres.
int CapHeight(int font, int size);

// Receives one stroke segment in screen pixels.
using StrokeSink = void (*)(void* context, int x1, int y1, int x2, int y2);

// Stroked fonts (1-3): the strokes of text drawn with its left end at x and its baseline at
// baseline_y. Capitals stand on baseline_y and their top row is baseline_y - CapHeight (within
// a pixel); descenders go below. Codes the font has no glyph for (control codes, codes above
// 127 except the sans-serif font's three above) draw nothing and take no width.
void DrawStrokes(int font, int size, int x, int baseline_y, std::string_view text, StrokeSink sink,
                 void* context);

// Bitmap font (0): 8 rows of the character's 8x8 cell, bit 7 the leftmost pixel. Characters
// outside 32..126 are blank.
const uint8_t* BitmapGlyph(unsigned char c);

}  // namespace platform::fonts
