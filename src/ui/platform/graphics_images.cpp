// Saved screen blocks. A block is a 4-byte header (width, then height, each 16 bits, low byte
// first) followed by its rows from the top, two pixels per byte, the left pixel in the high
// nibble; a row of odd width ends in an unused low nibble. Reading outside the screen gives
// colour 0 and putting clips, so a block may lie partly or wholly off the screen.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"

namespace platform {

namespace {

constexpr int64_t kHeaderBytes = 4;
constexpr int64_t kMaxSide = 0xFFFF;  // what the 16-bit header can hold

int64_t RowBytes(int64_t width) { return (width + 1) / 2; }

uint8_t Combine(uint8_t old_value, uint8_t value, int mode) {
  switch (mode) {
    case 1:  // exclusive-or
      return old_value ^ value;
    case 2:  // or
      return old_value | value;
    case 3:  // and
      return old_value & value;
    case 4:  // the block's colours inverted
      return static_cast<uint8_t>(~value & 15);
    default:  // copy
      return value;
  }
}

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const int64_t width = std::abs(int64_t{x2} - x1) + 1;
  const int64_t height = std::abs(int64_t{y2} - y1) + 1;
  const int64_t bytes = kHeaderBytes + height * RowBytes(width);
  return bytes > UINT_MAX ? UINT_MAX : static_cast<unsigned>(bytes);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  const int64_t left = std::min(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t width = std::abs(int64_t{x2} - x1) + 1;
  const int64_t height = std::abs(int64_t{y2} - y1) + 1;
  if (width > kMaxSide || height > kMaxSide) {
    gfx::RecordError();
    return;
  }
  gfx::InkSaveBlock(buffer, left, top, width, height);
  if (gfx::describing) gfx::DescribeSaveBlock(buffer, left, top, width, height);
  auto* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(width & 0xFF);
  out[1] = static_cast<uint8_t>(width >> 8);
  out[2] = static_cast<uint8_t>(height & 0xFF);
  out[3] = static_cast<uint8_t>(height >> 8);
  out += kHeaderBytes;
  const int64_t row_bytes = RowBytes(width);
  for (int64_t r = 0; r < height; ++r, out += row_bytes) {
    std::fill(out, out + row_bytes, uint8_t{0});
    const int64_t y = top + r;
    if (y < 0 || y >= kScreenHeight) continue;
    const uint8_t* row = gfx::PixelRow(static_cast<int>(y));
    const int64_t first = std::max<int64_t>(0, -left);
    const int64_t last = std::min<int64_t>(width - 1, kScreenWidth - 1 - left);
    for (int64_t c = first; c <= last; ++c) {
      const uint8_t value = row[left + c] & 15;
      out[c / 2] |= (c & 1) ? value : static_cast<uint8_t>(value << 4);
    }
  }
}

void PutImage(int x, int y, const void* buffer, int mode) {
  if (mode < kCopyPut || mode > 4) {
    gfx::RecordError();
    return;
  }
  const auto* in = static_cast<const uint8_t*>(buffer);
  const int64_t width = in[0] | (in[1] << 8);
  const int64_t height = in[2] | (in[3] << 8);
  in += kHeaderBytes;
  if (gfx::describing) gfx::DescribePutBlock(buffer, x, y, width, height, mode == kCopyPut);
  const int64_t row_bytes = RowBytes(width);
  const int64_t first = std::max<int64_t>(0, -int64_t{x});
  const int64_t last = std::min<int64_t>(width - 1, kScreenWidth - 1 - int64_t{x});
  for (int64_t r = 0; r < height; ++r, in += row_bytes) {
    const int64_t sy = int64_t{y} + r;
    if (sy < 0 || sy >= kScreenHeight) continue;
    uint8_t* row = gfx::PixelRow(static_cast<int>(sy));
    for (int64_t c = first; c <= last; ++c) {
      const uint8_t value = (c & 1) ? (in[c / 2] & 15) : static_cast<uint8_t>(in[c / 2] >> 4);
      uint8_t& pixel = row[x + c];
      pixel = Combine(pixel, value, mode);
    }
  }
  gfx::InkPutBlock(buffer, x, y, width, height, mode == kCopyPut);
}

}  // namespace platform
