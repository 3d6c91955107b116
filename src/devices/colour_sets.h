// Which colours the screen is shown in: the documented set (the palette's own RGB values, the
// default) or the projector set, chosen by the user for a room where faint colours wash out
// (thermo's and thermo-script's --colours, the window's and the page's F2, the page's button).
// The framebuffer keeps its palette indices either way; the choice is read only where a device
// turns indices into RGB (palette_conversion.h), so drawing, exclusive-or and the palette behave
// the same in both sets.
#pragma once

#include <array>

#include "ui/platform/frame.h"

namespace devices {

enum class ColourSet { kDocumented, kProjector };

void UseColourSet(ColourSet set);
// Switches between the two sets (the window's key).
void ToggleColourSet();

// The projector set, one colour per framebuffer index: every text stands at least 4.5:1 and
// every line, bar and molecule at least 3:1 against what lies behind it on the program's screens;
// a focused menu line, bar button or answer box differs from the others by at least 3:1, and the
// explorer's curves from each other by at least 1.5:1.
extern const std::array<platform::Rgb, 16> kProjectorColours;

// The colour each of the 16 indices of the frame shows as in the set in use.
const std::array<platform::Rgb, 16>& ShownColours(const platform::Frame& frame);

}  // namespace devices
