// The palette conversion every device uses: the framebuffer's palette indices turned into 32-bit
// pixels of whatever a device shows (the window's surface, the page's canvas, a snapshot), in the
// colour set the user chose (colour_sets.h). The 16 colours arrive as words already in the
// target's pixel format; indices are masked to 0..15, so a stray high bit shows one of the 16
// colours. The palette is applied here, when a frame is shown, and never to the framebuffer
// itself.
#pragma once

#include <array>
#include <cstdint>

#include "devices/colour_sets.h"
#include "ui/platform/frame.h"

namespace devices {

using PaletteWords = std::array<uint32_t, 16>;

// 16 colours as words of a target's format: pack(platform::Rgb) gives one word.
template <class Pack>
PaletteWords PaletteWordsOf(const std::array<platform::Rgb, 16>& colors, Pack pack) {
  PaletteWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = pack(colors[i]);
  return words;
}

// The frame's colours as the user sees them (its palette, or the projector set in its place) as
// words of a target's format: what every device converts a frame with.
template <class Pack>
PaletteWords ShownPaletteWords(const platform::Frame& frame, Pack pack) {
  return PaletteWordsOf(ShownColours(frame), pack);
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
void ConvertFrame(const platform::Frame& frame, const PaletteWords& words, uint32_t* out);

}  // namespace devices
