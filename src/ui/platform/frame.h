// The screen the graphics layer draws: its size, and the frame a device shows from it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One screen: 640x480 palette indices (row-major, one byte per pixel) and the RGB colour each of
// the 16 indices shows as. The palette is applied only when a device presents (or a snapshot is
// taken), so exclusive-or and palette changes work on the indices, not on the colours shown.
struct Frame {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<Rgb, 16> colors{};
};

}  // namespace platform
