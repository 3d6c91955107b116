// thermo in a web page: the tutorial on the browser device. When it ends, the page replaces the
// picture with its closing line.
#include "shell/main_menu.h"
#include "devices/web/web_device.h"

int main() {
  web::WebDevice device;
  const int exit_code = shell::RunProgram(device);
  web::ShowProgramEnded(exit_code);
  return exit_code;
}
