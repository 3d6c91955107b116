#include "ui/platform/devices/sdl/palette_conversion.h"

#include <array>
#include <bit>
#include <cstring>

namespace sdl {

namespace {
static_assert(platform::kScreenWidth % 8 == 0);
// Where the i-th of eight bytes copied into a 64-bit word lies in it.
constexpr std::array<int, 8> kShift = [] {
  std::array<int, 8> shift{};
  for (int i = 0; i < 8; ++i)
    shift[i] = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
  return shift;
}();
}  // namespace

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
    // Eight indices at a time through a local word: the stores cannot alias it, so the loop
    // does not reload the framebuffer after every pixel.
    for (int x = 0; x < platform::kScreenWidth; x += 8) {
      uint64_t eight;
      std::memcpy(&eight, source + x, sizeof eight);
      for (int i = 0; i < 8; ++i) target[x + i] = words[(eight >> kShift[i]) & 15];
    }
    source += platform::kScreenWidth;
    row += pitch_bytes;
  }
}

}  // namespace sdl
