// The palette conversion every device uses: the framebuffer's palette indices turned into 32-bit
// pixels of whatever a device shows (the window's surface, the page's canvas, a snapshot). The 16
// colours arrive as words already in the target's pixel format; indices are masked to 0..15, so
// a stray high bit shows one of the 16 colours. The palette is applied here, when a frame is shown, and never to
// the framebuffer itself.
#pragma once

#include <array>
#include <cstdint>

#include "ui/platform/device.h"

namespace platform {

using PaletteWords = std::array<uint32_t, 16>;

// The frame's 16 colours as words of a target's format: pack(Rgb) gives one word.
template <class Pack>
PaletteWords PaletteWordsOf(const std::array<Rgb, 16>& colors, Pack pack) {
  PaletteWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = pack(colors[i]);
  return words;
}

// One framebuffer row (640 indices) into 640 pixels.
void ConvertRow(const uint8_t* indices, const PaletteWords& words, uint32_t* out);

// The largest whole multiple with a converter of its own; larger ones go through ConvertRow.
inline constexpr int kMostRepeats = 4;

// One framebuffer row into 640 * copies pixels, each index `copies` times side by side (the
// picture at a whole multiple of its size); copies is 1 to kMostRepeats.
void ConvertRowRepeated(const uint8_t* indices, const PaletteWords& words, int copies,
                        uint32_t* out);

// The whole frame, row after row, into 640x480 pixels.
void ConvertFrame(const Frame& frame, const PaletteWords& words, uint32_t* out);

}  // namespace platform
