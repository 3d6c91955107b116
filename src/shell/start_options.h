// Where the tutorial starts, from the command line of thermo and thermo-script: `--open PATH`
// (a screen by its line numbers from the main menu, open_path.h) and `--mass M` (the heavy mass
// the Maxwell experiment starts with, 1 to 200).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/display_options.h"

namespace shell {

struct StartOptions {
  std::vector<int> open_lines;  // empty: the main menu
  int16_t mass = 0;             // 0: the experiment's own starting mass
};

// Looks at argv[*i] as TakeDisplayOption does: an option taken into *options with *i left on its
// value, kBad with the reason in *error (a bad path names the menu and its lines), or kNotOurs.
OptionTaken TakeStartOption(int argc, const char* const* argv, int* i, StartOptions* options,
                            std::string* error);
// Reads a mass as --mass and &mass= give it: a whole number 1 to 200; 0 when it is not one.
int16_t ParseHeavyMass(const std::string& text);

// Puts the choices into force before the tutorial starts.
void ApplyStartOptions(const StartOptions& options);

}  // namespace shell
