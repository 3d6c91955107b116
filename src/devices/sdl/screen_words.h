// The window's words from the screen's description (screen_description.h): its title, which
// follows the screen, and the whole screen read aloud on request.
#pragma once

#include <string>
#include <vector>

#include "ui/platform/screen_description.h"

namespace sdl {

// The program's name, the window's title on a screen that has none of its own.
inline constexpr char kProgramTitle[] = "Thermodynamics";

// "Thermodynamics - GASES": the program's name, then the screen's title (its title texts in
// reading order, blanks collapsed); the name alone where the screen has no title or its title is
// the name (the main menu's THERMODYNAMICS).
std::string WindowTitle(const std::vector<platform::description::Item>& items);

// The whole screen as one announcement, in reading order: each text a sentence of its own, the
// focused choice as "TEXT, N of M" as when the focus moves there, blanks collapsed.
std::string ScreenReading(const std::vector<platform::description::Item>& items);

}  // namespace sdl
