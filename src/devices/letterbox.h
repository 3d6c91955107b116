// Where the 640x480 picture sits in a window: the picture fitted into any area with 4:3 kept and
// centred (black borders around it), at a whole multiple of its size where one fills the area
// nearly as well, and the mapping between points of the area and picture pixels both ways.
//
// An "area" is measured in whatever unit its size is given in: window coordinates for the mouse,
// drawable pixels for rendering (they differ on high-DPI displays; the proportions do not).
#pragma once

namespace devices {

struct PicturePlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PicturePlace&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The picture as large as fits in area_w x area_h with 4:3 kept, centred.
PicturePlace FitPicture(int area_w, int area_h);

// A whole multiple of the picture shown as it is, pixel for pixel, wherever it is at least this
// share (in per cent) of the height of the largest 4:3 area: it is sharper than any filtered
// size and loses little. Below that the picture fills the largest area, filtered.
inline constexpr int kWholeMultipleShare = 85;

// Where the picture is shown in area_w x area_h, centred: the largest whole multiple of its
// size that fits, when that is at least kWholeMultipleShare % of FitPicture's height and at least
// least_multiple (the page takes none that would show fewer of its own pixels than 640x480),
// else FitPicture itself. The window and the page both place the picture by this rule.
PicturePlace PlacePicture(int area_w, int area_h, int least_multiple = 1);

// The picture pixel under point (x, y) of the area. Points in the borders give pixels outside
// 0..639 x 0..479; the caller clamps.
Point AreaToPicture(const PicturePlace& place, int x, int y);

// The point of the area at the centre of picture pixel (px, py). When the picture is shown at
// least at its own size, AreaToPicture gives (px, py) back.
Point PictureToArea(const PicturePlace& place, int px, int py);

}  // namespace devices
