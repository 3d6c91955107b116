// Turning the framebuffer's palette indices into the 32-bit pixels of the window's picture
// texture (SDL_PIXELFORMAT_XRGB8888: 0xFFRRGGBB in a native-endian word). This is where the
// palette is applied, and only here.
#pragma once

#include <cstdint>

#include "ui/platform/device.h"

namespace sdl {

// Writes the frame's 640x480 pixels in displayed colours; rows start pitch_bytes apart in out.
void ConvertFrameToXrgb(const platform::Frame& frame, void* out, int pitch_bytes);

}  // namespace sdl
