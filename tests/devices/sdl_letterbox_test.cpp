// Where the picture sits in the desktop window, and window points to picture pixels and back.
#include <gtest/gtest.h>

#include "devices/letterbox.h"

namespace sdl {
namespace {

TEST(SdlWindowSize, LargestWholeMultipleThatFitsTheDesktop) {
  struct Case {
    int w, h, multiple;
  } cases[] = {
      {1920, 1040, 2},  // full HD less a task bar
      {1280, 1024, 2}, {1280, 960, 2}, {1280, 959, 1}, {1279, 960, 1}, {2560, 1440, 3},
      {3840, 2160, 4}, {1366, 768, 1}, {640, 480, 1},  {600, 400, 1},  // smaller than the picture:
                                                                       // still one
      {5120, 1440, 3},  // very wide: the height decides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::LargestWholeMultiple(c.w, c.h), c.multiple) << c.w << "x" << c.h;
  }
}

TEST(SdlLetterbox, FitsThePictureCentredWithFourToThreeKept) {
  struct Case {
    int w, h;
    platform::PicturePlace place;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: borders left and right
      {800, 800, {0, 100, 800, 600}},      // tall: borders above and below
      {1000, 500, {166, 0, 667, 500}},    {320, 240, {0, 0, 320, 240}},
      {2560, 1600, {213, 0, 2133, 1600}},  // a 16:10 high-DPI panel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FitPicture(c.w, c.h), c.place) << c.w << "x" << c.h;
  }
}

TEST(SdlLetterbox, MapsWindowPointsToPicturePixels) {
  struct Case {
    int area_w, area_h, x, y;
    platform::Point pixel;
  } cases[] = {
      {1280, 960, 0, 0, {0, 0}},
      {1280, 960, 1, 1, {0, 0}},
      {1280, 960, 2, 3, {1, 1}},
      {1280, 960, 1279, 959, {639, 479}},
      {640, 480, 123, 456, {123, 456}},
      // Letterboxed 1000x500 (picture 667 wide from x = 166): border points fall outside.
      {1000, 500, 165, 0, {-1, 0}},
      {1000, 500, 166, 0, {0, 0}},
      {1000, 500, 832, 499, {639, 479}},
      {1000, 500, 833, 250, {640, 240}},
      {1000, 500, 0, 250, {-159, 240}},
      // Three window pixels for every picture pixel, then three for every two.
      {1920, 1440, 2, 2, {0, 0}},
      {1920, 1440, 3, 3, {1, 1}},
      {960, 720, 2, 2, {1, 1}},
      {960, 720, 3, 3, {2, 2}},
      {960, 720, 959, 719, {639, 479}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::AreaToPicture(platform::FitPicture(c.area_w, c.area_h), c.x, c.y), c.pixel)
        << c.area_w << "x" << c.area_h << " at " << c.x << "," << c.y;
  }
}

TEST(SdlLetterbox, PicturePixelsMapToWindowPointsThatMapBack) {
  // Warping the system pointer relies on this: the pointer put at a pixel reads as that pixel.
  const int sizes[][2] = {{640, 480},   {1280, 960}, {1000, 800}, {1920, 1080},
                          {2560, 1600}, {1281, 961}, {700, 1400}};
  for (const auto& size : sizes) {
    const platform::PicturePlace place = platform::FitPicture(size[0], size[1]);
    for (int py = 0; py < 480; py += 7) {
      for (int px = 0; px < 640; px += 3) {
        const platform::Point at = platform::PictureToArea(place, px, py);
        ASSERT_GE(at.x, place.x);
        ASSERT_LT(at.x, place.x + place.w);
        ASSERT_GE(at.y, place.y);
        ASSERT_LT(at.y, place.y + place.h);
        ASSERT_EQ(platform::AreaToPicture(place, at.x, at.y), (platform::Point{px, py}))
            << size[0] << "x" << size[1] << " pixel " << px << "," << py;
      }
    }
    // The last row and column too.
    EXPECT_EQ(
        platform::AreaToPicture(place, platform::PictureToArea(place, 639, 479).x, platform::PictureToArea(place, 639, 479).y),
        (platform::Point{639, 479}));
  }
}

}  // namespace
}  // namespace sdl
