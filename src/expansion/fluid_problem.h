// The fluid expansion word problem, entered from its menu line.
#pragma once

namespace expansion {

// Runs the problem's pages; returns to the menu with the screen cleared.
void RunFluidProblem();

}  // namespace expansion
