// Start-up, the main menu "THERMODYNAMICS" and shutdown.
#pragma once

#include "ui/platform/device.h"

namespace shell {

// Fills the menu variables with the main menu (and fixes the menu font), then clears the screen.
void SetMainMenu();
// Start-up, the main loop and shutdown. Leaves by ending the program (exit code 0 after
// "6. Quit" or Esc, 1 when no screen can be opened).
[[noreturn]] void RunTutorial();
// Runs the whole program on a device and returns its exit code.
int RunProgram(platform::Device& device);

}  // namespace shell
