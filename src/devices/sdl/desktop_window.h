// The desktop window: an SDL window whose own surface the picture is painted into
// (window_picture.h) and sent to the screen from, with no renderer in between: SDL's window
// framebuffer (shared memory with the X server) is the cheapest way to show a picture that is
// already in memory, and it needs no 3D library to be loaded at start-up.
//
// The window opens at the largest whole multiple of 640x480 that fits the desktop's usable area
// and is resizable; the picture is scaled by nearest neighbour with 4:3 kept, centred on black.
// Mouse positions are window coordinates; painting is in the surface's pixels; both go through
// the same letterbox proportions.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <cstdint>

#include "ui/platform/device.h"
#include "devices/letterbox.h"
#include "devices/sdl/window_picture.h"

namespace sdl {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow() { Close(); }

  // Opens and shows the window; SDL video must be started. False when the window or its
  // surface cannot be made (nothing is left open then).
  bool Open(const char* title);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  uint32_t Id() const;

  // Between a window and desktop full screen.
  void ToggleFullscreen();

  // Paints what changed of the frame and the pointer and sends it to the screen; whole paints
  // and sends everything (the window was exposed, resized or lost its contents). Returns
  // whether the frame's pixels or colours changed; *shown tells whether anything was sent.
  bool Present(const platform::Frame& frame, const PointerState& pointer, bool whole, bool* shown);

  // The picture pixel under window point (x, y), not clamped.
  platform::Point WindowToPicture(int x, int y) const;
  // Moves the system pointer to the centre of picture pixel (px, py); returns that window point.
  platform::Point WarpToPicture(int px, int py);
  // Whether the system pointer is over this window.
  bool HasMouseFocus() const;

 private:
  platform::PicturePlace PlaceInWindow() const;

  SDL_Window* window_ = nullptr;
  // Painted into when the window's surface is not 32 bits a pixel, then copied over.
  SDL_Surface* staging_ = nullptr;
  WindowPicture picture_;
  // The window's size before it went full screen.
  int windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace sdl
