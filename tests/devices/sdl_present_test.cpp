// The desktop device's pieces that need no window: the palette applied into texture pixels, and
// a device that opens nothing until the display is opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "ui/platform/devices/sdl/palette_conversion.h"
#include "ui/platform/devices/sdl/sdl_device.h"

namespace sdl {
namespace {

TEST(SdlPaletteConversion, WritesDisplayedColoursInTheTextureFormatRowByRow) {
  auto frame = std::make_unique<platform::Frame>();
  for (int i = 0; i < 16; ++i) {
    frame->colors[i] = platform::Rgb{static_cast<uint8_t>(i * 17), static_cast<uint8_t>(200 - i),
                                     static_cast<uint8_t>(i * 3)};
  }
  for (size_t i = 0; i < frame->pixels.size(); ++i) frame->pixels[i] = static_cast<uint8_t>(i * 7);
  // Rows padded as a texture's may be; the padding stays untouched.
  constexpr int kPitchWords = platform::kScreenWidth + 3;
  constexpr uint32_t kUntouched = 0x12345678u;
  std::vector<uint32_t> out(kPitchWords * platform::kScreenHeight, kUntouched);
  ConvertFrameToXrgb(*frame, out.data(), kPitchWords * 4);

  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_XRGB8888);
  ASSERT_NE(format, nullptr);
  for (int y : {0, 1, 239, 479}) {
    for (int x : {0, 1, 2, 333, 639}) {
      const uint8_t index = frame->pixels[y * platform::kScreenWidth + x] & 15;
      const platform::Rgb c = frame->colors[index];
      uint8_t r = 0, g = 0, b = 0;
      SDL_GetRGB(out[y * kPitchWords + x], format, &r, &g, &b);
      EXPECT_EQ((platform::Rgb{r, g, b}), c) << x << "," << y;
    }
    EXPECT_EQ(out[y * kPitchWords + platform::kScreenWidth], kUntouched);
  }
  SDL_FreeFormat(format);
  // Indices above 15 are masked, as the 16-colour hardware would.
  frame->pixels[0] = 0x1F;
  ConvertFrameToXrgb(*frame, out.data(), kPitchWords * 4);
  EXPECT_EQ(out[0], 0xFF000000u | (15u * 17 << 16) | (185u << 8) | 45u);
}

TEST(SdlDevice, OpensNothingUntilTheDisplayAndServesTheRestWithoutIt) {
  SdlDevice device;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);

  int buttons = 0;
  EXPECT_TRUE(device.MouseReset(&buttons));
  EXPECT_EQ(buttons, 2);
  device.MouseSetYRange(100, 200);
  device.MouseSetPosition(700, 50);
  const platform::MouseReading mouse = device.MouseRead();
  EXPECT_EQ(mouse.x, 639);
  EXPECT_EQ(mouse.y, 100);

  const int64_t before = device.Millis();
  device.Wait(20);
  EXPECT_GE(device.Millis() - before, 20);
  const platform::TimeOfDay t = device.TimeNow();
  EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute < 60 && t.second < 61 && t.hundredths < 100);

  device.ToneStart(440);  // silent: no audio without a display
  device.ToneStop();
  void* block = device.AllocateBlock(1000);
  EXPECT_NE(block, nullptr);
  device.FreeBlock(block, 1000);
  EXPECT_FALSE(device.KeyWaiting());
  EXPECT_EQ(device.TakeKey(), -1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
}  // namespace sdl
