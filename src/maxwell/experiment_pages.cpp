#include "maxwell/experiment.h"

#include "ui/screen.h"

namespace maxwell {

// Not built yet: the menu line clears the screen and the menu comes straight back.
void RunMaxwellExperiment() { ui::ClearScreen(); }

}  // namespace maxwell
