// The desktop window: an SDL window, its renderer, the picture texture the frame is converted
// into, and the pointer drawn over the picture (never into the framebuffer).
//
// The window opens at the largest whole multiple of 640x480 that fits the desktop's usable area
// and is resizable; the picture is scaled by nearest neighbour with 4:3 kept, centred on black.
// Mouse positions are window coordinates; rendering is in drawable pixels (more of them on a
// high-DPI display); both go through the same letterbox proportions.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>

#include "ui/platform/device.h"
#include "ui/platform/devices/letterbox.h"

namespace sdl {

// The pointer as it is to be drawn: where (in picture pixels) and whether at all.
struct PointerState {
  bool visible = false;
  int x = 0, y = 0;
  bool operator==(const PointerState&) const = default;
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow() { Close(); }

  // Opens and shows the window; SDL video must be started. False when the window, a renderer
  // or the textures cannot be made (nothing is left open then).
  bool Open(const char* title);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  uint32_t Id() const;

  // Between a window and desktop full screen.
  void ToggleFullscreen();

  // Converts the frame through its colours into the picture texture.
  void Upload(const platform::Frame& frame);
  // Draws the last uploaded picture, letterboxed, and the pointer over it; then presents.
  void Render(const PointerState& pointer);

  // The picture pixel under window point (x, y), not clamped.
  platform::Point WindowToPicture(int x, int y) const;
  // Moves the system pointer to the centre of picture pixel (px, py); returns that window point.
  platform::Point WarpToPicture(int px, int py);
  // Whether the system pointer is over this window.
  bool HasMouseFocus() const;

 private:
  platform::PicturePlace PlaceInWindow() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  SDL_Texture* arrow_ = nullptr;
};

}  // namespace sdl
