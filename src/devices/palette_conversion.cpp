/*
 * Each palette index in a row becomes one to four equal 32-bit words, by one of two routes with
 * the same result. On x86 a processor check made once at start-up selects the byte-shuffle route;
 * otherwise a plain table look-up does the work. ConvertFrame and ConvertRow both end in
 * ConvertRowRepeated, where the route and the number of copies are chosen for a whole row, outside
 * the pixel loops.
 */
#include "devices/palette_conversion.h"

#include <bit>
#include <cstring>

#include "ui/platform/frame.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define THERMO_BYTE_SHUFFLE 1
#endif

namespace devices {

namespace {

constexpr int kW = platform::kScreenWidth;
// Both converters step through the row in blocks of 8 or 16 with no code for a remainder, so a
// width that is not a multiple of 16 would make them run past the row.
static_assert(kW % 16 == 0);

// A look-up of 16 words per pixel, eight indices loaded at a time into a local word so that the
// stores cannot alias the source and the loop does not reload it after every pixel.
template <int kCopies>
void ConvertRowPlain(const uint8_t* indices, const PaletteWords& words, uint32_t* out) {
  for (int x = 0; x < kW; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, indices + x, sizeof eight);
    for (int i = 0; i < 8; ++i) {
      // The shift picks bytes in memory order on either kind of machine: pixel 0 is the lowest
      // byte on a little-endian one and the highest on a big-endian one.
      const int shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
      const uint32_t word = words[(eight >> shift) & 15];
      // With three copies, pixel 5 fills words 15 to 17.
      for (int c = 0; c < kCopies; ++c) out[(x + i) * kCopies + c] = word;
    }
  }
}

#if THERMO_BYTE_SHUFFLE
// Sixteen pixels at a time: each byte of the 16 words is a 16-entry table that one byte shuffle
// looks up for 16 indices at once; interleaving the four byte planes gives the words.
template <int kCopies>
__attribute__((target("ssse3"))) void ConvertRowShuffled(const uint8_t* indices,
                                                         const PaletteWords& words, uint32_t* out) {
  // Plane b holds byte b of every colour, lowest first: the word 0x00112233 puts 33, 22, 11 and 00
  // into planes 0 to 3. The alignment is required by the aligned loads below.
  alignas(16) uint8_t planes[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(words[i] >> (8 * b));
  }
  const __m128i plane0 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i plane1 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i plane2 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i plane3 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_nibble = _mm_set1_epi8(15);
  auto* target = reinterpret_cast<__m128i*>(out);
  for (int x = 0; x < kW; x += 16) {
    // The mask is needed for more than range: the shuffle writes zero for an index byte whose top
    // bit is set, where the plain route would still look up a colour.
    const __m128i index =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x)), low_nibble);
    const __m128i b0 = _mm_shuffle_epi8(plane0, index);
    const __m128i b1 = _mm_shuffle_epi8(plane1, index);
    const __m128i b2 = _mm_shuffle_epi8(plane2, index);
    const __m128i b3 = _mm_shuffle_epi8(plane3, index);
    // Bytes 0 and 1 are paired, then bytes 2 and 3; joining the pairs as 16-bit units gives whole
    // words. The quads come out in pixel order, 0-3, 4-7, 8-11 and 12-15, so target can simply
    // advance.
    const __m128i low01 = _mm_unpacklo_epi8(b0, b1), high01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i low23 = _mm_unpacklo_epi8(b2, b3), high23 = _mm_unpackhi_epi8(b2, b3);
    const __m128i quads[4] = {_mm_unpacklo_epi16(low01, low23), _mm_unpackhi_epi16(low01, low23),
                              _mm_unpacklo_epi16(high01, high23),
                              _mm_unpackhi_epi16(high01, high23)};
    for (const __m128i quad : quads) {
      if constexpr (kCopies == 1) {
        _mm_storeu_si128(target++, quad);
      } else if constexpr (kCopies == 2) {
        _mm_storeu_si128(target++, _mm_unpacklo_epi32(quad, quad));
        _mm_storeu_si128(target++, _mm_unpackhi_epi32(quad, quad));
      } else if constexpr (kCopies == 3) {  // a a a b, b b c c, c d d d
        // Each two bits of the constant choose a source word, lowest bits first: 0x40 reads 0, 0,
        // 0, 1. The stores are unaligned because out need not lie on a 16-byte boundary.
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0x40));
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0xA5));
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0xFE));
      } else {
        static_assert(kCopies == 4);
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0x00));
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0x55));
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0xAA));
        _mm_storeu_si128(target++, _mm_shuffle_epi32(quad, 0xFF));
      }
    }
  }
}

// Only the shuffled converter is built for SSSE3, so it must not be called unless this is true.
// Before its initialiser has run the flag is false, and a call then takes the plain route.
const bool kHaveShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

}  // namespace

void ConvertRow(const uint8_t* indices, const PaletteWords& words, uint32_t* out) {
  ConvertRowRepeated(indices, words, 1, out);
}

void ConvertRowRepeated(const uint8_t* indices, const PaletteWords& words, int copies,
                        uint32_t* out) {
#if THERMO_BYTE_SHUFFLE
  if (kHaveShuffle) {
    switch (copies) {
      case 1:
        return ConvertRowShuffled<1>(indices, words, out);
      case 2:
        return ConvertRowShuffled<2>(indices, words, out);
      case 3:
        return ConvertRowShuffled<3>(indices, words, out);
      // Values other than 1 to 3 write four copies, 2560 words a row, and out must have room for
      // them.
      default:
        return ConvertRowShuffled<4>(indices, words, out);
    }
  }
#endif
  switch (copies) {
    case 1:
      return ConvertRowPlain<1>(indices, words, out);
    case 2:
      return ConvertRowPlain<2>(indices, words, out);
    case 3:
      return ConvertRowPlain<3>(indices, words, out);
    default:
      return ConvertRowPlain<4>(indices, words, out);
  }
}

void ConvertFrame(const platform::Frame& frame, const PaletteWords& words, uint32_t* out) {
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    // Rows are packed without padding, row 2 starting at word 1280, so a target with a longer
    // pitch has to be filled row by row through ConvertRow.
    ConvertRow(frame.pixels.data() + static_cast<std::size_t>(y) * kW, words,
               out + static_cast<std::size_t>(y) * kW);
  }
}

}  // namespace devices
