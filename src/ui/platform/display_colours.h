// Which colours the screen is shown in: the documented set (the palette's own RGB values, the
// default) or the projector set, chosen by the user for a room where faint colours wash out. The
// framebuffer keeps its palette indices either way; the choice is read only where a device (or a
// snapshot) turns indices into RGB, so drawing, exclusive-or and the palette behave the same in
// both sets.
#pragma once

#include <array>

#include "ui/platform/device.h"

namespace platform {

enum class ColourSet { kDocumented, kProjector };

void UseColourSet(ColourSet set);
ColourSet CurrentColourSet();
// Switches between the two sets (the window's and the page's key, the page's button).
void ToggleColourSet();

// The projector set, one colour per framebuffer index: every text stands at least 4.5:1 and
// every line, bar and molecule at least 3:1 against what lies behind it on the program's screens.
extern const std::array<Rgb, 16> kProjectorColours;

// The colour each of the 16 indices of the frame shows as in the set in use.
const std::array<Rgb, 16>& ShownColours(const Frame& frame);

}  // namespace platform
