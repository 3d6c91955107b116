// The picture shown at a size between whole multiples of it: every target pixel is the mix of
// the at most 2x2 picture pixels it covers, each weighted by how much of it that pixel covers
// (an area filter, as nearest neighbour up to the next whole multiple and a linear filter down
// would give). Edges stay sharp to within one target pixel and half-tone fills keep an even
// colour, where nearest neighbour alone makes uneven columns and striped fills.
//
// Weights are in 64ths. The row pass turns palette indices straight into filtered pixels,
// sixteen at a time with byte shuffles where the processor has them; the column pass mixes two
// filtered rows with one weight. Both give exactly what MixPixels gives, on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/palette_conversion.h"

namespace sdl {

// The weight of a target pixel that one source pixel covers whole.
inline constexpr int kWholeWeight = 64;

// One target pixel along one axis: source pixel `first` covers weight/64 of it and `second`
// (the next one) the rest; a weight of 64 means first alone (second is then first too).
struct FilterTap {
  int first = 0;
  int second = 0;
  int weight = kWholeWeight;
  bool operator==(const FilterTap&) const = default;
};

// The taps of `shown` target pixels over `source` source pixels, for shown > source.
std::vector<FilterTap> FilterTaps(int source, int shown);

// Two 32-bit pixels mixed byte by byte: (a * weight + b * (64 - weight) + 32) / 64.
uint32_t MixPixels(uint32_t a, uint32_t b, int weight);

// out[i] = MixPixels(a[i], b[i], weight) for n pixels.
void MixRows(const uint32_t* a, const uint32_t* b, int weight, int n, uint32_t* out);

// The row pass for one width.
class RowFilter {
 public:
  // Rows of 640 picture pixels shown `shown` pixels wide (more than 640).
  void Layout(int shown);
  // Rows written hold this many pixels (the shown width rounded up to whole groups); the
  // pixels past the shown width are to be ignored.
  int PaddedWidth() const { return static_cast<int>(groups_) * kGroup; }
  // One row of palette indices (masked to 0..15, as the palette conversion masks them).
  void FilterIndices(const uint8_t* indices, const devices::PaletteWords& words,
                     uint32_t* out) const;
  // The same for the target pixels from to to - 1 only (with the rest of the groups of 16 that
  // hold them): a row of which only some columns changed.
  void FilterIndices(const uint8_t* indices, const devices::PaletteWords& words, int from, int to,
                     uint32_t* out) const;
  // The target pixels that read any of source columns first_column to end_column - 1, as the
  // range [from, to) (empty when no column is given).
  struct Span {
    int from = 0, to = 0;
  };
  Span TargetSpan(int first_column, int end_column) const;
  // Filters again, from a row of 640 32-bit pixels, the target pixels that read source
  // columns first_column to end_column - 1 (where the pointer is drawn into the row).
  void FilterPixels(const uint32_t* pixels, int first_column, int end_column, uint32_t* out) const;

 private:
  static constexpr int kGroup = 16;  // target pixels filtered together
  void FilterGroupPlain(const uint8_t* indices, const devices::PaletteWords& words, size_t group,
                        uint32_t* out) const;
  // Groups first_group to end_group - 1 (the wide pass: whole pairs of groups around them).
  void FilterIndicesShuffled(const uint8_t* indices, const devices::PaletteWords& words,
                             size_t first_group, size_t end_group, uint32_t* out) const;
  void FilterIndicesWide(const uint8_t* indices, const devices::PaletteWords& words,
                         size_t first_group, size_t end_group, uint32_t* out) const;

  int shown_ = 0;
  std::vector<FilterTap> taps_;  // PaddedWidth() of them, the last repeated past the width
  // For each source column 0..640: the first target pixel that reads it or a later column, and
  // the first that starts at it or later (TargetSpan).
  std::vector<int> reading_from_, starting_from_;
  size_t groups_ = 0;  // an even number
  // For each group of 16 target pixels: the first source pixel of the 16 it reads, and whether
  // all its pixels read within those 16 (otherwise it is mixed one pixel at a time).
  std::vector<int> base_;
  std::vector<uint8_t> shuffled_;
  bool all_shuffled_ = true;
  // For each pair of groups: each target pixel's first and second source pixel as offsets from
  // its group's base, and its weights as (weight, 64 - weight) byte pairs, laid out as the byte
  // shuffles load them (picture_filter.cpp).
  std::vector<uint8_t> tables_;
};

}  // namespace sdl
