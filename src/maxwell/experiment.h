// The Maxwell speed distribution experiment, entered from its menu line: an introduction page on
// which the user picks the heavy molecules' mass, and the run screen where the gas moves and its
// speed histograms are redrawn.
#pragma once

#include <cstdint>

namespace maxwell {

inline constexpr int16_t kLightestHeavyMass = 1;
inline constexpr int16_t kHeaviestHeavyMass = 200;
inline constexpr int16_t kStartingHeavyMass = 10;

// The mass every entry from the menu starts with: kStartingHeavyMass, or the one the user asked
// for on the command line or in the page's address (--mass, &mass=).
inline int16_t EntryHeavyMass = kStartingHeavyMass;

// The heavy molecules' mass is HeavyMass (gas_engine.h): set to EntryHeavyMass at every
// entry from the menu, changed by "LIGHTER" and "HEAVIER", kept between the introduction page and
// the run screen.
// Whether the run stands still; false at the start of every run, flipped by "PAUSE".
inline bool Paused = false;
// Running turns since the last histogram redraw; 0 at the start of every run.
inline int16_t RedrawCounter = 0;

// The buttons that end a run, as RunSimulation reports them.
inline constexpr int16_t kGoBackButton = 1;
inline constexpr int16_t kPauseButton = 2;
inline constexpr int16_t kQuitRunButton = 3;

// The key that asks for a summary of the gas on the run screen (GasSummary, said aloud); the same
// summary is said when the run is paused.
inline constexpr int16_t kSummaryKey = 'S';

enum class IntroChoice { kStart, kQuit };
enum class RunScreenEnd { kGoBack, kQuit };

// Runs the experiment's pages; returns to the menu with the screen cleared.
void RunMaxwellExperiment();
// The introduction page: polls its bar until the user starts a run or quits, changing HeavyMass
// on the way.
IntroChoice ShowMaxwellIntro();
// The run screen: its bar, the pointer held over the bar, and one run of HeavyMass.
RunScreenEnd ShowMaxwellRunScreen();
// One run from a fresh random start; returns the button that ended it, 1 ("Go Back") or 3
// ("QUIT/EXIT").
int16_t RunSimulation(int16_t mass);

}  // namespace maxwell
