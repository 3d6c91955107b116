// thermo in a web page: the tutorial on the browser device, in the colours the page chose and
// with the browser's reduced motion. When it ends, the page replaces the picture with its
// closing line.
#include <emscripten.h>

#include "devices/colour_sets.h"
#include "devices/web/web_device.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

extern "C" {

int thermo_web_preferences();

// The page's colour button and key.
EMSCRIPTEN_KEEPALIVE void thermo_web_colours(int projector) {
  devices::UseColourSet(projector != 0 ? devices::ColourSet::kProjector
                                       : devices::ColourSet::kDocumented);
}

// The browser's reduced-motion setting, as it changes.
EMSCRIPTEN_KEEPALIVE void thermo_web_reduced_motion(int reduce) { ui::ReducedMotion = reduce != 0; }

}  // extern "C"

namespace {

web::WebDevice* g_device = nullptr;

// The page is built without exceptions: the program's end comes here, from wherever it was
// asked for. The page shows its closing line and the device closes, as when main returns; the
// program's stack then rests for good, handed back to the browser (an unwinding from inside a
// resumed Asyncify stack would reach the browser as an error), with the runtime kept for the
// page's listeners.
[[noreturn]] void EndProgram(int exit_code) {
  web::ShowProgramEnded(exit_code);
  if (g_device != nullptr) g_device->CloseDisplay();
  for (;;) emscripten_sleep(3'600'000);
}

}  // namespace

int main() {
  const int preferences = thermo_web_preferences();
  shell::DisplayOptions options;
  if ((preferences & 1) != 0) options.colours = devices::ColourSet::kProjector;
  options.reduced_motion = (preferences & 2) != 0;
  shell::ApplyDisplayOptions(options);
  web::WebDevice device;
  g_device = &device;
  platform::SetHaltHandler(&EndProgram);
  // The page gives a screen reader the screen's description.
  platform::description::Start();
  const int exit_code = shell::RunProgram(device);
  web::ShowProgramEnded(exit_code);
  return exit_code;
}
