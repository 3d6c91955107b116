/*
 * Placement starts from the largest 4:3 rectangle in the area; PlacePicture swaps it for a whole
 * multiple when that loses little height. The two mapping functions then scale pixel centres
 * through the chosen place, widening to 64 bits before multiplying. They divide by its width and
 * height, so a place must have neither at zero.
 */
#include "devices/letterbox.h"

#include <algorithm>
#include <cstdint>

#include "ui/platform/frame.h"

namespace devices {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// Division rounding towards minus infinity (border points left of or above the picture).
int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates towards zero: -1 / 2 gives 0, and the correction makes it -1, so a
  // point just left of the picture doesn't land on pixel 0.
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

PicturePlace FitPicture(int area_w, int area_h) {
  if (area_w <= 0 || area_h <= 0) return PicturePlace{0, 0, kW, kH};
  PicturePlace place;
  // Compare area_w / area_h with 4 / 3 in integers.
  if (static_cast<int64_t>(area_w) * kH <= static_cast<int64_t>(area_h) * kW) {
    place.w = area_w;
    // Adding half the divisor rounds to nearest; the minimum of 1 keeps very flat or narrow areas
    // from giving a zero size.
    place.h = std::max(1, static_cast<int>((static_cast<int64_t>(area_w) * kH + kW / 2) / kW));
  } else {
    place.h = area_h;
    place.w = std::max(1, static_cast<int>((static_cast<int64_t>(area_h) * kW + kH / 2) / kH));
  }
  place.x = (area_w - place.w) / 2;
  place.y = (area_h - place.h) / 2;
  return place;
}

PicturePlace PlacePicture(int area_w, int area_h, int least_multiple) {
  const PicturePlace fit = FitPicture(area_w, area_h);
  if (area_w <= 0 || area_h <= 0) return fit;
  const int multiple = std::min(area_w / kW, area_h / kH);
  // For 1920x1080 the multiple is 2: 960 lines against a fit of 1080 pass 85 %, giving 1280x960 at
  // (320, 60). For 1366x768, 480 lines against 768 fail.
  if (multiple < std::max(least_multiple, 1) ||
      static_cast<int64_t>(multiple) * kH * 100 <
          static_cast<int64_t>(kWholeMultipleShare) * fit.h) {
    return fit;
  }
  return PicturePlace{(area_w - multiple * kW) / 2, (area_h - multiple * kH) / 2, multiple * kW,
                      multiple * kH};
}

Point AreaToPicture(const PicturePlace& place, int x, int y) {
  // The centre of area point x is x + 1/2; doubled to stay in integers.
  return Point{
      static_cast<int>(FloorDiv((2 * static_cast<int64_t>(x - place.x) + 1) * kW, 2LL * place.w)),
      static_cast<int>(FloorDiv((2 * static_cast<int64_t>(y - place.y) + 1) * kH, 2LL * place.h))};
}

Point PictureToArea(const PicturePlace& place, int px, int py) {
  return Point{
      place.x + static_cast<int>(FloorDiv((2 * static_cast<int64_t>(px) + 1) * place.w, 2LL * kW)),
      place.y + static_cast<int>(FloorDiv((2 * static_cast<int64_t>(py) + 1) * place.h, 2LL * kH))};
}

}  // namespace devices
