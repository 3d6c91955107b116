#include "vanderwaals/plots_pages.h"

#include "ui/screen.h"

namespace vanderwaals {

// Not built yet: the menu line clears the screen and the menu comes straight back.
void RunPlotsIntroduction() { ui::ClearScreen(); }

}  // namespace vanderwaals
