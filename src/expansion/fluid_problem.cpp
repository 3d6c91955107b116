#include "expansion/fluid_problem.h"

#include "ui/screen.h"

namespace expansion {

// Not built yet: the menu line clears the screen and the menu comes straight back.
void RunFluidProblem() { ui::ClearScreen(); }

}  // namespace expansion
