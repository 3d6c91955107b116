// thermo in a web page: the tutorial on the browser device, in the colours the page chose and
// with the browser's reduced motion. When it ends, the page replaces the picture with its
// closing line.
#include <emscripten.h>

#include <string>

#include "devices/colour_sets.h"
#include "devices/web/web_device.h"
#include "shell/display_options.h"
#include "shell/main_menu.h"
#include "shell/open_path.h"
#include "shell/start_options.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/screen_data.h"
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

// The page's "Download data (CSV)": the data behind the screen goes to the page's download.
EMSCRIPTEN_KEEPALIVE void thermo_web_download_data() {
  const std::string csv = platform::data::CurrentCsv();
  EM_ASM(
      {
        if (Module['saveText']) Module['saveText'](UTF8ToString($0));
      },
      csv.c_str());
}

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

// The page keeps the path of the screen in view for its "Link to this screen".
void TellPagePath(const std::string& path) {
  EM_ASM({ Module['screenPath'] = UTF8ToString($0); }, path.c_str());
}

// ?open=PATH and &mass=M from the page's address. A path or mass that names nothing is left
// out, and the page says why.
shell::StartOptions StartOptionsFromAddress() {
  char open[128] = {};
  char mass[16] = {};
  EM_ASM(
      {
        var query = new URLSearchParams(location.search);
        stringToUTF8(query.get("open") || "", $0, $1);
        stringToUTF8(query.get("mass") || "", $2, $3);
      },
      open, sizeof open, mass, sizeof mass);
  shell::StartOptions options;
  std::string refused;
  if (open[0] != '\0' && !shell::ParseOpenPath(open, &options.open_lines, &refused)) {
    options.open_lines.clear();
  }
  if (mass[0] != '\0') {
    options.mass = shell::ParseHeavyMass(mass);
    if (options.mass == 0 && refused.empty()) refused = "the mass must be a whole number 1 to 200";
  }
  if (!refused.empty()) {
    EM_ASM(
        {
          if (Module['openRefused']) Module['openRefused'](UTF8ToString($0));
        },
        refused.c_str());
  }
  return options;
}

}  // namespace

int main() {
  const int preferences = thermo_web_preferences();
  shell::DisplayOptions options;
  if ((preferences & 1) != 0) options.colours = devices::ColourSet::kProjector;
  options.reduced_motion = (preferences & 2) != 0;
  shell::ApplyDisplayOptions(options);
  shell::ApplyStartOptions(StartOptionsFromAddress());
  shell::SetPathListener(TellPagePath);
  web::WebDevice device;
  g_device = &device;
  platform::SetHaltHandler(&EndProgram);
  // The page gives a screen reader the screen's description.
  platform::description::Start();
  const int exit_code = shell::RunProgram(device);
  web::ShowProgramEnded(exit_code);
  return exit_code;
}
