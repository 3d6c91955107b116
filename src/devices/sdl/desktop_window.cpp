#include "devices/sdl/desktop_window.h"

#include <SDL.h>

namespace sdl {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// The desktop's usable area (without task bars), or the whole display when that is unknown.
SDL_Rect UsableDesktop() {
  SDL_Rect area{0, 0, kW, kH};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
    if (SDL_GetDisplayBounds(0, &area) != 0) area = SDL_Rect{0, 0, kW, kH};
  }
  return area;
}

}  // namespace

bool DesktopWindow::Open(const char* title) {
  if (window_ != nullptr) return true;
  const SDL_Rect desktop = UsableDesktop();
  int scale = platform::LargestWholeMultiple(desktop.w, desktop.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * scale,
                             kH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kW / 4, kH / 4);
  // The frame of the window manager is known only once the window is shown; step down a
  // multiple when window and frame together would not fit.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (scale > 1 && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
      (kW * scale + left + right > desktop.w || kH * scale + top + bottom > desktop.h)) {
    scale = platform::LargestWholeMultiple(desktop.w - left - right, desktop.h - top - bottom);
    SDL_SetWindowSize(window_, kW * scale, kH * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  // The surface is made now, so that a window that cannot show anything fails here.
  if (SDL_GetWindowSurface(window_) == nullptr) {
    Close();
    return false;
  }
  return true;
}

void DesktopWindow::Close() {
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  staging_ = nullptr;
  window_ = nullptr;
}

uint32_t DesktopWindow::Id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void DesktopWindow::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // With no window manager the window never changed its size, but SDL keeps the desktop's size
  // for it after leaving full screen and would paint the picture for that size, cut off and
  // shifted. Asking for the size it had puts SDL right; a window manager restores that size
  // anyway.
  if (full && windowed_w_ > 0 && windowed_h_ > 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != windowed_w_ || h != windowed_h_) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  }
}

bool DesktopWindow::Present(const platform::Frame& frame, const PointerState& pointer, bool whole,
                            bool* shown) {
  *shown = false;
  if (window_ == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_ != nullptr) SDL_FreeSurface(staging_);
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (staging_ == nullptr) return false;
    }
    target = staging_;
  }
  const bool changed = picture_.Paint(frame, pointer, target, whole);
  const std::vector<SDL_Rect>& rects = picture_.PaintedRects();
  if (rects.empty()) return changed;
  if (target != surface) {
    for (SDL_Rect rect : rects) SDL_BlitSurface(staging_, &rect, surface, &rect);
  }
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  *shown = true;
  return changed;
}

platform::PicturePlace DesktopWindow::PlaceInWindow() const {
  int w = kW, h = kH;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return platform::FitPicture(w, h);
}

platform::Point DesktopWindow::WindowToPicture(int x, int y) const {
  return platform::AreaToPicture(PlaceInWindow(), x, y);
}

platform::Point DesktopWindow::WarpToPicture(int px, int py) {
  const platform::Point target = platform::PictureToArea(PlaceInWindow(), px, py);
  if (window_ != nullptr) SDL_WarpMouseInWindow(window_, target.x, target.y);
  return target;
}

bool DesktopWindow::HasMouseFocus() const {
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

}  // namespace sdl
