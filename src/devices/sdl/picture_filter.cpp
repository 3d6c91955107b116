/*
 * Stretches 640-pixel picture rows to a larger width, with an even colour in places where target
 * pixels straddle two source pixels. Layout must run first for a width: it turns the taps into
 * per-group bases, byte offsets and weights that the const filter calls then only read.
 * FilterIndices picks the widest pass the processor supports, with a pixel-by-pixel loop as
 * fallback, and FilterPixels redoes a few columns from finished 32-bit pixels. MixRows blends two
 * rows with one weight. The vector code reproduces the rounding of MixPixels exactly, so a change
 * to that formula has to be made in the scalar and vector versions together.
 */
#include "devices/sdl/picture_filter.h"

#include <algorithm>
#include <cstring>

#include "ui/platform/frame.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Undefined on other processors, where the preprocessor reads it as 0 and just the scalar loops
// are built.
#define THERMO_BYTE_SHUFFLE 1
#endif

namespace sdl {

namespace {

// The masking loops in the vector passes step 16 or 32 source pixels at a time and have no tail,
// so this width must stay a multiple of 32.
constexpr int kW = platform::kScreenWidth;

// A pair of groups' tables, 32 bytes each (16 for each group): the offsets of pixels 0..7's
// first and second source pixels interleaved (first0, second0, first1, ...), those of pixels
// 8..15, and the weights of pixels 0..7 and of 8..15 as (weight, 64 - weight) pairs.
constexpr size_t kPairBytes = 128;
constexpr size_t kOffsetsLow = 0, kOffsetsHigh = 32, kWeightsLow = 64, kWeightsHigh = 96;

#if THERMO_BYTE_SHUFFLE
// Set during static initialisation. Code that runs before that sees false and takes the scalar
// loop, which gives the same pixels.
const bool kHaveShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
// Twice as wide where the processor has it.
const bool kHaveWideShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Eight (a, b) byte pairs times their (weight, 64 - weight) pairs, rounded to 64ths:
// (sum * 512 + 2^14) >> 15 is (sum + 32) >> 6.
__attribute__((target("ssse3"))) inline __m128i MixPairs(__m128i pairs, __m128i weights) {
  // The order of the operands matters: maddubs reads the first as unsigned bytes and the second as
  // signed. Colours up to 255 therefore go first, and weights up to 64 fit the signed side. The
  // largest sum, 255 * 64 = 16320, stays below the 16-bit saturation limit.
  return _mm_mulhrs_epi16(_mm_maddubs_epi16(pairs, weights), _mm_set1_epi16(512));
}

__attribute__((target("avx2"))) inline __m256i MixPairsWide(__m256i pairs, __m256i weights) {
  return _mm256_mulhrs_epi16(_mm256_maddubs_epi16(pairs, weights), _mm256_set1_epi16(512));
}

__attribute__((target("ssse3"))) inline __m128i LoadNarrow(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("ssse3"))) void MixRowsShuffled(const uint32_t* a, const uint32_t* b,
                                                      int weight, int n, uint32_t* out) {
  // The weight of a sits in the low byte because the unpacking below puts a's byte first in each
  // pair. A weight of 16 gives 0x3010: 16 for a and 48 for b.
  const __m128i weights =
      _mm_set1_epi16(static_cast<int16_t>(weight | ((kWholeWeight - weight) << 8)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i low = MixPairs(_mm_unpacklo_epi8(va, vb), weights);
    const __m128i high = MixPairs(_mm_unpackhi_epi8(va, vb), weights);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  // The up to three pixels left over; n need not be a multiple of four.
  for (; i < n; ++i) out[i] = MixPixels(a[i], b[i], weight);
}

__attribute__((target("avx2"))) void MixRowsWide(const uint32_t* a, const uint32_t* b, int weight,
                                                 int n, uint32_t* out) {
  const __m256i weights =
      _mm256_set1_epi16(static_cast<int16_t>(weight | ((kWholeWeight - weight) << 8)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    // The AVX2 unpack and pack both work within each 128-bit half, so the pack undoes the unpack's
    // reordering and the pixels come out in order without a permute.
    const __m256i low = MixPairsWide(_mm256_unpacklo_epi8(va, vb), weights);
    const __m256i high = MixPairsWide(_mm256_unpackhi_epi8(va, vb), weights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  for (; i < n; ++i) out[i] = MixPixels(a[i], b[i], weight);
}
#endif

}  // namespace

// Since shown exceeds source, a target pixel is narrower than a source pixel and touches at most
// two. With 640 shown as 960, target 0 lies in source 0, target 1 is half source 0 and half source
// 1 (weight 32), target 2 lies in source 1, and the pattern repeats.
std::vector<FilterTap> FilterTaps(int source, int shown) {
  // A zero or negative width gives no taps, and the loop with its division by shown is never
  // entered.
  std::vector<FilterTap> taps(static_cast<size_t>(std::max(shown, 0)));
  for (int t = 0; t < shown; ++t) {
    // Target pixel t covers source [t * source / shown, (t + 1) * source / shown).
    const int64_t start = int64_t{t} * source;
    const int first = static_cast<int>(start / shown);
    FilterTap& tap = taps[static_cast<size_t>(t)];
    tap.first = tap.second = first;
    // The second test keeps the last taps from naming a source pixel past the end of the row.
    const int64_t boundary = int64_t{first + 1} * shown;  // where source pixel first ends
    if (boundary < start + source && first + 1 < source) {
      // The part of the target pixel that `first` covers, in 64ths of it, rounded.
      const int64_t covered = boundary - start;  // in units of 1 / source of a target pixel
      const int weight = static_cast<int>((covered * kWholeWeight + source / 2) / source);
      // A sliver that rounds to nothing moves the tap wholly to the next pixel: with a source of
      // 640, a covered part of 4 gives (256 + 320) / 640 = 0. One that rounds to 64 leaves the tap
      // on first alone, as it was set above.
      if (weight <= 0) {
        tap.first = tap.second = first + 1;
      } else if (weight < kWholeWeight) {
        tap.second = first + 1;
        tap.weight = weight;
      }
    }
  }
  return taps;
}

uint32_t MixPixels(uint32_t a, uint32_t b, int weight) {
  // Two bytes at a time in 16-bit lanes: 255 * 64 + 32 fits.
  const uint32_t w = static_cast<uint32_t>(weight);
  const uint32_t v = static_cast<uint32_t>(kWholeWeight - weight);
  // Half of 64 in each lane, so the shift rounds to nearest: 255 and 0 at weight 32 give (8160 +
  // 32) >> 6 = 128. The shift also drops low bits of the upper lane into the lower one, and the
  // mask after it removes them.
  const uint32_t round = 0x00200020u;
  const uint32_t even =
      (((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * v + round) >> 6) & 0x00FF00FFu;
  const uint32_t odd =
      ((((a >> 8) & 0x00FF00FFu) * w + ((b >> 8) & 0x00FF00FFu) * v + round) >> 6) & 0x00FF00FFu;
  return even | (odd << 8);
}

void MixRows(const uint32_t* a, const uint32_t* b, int weight, int n, uint32_t* out) {
#if THERMO_BYTE_SHUFFLE
  if (kHaveWideShuffle) return MixRowsWide(a, b, weight, n, out);
  if (kHaveShuffle) return MixRowsShuffled(a, b, weight, n, out);
#endif
  for (int i = 0; i < n; ++i) out[i] = MixPixels(a[i], b[i], weight);
}

// Rebuilds everything that depends on the width, so it may be called again for a new one. Before
// the first call shown_ is 0 and the filter calls return without writing.
void RowFilter::Layout(int shown) {
  shown_ = shown;
  taps_ = FilterTaps(kW, shown);
  // The first target pixel reading each source column or a later one, and the first starting
  // at it or later (the taps run through the row in order, in both their pixels).
  reading_from_.assign(kW + 1, 0);
  starting_from_.assign(kW + 1, 0);
  // Both positions only move forward, so the whole table takes one walk through the taps. It must
  // run before the taps are padded, so that the entries stay within the shown width.
  for (int c = 0, reading = 0, starting = 0; c <= kW; ++c) {
    while (reading < shown && taps_[static_cast<size_t>(reading)].second < c) ++reading;
    while (starting < shown && taps_[static_cast<size_t>(starting)].first < c) ++starting;
    reading_from_[static_cast<size_t>(c)] = reading;
    starting_from_[static_cast<size_t>(c)] = starting;
  }
  // The wide pass handles two groups at once, so the count is kept even: a width of 1000 gives 64
  // groups, or 1024 pixels.
  groups_ = (taps_.size() + 2 * kGroup - 1) / (2 * kGroup) * 2;  // whole pairs of groups
  // Repeating the last tap keeps the padding pixels reading inside the row and keeps the taps in
  // ascending order, which the test on each group's last tap relies on.
  taps_.resize(groups_ * kGroup, taps_.empty() ? FilterTap{} : taps_.back());
  base_.assign(groups_, 0);
  tables_.assign(groups_ / 2 * kPairBytes, 0);
  shuffled_.assign(groups_, 0);
  all_shuffled_ = true;
  for (size_t g = 0; g < groups_; ++g) {
    const FilterTap* taps = taps_.data() + g * kGroup;
    const int base = taps[0].first;
    base_[g] = base;
    // The last tap has the group's highest source pixel, so testing it covers the group. Just
    // above 640 a group can need 17 source pixels: at a width of 641, group 1 starts at source 15
    // and its last tap reads 31, a distance of 16, so it is mixed pixel by pixel.
    shuffled_[g] = taps[kGroup - 1].second - base < kGroup;
    all_shuffled_ = all_shuffled_ && shuffled_[g] != 0;
    // Two groups share a block, the odd one 16 bytes into each section: group 3 starts at 128 +
    // 16.
    uint8_t* table = tables_.data() + g / 2 * kPairBytes + g % 2 * kGroup;
    for (int i = 0; i < kGroup; ++i) {
      uint8_t* offsets = table + (i < 8 ? kOffsetsLow : kOffsetsHigh) + 2 * (i % 8);
      // The limit takes effect just in groups marked as not shuffled, whose table entries are not
      // used.
      offsets[0] = static_cast<uint8_t>(std::min(taps[i].first - base, 15));
      offsets[1] = static_cast<uint8_t>(std::min(taps[i].second - base, 15));
      uint8_t* weights = table + (i < 8 ? kWeightsLow : kWeightsHigh) + 2 * (i % 8);
      weights[0] = static_cast<uint8_t>(taps[i].weight);
      weights[1] = static_cast<uint8_t>(kWholeWeight - taps[i].weight);
    }
  }
}

// Writes a full group, padding included. The mask lets it take raw indices as well as the already
// masked row of the shuffled pass.
void RowFilter::FilterGroupPlain(const uint8_t* indices, const devices::PaletteWords& words,
                                 size_t group, uint32_t* out) const {
  for (size_t i = group * kGroup; i < (group + 1) * kGroup; ++i) {
    const FilterTap& tap = taps_[i];
    out[i] = MixPixels(words[indices[tap.first] & 15], words[indices[tap.second] & 15], tap.weight);
  }
}

void RowFilter::FilterPixels(const uint32_t* pixels, int first_column, int end_column,
                             uint32_t* out) const {
  if (shown_ <= 0 || end_column <= first_column) return;
  // The target pixels from one before the first column's start to one after the last's end.
  const int from = std::max(0, first_column * shown_ / kW - 1);
  const int to = std::min(shown_, end_column * shown_ / kW + 2);
  for (int t = from; t < to; ++t) {
    const FilterTap& tap = taps_[static_cast<size_t>(t)];
    if (tap.second < first_column || tap.first >= end_column) continue;
    out[t] = MixPixels(pixels[tap.first], pixels[tap.second], tap.weight);
  }
}

// Columns are clamped first, so both lookups stay within the kW + 1 entries. At a width of 960,
// columns 1 to 2 (end excluded) give [1, 3): target 1 reads column 1 as its second pixel, and
// target 3 is the first to start at column 2.
RowFilter::Span RowFilter::TargetSpan(int first_column, int end_column) const {
  first_column = std::max(first_column, 0);
  end_column = std::min(end_column, kW);
  if (shown_ <= 0 || end_column <= first_column) return {};
  return {reading_from_[static_cast<size_t>(first_column)],
          starting_from_[static_cast<size_t>(end_column)]};
}

void RowFilter::FilterIndices(const uint8_t* indices, const devices::PaletteWords& words,
                              uint32_t* out) const {
  FilterIndices(indices, words, 0, shown_, out);
}

void RowFilter::FilterIndices(const uint8_t* indices, const devices::PaletteWords& words, int from,
                              int to, uint32_t* out) const {
  from = std::max(from, 0);
  to = std::min(to, shown_);
  if (to <= from) return;
  // Widens the range to whole groups: 20 to 40 becomes groups 1 and 2, pixels 16 to 47. The extra
  // pixels are recomputed too, so indices must hold the whole current row and out must have room
  // for PaddedWidth() pixels.
  const size_t first_group = static_cast<size_t>(from) / kGroup;
  const size_t end_group = (static_cast<size_t>(to) + kGroup - 1) / kGroup;
#if THERMO_BYTE_SHUFFLE
  if (kHaveWideShuffle) return FilterIndicesWide(indices, words, first_group, end_group, out);
  if (kHaveShuffle) return FilterIndicesShuffled(indices, words, first_group, end_group, out);
#endif
  for (size_t g = first_group; g < end_group; ++g) FilterGroupPlain(indices, words, g, out);
}

#if THERMO_BYTE_SHUFFLE
// Sixteen target pixels at a time: the 16 source indices they read are shuffled into (first,
// second) index pairs, eight pixels to a register; each byte of the 16 words is a 16-entry
// table that one byte shuffle looks up for those pairs, giving the two bytes side by side for
// one multiply-add with the weights; the mixed bytes come out in 16-bit lanes, are joined two
// by two with shifts, and the halves interleaved into words.
__attribute__((target("ssse3"))) void RowFilter::FilterIndicesShuffled(
    const uint8_t* indices, const devices::PaletteWords& words, size_t first_group,
    size_t end_group, uint32_t* out) const {
  // The row masked, with room for a whole group's read past its end.
  alignas(16) uint8_t row[kW + kGroup] = {};
  // The byte shuffle returns 0 for a selector with its top bit set, so indices must be masked
  // before they are used for lookups to match the scalar path.
  const __m128i low_nibble = _mm_set1_epi8(15);
  for (int x = 0; x < kW; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x));
    _mm_store_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(v, low_nibble));
  }
  // Plane b holds byte b of each of the 16 colours, lowest byte first, so one palette index
  // selects the same colour in all four.
  alignas(16) uint8_t planes[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(words[i] >> (8 * b));
  }
  __m128i plane[4];
  for (int b = 0; b < 4; ++b) plane[b] = LoadNarrow(planes[b]);

  for (size_t g = first_group; g < end_group; ++g) {
    if (shuffled_[g] == 0) {
      FilterGroupPlain(row, words, g, out);
      continue;
    }
    const uint8_t* table = tables_.data() + g / 2 * kPairBytes + g % 2 * kGroup;
    // Reads 16 bytes from the base, which can be as high as column 639; the zeroed tail of row
    // takes the excess.
    const __m128i source = LoadNarrow(row + base_[g]);
    const __m128i pairs_low = _mm_shuffle_epi8(source, LoadNarrow(table + kOffsetsLow));
    const __m128i pairs_high = _mm_shuffle_epi8(source, LoadNarrow(table + kOffsetsHigh));
    const __m128i weights_low = LoadNarrow(table + kWeightsLow);
    const __m128i weights_high = LoadNarrow(table + kWeightsHigh);
    __m128i low[4], high[4];
    for (int b = 0; b < 4; ++b) {
      low[b] = MixPairs(_mm_shuffle_epi8(plane[b], pairs_low), weights_low);
      high[b] = MixPairs(_mm_shuffle_epi8(plane[b], pairs_high), weights_high);
    }
    // Each mixed value is at most 255, so the upper half of its lane is empty and the shifted
    // neighbour can be joined in without loss.
    const __m128i low01 = _mm_or_si128(low[0], _mm_slli_epi16(low[1], 8));
    const __m128i low23 = _mm_or_si128(low[2], _mm_slli_epi16(low[3], 8));
    const __m128i high01 = _mm_or_si128(high[0], _mm_slli_epi16(high[1], 8));
    const __m128i high23 = _mm_or_si128(high[2], _mm_slli_epi16(high[3], 8));
    auto* target = reinterpret_cast<__m128i*>(out + g * kGroup);
    _mm_storeu_si128(target, _mm_unpacklo_epi16(low01, low23));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(low01, low23));
    _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(high01, high23));
    _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(high01, high23));
  }
}

namespace {

__attribute__((target("avx2"))) inline __m256i LoadWide(const uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The low half belongs to the even group of a pair and the high half to the odd one, whose pixels
// lie 16 further on.
__attribute__((target("avx2"))) inline void StoreHalves(__m256i words, uint32_t* first_group,
                                                        uint32_t* second_group) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(first_group), _mm256_castsi256_si128(words));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(second_group), _mm256_extracti128_si256(words, 1));
}

// The wide row pass's loop over pairs of groups (one in each half of the registers). The top
// byte of the words is mixed only where the colours differ in it (it is usually unused).
template <bool kMixTop>
__attribute__((target("avx2"))) void FilterPairsWide(const uint8_t* row, const __m256i* plane,
                                                     uint8_t top, const int* base,
                                                     const uint8_t* tables, size_t pairs,
                                                     uint32_t* out) {
  // Mixing two equal bytes gives that byte back, as the weights add up to 64, so a top byte common
  // to the palette can be put in directly with the same result.
  const __m256i top_shifted = _mm256_set1_epi16(static_cast<int16_t>(top << 8));
  for (size_t p = 0; p < pairs; ++p, tables += kPairBytes, out += 32) {
    // This load takes the address for the high half first, so the odd group's base comes before
    // the even one's.
    const __m256i source =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + base[2 * p + 1]),
                            reinterpret_cast<const __m128i*>(row + base[2 * p]));
    const __m256i pairs_low = _mm256_shuffle_epi8(source, LoadWide(tables + kOffsetsLow));
    const __m256i pairs_high = _mm256_shuffle_epi8(source, LoadWide(tables + kOffsetsHigh));
    const __m256i weights_low = LoadWide(tables + kWeightsLow);
    const __m256i weights_high = LoadWide(tables + kWeightsHigh);
    __m256i low[4], high[4];
    for (int b = 0; b < (kMixTop ? 4 : 3); ++b) {
      low[b] = MixPairsWide(_mm256_shuffle_epi8(plane[b], pairs_low), weights_low);
      high[b] = MixPairsWide(_mm256_shuffle_epi8(plane[b], pairs_high), weights_high);
    }
    const __m256i low01 = _mm256_or_si256(low[0], _mm256_slli_epi16(low[1], 8));
    const __m256i high01 = _mm256_or_si256(high[0], _mm256_slli_epi16(high[1], 8));
    __m256i low23, high23;
    if constexpr (kMixTop) {
      low23 = _mm256_or_si256(low[2], _mm256_slli_epi16(low[3], 8));
      high23 = _mm256_or_si256(high[2], _mm256_slli_epi16(high[3], 8));
    } else {
      low23 = _mm256_or_si256(low[2], top_shifted);
      high23 = _mm256_or_si256(high[2], top_shifted);
    }
    // Unpacking works within each half, so a register holds four pixels of each group, and the
    // four stores advance by 4 in both groups.
    StoreHalves(_mm256_unpacklo_epi16(low01, low23), out, out + 16);
    StoreHalves(_mm256_unpackhi_epi16(low01, low23), out + 4, out + 20);
    StoreHalves(_mm256_unpacklo_epi16(high01, high23), out + 8, out + 24);
    StoreHalves(_mm256_unpackhi_epi16(high01, high23), out + 12, out + 28);
  }
}

}  // namespace

__attribute__((target("avx2"))) void RowFilter::FilterIndicesWide(
    const uint8_t* indices, const devices::PaletteWords& words, size_t first_group,
    size_t end_group, uint32_t* out) const {
  // One group that reaches past its 16 source pixels sends the whole call to the narrower pass,
  // even if it lies outside the requested range, because the paired loop has no scalar branch.
  if (!all_shuffled_) return FilterIndicesShuffled(indices, words, first_group, end_group, out);
  // Rounds outward to whole pairs: groups 1 and 2 become pairs 0 and 1, pixels 0 to 63. The even
  // group count keeps the last pair inside the tables.
  const size_t first_pair = first_group / 2;
  const size_t end_pair = (end_group + 1) / 2;
  alignas(32) uint8_t row[kW + kGroup] = {};
  const __m256i low_nibble = _mm256_set1_epi8(15);
  for (int x = 0; x < kW; x += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + x));
    _mm256_store_si256(reinterpret_cast<__m256i*>(row + x), _mm256_and_si256(v, low_nibble));
  }
  alignas(16) uint8_t planes[4][16];
  bool top_differs = false;
  for (int i = 0; i < 16; ++i) {
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(words[i] >> (8 * b));
    top_differs = top_differs || planes[3][i] != planes[3][0];
  }
  __m256i plane[4];
  for (int b = 0; b < 4; ++b) {
    // The wide shuffle looks up each half separately, so both halves need their own copy of the 16
    // entries.
    plane[b] =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[b])));
  }
  // The bases, tables and output all start at the same pair, as the loop counts pairs from zero
  // and advances them together.
  const int* base = base_.data() + 2 * first_pair;
  const uint8_t* tables = tables_.data() + first_pair * kPairBytes;
  uint32_t* pair_out = out + first_pair * 2 * kGroup;
  if (top_differs) {
    FilterPairsWide<true>(row, plane, 0, base, tables, end_pair - first_pair, pair_out);
  } else {
    FilterPairsWide<false>(row, plane, planes[3][0], base, tables, end_pair - first_pair, pair_out);
  }
}
#endif

}  // namespace sdl
