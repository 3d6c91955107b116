#include "shell/activities.h"

#include "ui/screen.h"

namespace shell {

// The activities are not built yet: their menu lines clear the screen and return, so the menu
// comes straight back.
void RunFluidProblem() { ui::ClearScreen(); }
void RunPlotsIntroduction() { ui::ClearScreen(); }
void RunMaxwellExperiment() { ui::ClearScreen(); }

}  // namespace shell
