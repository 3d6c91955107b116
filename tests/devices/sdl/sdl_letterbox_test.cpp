// Where the picture sits in the desktop window, and window points to picture pixels and back.
#include <gtest/gtest.h>

#include "devices/letterbox.h"
#include "devices/sdl/desktop_window.h"

namespace sdl {
namespace {

TEST(SdlLetterbox, AWholeMultipleWhereItFillsNearlyAsWellOtherwiseTheWholeArea) {
  struct Case {
    int w, h;
    devices::PicturePlace place;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},         {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},  // 960 of 1080: 89 %, sharp
      {1920, 1440, {0, 0, 1920, 1440}},     {2560, 1440, {320, 0, 1920, 1440}},
      {3840, 2160, {640, 120, 2560, 1920}},  // 4K: four times, 89 %
      {700, 520, {30, 20, 640, 480}},        // 480 of 520: 92 %
      {1366, 768, {171, 0, 1024, 768}},      // 480 of 768 is 62 %: filtered to the height
      {1280, 800, {106, 0, 1067, 800}},     {1000, 750, {0, 0, 1000, 750}},
      {1279, 1100, {0, 70, 1279, 959}},   // just short of twice: 480 of 959 is 50 %
      {1300, 1126, {10, 83, 1280, 960}},  // 960 of 975: 98 %
      {600, 400, {33, 0, 533, 400}},      // smaller than the picture: fitted
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devices::PlacePicture(c.w, c.h), c.place) << c.w << "x" << c.h;
  }
}

// The page takes no multiple that shows fewer of its own pixels than 640x480 (a phone, a laptop
// at 150 %): there the picture fills the area, filtered, even where a multiple would do.
TEST(SdlLetterbox, ALeastMultipleForThePage) {
  struct Case {
    int w, h, least;
    devices::PicturePlace place;
  } cases[] = {
      {1920, 1080, 1, {320, 60, 1280, 960}},  // as in the window
      {1920, 1080, 2, {320, 60, 1280, 960}},  // twice is enough at a ratio of 2
      {1920, 1080, 3, {240, 0, 1440, 1080}},  // at a ratio of 3 twice is too small
      {700, 520, 2, {3, 0, 693, 520}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devices::PlacePicture(c.w, c.h, c.least), c.place)
        << c.w << "x" << c.h << " at least " << c.least;
  }
}

TEST(SdlWindowSize, OpensAtThePicturesPlaceInTheFreeDesktopAndNeverBelowItsOwnSize) {
  struct Case {
    int free_w, free_h, w, h;
  } cases[] = {
      {1366, 738, 984, 738},    // 1366x768 less a frame of 30
      {1920, 1010, 1280, 960},  // full HD less a task bar and a frame: twice, sharp
      {1280, 994, 1280, 960},  {1276, 994, 1276, 957}, {2560, 1410, 1880, 1410},
      {800, 570, 760, 570},    {600, 400, 640, 480},   {0, 0, 640, 480},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningWindowSize(c.free_w, c.free_h), (devices::Point{c.w, c.h}))
        << c.free_w << "x" << c.free_h;
  }
}

TEST(SdlLetterbox, FitsThePictureCentredWithFourToThreeKept) {
  struct Case {
    int w, h;
    devices::PicturePlace place;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: borders left and right
      {800, 800, {0, 100, 800, 600}},      // tall: borders above and below
      {1000, 500, {166, 0, 667, 500}},    {320, 240, {0, 0, 320, 240}},
      {2560, 1600, {213, 0, 2133, 1600}},  // a 16:10 high-DPI panel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devices::FitPicture(c.w, c.h), c.place) << c.w << "x" << c.h;
  }
}

TEST(SdlLetterbox, MapsWindowPointsToPicturePixels) {
  struct Case {
    int area_w, area_h, x, y;
    devices::Point pixel;
  } cases[] = {
      {1280, 960, 0, 0, {0, 0}},
      {1280, 960, 1, 1, {0, 0}},
      {1280, 960, 2, 3, {1, 1}},
      {1280, 960, 1279, 959, {639, 479}},
      {640, 480, 123, 456, {123, 456}},
      // Letterboxed 1400x700 (picture 933 wide from x = 233): border points fall outside.
      {1400, 700, 232, 0, {-1, 0}},
      {1400, 700, 233, 0, {0, 0}},
      {1400, 700, 1165, 699, {639, 479}},
      {1400, 700, 1166, 350, {640, 240}},
      {1400, 700, 0, 350, {-160, 240}},
      // Twice the picture centred in 1300x1126 (from 10, 83).
      {1300, 1126, 10, 83, {0, 0}},
      {1300, 1126, 1289, 1042, {639, 479}},
      // Three window pixels for every picture pixel, then three for every two.
      {1920, 1440, 2, 2, {0, 0}},
      {1920, 1440, 3, 3, {1, 1}},
      {960, 720, 2, 2, {1, 1}},
      {960, 720, 3, 3, {2, 2}},
      {960, 720, 959, 719, {639, 479}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devices::AreaToPicture(devices::PlacePicture(c.area_w, c.area_h), c.x, c.y), c.pixel)
        << c.area_w << "x" << c.area_h << " at " << c.x << "," << c.y;
  }
}

TEST(SdlLetterbox, PicturePixelsMapToWindowPointsThatMapBack) {
  // Warping the system pointer relies on this: the pointer put at a pixel reads as that pixel.
  const int sizes[][2] = {{640, 480},  {1280, 960},  {1000, 800}, {1920, 1080},
                          {1366, 768}, {2560, 1600}, {1281, 961}, {700, 1400}};
  for (const auto& size : sizes) {
    const devices::PicturePlace place = devices::PlacePicture(size[0], size[1]);
    for (int py = 0; py < 480; py += 7) {
      for (int px = 0; px < 640; px += 3) {
        const devices::Point at = devices::PictureToArea(place, px, py);
        ASSERT_GE(at.x, place.x);
        ASSERT_LT(at.x, place.x + place.w);
        ASSERT_GE(at.y, place.y);
        ASSERT_LT(at.y, place.y + place.h);
        ASSERT_EQ(devices::AreaToPicture(place, at.x, at.y), (devices::Point{px, py}))
            << size[0] << "x" << size[1] << " pixel " << px << "," << py;
      }
    }
    // The last row and column too.
    EXPECT_EQ(devices::AreaToPicture(place, devices::PictureToArea(place, 639, 479).x,
                                     devices::PictureToArea(place, 639, 479).y),
              (devices::Point{639, 479}));
  }
}

}  // namespace
}  // namespace sdl
