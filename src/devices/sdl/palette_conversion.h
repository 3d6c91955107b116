// Turning rows of the framebuffer's palette indices into 32-bit pixels of the window: this is
// where the palette is applied, and only here. The 16 colours arrive as words already in the
// target's pixel format; indices are masked to 0..15 as the 16-colour hardware did.
#pragma once

#include <array>
#include <cstdint>

namespace sdl {

using PaletteWords = std::array<uint32_t, 16>;

// One framebuffer row (640 indices) into 640 pixels.
void ConvertRow(const uint8_t* indices, const PaletteWords& words, uint32_t* out);

// One framebuffer row into 1280 pixels, each index twice (the picture at twice its size).
void ConvertRowDoubled(const uint8_t* indices, const PaletteWords& words, uint32_t* out);

}  // namespace sdl
