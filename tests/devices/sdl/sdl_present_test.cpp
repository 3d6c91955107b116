// The desktop device's pieces that need no window: the palette applied to rows, the area filter
// for sizes between whole multiples, the picture painted into a surface at every size with only
// what changed painted again, and a device that opens nothing until the display is opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "devices/letterbox.h"
#include "devices/palette_conversion.h"
#include "devices/sdl/picture_filter.h"
#include "devices/sdl/sdl_device.h"
#include "devices/sdl/window_picture.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/mouse.h"
#include "ui/platform/services.h"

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

TEST(PaletteConversion, RowsComeOutInDisplayedColoursRepeatedOneToFourTimes) {
  const auto frame = PatternFrame();
  const devices::PaletteWords words = devices::PaletteWordsOf(frame->colors, Xrgb);
  // Past the row's end the output stays untouched.
  constexpr uint32_t kUntouched = 0x12345678u;
  for (int copies = 1; copies <= devices::kMostRepeats; ++copies) {
    std::vector<uint32_t> out(static_cast<size_t>(copies * kW + 1), kUntouched);
    for (int y : {0, 1, 479}) {
      if (copies == 1) {
        devices::ConvertRow(frame->pixels.data() + y * kW, words, out.data());
      } else {
        devices::ConvertRowRepeated(frame->pixels.data() + y * kW, words, copies, out.data());
      }
      for (int x = 0; x < copies * kW; ++x) {
        ASSERT_EQ(out[static_cast<size_t>(x)], Colour(*frame, x / copies, y))
            << copies << " copies, " << x << "," << y;
      }
      EXPECT_EQ(out.back(), kUntouched) << copies << " copies";
    }
  }
}

TEST(SdlPictureFilter, EveryPathGivesTheSameMixOfTheSourcePixelsEachTargetPixelCovers) {
  std::mt19937 random(7);
  devices::PaletteWords words{};
  for (uint32_t& word : words) word = static_cast<uint32_t>(random());
  std::vector<uint8_t> indices(kW);
  for (uint8_t& index : indices) index = static_cast<uint8_t>(random());  // above 15 too
  std::vector<uint32_t> pixels(kW);
  for (int x = 0; x < kW; ++x) pixels[static_cast<size_t>(x)] = words[indices[x] & 15];

  // Just above the picture's width (some groups of 16 read more than 16 source pixels), the
  // common filtered widths, just below twice and three times, and wider.
  for (int shown : {641, 683, 700, 853, 960, 1000, 1024, 1279, 1500, 1919, 2000, 3000}) {
    const std::vector<FilterTap> taps = FilterTaps(kW, shown);
    ASSERT_EQ(taps.size(), static_cast<size_t>(shown));
    // Each source pixel's weights add up to its share of the target (shown / 640 target
    // pixels), give or take the rounding to 64ths; the taps run through the row in order.
    std::vector<int> weight_of(kW, 0);
    for (size_t t = 0; t < taps.size(); ++t) {
      const FilterTap& tap = taps[t];
      ASSERT_TRUE(tap.second == tap.first || tap.second == tap.first + 1) << shown << " at " << t;
      ASSERT_GT(tap.weight, 0);
      ASSERT_LE(tap.weight, kWholeWeight);
      if (t > 0) {
        ASSERT_GE(tap.first, taps[t - 1].first);
      }
      weight_of[static_cast<size_t>(tap.first)] += tap.weight;
      if (tap.second != tap.first) {
        weight_of[static_cast<size_t>(tap.second)] += kWholeWeight - tap.weight;
      }
    }
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().second, kW - 1);
    for (int x = 0; x < kW; ++x) {
      ASSERT_NEAR(weight_of[static_cast<size_t>(x)], 64.0 * shown / kW, 1.0) << shown << " " << x;
    }

    RowFilter filter;
    filter.Layout(shown);
    ASSERT_GE(filter.PaddedWidth(), shown);
    std::vector<uint32_t> from_indices(static_cast<size_t>(filter.PaddedWidth()));
    std::vector<uint32_t> from_pixels(from_indices.size(), 0);
    filter.FilterIndices(indices.data(), words, from_indices.data());
    filter.FilterPixels(pixels.data(), 0, kW, from_pixels.data());
    for (int t = 0; t < shown; ++t) {
      const FilterTap& tap = taps[static_cast<size_t>(t)];
      const uint32_t want = MixPixels(pixels[static_cast<size_t>(tap.first)],
                                      pixels[static_cast<size_t>(tap.second)], tap.weight);
      ASSERT_EQ(from_indices[static_cast<size_t>(t)], want) << shown << " wide, pixel " << t;
      ASSERT_EQ(from_pixels[static_cast<size_t>(t)], want) << shown << " wide, pixel " << t;
    }
    // A span of the row: at least the target pixels asked for come out the same, and the span
    // of a few source columns is exactly the target pixels whose taps read them.
    for (const auto& columns : {std::array{0, 1}, std::array{300, 310}, std::array{kW - 3, kW}}) {
      const RowFilter::Span span = filter.TargetSpan(columns[0], columns[1]);
      for (int t = 0; t < shown; ++t) {
        const FilterTap& tap = taps[static_cast<size_t>(t)];
        const bool reads = tap.second >= columns[0] && tap.first < columns[1];
        ASSERT_EQ(reads, t >= span.from && t < span.to) << shown << " wide, pixel " << t;
      }
      std::vector<uint32_t> part(from_indices.size(), 0);
      filter.FilterIndices(indices.data(), words, span.from, span.to, part.data());
      for (int t = span.from; t < span.to; ++t) {
        ASSERT_EQ(part[static_cast<size_t>(t)], from_indices[static_cast<size_t>(t)])
            << shown << " wide, span pixel " << t;
      }
    }
    EXPECT_EQ(filter.TargetSpan(5, 5).to, filter.TargetSpan(5, 5).from);

    // Filtering a few columns again touches only the pixels that read them.
    std::vector<uint32_t> again = from_indices;
    std::vector<uint32_t> changed = pixels;
    for (int x = 300; x < 310; ++x) changed[static_cast<size_t>(x)] ^= 0x00FFFFFFu;
    filter.FilterPixels(changed.data(), 300, 310, again.data());
    for (int t = 0; t < shown; ++t) {
      const FilterTap& tap = taps[static_cast<size_t>(t)];
      const bool reads = tap.second >= 300 && tap.first < 310;
      const uint32_t want = reads ? MixPixels(changed[static_cast<size_t>(tap.first)],
                                              changed[static_cast<size_t>(tap.second)], tap.weight)
                                  : from_indices[static_cast<size_t>(t)];
      ASSERT_EQ(again[static_cast<size_t>(t)], want) << shown << " wide, pixel " << t;
    }
  }

  // Two rows mixed, at every length around the vector widths and every weight.
  for (int n = 0; n <= 37; ++n) {
    std::vector<uint32_t> a(static_cast<size_t>(n)), b(a.size()), out(a.size() + 1, 1u);
    for (size_t i = 0; i < a.size(); ++i) {
      a[i] = static_cast<uint32_t>(random());
      b[i] = static_cast<uint32_t>(random());
    }
    for (int weight = 1; weight < kWholeWeight; weight += n % 7 + 1) {
      MixRows(a.data(), b.data(), weight, n, out.data());
      for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(out[i], MixPixels(a[i], b[i], weight)) << n << " " << weight << " " << i;
      }
      ASSERT_EQ(out.back(), 1u);
    }
  }
  // The mix itself, byte by byte, rounded to nearest.
  EXPECT_EQ(MixPixels(0xFF804000u, 0x00000000u, 32), 0x80402000u);
  EXPECT_EQ(MixPixels(0x10203040u, 0xF0E0D0C0u, 64), 0x10203040u);
  EXPECT_EQ(MixPixels(0x000000FFu, 0x00000000u, 1), 0x00000004u);  // 255 / 64 = 3.98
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

// The colour a target pixel of a filtered picture should have: the mix of the picture pixels
// it covers, each by the area it covers (computed here in floating point, channel by channel).
std::array<double, 3> AreaMix(const platform::Frame& frame, const devices::PicturePlace& place,
                              int x, int y) {
  const double x0 = (x - place.x) * double{kW} / place.w, x1 = x0 + double{kW} / place.w;
  const double y0 = (y - place.y) * double{kH} / place.h, y1 = y0 + double{kH} / place.h;
  std::array<double, 3> sum{};
  double area = 0;
  for (int py = static_cast<int>(y0); py < y1 && py < kH; ++py) {
    for (int px = static_cast<int>(x0); px < x1 && px < kW; ++px) {
      const double part = (std::min<double>(x1, px + 1) - std::max<double>(x0, px)) *
                          (std::min<double>(y1, py + 1) - std::max<double>(y0, py));
      const uint32_t c = Colour(frame, px, py);
      for (int channel = 0; channel < 3; ++channel) {
        sum[static_cast<size_t>(channel)] += part * ((c >> (16 - 8 * channel)) & 255);
      }
      area += part;
    }
  }
  for (double& channel : sum) channel /= area;
  return sum;
}

bool IsFiltered(const devices::PicturePlace& place) { return place.w > kW && place.w % kW != 0; }

// Every pixel of the target against the frame, black outside the picture; no pointer. A whole
// multiple, or a picture shown smaller, must show the picture pixel that the letterbox's own
// mapping (the one the mouse uses) gives; a filtered size the area mix of the pixels under it,
// to within the rounding of the weights to 64ths.
void ExpectPicture(const platform::Frame& frame, const Surface& target) {
  const devices::PicturePlace place = devices::PlacePicture(target.s->w, target.s->h);
  int wrong = 0;
  for (int y = 0; y < target.s->h; ++y) {
    for (int x = 0; x < target.s->w; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
      const uint32_t got = target.At(x, y);
      bool right = false;
      uint32_t want = 0;
      if (!inside) {
        right = got == 0;
      } else if (IsFiltered(place)) {
        const std::array<double, 3> mix = AreaMix(frame, place, x, y);
        right = (got >> 24) == 0;
        for (int channel = 0; channel < 3; ++channel) {
          const double value = (got >> (16 - 8 * channel)) & 255;
          right = right && std::abs(value - mix[static_cast<size_t>(channel)]) <= 5.0;
        }
        want = (static_cast<uint32_t>(std::lround(mix[0])) << 16) |
               (static_cast<uint32_t>(std::lround(mix[1])) << 8) |
               static_cast<uint32_t>(std::lround(mix[2]));
      } else {
        const devices::Point p = devices::AreaToPicture(place, x, y);
        want = Colour(frame, p.x, p.y);
        right = got == want;
      }
      if (!right && ++wrong <= 3) {
        ADD_FAILURE() << target.s->w << "x" << target.s->h << ": pixel " << x << "," << y << " is "
                      << std::hex << got << ", not " << (inside ? want : 0u);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SdlWindowPicture, ScalesToEverySizeWithBlackBorders) {
  const auto frame = PatternFrame();
  // Whole multiples (a wide screen keeps twice the picture), sizes between them filtered and
  // letterboxed each way, a whole multiple centred in a window nearly its size, and a window
  // smaller than the picture.
  const struct {
    int w, h;
  } sizes[] = {{640, 480},  {1280, 960}, {1920, 1440}, {2560, 1920}, {1920, 1080}, {1000, 700},
               {1366, 768}, {800, 1000}, {1000, 750},  {700, 520},   {331, 240}};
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

TEST(SdlWindowPicture, FilteredSizesKeepHalfTonesEvenAndEdgesSharp) {
  // Black on the left, white on the right (an edge at column 320 and at row 240 below it), and
  // a half-tone box of black and white picture pixels in the middle.
  auto frame = std::make_unique<platform::Frame>();
  frame->colors[0] = platform::Rgb{0, 0, 0};
  frame->colors[1] = platform::Rgb{255, 255, 255};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool box = x >= 200 && x < 440 && y >= 100 && y < 200;
      frame->pixels[static_cast<size_t>(y) * kW + x] =
          box ? static_cast<uint8_t>((x + y) % 2) : static_cast<uint8_t>(x >= 320 || y >= 240);
    }
  }
  for (const auto& size : {std::array{1000, 750}, std::array{1366, 768}, std::array{1280, 800},
                           std::array{1100, 825}, std::array{1200, 900}}) {
    Surface target(size[0], size[1]);
    WindowPicture picture;
    picture.Paint(*frame, PointerState{}, target.s, false);
    const devices::PicturePlace place = devices::PlacePicture(size[0], size[1]);
    ASSERT_TRUE(IsFiltered(place)) << size[0] << "x" << size[1];
    auto grey = [&](int x, int y) {
      return static_cast<int>(target.At(place.x + x, place.y + y) & 255);
    };

    // Every 4x4 block inside the box has the fill's mean grey, to within 8 %.
    const devices::Point box0 = devices::PictureToArea(place, 201, 101);
    const devices::Point box1 = devices::PictureToArea(place, 438, 198);
    double worst = 0;
    for (int by = box0.y - place.y; by + 4 <= box1.y - place.y; by += 4) {
      for (int bx = box0.x - place.x; bx + 4 <= box1.x - place.x; bx += 4) {
        int sum = 0;
        for (int y = by; y < by + 4; ++y) {
          for (int x = bx; x < bx + 4; ++x) sum += grey(x, y);
        }
        worst = std::max(worst, std::abs(sum / 16.0 - 127.5) / 127.5);
      }
    }
    EXPECT_LE(worst, 0.08) << size[0] << "x" << size[1];

    // Across each edge at most one target pixel is neither black nor white.
    const int edge_row = devices::PictureToArea(place, 0, 300).y - place.y;
    int between = 0;
    for (int x = 0; x < place.w; ++x) between += grey(x, edge_row) != 0 && grey(x, edge_row) != 255;
    EXPECT_LE(between, 1) << size[0] << "x" << size[1];
    const int edge_column = devices::PictureToArea(place, 100, 0).x - place.x;
    between = 0;
    for (int y = 0; y < place.h; ++y) {
      between += grey(edge_column, y) != 0 && grey(edge_column, y) != 255;
    }
    EXPECT_LE(between, 1) << size[0] << "x" << size[1];
    // Nothing of the picture is lost: the corners keep their colours.
    EXPECT_EQ(grey(0, 0), 0);
    EXPECT_EQ(grey(place.w - 1, 0), 255);
    EXPECT_EQ(grey(0, place.h - 1), 255);
  }
}

TEST(SdlWindowPicture, FilteredSizesPaintOnlyWhatChangedAndThePointerLeavesNoTrace) {
  auto frame = PatternFrame();
  Surface target(1024, 768);  // 1.6 times: a target row reads one or two picture rows
  WindowPicture picture;
  picture.Paint(*frame, PointerState{}, target.s, false);
  ExpectPicture(*frame, target);

  // One pixel at column 7 of row 100 (target 11.2 to 12.8 across, rows 160 to 161.6): the
  // target pixels 11 and 12 of target rows 160 and 161 read it, and only they are sent.
  constexpr uint32_t kMarker = 0xFF00FF00u;
  target.At(5, 600) = kMarker;
  frame->pixels[100 * kW + 7] ^= 1;
  EXPECT_TRUE(picture.Paint(*frame, PointerState{}, target.s, false));
  ASSERT_EQ(picture.PaintedRects().size(), 1u);
  const SDL_Rect band = picture.PaintedRects()[0];
  EXPECT_EQ((std::array{band.x, band.y, band.w, band.h}), (std::array{11, 160, 2, 2}));
  EXPECT_EQ(target.At(5, 600), kMarker);
  EXPECT_FALSE(picture.Paint(*frame, PointerState{}, target.s, true));
  ExpectPicture(*frame, target);

  // The pointer is filtered with the picture: inside its fill the target is white, over its
  // outline black; hidden again, the picture under it is back.
  EXPECT_FALSE(picture.Paint(*frame, PointerState{true, 300, 200}, target.s, false));
  const devices::PicturePlace place = devices::PlacePicture(1024, 768);
  const devices::Point fill = devices::PictureToArea(place, 302, 206);  // inside "#oooooo#"
  EXPECT_EQ(target.At(fill.x, fill.y) & 0xFFFFFFu, 0xFFFFFFu);
  const devices::Point outline = devices::PictureToArea(place, 300, 206);
  EXPECT_LT(target.At(outline.x, outline.y) & 255, 128u);
  EXPECT_FALSE(picture.Paint(*frame, PointerState{false, 300, 200}, target.s, false));
  ExpectPicture(*frame, target);
}

TEST(SdlWindowPicture, FilteredSizesPaintingPartsOfRowsGiveWhatAWholePaintGives) {
  // Changes of part of a row (a box of rows, single pixels at both edges, a run across the
  // middle), with the pointer moving over and out of them: after each paint the target must be
  // the same, pixel for pixel, as a whole paint of the same frame and pointer, and what changed
  // must lie inside the rectangles sent.
  struct Step {
    int left, top, right, bottom;  // picture pixels changed
    PointerState pointer;
  };
  const Step steps[] = {{200, 100, 440, 300, {}},
                        {0, 5, 1, 6, {true, 630, 470}},
                        {639, 5, 640, 7, {true, 10, 10}},
                        {100, 239, 540, 241, {true, 12, 11}},
                        {317, 0, 323, 480, {false, 12, 11}},
                        {5, 400, 9, 401, {true, -3, 395}}};
  for (const auto& size : {std::array{1024, 768}, std::array{1000, 750}, std::array{1366, 768},
                           std::array{1100, 825}}) {
    auto frame = PatternFrame();
    Surface target(size[0], size[1]);
    WindowPicture picture;
    picture.Paint(*frame, PointerState{}, target.s, false);
    int round = 0;
    for (const Step& step : steps) {
      ++round;
      for (int y = step.top; y < step.bottom; ++y) {
        for (int x = step.left; x < step.right; ++x) {
          frame->pixels[static_cast<size_t>(y) * kW + x] ^= static_cast<uint8_t>(1 + round % 7);
        }
      }
      Surface before(size[0], size[1]);
      SDL_BlitSurface(target.s, nullptr, before.s, nullptr);
      picture.Paint(*frame, step.pointer, target.s, false);
      Surface whole(size[0], size[1]);
      WindowPicture fresh;
      fresh.Paint(*frame, step.pointer, whole.s, false);
      int wrong = 0, outside = 0;
      for (int y = 0; y < size[1]; ++y) {
        for (int x = 0; x < size[0]; ++x) {
          wrong += target.At(x, y) != whole.At(x, y);
          if (target.At(x, y) == before.At(x, y)) continue;
          bool sent = false;
          for (const SDL_Rect& rect : picture.PaintedRects()) {
            sent =
                sent || (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h);
          }
          outside += !sent;
        }
      }
      EXPECT_EQ(wrong, 0) << size[0] << "x" << size[1] << ", step " << round;
      EXPECT_EQ(outside, 0) << size[0] << "x" << size[1] << ", step " << round;
      // The box and the single pixels are sent as narrow as they are, not as whole rows.
      if (round <= 2) {
        for (const SDL_Rect& rect : picture.PaintedRects()) {
          EXPECT_LT(rect.w, size[0] / 2) << size[0] << "x" << size[1] << ", step " << round;
        }
      }
    }
  }
}

TEST(SdlDevice, OpensNothingUntilTheDisplayAndServesTheRestWithoutIt) {
  SdlDevice device;
  platform::InstallDevice(&device);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);

  int buttons = 0;
  EXPECT_TRUE(platform::ResetMouse(&buttons));
  EXPECT_EQ(buttons, 2);
  platform::SetMouseYRange(100, 200);
  platform::SetMousePosition(700, 50);
  const platform::MouseReading mouse = platform::ReadMouse();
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
