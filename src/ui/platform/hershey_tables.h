// Compiled-in stroke tables of the three stroked fonts. tools/hershey_to_cpp writes their
// definitions at build time from the Hershey glyph data; only fonts.cpp reads them. The glyphs
// were digitised by Dr. A. V. Hershey at the U.S. National Bureau of Standards; the data format
// is by James Hurt, Cognition, Inc.
//
// Coordinates are Hershey units: x to the right, y downwards, capitals from y = kCapTop to the
// baseline at y = kBaseline. A glyph's vertices form polylines; a vertex whose x is kPenUp lifts
// the pen and starts a new polyline.
#pragma once

#include <cstdint>

namespace platform::fonts::hershey {

inline constexpr int kBaseline = 9;
inline constexpr int kCapTop = -12;
inline constexpr int kCapHeight = kBaseline - kCapTop;
inline constexpr int8_t kPenUp = -128;

struct Vertex {
  int8_t x;
  int8_t y;
};

struct Glyph {
  bool defined;    // false: the font has no glyph for this code
  int8_t left;     // left bound; strokes are drawn relative to it
  int8_t width;    // right bound minus left bound: the advance in Hershey units
  uint16_t first;  // index of the glyph's first vertex in the face's vertex array
  uint16_t count;  // number of vertices, pen-up marks included
};

struct Face {
  const Glyph* glyphs;  // 256 entries, indexed by character code
  const Vertex* vertices;
};

extern const Face kTriplexFace;  // rowmant
extern const Face kSmallFace;    // rowmans
extern const Face kSansFace;     // futural, plus capital delta (131), small beta (153) and the
                                 // approximately-equal sign (247) made from its tilde

}  // namespace platform::fonts::hershey
