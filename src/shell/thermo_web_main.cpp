// thermo in a web page: the tutorial on the browser device. When it ends, the page replaces the
// picture with its closing line.
#include "shell/main_menu.h"
#include "devices/web/web_device.h"
#include "ui/platform/screen_description.h"

int main() {
  web::WebDevice device;
  // The page gives a screen reader the screen's description.
  platform::description::Start();
  const int exit_code = shell::RunProgram(device);
  web::ShowProgramEnded(exit_code);
  return exit_code;
}
