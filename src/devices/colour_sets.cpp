#include "devices/colour_sets.h"

namespace devices {

namespace {

ColourSet colour_set = ColourSet::kDocumented;

}  // namespace

// Indices as the screen set-up leaves them. The page's ground (0) stays a pale blue and the
// boxes on it (11) white; inks are dark, the faces that carry light text (8, 9) mid-tones dark
// enough for it and light enough for black; each keeps its hue. The focus shows by lightness,
// not by hue alone: the captions of unfocused menu lines and bar buttons (3) are light enough to
// stand 3:1 from the focused ones' black. The explorer's curves (4, 1, 2: red, blue, green) step
// in lightness from the darkest blue, at least 1.5:1 apart, for readers who cannot tell red from
// green.
const std::array<platform::Rgb, 16> kProjectorColours = {{
    {215, 220, 255},  // 0 the page's ground: pale blue
    {0, 0, 90},       // 1 dark blue
    {0, 110, 0},      // 2 dark green
    {0, 115, 130},    // 3 dark cyan
    {130, 0, 0},      // 4 dark red
    {110, 0, 110},    // 5 dark magenta
    {110, 55, 0},     // 6 brown
    {120, 120, 120},  // 7 grey
    {104, 104, 124},  // 8 dark blue-grey
    {85, 105, 235},   // 9 blue
    {200, 255, 200},  // 10 pale green
    {255, 255, 255},  // 11 white
    {180, 0, 30},     // 12 red
    {255, 200, 255},  // 13 pale magenta
    {150, 120, 0},    // 14 dark yellow
    {0, 0, 0},        // 15 black
}};

void UseColourSet(ColourSet set) { colour_set = set; }

void ToggleColourSet() {
  colour_set = colour_set == ColourSet::kProjector ? ColourSet::kDocumented : ColourSet::kProjector;
}

const std::array<platform::Rgb, 16>& ShownColours(const platform::Frame& frame) {
  return colour_set == ColourSet::kProjector ? kProjectorColours : frame.colors;
}

}  // namespace devices
