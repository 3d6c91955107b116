// The picture as the window shows it: the frame's palette indices painted straight into a
// 32-bit surface (the window's own, or any other of that depth), centred on black at the place
// PlacePicture gives (letterbox.h), with the pointer drawn over it.
//
// Only what changed since the last paint is painted again: the rows whose indices differ, every
// row when a colour changed, and the rows under the pointer's old and new place. At the filtered
// sizes only the columns of those rows from the first to the last that changed are filtered and
// sent, so a moving figure in one part of the screen costs its own width, not the window's. A whole
// multiple of the picture (1x to 4x) is painted by a dedicated row converter; a size between
// whole multiples is area filtered (picture_filter.h); a picture shown smaller than its own
// size, or above 4x, goes through one converted row and a column map (nearest neighbour). The
// pointer is drawn in picture pixels, so it is scaled with the picture and cut off at its
// edges, the same arrow at every size.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/letterbox.h"
#include "devices/palette_conversion.h"
#include "devices/sdl/picture_filter.h"
#include "ui/platform/frame.h"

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
  // The filtered sizes: every target row that reads a changed picture row is painted.
  void PaintFiltered(SDL_Surface* target, bool whole);
  // Picture row `row` filtered to the target's width (kept for the next target row too).
  // Only the target pixels from to to - 1 are sure to be filtered.
  const uint32_t* FilteredRow(int row, RowFilter::Span span);
  // The pointer's cells in picture row `row`: draw(column, word) for each cell it covers.
  template <typename Draw>
  void ForArrowCells(int row, Draw draw) const;
  // Target rows top to bottom - 1 of the picture, columns left to right - 1 (all by default).
  void AddRect(int top, int bottom, int left = 0, int right = -1);
  void MergeRects();

  std::unique_ptr<platform::Frame> shown_;  // the frame as last painted
  bool shown_valid_ = false;
  SDL_Surface* surface_ = nullptr;  // the target laid out for, with its size and format
  int surface_w_ = 0, surface_h_ = 0;
  uint32_t surface_format_ = 0;
  devices::PicturePlace place_;
  enum class Scaling { kWholeMultiple, kFiltered, kNearest };
  Scaling scaling_ = Scaling::kWholeMultiple;
  int multiple_ = 1;  // for kWholeMultiple
  // Target column (row) where each picture column (row) begins, relative to the picture's
  // corner; entry 640 (480) is the picture's width (height). A picture pixel covers the target
  // pixels from its entry up to the next one's (none when the picture is shown smaller).
  std::array<int, platform::kScreenWidth + 1> column_start_{};
  std::array<int, platform::kScreenHeight + 1> row_start_{};
  std::vector<int> column_source_;  // picture column shown in each target column
  std::vector<uint32_t> line_;      // one converted picture row, for sizes not a whole multiple
  // The filtered sizes: the row pass, each target row's picture rows, and two picture rows
  // filtered to the target's width with the row each holds (-1: none yet this paint).
  RowFilter row_filter_;
  std::vector<FilterTap> row_taps_;
  std::array<std::vector<uint32_t>, 2> filtered_;
  std::array<int, 2> filtered_row_{-1, -1};
  std::array<RowFilter::Span, 2> filtered_span_{};  // the target pixels each slot holds
  devices::PaletteWords words_{};
  uint32_t arrow_outline_ = 0, arrow_fill_ = 0;
  PointerState pointer_drawn_;
  std::array<bool, platform::kScreenHeight> dirty_{};
  // The picture columns of each row to paint again, first to end - 1 (none when not dirty).
  struct Columns {
    int first = 0, end = 0;
  };
  std::array<Columns, platform::kScreenHeight> columns_{};
  std::vector<SDL_Rect> painted_;
};

}  // namespace sdl
