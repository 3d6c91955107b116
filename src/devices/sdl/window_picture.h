// The picture as the window shows it: the frame's palette indices painted straight into a
// 32-bit surface (the window's own, or any other of that depth), scaled by nearest neighbour to
// the largest 4:3 area that fits and centred on black, with the pointer drawn over it.
//
// Only what changed since the last paint is painted again: the rows whose indices differ, every
// row when a colour changed, and the rows under the pointer's old and new place. A whole
// multiple of the picture (1x, 2x) is painted by a dedicated row converter; other sizes go
// through one converted row and a column map. The pointer is drawn in picture pixels, so it is
// scaled with the picture and cut off at its edges, as on the old screen.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/platform/device.h"
#include "devices/letterbox.h"
#include "devices/palette_conversion.h"

namespace sdl {

// The pointer as it is to be drawn: where (in picture pixels) and whether at all.
struct PointerState {
  bool visible = false;
  int x = 0, y = 0;
  bool operator==(const PointerState&) const = default;
};

class WindowPicture {
 public:
  WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Brings target (32 bits a pixel) up to date with frame and pointer. Everything, borders
  // included, is painted when target is another surface or size than last time, or when whole
  // is set (the surface's contents were lost). Returns whether the frame's pixels or colours
  // differed from the last paint.
  bool Paint(const platform::Frame& frame, const PointerState& pointer, SDL_Surface* target,
             bool whole);
  // The parts of the target the last Paint changed; empty when it changed nothing.
  const std::vector<SDL_Rect>& PaintedRects() const { return painted_; }

 private:
  void Layout(SDL_Surface* target);
  void TakeColours(const platform::Frame& frame, const SDL_PixelFormat* format);
  void MarkPointerRows(const PointerState& pointer);
  void PaintRow(int row, SDL_Surface* target);
  void CollectRects(bool whole);

  std::unique_ptr<platform::Frame> shown_;  // the frame as last painted
  bool shown_valid_ = false;
  SDL_Surface* surface_ = nullptr;  // the target laid out for, with its size and format
  int surface_w_ = 0, surface_h_ = 0;
  uint32_t surface_format_ = 0;
  platform::PicturePlace place_;
  // Target column (row) where each picture column (row) begins, relative to the picture's
  // corner; entry 640 (480) is the picture's width (height). A picture pixel covers the target
  // pixels from its entry up to the next one's (none when the picture is shown smaller).
  std::array<int, platform::kScreenWidth + 1> column_start_{};
  std::array<int, platform::kScreenHeight + 1> row_start_{};
  std::vector<int> column_source_;  // picture column shown in each target column
  std::vector<uint32_t> line_;      // one converted picture row, for sizes not a whole multiple
  platform::PaletteWords words_{};
  uint32_t arrow_outline_ = 0, arrow_fill_ = 0;
  PointerState pointer_drawn_;
  std::array<bool, platform::kScreenHeight> dirty_{};
  std::vector<SDL_Rect> painted_;
};

}  // namespace sdl
