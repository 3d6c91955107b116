// The three activities reached from the menu tree. Each is entered with no arguments and
// returns to its menu with the screen cleared; the menu then redraws itself.
#pragma once

namespace shell {

void RunFluidProblem();
void RunPlotsIntroduction();
void RunMaxwellExperiment();

}  // namespace shell
