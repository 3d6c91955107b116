#include "ui/platform/devices/sdl/palette_conversion.h"

#include <array>

namespace sdl {

void ConvertFrameToXrgb(const platform::Frame& frame, void* out, int pitch_bytes) {
  // Indices are masked to 0..15, so a look-up of 16 words covers every byte.
  std::array<uint32_t, 16> words;
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb c = frame.colors[i];
    words[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
  }
  const uint8_t* source = frame.pixels.data();
  auto* row = static_cast<uint8_t*>(out);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    auto* target = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < platform::kScreenWidth; ++x) target[x] = words[source[x] & 15];
    source += platform::kScreenWidth;
    row += pitch_bytes;
  }
}

}  // namespace sdl
