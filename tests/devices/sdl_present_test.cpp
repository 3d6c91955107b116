// The desktop device's pieces that need no window: the palette applied to rows, the picture
// painted into a surface at every size with only what changed painted again, and a device that
// opens nothing until the display is opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "devices/letterbox.h"
#include "devices/palette_conversion.h"
#include "devices/sdl/sdl_device.h"
#include "devices/sdl/window_picture.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/mouse_model.h"

namespace sdl {
namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

std::unique_ptr<platform::Frame> PatternFrame() {
  auto frame = std::make_unique<platform::Frame>();
  for (int i = 0; i < 16; ++i) {
    frame->colors[i] = platform::Rgb{static_cast<uint8_t>(i * 17), static_cast<uint8_t>(200 - i),
                                     static_cast<uint8_t>(i * 3)};
  }
  // Indices above 15 too: they are masked, as the 16-colour hardware did.
  for (size_t i = 0; i < frame->pixels.size(); ++i) {
    frame->pixels[i] = static_cast<uint8_t>(i * 7 + i / kW);
  }
  return frame;
}

// As SDL maps colours into the window's format (the unused top byte 0).
uint32_t Xrgb(platform::Rgb c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

uint32_t Colour(const platform::Frame& frame, int x, int y) {
  return Xrgb(frame.colors[frame.pixels[static_cast<size_t>(y) * kW + x] & 15]);
}

TEST(PaletteConversion, RowsComeOutInDisplayedColoursOnceOrTwice) {
  const auto frame = PatternFrame();
  const platform::PaletteWords words = platform::PaletteWordsOf(frame->colors, Xrgb);
  // Past the row's end the output stays untouched.
  constexpr uint32_t kUntouched = 0x12345678u;
  std::vector<uint32_t> once(kW + 1, kUntouched), twice(2 * kW + 1, kUntouched);
  for (int y : {0, 1, 479}) {
    platform::ConvertRow(frame->pixels.data() + y * kW, words, once.data());
    platform::ConvertRowDoubled(frame->pixels.data() + y * kW, words, twice.data());
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(once[x], Colour(*frame, x, y)) << x << "," << y;
      ASSERT_EQ(twice[2 * x], Colour(*frame, x, y)) << x << "," << y;
      ASSERT_EQ(twice[2 * x + 1], Colour(*frame, x, y)) << x << "," << y;
    }
    EXPECT_EQ(once[kW], kUntouched);
    EXPECT_EQ(twice[2 * kW], kUntouched);
  }
}

struct Surface {
  explicit Surface(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  uint32_t& At(int x, int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
  SDL_Surface* s;
};

// Every pixel of the target against the frame seen through the letterbox's own mapping (the
// one the mouse uses), black outside the picture; no pointer.
void ExpectPicture(const platform::Frame& frame, const Surface& target) {
  const platform::PicturePlace place = platform::FitPicture(target.s->w, target.s->h);
  int wrong = 0;
  for (int y = 0; y < target.s->h; ++y) {
    for (int x = 0; x < target.s->w; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
      const platform::Point p = platform::AreaToPicture(place, x, y);
      const uint32_t want = inside ? Colour(frame, p.x, p.y) : 0u;
      if (target.At(x, y) != want && ++wrong <= 3) {
        ADD_FAILURE() << target.s->w << "x" << target.s->h << ": pixel " << x << "," << y << " is "
                      << std::hex << target.At(x, y) << ", not " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SdlWindowPicture, ScalesToEverySizeWithBlackBorders) {
  const auto frame = PatternFrame();
  // Whole multiples, a letterboxed odd size each way, and a window smaller than the picture.
  const struct {
    int w, h;
  } sizes[] = {{640, 480}, {1280, 960}, {1920, 1440}, {1000, 700}, {700, 900}, {331, 240}};
  for (const auto& size : sizes) {
    Surface target(size.w, size.h);
    SDL_FillRect(target.s, nullptr, 0xFF123456u);
    WindowPicture picture;
    EXPECT_TRUE(picture.Paint(*frame, PointerState{}, target.s, false));
    ASSERT_EQ(picture.PaintedRects().size(), 1u);
    EXPECT_EQ(picture.PaintedRects()[0].w, size.w);
    EXPECT_EQ(picture.PaintedRects()[0].h, size.h);
    ExpectPicture(*frame, target);
  }
  // A surface without pixels (a window shrunk to nothing) gets nothing.
  Surface empty(0, 0);
  WindowPicture picture;
  EXPECT_FALSE(picture.Paint(*frame, PointerState{}, empty.s, false));
  EXPECT_TRUE(picture.PaintedRects().empty());
}

TEST(SdlWindowPicture, PaintsOnlyWhatChanged) {
  auto frame = PatternFrame();
  Surface target(1280, 960);
  WindowPicture picture;
  picture.Paint(*frame, PointerState{}, target.s, false);
  EXPECT_FALSE(picture.Paint(*frame, PointerState{}, target.s, false));
  EXPECT_TRUE(picture.PaintedRects().empty());

  // One pixel in row 100: that row's two target rows are painted and sent, nothing else.
  constexpr uint32_t kMarker = 0xFF00FF00u;
  target.At(5, 600) = kMarker;
  frame->pixels[100 * kW + 7] ^= 1;
  EXPECT_TRUE(picture.Paint(*frame, PointerState{}, target.s, false));
  ASSERT_EQ(picture.PaintedRects().size(), 1u);
  const SDL_Rect band = picture.PaintedRects()[0];
  EXPECT_EQ((std::array{band.x, band.y, band.w, band.h}), (std::array{0, 200, 1280, 2}));
  EXPECT_EQ(target.At(14, 200), Colour(*frame, 7, 100));
  EXPECT_EQ(target.At(15, 201), Colour(*frame, 7, 100));
  EXPECT_EQ(target.At(5, 600), kMarker);

  // A colour change repaints every row; so does a surface whose contents were lost.
  frame->colors[3] = platform::Rgb{1, 2, 3};
  EXPECT_TRUE(picture.Paint(*frame, PointerState{}, target.s, false));
  ExpectPicture(*frame, target);
  SDL_FillRect(target.s, nullptr, kMarker);
  EXPECT_FALSE(picture.Paint(*frame, PointerState{}, target.s, true));
  ExpectPicture(*frame, target);
}

TEST(SdlWindowPicture, ThePointerIsDrawnScaledCutAtTheEdgeAndLeavesNoTrace) {
  const auto frame = PatternFrame();
  Surface target(1280, 960);
  WindowPicture picture;
  picture.Paint(*frame, PointerState{}, target.s, false);

  // Near the bottom right corner: the arrow's tip (outline) and the fill below it, each
  // picture pixel as a 2x2 block; what would lie past the picture is not drawn.
  EXPECT_FALSE(picture.Paint(*frame, PointerState{true, 635, 470}, target.s, false));
  EXPECT_FALSE(picture.PaintedRects().empty());
  for (int dy : {0, 1}) {
    for (int dx : {0, 1}) {
      EXPECT_EQ(target.At(1270 + dx, 940 + dy), 0u);                        // tip
      EXPECT_EQ(target.At(1272 + dx, 944 + dy), 0xFFFFFFu);                 // fill, row 2
      EXPECT_EQ(target.At(1276 + dx, 944 + dy), Colour(*frame, 638, 472));  // see-through
    }
  }
  EXPECT_EQ(target.At(1270, 958), 0u);  // outline of arrow row 9, the picture's last

  // Hidden again: the picture under it is back, and nothing of the frame changed.
  EXPECT_FALSE(picture.Paint(*frame, PointerState{false, 635, 470}, target.s, false));
  ExpectPicture(*frame, target);
}

TEST(SdlDevice, OpensNothingUntilTheDisplayAndServesTheRestWithoutIt) {
  SdlDevice device;
  platform::InstallDevice(&device);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);

  int buttons = 0;
  EXPECT_TRUE(platform::MouseReset(&buttons));
  EXPECT_EQ(buttons, 2);
  platform::MouseSetYRange(100, 200);
  platform::MouseSetPosition(700, 50);
  const platform::MouseReading mouse = platform::MouseRead();
  EXPECT_EQ(mouse.x, 639);
  EXPECT_EQ(mouse.y, 100);

  const int64_t before = device.Millis();
  device.Wait(20);
  EXPECT_GE(device.Millis() - before, 20);
  const platform::TimeOfDay t = device.TimeNow();
  EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute < 60 && t.second < 61 && t.hundredths < 100);

  device.ToneStart(440);  // silent: no audio without a display
  device.ToneStop();
  void* block = platform::AllocateBlock(1000);
  EXPECT_NE(block, nullptr);
  platform::FreeBlock(block);
  EXPECT_FALSE(platform::Keys().Waiting());
  EXPECT_EQ(platform::Keys().Take(), -1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
}  // namespace sdl
