// How the user asks for the tutorial to be shown, from the command line of thermo and
// thermo-script: the colour set (`--colours projector`, `--colours standard`) and, for the
// window, `--reduced-motion`.
#pragma once

#include <string>

#include "devices/colour_sets.h"

namespace shell {

struct DisplayOptions {
  devices::ColourSet colours = devices::ColourSet::kDocumented;
  bool reduced_motion = false;
};

enum class OptionTaken { kNotOurs, kTaken, kBad };

// Looks at argv[*i]. A display option (`--reduced-motion` only where motion_option) is taken
// into *options and *i left on its last word; a malformed one is kBad with the reason in *error.
OptionTaken TakeDisplayOption(int argc, const char* const* argv, int* i, bool motion_option,
                              DisplayOptions* options, std::string* error);

// Puts the choices into force: the colour set the devices show and the wipes' motion.
void ApplyDisplayOptions(const DisplayOptions& options);

}  // namespace shell
