// The screens of the tutorial as the fuzz driver counts them: the main menu, every menu level,
// every notice page, the pages of the three activities and the help box. CurrentScreen names the
// screen the program shows while it waits for input, from the menu, bar and panel variables and a
// few pixels, and never changes any program state (so that a recorded script replays exactly).
// The tour is a script that visits every screen once, each followed by the screen it must show.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

enum class ScreenKind { kOther, kMainMenu, kMenu, kNotice, kActivity, kHelpBox };

struct Screen {
  std::string name;
  ScreenKind kind = ScreenKind::kOther;
};

// Every screen, indexed by id; id 0 is "other" (a screen the census does not know).
const std::vector<Screen>& Screens();
inline constexpr int kOtherScreen = 0;
// The id of the screen shown now.
int CurrentScreen();

// One step of the tour: a script line to feed, or (line empty) the screen that must be shown at
// the input poll where the next line is due.
struct TourStep {
  std::string line;
  int expect = kOtherScreen;
};
// Starts and ends in the main menu (ending the program with "Esc" there) and visits every screen.
std::vector<TourStep> BuildTour();

}  // namespace fuzz
