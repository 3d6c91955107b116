// Whether the user's session bus can be found without starting one.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace sdl {

// A bus is named (DBUS_SESSION_BUS_ADDRESS) or sits at its usual place in the runtime folder.
// Where neither holds, a D-Bus client would ask dbus-launch to start a bus for the X display: a
// daemon left running after the program, offering nothing the program looks for.
inline bool SessionBusFindable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime != '\0' &&
         access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

}  // namespace sdl
