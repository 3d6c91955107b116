// The mouse pointer a device draws over the picture: an arrow in picture pixels with its hot spot
// at the tip (top left). '#' is the outline, 'o' the fill, blanks are see-through; a device draws
// it in fixed colours so that it shows on every page.
#pragma once

#include <array>

namespace devices {

inline constexpr int kPointerArrowWidth = 10;
inline constexpr int kPointerArrowHeight = 16;
inline constexpr std::array<const char*, kPointerArrowHeight> kPointerArrowRows = {
    "#         ",  //
    "##        ",  //
    "#o#       ",  //
    "#oo#      ",  //
    "#ooo#     ",  //
    "#oooo#    ",  //
    "#ooooo#   ",  //
    "#oooooo#  ",  //
    "#ooooooo# ",  //
    "#oooo#####",  //
    "#o#oo#    ",  //
    "## #oo#   ",  //
    "#  #oo#   ",  //
    "    #oo#  ",  //
    "    #oo#  ",  //
    "     ##   ",  //
};

}  // namespace devices
