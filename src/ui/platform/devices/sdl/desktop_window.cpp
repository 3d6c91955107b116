/*
 * Shows frames in an SDL window with the pointer as a separate layer. Open builds the window, the
 * renderer and two textures; Upload refills the picture texture and Render composes picture and
 * arrow, so a pointer that merely moved needs Render but no new Upload. Render fits the picture to
 * the renderer's output size, while the mouse methods fit it to the window's size, because the two
 * can differ on a high-DPI display. Close undoes Open and also cleans up after an Open that failed
 * halfway.
 */
#include "ui/platform/devices/sdl/desktop_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "ui/platform/devices/pointer_arrow.h"
#include "ui/platform/devices/sdl/palette_conversion.h"

namespace sdl {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

constexpr int kArrowW = platform::kPointerArrowWidth;
constexpr int kArrowH = platform::kPointerArrowHeight;
constexpr const auto& kArrowRows = platform::kPointerArrowRows;
constexpr uint32_t kArrowOutline = 0xFF000000u;  // ARGB
constexpr uint32_t kArrowFill = 0xFFFFFFFFu;

SDL_Texture* MakeArrowTexture(SDL_Renderer* renderer) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kArrowW, kArrowH);
  if (texture == nullptr) return nullptr;
  std::array<uint32_t, kArrowW * kArrowH> pixels{};
  for (int y = 0; y < kArrowH; ++y) {
    for (int x = 0; x < kArrowW; ++x) {
      const char c = kArrowRows[y][x];
      pixels[y * kArrowW + x] = c == '#' ? kArrowOutline : c == 'o' ? kArrowFill : 0u;
    }
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kArrowW * 4);
  // Cells that are neither outline nor fill have alpha 0; blending lets the picture show through
  // them, where a plain copy would draw a black box.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// Whether the renderer draws through OpenGL rasterised in software (llvmpipe and kin, as in
// virtual machines and under Xvfb). That costs several times the CPU of SDL's own software
// renderer for our one scaled picture, so the window switches to the latter.
bool OpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  // Six characters are compared, so the OpenGL ES drivers match as well. Other drivers return
  // here, before the GL query, which needs the current context that an OpenGL renderer has made.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, rasteriser) != nullptr) return true;
  }
  return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr && !OpenGlInSoftware(renderer)) return renderer;
  // A window can have just one renderer, so the rejected one must go before the software renderer
  // is created.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // The window's own framebuffer, not one emulated through a 3D renderer again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The desktop's usable area (without task bars), or the whole display when that is unknown.
SDL_Rect UsableDesktop() {
  SDL_Rect area{0, 0, kW, kH};
  // An empty usable area counts as unknown too. If the display bounds also fail, the area is set
  // again to 640x480, whatever the calls left in it.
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
  // For example, a usable area of 1920x1000 first gives scale 2, a window 960 high. With 45 pixels
  // of frame that makes 1005, so the scale is worked out again from the 955 left and becomes 1. At
  // scale 1 there is no smaller multiple to try.
  if (scale > 1 && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
      (kW * scale + left + right > desktop.w || kH * scale + top + bottom > desktop.h)) {
    scale = platform::LargestWholeMultiple(desktop.w - left - right, desktop.h - top - bottom);
    SDL_SetWindowSize(window_, kW * scale, kH * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  renderer_ = MakeRenderer(window_);
  if (renderer_ != nullptr) {
    picture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    arrow_ = MakeArrowTexture(renderer_);
  }
  // Without a renderer both textures are still null, so this one test covers a failed renderer as
  // well as a failed texture.
  if (picture_ == nullptr || arrow_ == nullptr) {
    Close();
    return false;
  }
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Presents black once, so the window has defined contents before the first Upload and Render.
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void DesktopWindow::Close() {
  // Destruction runs from the dependent objects to their owners: destroying the renderer first
  // would free its textures and leave these pointers dangling. Clearing all four afterwards makes
  // a second Close, such as the destructor's, do nothing and lets Open start afresh.
  if (arrow_ != nullptr) SDL_DestroyTexture(arrow_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  arrow_ = picture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

uint32_t DesktopWindow::Id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void DesktopWindow::ToggleFullscreen() {
  if (window_ == nullptr) return;
  // The desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test recognises
  // the mode set below.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::Upload(const platform::Frame& frame) {
  if (picture_ == nullptr) return;
  void* pixels = nullptr;
  int pitch = 0;
  // If the lock fails, the texture keeps the previous picture. The pitch is the row length in
  // bytes and may be more than 640 * 4, so rows must be stepped by it.
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) return;
  ConvertFrameToXrgb(frame, pixels, pitch);
  SDL_UnlockTexture(picture_);
}

void DesktopWindow::Render(const PointerState& pointer) {
  if (renderer_ == nullptr) return;
  int out_w = 0, out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return;
  const platform::PicturePlace place = platform::FitPicture(out_w, out_h);
  const SDL_Rect picture_rect{place.x, place.y, place.w, place.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, picture_, nullptr, &picture_rect);
  if (pointer.visible) {
    // The arrow is scaled with the picture and cut off at its edges, as on the old screen.
    const platform::Point corner =
        platform::Point{place.x + pointer.x * place.w / kW, place.y + pointer.y * place.h / kH};
    // With the picture at x 320 and 1280x960 in size, pointer (100, 50) lands at 320 + 100 * 1280
    // / 640 = 520 across and 100 down from its top. The minimum of 1 keeps the arrow from
    // shrinking to nothing in a tiny window.
    const SDL_Rect arrow_rect{corner.x, corner.y, std::max(1, kArrowW * place.w / kW),
                              std::max(1, kArrowH * place.h / kH)};
    SDL_RenderSetClipRect(renderer_, &picture_rect);
    SDL_RenderCopy(renderer_, arrow_, nullptr, &arrow_rect);
    // The clip stays set on the renderer until removed; left in place, it would cut the next
    // picture to this one's rectangle after a resize.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

platform::PicturePlace DesktopWindow::PlaceInWindow() const {
  int w = kW, h = kH;
  // SDL reports and warps the mouse in these window units, not in drawable pixels. With no window
  // open, the 640x480 default stands in.
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return platform::FitPicture(w, h);
}

platform::Point DesktopWindow::WindowToPicture(int x, int y) const {
  return platform::AreaToPicture(PlaceInWindow(), x, y);
}

platform::Point DesktopWindow::WarpToPicture(int px, int py) {
  const platform::Point target = platform::PictureToArea(PlaceInWindow(), px, py);
  // Without a window just the warp is skipped; the target is still computed and returned.
  if (window_ != nullptr) SDL_WarpMouseInWindow(window_, target.x, target.y);
  return target;
}

bool DesktopWindow::HasMouseFocus() const {
  // SDL_GetMouseFocus returns null when the pointer is over none of the program's windows, which
  // would equal a null window_; hence the first test.
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

}  // namespace sdl
