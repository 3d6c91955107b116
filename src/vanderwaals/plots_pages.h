// The van der Waals activity: the equation page, the two isotherm figures and the explorer,
// entered from its menu line.
#pragma once

namespace vanderwaals {

// Runs the pages; returns to the menu with the screen cleared.
void RunPlotsIntroduction();

}  // namespace vanderwaals
