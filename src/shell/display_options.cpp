/*
 * Parses display options into the caller's DisplayOptions, one call an option; nothing reaches the
 * devices or the shared ui setting until ApplyDisplayOptions is called.
 */
#include "shell/display_options.h"

#include <string_view>

#include "ui/platform/printable_text.h"
#include "ui/screen.h"

namespace shell {

OptionTaken TakeDisplayOption(int argc, const char* const* argv, int* i, bool motion_option,
                              DisplayOptions* options, std::string* error) {
  const std::string_view arg = argv[*i];
  // Without motion_option the word falls through to kNotOurs, leaving it to the caller.
  if (motion_option && arg == "--reduced-motion") {
    options->reduced_motion = true;
    return OptionTaken::kTaken;
  }
  if (arg != "--colours") return OptionTaken::kNotOurs;
  if (*i + 1 >= argc) {
    *error = "--colours needs a colour set: projector or standard";
    return OptionTaken::kBad;
  }
  const std::string_view name = argv[*i + 1];
  if (name == "projector") {
    options->colours = devices::ColourSet::kProjector;
  } else if (name == "standard") {
    options->colours = devices::ColourSet::kDocumented;
  } else {
    *error = "unknown colour set " + platform::Quoted(name) + ": projector or standard";
    return OptionTaken::kBad;
  }
  // Steps onto the set's name, so a caller's loop that adds one goes on to the next option.
  ++*i;
  return OptionTaken::kTaken;
}

void ApplyDisplayOptions(const DisplayOptions& options) {
  devices::UseColourSet(options.colours);
  ui::ReducedMotion = options.reduced_motion;
}

}  // namespace shell
