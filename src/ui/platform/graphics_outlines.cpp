// Outlines in the drawing colour: lines (with the current style, thickness and write mode),
// rectangles and circles, all clipped to the screen.
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"

namespace platform {

namespace gfx {

namespace {

struct CopyPlot {
  uint8_t color;
  void operator()(int x, int y) const {
    PixelRow(y)[x] = color;
    InkDraw(x, y);
  }
};

// The same while no ink is traced, with the frame's pixels held: a pixel's store may alias
// anything, so CopyPlot looks up the frame and the trace again at every pixel.
struct UntracedCopyPlot {
  uint8_t* pixels;
  uint8_t color;
  void operator()(int x, int y) const { pixels[int64_t{y} * kScreenWidth + x] = color; }
};

struct XorPlot {
  uint8_t color;
  void operator()(int x, int y) const {
    PixelRow(y)[x] ^= color;
    InkErase(y, x, x);
  }
};

struct MarkPlot {
  void operator()(int x, int y) const { scratch_mask[y * kScreenWidth + x] = 1; }
};

// Integer division rounding down / up; the divisor is positive.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// One line walked along its major axis, the major coordinate increasing. Step i = 0..n puts the
// major coordinate at a0 + i and the minor one at b0 + sb * t(i), where
// t(i) = floor((2 i m + n) / (2 n)) is i * m / n rounded to the nearest integer (halves away from
// the start). Because t has this closed form, the steps that stay on the screen are found by
// solving for i, and the walk starts there with exactly the state the full walk would have had.
// Pattern bit (15 - k mod 16) decides pixel k, k counted from the line's own first end.
template <bool kXMajor, class Plot>
void WalkLine(int64_t a0, int64_t b0, int64_t n, int64_t m, int sb, bool reversed, uint16_t bits,
              Plot plot) {
  constexpr int64_t kMajorSize = kXMajor ? kScreenWidth : kScreenHeight;
  constexpr int64_t kMinorSize = kXMajor ? kScreenHeight : kScreenWidth;

  int64_t first = std::max<int64_t>(0, -a0);
  int64_t last = std::min<int64_t>(n, kMajorSize - 1 - a0);
  // The values of t that keep the minor coordinate on the screen.
  int64_t t_lo = sb > 0 ? -b0 : b0 - (kMinorSize - 1);
  int64_t t_hi = sb > 0 ? kMinorSize - 1 - b0 : b0;
  t_lo = std::max<int64_t>(t_lo, 0);
  t_hi = std::min<int64_t>(t_hi, m);
  if (first > last || t_lo > t_hi) return;

  if (n == 0) {  // a single point, on the screen by the tests above
    if (bits & 0x8000) {
      plot(static_cast<int>(kXMajor ? a0 : b0), static_cast<int>(kXMajor ? b0 : a0));
    }
    return;
  }
  if (m == 0 && bits == 0xFFFF) {  // solid along an axis: every step, the minor coordinate fixed
    const int b = static_cast<int>(b0);
    if constexpr (std::is_same_v<Plot, UntracedCopyPlot>) {
      // A run along a row filled at once, down a column a pixel a row (the histograms' axes, the
      // averaged bars' sides and tops).
      if constexpr (kXMajor) {
        uint8_t* const row = plot.pixels + int64_t{b} * kScreenWidth + a0;
        std::fill(row + first, row + last + 1, plot.color);
      } else {
        uint8_t* pixel = plot.pixels + (a0 + first) * kScreenWidth + b;
        for (int64_t i = first; i <= last; ++i, pixel += kScreenWidth) *pixel = plot.color;
      }
      return;
    }
    for (int64_t i = first; i <= last; ++i) {
      if constexpr (kXMajor) {
        plot(static_cast<int>(a0 + i), b);
      } else {
        plot(b, static_cast<int>(a0 + i));
      }
    }
    return;
  }
  const int64_t two_n = 2 * n;
  const int64_t two_m = 2 * m;
  // Both ends' minor coordinates on the screen (the usual case): no step is off it that way, and
  // the divisions below are not needed.
  if (m > 0 && (t_lo > 0 || t_hi < m)) {
    first = std::max(first, CeilDiv(two_n * t_lo - n, two_m));          // first i with t(i) >= t_lo
    last = std::min(last, CeilDiv(two_n * (t_hi + 1) - n, two_m) - 1);  // last i with t(i) <= t_hi
    if (first > last) return;
  }

  const int64_t num = two_m * first + n;
  // t and its remainder at the first step: 0 and n from the line's own start.
  const int64_t t_first = first == 0 ? 0 : num / two_n;
  const int64_t rem_first = first == 0 ? n : num % two_n;
  if constexpr (std::is_same_v<Plot, UntracedCopyPlot>) {
    if (bits == 0xFFFF) {
      // The same walk through the frame's memory: a step along the major axis, and one along the
      // minor axis whenever t moves on (the theory curve's steep lines).
      constexpr int64_t kMajorStep = kXMajor ? 1 : kScreenWidth;
      const int64_t minor_step = kXMajor ? sb * kScreenWidth : sb;
      int64_t rem = rem_first;
      const int64_t b = b0 + sb * t_first;
      const int64_t a = a0 + first;
      uint8_t* pixel = plot.pixels + (kXMajor ? b * kScreenWidth + a : a * kScreenWidth + b);
      for (int64_t i = first; i <= last; ++i, pixel += kMajorStep) {
        *pixel = plot.color;
        rem += two_m;
        if (rem >= two_n) {
          rem -= two_n;
          pixel += minor_step;
        }
      }
      return;
    }
  }
  // A solid line lights every step, so its walk skips the pattern.
  const auto walk = [&](auto solid) {
    int64_t t = t_first;
    int64_t rem = rem_first;
    for (int64_t i = first; i <= last; ++i) {
      const int64_t k = reversed ? n - i : i;
      if (solid || ((bits >> (15 - (k & 15))) & 1)) {
        const int a = static_cast<int>(a0 + i);
        const int b = static_cast<int>(b0 + sb * t);
        if constexpr (kXMajor) {
          plot(a, b);
        } else {
          plot(b, a);
        }
      }
      rem += two_m;
      if (rem >= two_n) {
        rem -= two_n;
        ++t;
      }
    }
  };
  if (bits == 0xFFFF) {
    walk(std::true_type{});
  } else {
    walk(std::false_type{});
  }
}

template <bool kXMajor>
void WalkWithPen(int64_t a0, int64_t b0, int64_t n, int64_t m, int sb, bool reversed,
                 const Pen& pen) {
  switch (pen.mode) {
    case PenMode::kCopy:
      if (ink_owner == nullptr) {
        WalkLine<kXMajor>(a0, b0, n, m, sb, reversed, pen.bits,
                          UntracedCopyPlot{PixelRow(0), pen.color});
      } else {
        WalkLine<kXMajor>(a0, b0, n, m, sb, reversed, pen.bits, CopyPlot{pen.color});
      }
      break;
    case PenMode::kXor:
      WalkLine<kXMajor>(a0, b0, n, m, sb, reversed, pen.bits, XorPlot{pen.color});
      break;
    case PenMode::kMark:
      WalkLine<kXMajor>(a0, b0, n, m, sb, reversed, pen.bits, MarkPlot{});
      break;
  }
}

// One circle ring of radius r in copy mode: the midpoint algorithm over one octant, each pixel
// mirrored into the others without plotting any pixel twice.
void CircleRing(int64_t cx, int64_t cy, int64_t r, uint8_t color) {
  if (cx + r < 0 || cx - r >= kScreenWidth || cy + r < 0 || cy - r >= kScreenHeight) return;
  if (r >= 2) {
    // The ring's pixels lie outside radius r - 2; if the whole screen is inside that, none shows.
    const int64_t fx = std::max(std::abs(cx), std::abs(cx - (kScreenWidth - 1)));
    const int64_t fy = std::max(std::abs(cy), std::abs(cy - (kScreenHeight - 1)));
    if (fx * fx + fy * fy < (r - 2) * (r - 2)) return;
  }
  const auto plot = [&](int64_t x, int64_t y) {
    if (!OnScreen(x, y)) return;
    PixelRow(static_cast<int>(y))[x] = color;
    InkDraw(static_cast<int>(x), static_cast<int>(y));
  };
  // The (up to) four distinct mirror images of (a, b) across both axes.
  const auto plot4 = [&](int64_t a, int64_t b) {
    plot(cx + a, cy + b);
    if (a != 0) plot(cx - a, cy + b);
    if (b != 0) plot(cx + a, cy - b);
    if (a != 0 && b != 0) plot(cx - a, cy - b);
  };
  int64_t x = 0;
  int64_t y = r;
  int64_t d = 1 - r;
  while (x <= y) {
    plot4(x, y);
    if (x != y) plot4(y, x);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

}  // namespace

void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Pen& pen) {
  x1 = ClampCoord(x1);
  y1 = ClampCoord(y1);
  x2 = ClampCoord(x2);
  y2 = ClampCoord(y2);
  const int64_t dx = std::abs(x2 - x1);
  const int64_t dy = std::abs(y2 - y1);
  const bool x_major = dx >= dy;
  // Walk with the major coordinate increasing, so a line and its reverse are the same pixels.
  const bool reversed = x_major ? x2 < x1 : y2 < y1;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // A thick line is three parallel copies, one pixel apart across the major axis; they never
  // share a pixel.
  const int first_offset = pen.thick ? -1 : 0;
  const int last_offset = pen.thick ? 1 : 0;
  for (int offset = first_offset; offset <= last_offset; ++offset) {
    if (x_major) {
      WalkWithPen<true>(x1, y1 + offset, dx, dy, y2 >= y1 ? 1 : -1, reversed, pen);
    } else {
      WalkWithPen<false>(y1, x1 + offset, dy, dx, x2 >= x1 ? 1 : -1, reversed, pen);
    }
  }
}

}  // namespace gfx

using gfx::state;

void Line(int x1, int y1, int x2, int y2) {
  if (gfx::ink_owner != nullptr) gfx::BeginInkCall(false, {}, x1, y1, x2, y2);
  gfx::DrawLine(x1, y1, x2, y2, gfx::CurrentLinePen());
}

void LineTo(int x, int y) {
  Line(state.cp_x, state.cp_y, x, y);
  state.cp_x = x;
  state.cp_y = y;
}

void LineRel(int dx, int dy) { LineTo(state.cp_x + dx, state.cp_y + dy); }

void Rectangle(int x1, int y1, int x2, int y2) {
  if (gfx::ink_owner != nullptr) gfx::BeginInkCall(false, {}, x1, y1, x2, y2);
  gfx::Pen pen = gfx::CurrentLinePen();
  const bool exclusive_or = pen.mode == gfx::PenMode::kXor;
  // In exclusive-or mode the corners (and, when thick, the bands where sides overlap) must be
  // flipped once: the sides are first marked in the scratch mask, then the marked pixels flipped.
  if (exclusive_or) pen.mode = gfx::PenMode::kMark;
  gfx::DrawLine(x1, y1, x2, y1, pen);
  gfx::DrawLine(x2, y1, x2, y2, pen);
  gfx::DrawLine(x2, y2, x1, y2, pen);
  gfx::DrawLine(x1, y2, x1, y1, pen);
  if (!exclusive_or) return;

  const int64_t left = std::max<int64_t>(0, int64_t{std::min(x1, x2)} - 1);
  const int64_t right = std::min<int64_t>(kScreenWidth - 1, int64_t{std::max(x1, x2)} + 1);
  const int64_t top = std::max<int64_t>(0, int64_t{std::min(y1, y2)} - 1);
  const int64_t bottom = std::min<int64_t>(kScreenHeight - 1, int64_t{std::max(y1, y2)} + 1);
  for (int64_t y = top; y <= bottom; ++y) {
    uint8_t* row = gfx::PixelRow(static_cast<int>(y));
    uint8_t* marks = gfx::scratch_mask.data() + y * kScreenWidth;
    for (int64_t x = left; x <= right; ++x) {
      if (marks[x] != 0) {
        row[x] ^= pen.color;
        marks[x] = 0;
        gfx::InkErase(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x));
      }
    }
  }
}

// Circles are drawn solid in copy mode whatever the line style and write mode; thickness 3 draws
// the rings of radius r - 1, r and r + 1.
void Circle(int x, int y, int radius) {
  if (radius < 0) {
    gfx::RecordError();
    return;
  }
  const int64_t cx = gfx::ClampCoord(x);
  const int64_t cy = gfx::ClampCoord(y);
  const int64_t r = gfx::ClampCoord(radius);
  if (gfx::ink_owner != nullptr) {
    gfx::BeginInkCall(false, {}, static_cast<int>(cx - r), static_cast<int>(cy - r),
                      static_cast<int>(cx + r), static_cast<int>(cy + r));
  }
  const auto color = static_cast<uint8_t>(state.color);
  if (state.line.thickness == kThickWidth) {
    for (int64_t ring = std::max<int64_t>(0, r - 1); ring <= r + 1; ++ring) {
      gfx::CircleRing(cx, cy, ring, color);
    }
  } else {
    gfx::CircleRing(cx, cy, r, color);
  }
}

}  // namespace platform
