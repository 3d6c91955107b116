#include "devices/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// How long after opening the window's frame may still become known.
constexpr uint32_t kFrameWaitMs = 1000;

// The desktop's usable area (without task bars), or the whole display when that is unknown.
SDL_Rect UsableDesktop() {
  SDL_Rect area{0, 0, kW, kH};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
    if (SDL_GetDisplayBounds(0, &area) != 0) area = SDL_Rect{0, 0, kW, kH};
  }
  return area;
}

}  // namespace

devices::Point OpeningWindowSize(int free_w, int free_h) {
  const devices::PicturePlace place = devices::PlacePicture(free_w, free_h);
  return devices::Point{std::max(place.w, kW), std::max(place.h, kH)};
}

void DesktopWindow::SetTitle(const char* title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

bool DesktopWindow::Open(const char* title) {
  if (window_ != nullptr) return true;
  const SDL_Rect desktop = UsableDesktop();
  const devices::Point size = OpeningWindowSize(desktop.w, desktop.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  // Smaller than the picture's own size, its text could not be read.
  SDL_SetWindowMinimumSize(window_, kW, kH);
  desktop_ = desktop;
  opened_w_ = size.x;
  opened_h_ = size.y;
  opened_ms_ = SDL_GetTicks();
  frame_fit_pending_ = true;
  FitFrameWhenKnown();

  // The surface is made now, so that a window that cannot show anything fails here.
  if (SDL_GetWindowSurface(window_) == nullptr) {
    Close();
    return false;
  }
  return true;
}

void DesktopWindow::FitFrameWhenKnown() {
  if (!frame_fit_pending_ || window_ == nullptr) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool known = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                     (top | left | bottom | right) != 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const bool untouched = w == opened_w_ && h == opened_h_ &&
                         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
  // No frame within a second (no window manager draws one), or the user has resized the window
  // or made it full screen meanwhile: the window stays as it is.
  if (!untouched || (!known && SDL_GetTicks() - opened_ms_ > kFrameWaitMs)) {
    frame_fit_pending_ = false;
    return;
  }
  if (!known) return;
  frame_fit_pending_ = false;
  const int free_w = desktop_.w - left - right, free_h = desktop_.h - top - bottom;
  const devices::Point size = OpeningWindowSize(free_w, free_h);
  if (size.x != w || size.y != h) SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, desktop_.x + left + std::max(0, (free_w - size.x) / 2),
                        desktop_.y + top + std::max(0, (free_h - size.y) / 2));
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

bool DesktopWindow::Present(const platform::Frame& frame, const PointerState& pointer, bool whole) {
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
  return changed;
}

DesktopWindow::Sizes DesktopWindow::CurrentSizes() const {
  Sizes sizes;
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &sizes.window_w, &sizes.window_h);
    SDL_GetWindowSizeInPixels(window_, &sizes.pixels_w, &sizes.pixels_h);
  }
  if (sizes.window_w <= 0 || sizes.window_h <= 0) {
    sizes.window_w = kW;
    sizes.window_h = kH;
  }
  if (sizes.pixels_w <= 0 || sizes.pixels_h <= 0) {
    sizes.pixels_w = sizes.window_w;
    sizes.pixels_h = sizes.window_h;
  }
  return sizes;
}

devices::Point DesktopWindow::WindowToPicture(int x, int y) const {
  // The picture is placed in the surface's pixels, which are more than the window's points on
  // a high-density display: the point's centre is taken there first.
  const Sizes s = CurrentSizes();
  const int px = static_cast<int>((2 * int64_t{x} + 1) * s.pixels_w / (2 * int64_t{s.window_w}));
  const int py = static_cast<int>((2 * int64_t{y} + 1) * s.pixels_h / (2 * int64_t{s.window_h}));
  return devices::AreaToPicture(devices::PlacePicture(s.pixels_w, s.pixels_h), px, py);
}

devices::Point DesktopWindow::WarpToPicture(int px, int py) {
  const Sizes s = CurrentSizes();
  const devices::Point pixel =
      devices::PictureToArea(devices::PlacePicture(s.pixels_w, s.pixels_h), px, py);
  const devices::Point target{
      static_cast<int>((2 * int64_t{pixel.x} + 1) * s.window_w / (2 * int64_t{s.pixels_w})),
      static_cast<int>((2 * int64_t{pixel.y} + 1) * s.window_h / (2 * int64_t{s.pixels_h}))};
  if (window_ != nullptr) SDL_WarpMouseInWindow(window_, target.x, target.y);
  return target;
}

bool DesktopWindow::HasMouseFocus() const {
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

}  // namespace sdl
