// One reading of the mouse model (mouse_model.h): the pointer's place in screen pixels and the
// buttons held.
#pragma once

namespace platform {

struct MouseReading {
  int x = 0;
  int y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right
};

}  // namespace platform
