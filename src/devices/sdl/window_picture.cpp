/*
 * Paints a palette-indexed frame and the pointer into a 32-bit surface, redoing only what changed.
 * Paint compares the new frame with the copy kept in shown_, marks rows in dirty_ with their
 * changed extent in columns_, adds the pointer's old and new rows, and then paints from the copy,
 * not from the frame. Layout must have run for the current surface first, as it chooses the
 * scaling and fills the maps that the row painters read. The painted areas end up in painted_, in
 * surface coordinates, for the caller to send on.
 */
#include "devices/sdl/window_picture.h"

#include <SDL_pixels.h>

#include <algorithm>
#include <cstring>

#include "devices/colour_sets.h"
#include "devices/pointer_arrow.h"

namespace sdl {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;
constexpr int kArrowW = devices::kPointerArrowWidth;
constexpr int kArrowH = devices::kPointerArrowHeight;

// More separate bands than this are sent as the one band around them all.
constexpr size_t kMostRects = 16;

// For each of `shown` target pixels, the picture pixel (of `source` along that axis) at its
// centre, as the mouse maps window points; start[i] is the first target pixel showing picture
// pixel i or a later one.
template <size_t kStarts>
void MapAxis(int source, int shown, std::array<int, kStarts>& start, std::vector<int>* sources) {
  // Shown twice as large, target pixels 0 and 1 show picture pixel 0, and start[1] is 2. Shown at
  // half size, target pixel 0 shows picture pixel 1, so start[0] and start[1] are both 0 and pixel
  // 0 covers nothing.
  if (sources != nullptr) sources->resize(static_cast<size_t>(shown));
  int next = 0;
  for (int t = 0; t < shown; ++t) {
    // Doubling both sides puts the pixel's centre, t + 1/2, into whole numbers; 64 bits keep the
    // product from overflowing.
    const int s = static_cast<int>((2 * int64_t{t} + 1) * source / (2 * int64_t{shown}));
    if (sources != nullptr) (*sources)[static_cast<size_t>(t)] = s;
    while (next <= s) start[static_cast<size_t>(next++)] = t;
  }
  while (next <= source) start[static_cast<size_t>(next++)] = shown;
}

// The columns from the first to the last where two rows of indices differ (none when alike).
struct Differing {
  int first = 0, end = 0;
};
// Narrows from both ends, eight bytes at a time and then byte by byte. With differences at columns
// 10 and 21 only, the word steps give 8 and 24 and the byte steps 10 and 22, the end being one
// past the last difference.
Differing DifferingColumns(const uint8_t* a, const uint8_t* b) {
  constexpr int kWord = sizeof(uint64_t);
  static_assert(kW % kWord == 0);
  auto differs = [&](int x) {
    uint64_t u = 0, v = 0;
    std::memcpy(&u, a + x, kWord);
    std::memcpy(&v, b + x, kWord);
    return u != v;
  };
  int first = 0;
  while (first < kW && !differs(first)) first += kWord;
  // Needed before the loops below, which have no bounds check of their own and stop only because a
  // difference exists.
  if (first == kW) return {};
  int end = kW;
  while (!differs(end - kWord)) end -= kWord;
  while (a[first] == b[first]) ++first;
  while (a[end - 1] == b[end - 1]) --end;
  return {first, end};
}

uint32_t* TargetRow(SDL_Surface* target, int y) {
  // The pitch is in bytes and may include padding, so the row is found before the cast to 32-bit
  // pixels.
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                     static_cast<ptrdiff_t>(y) * target->pitch);
}

}  // namespace

WindowPicture::WindowPicture() : shown_(std::make_unique<platform::Frame>()), line_(kW) {
  painted_.reserve(kH / 2 + 1);  // the most separate bands there can be
}

// Works out everything that depends on the surface's size or pixel format, and paints the borders.
// Nothing else paints them, so a surface whose contents were lost has to come through here again.
void WindowPicture::Layout(SDL_Surface* target) {
  surface_ = target;
  surface_w_ = target->w;
  surface_h_ = target->h;
  surface_format_ = target->format->format;
  place_ = devices::PlacePicture(target->w, target->h);
  MapAxis(kW, place_.w, column_start_, &column_source_);
  MapAxis(kH, place_.h, row_start_, nullptr);
  multiple_ = place_.w / kW;
  // A 1280x960 place has multiple 2 and is repeated exactly; 960x720 has multiple 1, but 640 is
  // not 960, so it is filtered; 320x240 has multiple 0 and falls through to nearest.
  if (place_.w == multiple_ * kW && place_.h == multiple_ * kH && multiple_ >= 1 &&
      multiple_ <= devices::kMostRepeats) {
    scaling_ = Scaling::kWholeMultiple;
  } else if (place_.w > kW && place_.h > kH && place_.w != multiple_ * kW) {
    scaling_ = Scaling::kFiltered;
    row_filter_.Layout(place_.w);
    row_taps_ = FilterTaps(kH, place_.h);
    for (std::vector<uint32_t>& row : filtered_) {
      row.assign(static_cast<size_t>(row_filter_.PaddedWidth()), 0);
    }
  } else {
    scaling_ = Scaling::kNearest;
  }
  arrow_outline_ = SDL_MapRGB(target->format, 0, 0, 0);
  arrow_fill_ = SDL_MapRGB(target->format, 255, 255, 255);

  // Black around the picture.
  const int right = place_.x + place_.w;
  const int bottom = place_.y + place_.h;
  // The top and bottom strips take the full width and the side strips only the picture's height,
  // so they do not overlap. A strip is empty where the picture reaches the edge.
  const SDL_Rect borders[] = {{0, 0, target->w, place_.y},
                              {0, bottom, target->w, target->h - bottom},
                              {0, place_.y, place_.x, place_.h},
                              {right, place_.y, target->w - right, place_.h}};
  for (const SDL_Rect& border : borders) {
    if (border.w > 0 && border.h > 0) SDL_FillRect(target, &border, arrow_outline_);
  }
}

void WindowPicture::TakeColours(const platform::Frame& frame, const SDL_PixelFormat* format) {
  // The words are in the surface's own pixel format, so they are rebuilt on a change of surface as
  // well as on a change of colours.
  words_ = devices::ShownPaletteWords(
      frame, [format](platform::Rgb c) { return SDL_MapRGB(format, c.r, c.g, c.b); });
  shown_->colors = devices::ShownColours(frame);
}

void WindowPicture::MarkPointerRows(const PointerState& pointer) {
  if (!pointer.visible) return;
  // Clamping both ends keeps a pointer partly outside the picture within the arrays. One at x 700
  // gives left and right both 640 and marks nothing.
  const int top = std::clamp(pointer.y, 0, kH);
  const int bottom = std::clamp(pointer.y + kArrowH, 0, kH);
  const int left = std::clamp(pointer.x, 0, kW);
  const int right = std::clamp(pointer.x + kArrowW, 0, kW);
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    Columns& columns = columns_[static_cast<size_t>(y)];
    // The columns of a row that is not dirty are left over from an earlier paint, so they are
    // widened only if the row was already marked in this one.
    columns = dirty_[static_cast<size_t>(y)]
                  ? Columns{std::min(columns.first, left), std::max(columns.end, right)}
                  : Columns{left, right};
    dirty_[static_cast<size_t>(y)] = true;
  }
}

bool WindowPicture::Paint(const platform::Frame& frame, const PointerState& pointer,
                          SDL_Surface* target, bool whole) {
  // Cleared before the checks, so that a paint that gives up reports no areas. The kept frame is
  // untouched then, and the next paint still finds the changes.
  painted_.clear();
  if (target == nullptr || target->format->BytesPerPixel != 4 || target->w <= 0 || target->h <= 0) {
    return false;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;

  whole = whole || target != surface_ || target->w != surface_w_ || target->h != surface_h_ ||
          target->format->format != surface_format_;
  if (whole) Layout(target);

  bool pixels_changed = !shown_valid_ || devices::ShownColours(frame) != shown_->colors;
  if (pixels_changed || whole) {
    TakeColours(frame, target->format);
    std::memcpy(shown_->pixels.data(), frame.pixels.data(), frame.pixels.size());
    // A changed colour can alter pixels whose indices stayed the same, so no row is compared here
    // and all are painted over their full width.
    dirty_.fill(true);
    columns_.fill(Columns{0, kW});
  } else {
    dirty_.fill(false);
    for (int y = 0; y < kH; ++y) {
      const size_t at = static_cast<size_t>(y) * kW;
      if (std::memcmp(frame.pixels.data() + at, shown_->pixels.data() + at, kW) != 0) {
        const Differing differing =
            DifferingColumns(frame.pixels.data() + at, shown_->pixels.data() + at);
        // Outside this span the rows are already equal, so copying it alone makes the kept row
        // match the frame.
        std::memcpy(shown_->pixels.data() + at + differing.first,
                    frame.pixels.data() + at + differing.first,
                    static_cast<size_t>(differing.end - differing.first));
        dirty_[static_cast<size_t>(y)] = true;
        columns_[static_cast<size_t>(y)] = Columns{differing.first, differing.end};
        pixels_changed = true;
      }
    }
  }
  shown_valid_ = true;
  // Comes after the frame comparison, which sets the marks afresh. The old place is marked to wipe
  // the arrow and the new one to draw it, and pointer_drawn_ has to be updated before painting
  // because the row painters take the arrow's position from it.
  if (!(pointer == pointer_drawn_)) {
    MarkPointerRows(pointer_drawn_);
    MarkPointerRows(pointer);
    pointer_drawn_ = pointer;
  }

  if (scaling_ == Scaling::kFiltered) {
    PaintFiltered(target, whole);
  } else {
    for (int y = 0; y < kH; ++y) {
      if (dirty_[static_cast<size_t>(y)]) PaintRow(y, target);
    }
    CollectRects(whole);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return pixels_changed;
}

template <typename Draw>
void WindowPicture::ForArrowCells(int row, Draw draw) const {
  // Cells that are neither '#' nor 'o' are skipped, which leaves the picture visible around the
  // arrow.
  const int arrow_row = row - pointer_drawn_.y;
  if (!pointer_drawn_.visible || arrow_row < 0 || arrow_row >= kArrowH) return;
  const char* cells = devices::kPointerArrowRows[static_cast<size_t>(arrow_row)];
  for (int ax = 0; ax < kArrowW; ++ax) {
    const int column = pointer_drawn_.x + ax;
    if (column < 0 || column >= kW || (cells[ax] != '#' && cells[ax] != 'o')) continue;
    draw(column, cells[ax] == '#' ? arrow_outline_ : arrow_fill_);
  }
}

const uint32_t* WindowPicture::FilteredRow(int row, RowFilter::Span span) {
  // Neighbouring picture rows differ in their lowest bit and so use different slots: a target row
  // can mix two of them without one overwriting the other.
  const size_t slot = static_cast<size_t>(row) & 1;
  uint32_t* out = filtered_[slot].data();
  RowFilter::Span& held = filtered_span_[slot];
  if (filtered_row_[slot] == row) {
    if (held.from <= span.from && span.to <= held.to) return out;
    // The same row for a wider span: filtered again over both.
    span = RowFilter::Span{std::min(span.from, held.from), std::max(span.to, held.to)};
  }
  // Slot and span are recorded together. A slot holding 40 to 80 that is asked for 60 to 100 is
  // filtered again over 40 to 100, so what it holds stays one unbroken span.
  filtered_row_[slot] = row;
  held = span;
  const uint8_t* indices = shown_->pixels.data() + static_cast<size_t>(row) * kW;
  row_filter_.FilterIndices(indices, words_, span.from, span.to, out);
  const int arrow_row = row - pointer_drawn_.y;
  if (pointer_drawn_.visible && arrow_row >= 0 && arrow_row < kArrowH) {
    // The pointer is drawn into the picture row and filtered with it, as part of the picture;
    // only the target pixels that read its columns are filtered again.
    devices::ConvertRow(indices, words_, line_.data());
    ForArrowCells(row,
                  [&](int column, uint32_t word) { line_[static_cast<size_t>(column)] = word; });
    row_filter_.FilterPixels(line_.data(), pointer_drawn_.x, pointer_drawn_.x + kArrowW, out);
  }
  return out;
}

void WindowPicture::PaintFiltered(SDL_Surface* target, bool whole) {
  // Rows kept from the last paint may show old pixels, colours or pointer, so both slots start
  // empty.
  filtered_row_ = {-1, -1};
  int run = -1;            // first target row of the band being painted
  RowFilter::Span band{};  // the target columns it covers
  for (int t = 0; t < place_.h; ++t) {
    const FilterTap& tap = row_taps_[static_cast<size_t>(t)];
    const bool first_dirty = dirty_[static_cast<size_t>(tap.first)];
    const bool second_dirty = dirty_[static_cast<size_t>(tap.second)];
    if (!first_dirty && !second_dirty) {
      // An unchanged target row closes the band. Each band is one rectangle, as wide as the widest
      // reach of its rows, although each row is painted only over its own span.
      if (run >= 0) AddRect(run, t, band.from, band.to);
      run = -1;
      continue;
    }
    // The columns that changed in either picture row, and the target pixels that read them.
    const Columns a = columns_[static_cast<size_t>(first_dirty ? tap.first : tap.second)];
    const Columns b = columns_[static_cast<size_t>(second_dirty ? tap.second : tap.first)];
    const RowFilter::Span span =
        row_filter_.TargetSpan(std::min(a.first, b.first), std::max(a.end, b.end));
    if (span.to <= span.from) continue;
    if (run < 0) {
      run = t;
      band = span;
    } else {
      band = RowFilter::Span{std::min(band.from, span.from), std::max(band.to, span.to)};
    }
    uint32_t* out = TargetRow(target, place_.y + t) + place_.x + span.from;
    const uint32_t* first = FilteredRow(tap.first, span) + span.from;
    const int n = span.to - span.from;
    // The first row carries the whole weight, so the second is not even filtered.
    if (tap.weight == kWholeWeight) {
      std::memcpy(out, first, static_cast<size_t>(n) * sizeof(uint32_t));
    } else {
      MixRows(first, FilteredRow(tap.second, span) + span.from, tap.weight, n, out);
    }
  }
  if (run >= 0) AddRect(run, place_.h, band.from, band.to);
  // Layout has painted the borders too, so the entire surface is reported in place of the bands.
  if (whole) {
    painted_.assign(1, SDL_Rect{0, 0, surface_w_, surface_h_});
  } else {
    MergeRects();
  }
}

void WindowPicture::AddRect(int top, int bottom, int left, int right) {
  // Takes positions relative to the picture's corner and stores them relative to the surface.
  // Empty bands are dropped, such as picture rows that a smaller picture does not show.
  if (right < 0) right = place_.w;
  if (bottom > top && right > left) {
    painted_.push_back(SDL_Rect{place_.x + left, place_.y + top, right - left, bottom - top});
  }
}

void WindowPicture::MergeRects() {
  if (painted_.size() <= kMostRects) return;
  int left = painted_.front().x, right = painted_.front().x + painted_.front().w;
  for (const SDL_Rect& rect : painted_) {
    left = std::min(left, rect.x);
    right = std::max(right, rect.x + rect.w);
  }
  // The bands were added from top to bottom, so the first and last give the vertical extent, while
  // left and right needed the scan above. Both are copied because assign replaces the contents.
  const SDL_Rect first = painted_.front();
  const SDL_Rect last = painted_.back();
  painted_.assign(1, SDL_Rect{left, first.y, right - left, last.y + last.h - first.y});
}

// Paints the whole width whatever columns_ says. The first target row is completed, arrow
// included, and then copied to the others: at twice the size, picture row 5 is painted into target
// row 10 and copied to 11.
void WindowPicture::PaintRow(int row, SDL_Surface* target) {
  const int first = row_start_[static_cast<size_t>(row)];
  const int end = row_start_[static_cast<size_t>(row) + 1];
  if (first == end) return;  // a picture shown smaller skips this row
  uint32_t* out = TargetRow(target, place_.y + first) + place_.x;
  const uint8_t* indices = shown_->pixels.data() + static_cast<size_t>(row) * kW;
  if (scaling_ == Scaling::kWholeMultiple) {
    devices::ConvertRowRepeated(indices, words_, multiple_, out);
  } else {
    devices::ConvertRow(indices, words_, line_.data());
    for (int x = 0; x < place_.w; ++x) {
      out[x] = line_[static_cast<size_t>(column_source_[static_cast<size_t>(x)])];
    }
  }

  // Each arrow cell covers the same target columns as the picture pixel beneath it, possibly none
  // in a smaller picture. This has to precede the copying below, which carries the arrow to the
  // other target rows.
  ForArrowCells(row, [&](int column, uint32_t word) {
    std::fill(out + column_start_[static_cast<size_t>(column)],
              out + column_start_[static_cast<size_t>(column) + 1], word);
  });

  const size_t bytes = static_cast<size_t>(place_.w) * sizeof(uint32_t);
  for (int y = first + 1; y < end; ++y) {
    std::memcpy(TargetRow(target, place_.y + y) + place_.x, out, bytes);
  }
}

void WindowPicture::CollectRects(bool whole) {
  if (whole) {
    painted_.push_back(SDL_Rect{0, 0, surface_w_, surface_h_});
    return;
  }
  for (int y = 0; y < kH;) {
    if (!dirty_[static_cast<size_t>(y)]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < kH && dirty_[static_cast<size_t>(end)]) ++end;
    // The end may be kH, for which row_start_ has its extra entry. At twice the size, dirty rows
    // 10 to 12 give end 13 and target rows 20 to 25.
    AddRect(row_start_[static_cast<size_t>(y)], row_start_[static_cast<size_t>(end)]);
    y = end;
  }
  MergeRects();
}

}  // namespace sdl
