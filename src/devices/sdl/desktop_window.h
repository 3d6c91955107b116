// The desktop window: an SDL window whose own surface the picture is painted into
// (window_picture.h) and sent to the screen from, with no renderer in between: SDL's window
// framebuffer (shared memory with the X server) is the cheapest way to show a picture that is
// already in memory, and it needs no 3D library to be loaded at start-up.
//
// The window opens as large as the picture can be shown in the desktop's usable area with the
// window's frame (PlacePicture, letterbox.h), never smaller than 640x480, and is resizable;
// resized or full screen, the picture is placed by the same rule, centred on black. Mouse
// positions are window coordinates, taken to the surface's pixels (more of them on a
// high-density display) and through the picture's place there, where it is painted.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <cstdint>

#include "devices/letterbox.h"
#include "devices/sdl/window_picture.h"
#include "ui/platform/frame.h"

namespace sdl {

// The window's size for a desktop with free_w x free_h left for it inside its frame: the
// picture's place there, at least 640x480.
devices::Point OpeningWindowSize(int free_w, int free_h);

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
  // The title the window list and the task bar show (UTF-8).
  void SetTitle(const char* title);
  uint32_t Id() const;

  // The window manager's frame is known only some moments after the window is shown (none
  // at all without a window manager): once it is, the window is made the size that fits the
  // desktop with it, and centred. To be called at every look at the events; it does nothing
  // once done, or when the user has resized the window first.
  void FitFrameWhenKnown();

  // Between a window and desktop full screen.
  void ToggleFullscreen();

  // Paints what changed of the frame and the pointer and sends it to the screen; whole paints
  // and sends everything (the window was exposed, resized or lost its contents). Returns
  // whether the frame's pixels or colours changed.
  bool Present(const platform::Frame& frame, const PointerState& pointer, bool whole);

  // The picture pixel under window point (x, y), not clamped.
  devices::Point WindowToPicture(int x, int y) const;
  // Moves the system pointer to the centre of picture pixel (px, py); returns that window point.
  devices::Point WarpToPicture(int px, int py);
  // Whether the system pointer is over this window.
  bool HasMouseFocus() const;

 private:
  struct Sizes {
    int window_w = 0, window_h = 0;  // in the window's points (mouse coordinates)
    int pixels_w = 0, pixels_h = 0;  // in the surface's pixels
  };
  Sizes CurrentSizes() const;

  SDL_Window* window_ = nullptr;
  // Painted into when the window's surface is not 32 bits a pixel, then copied over.
  SDL_Surface* staging_ = nullptr;
  WindowPicture picture_;
  // The opening size and the usable desktop, while the frame is still to be fitted.
  bool frame_fit_pending_ = false;
  SDL_Rect desktop_{};
  int opened_w_ = 0, opened_h_ = 0;
  uint32_t opened_ms_ = 0;
  // The window's size before it went full screen.
  int windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace sdl
