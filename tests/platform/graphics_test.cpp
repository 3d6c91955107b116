// The raster graphics layer, read back pixel by pixel from the frame: primitives and patterns,
// clipping, flood fill, saved blocks, text placement, colours and error reporting.
#include "ui/platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless/headless_device.h"
#include "ui/platform/fonts.h"
#include "ui/platform/services.h"

namespace {

using namespace platform;

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;

// Bytes are rows and the high bit is the leftmost pixel. 0xAA sets even columns on even rows and
// 0x55 sets odd columns on odd rows, so a pixel is set exactly where x + y is even. The checker
// tests rely on that rule.
constexpr FillPattern kChecker = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Rows lie one after another, kScreenWidth pixels each, so (5, 10) is index 10 * 640 + 5 = 6405.
// Nothing checks the range, so callers pass only coordinates on the screen.
uint8_t At(int x, int y) { return CurrentFrame().pixels[y * kScreenWidth + x]; }

// Every pixel whose index is not 0.
PointSet Lit() {
  // A pixel painted in colour 0 looks the same as an untouched one here, so tests of colour 0 need
  // a painted background or At. The set is ordered by x and then y, so its first point is the
  // topmost lit pixel of the leftmost lit column.
  PointSet lit;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (At(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// Counts over the whole frame, so stray pixels far from the shape under test show up in the total
// as well.
int CountOf(int color) {
  const auto& pixels = CurrentFrame().pixels;
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

// Points that leave the screen are dropped, not clamped to its edge, so the result is what a
// correctly clipped drawing of the moved shape should light.
PointSet Translated(const PointSet& points, int dx, int dy) {
  PointSet moved;
  for (const auto& [x, y] : points) {
    const int nx = x + dx;
    const int ny = y + dy;
    if (nx >= 0 && nx < kScreenWidth && ny >= 0 && ny < kScreenHeight) moved.insert({nx, ny});
  }
  return moved;
}

// Both corners are included: Rect(10, 20, 30, 40) holds 21 * 21 = 441 points. The corners must be
// given in ascending order, since a reversed pair yields an empty set.
PointSet Rect(int x1, int y1, int x2, int y2) {
  PointSet points;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) points.insert({x, y});
  }
  return points;
}

// Gives a test a headless device in graphics mode 2 with the settings that mode starts with. Tests
// change the global drawing state freely, because the next SetUp initialises it again.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDevice(&device_);
    int driver = 0;
    int mode = 1;
    InitGraph(&driver, &mode, "");
    SetGraphMode(2);
    // Reading the result also clears it, so the test body starts with no pending error. Being
    // fatal, the check stops a test whose graphics failed to start.
    ASSERT_EQ(GraphResult(), grOk);
    // The palette as it stands after set-up is the reference for ExpectClipsLikeMoved, so a test
    // that uses that helper must not change colours first.
    colors_ = CurrentFrame().colors;
  }
  // gtest runs TearDown before it destroys the fixture, so the graphics are closed while device_
  // still exists.
  void TearDown() override { CloseGraph(); }

  // Draws once at the origin offset and once moved by (dx, dy): the moved drawing must light
  // exactly the first one's pixels moved along, where they stay on the screen. With the first
  // drawing wholly on the screen, this shows clipping keeps the pixels of the unclipped shape.
  void ExpectClipsLikeMoved(const std::function<void(int, int)>& draw, int dx, int dy) {
    // Both drawings start from a blank frame, so Lit holds the pixels of one drawing alone. The
    // caller's draw must not depend on what is already on the screen.
    ClearDevice();
    draw(0, 0);
    const PointSet whole = Lit();
    // Two empty sets would compare equal, so a shape that draws nothing has to fail here instead
    // of passing the comparison below.
    ASSERT_FALSE(whole.empty());
    ClearDevice();
    draw(dx, dy);
    EXPECT_EQ(Lit(), Translated(whole, dx, dy)) << "moved by " << dx << ", " << dy;
    // A row past the bottom would run into the colours stored after the pixels.
    EXPECT_EQ(CurrentFrame().colors, colors_) << "moved by " << dx << ", " << dy;
  }

  // Installed by address in SetUp, so it has to be a member that lives as long as the test, not a
  // local of SetUp.
  headless::HeadlessDevice device_;
  std::array<Rgb, 16> colors_{};
};

// --- Lines --------------------------------------------------------------------------------------

// Each lit pixel of a line is the one nearest the ideal line at its major coordinate: one pixel
// per column (or row), both ends included, none off the ideal line by more than half a pixel.
void ExpectIdealLine(int x1, int y1, int x2, int y2) {
  // 64 bits leave room for the products below. On the line from (-30000, -30000) to (30000,
  // 30000), a pixel at 479 gives 30479 * 60000, about 1.8 billion, which is already close to the
  // limit of a 32-bit int before doubling.
  const int64_t dx = x2 - x1;
  const int64_t dy = y2 - y1;
  // An exact diagonal counts as x-major, so it is checked column by column. A single point also
  // ends up here, with n equal to 0.
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = x_major ? dx : dy;  // signed major run
  std::map<int, std::vector<int>> by_major;
  // Groups the lit pixels by their step along the line, so the frame must hold nothing but that
  // line. A blank frame passes the whole check, which is why callers separately require lit
  // pixels.
  for (const auto& [x, y] : Lit()) by_major[x_major ? x : y].push_back(x_major ? y : x);
  // The visible part is one unbroken run of steps.
  if (!by_major.empty()) {
    // The keys are distinct and sorted, so last - first + 1 equals their number only when no step
    // is missing. The guard is needed because an empty map has no first or last element to read.
    EXPECT_EQ(by_major.rbegin()->first - by_major.begin()->first + 1,
              static_cast<int>(by_major.size()));
  }
  // The allowed range is the line's own span cut to the screen: for x from -30000 to 30000 it
  // becomes 0 to 639. The min and max make it work for lines drawn in either direction.
  const int64_t major_lo = std::max<int64_t>(std::min(x_major ? x1 : y1, x_major ? x2 : y2), 0);
  const int64_t major_hi = std::min<int64_t>(std::max(x_major ? x1 : y1, x_major ? x2 : y2),
                                             (x_major ? kScreenWidth : kScreenHeight) - 1);
  for (const auto& [major, minors] : by_major) {
    // Exactly one pixel per step. Stopping here also keeps the reads of minors[0] below
    // meaningful.
    ASSERT_EQ(minors.size(), 1u) << "major " << major;
    ASSERT_GE(major, major_lo);
    ASSERT_LE(major, major_hi);
    // Ideal minor = start + (major - start) * m / n; compare twice the error against n.
    const int64_t a0 = x_major ? x1 : y1;
    const int64_t b0 = x_major ? y1 : x1;
    const int64_t m = x_major ? dy : dx;
    // With n equal to 0 both ends coincide and there is no slope to compare, so the lone pixel
    // must sit on the start itself.
    if (n == 0) {
      EXPECT_EQ(minors[0], b0);
      continue;
    }
    // Multiplying by n avoids a division and its rounding. For (0,0)-(4,2) at x = 1 the ideal y is
    // 0.5: y = 0 gives -4 and y = 1 gives 4, both within |n| = 4, so either pixel of an exact tie
    // is accepted. The absolute values are needed because n is negative for lines drawn right to
    // left or upwards.
    const int64_t twice_error = 2 * ((minors[0] - b0) * n - (major - a0) * m);
    EXPECT_LE(std::llabs(twice_error), std::llabs(n))
        << "major " << major << " minor " << minors[0];
  }
}

TEST_F(GraphicsTest, LinesLightBothEndsAndFollowTheIdealLine) {
  // Horizontal, vertical, diagonal, shallow and steep lines, several in both directions, a single
  // point, and lines along the screen borders. They all lie on the screen, so both ends can be
  // read back with At.
  const std::vector<std::array<int, 4>> lines = {
      {10, 10, 60, 10},   {10, 10, 10, 60},   {10, 10, 60, 60},   {60, 10, 10, 60},
      {0, 0, 4, 2},       {4, 2, 0, 0},       {5, 100, 300, 117}, {300, 117, 5, 100},
      {200, 5, 213, 400}, {213, 400, 200, 5}, {7, 7, 7, 7},       {0, 479, 639, 479},
      {639, 479, 0, 479}, {639, 0, 639, 479}, {0, 479, 0, 0},
  };
  for (const auto& [x1, y1, x2, y2] : lines) {
    SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " -> " << x2 << "," << y2);
    ClearDevice();
    SetColor(9);
    Line(x1, y1, x2, y2);
    EXPECT_EQ(At(x1, y1), 9);
    EXPECT_EQ(At(x2, y2), 9);
    // One pixel per step of the longer run, both ends included: (5,100)-(300,117) lights 295 + 1 =
    // 296. Together with ExpectIdealLine this leaves no room for gaps or extra pixels.
    EXPECT_EQ(static_cast<int>(Lit().size()), std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
    ExpectIdealLine(x1, y1, x2, y2);
  }
}

// (0,0)-(4,2) and (0,0)-(10,5) pass exactly halfway between two pixels at odd x. Rounding such
// ties relative to the direction of travel would pick different pixels on the way back, so the tie
// rule must not depend on which end comes first.
TEST_F(GraphicsTest, LineAndItsReverseLightTheSamePixels) {
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{
           {0, 0, 4, 2}, {3, 9, 100, 20}, {50, 3, 40, 200}, {0, 0, 10, 5}}) {
    ClearDevice();
    Line(x1, y1, x2, y2);
    const PointSet forward = Lit();
    ClearDevice();
    Line(x2, y2, x1, y1);
    EXPECT_EQ(Lit(), forward) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

TEST_F(GraphicsTest, LineToAndLineRelMoveTheCurrentPositionLineDoesNot) {
  MoveTo(10, 20);
  LineTo(30, 25);
  EXPECT_EQ(GetX(), 30);
  EXPECT_EQ(GetY(), 25);
  // Relative calls count from where the last one ended: (30, 25) moved by (-5, 10) is (25, 35),
  // and the later MoveRel(3, -4) starts there again and reaches (28, 31), because Line in between
  // leaves the position alone.
  LineRel(-5, 10);
  EXPECT_EQ(GetX(), 25);
  EXPECT_EQ(GetY(), 35);
  EXPECT_NE(At(25, 35), 0);
  Line(100, 100, 200, 150);
  EXPECT_EQ(GetX(), 25);
  EXPECT_EQ(GetY(), 35);
  MoveRel(3, -4);
  EXPECT_EQ(GetX(), 28);
  EXPECT_EQ(GetY(), 31);
}

TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
  SetColor(1);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(10, 20, 30, 20);
  // The two extra copies lie across the line only: rows 19 to 21, while the columns still run from
  // 10 to 30. Thickness must not lengthen the line.
  EXPECT_EQ(Lit(), Rect(10, 19, 30, 21));
  ClearDevice();
  Line(40, 50, 40, 70);
  EXPECT_EQ(Lit(), Rect(39, 50, 41, 70));
  ClearDevice();
  Line(100, 100, 120, 110);  // x-major: the copies lie above and below
  const PointSet thick = Lit();
  // 21 columns of three pixels make 63. The loop below adds that they are spread evenly, since the
  // total alone would also accept four in one column and two in another.
  EXPECT_EQ(thick.size(), 3u * 21);
  for (int x = 100; x <= 120; ++x) {
    int in_column = 0;
    for (const auto& p : thick) in_column += p.first == x;
    EXPECT_EQ(in_column, 3) << "column " << x;
  }
}

TEST_F(GraphicsTest, LineStylePatternStartsAtTheFirstEndEvenWhenClipped) {
  // The bits read 1111 0000 1100 0011. They differ from their own mirror image, so a pattern run
  // from the wrong end or in the wrong bit order is noticed.
  const unsigned pattern = 0xF0C3;
  SetLineStyle(4, pattern, kNormWidth);
  SetColor(5);
  Line(-7, 10, 100, 10);
  for (int x = 0; x <= 100; ++x) {
    // k counts steps from the off-screen start at x = -7, and bit 15 belongs to step 0. At x = 0,
    // k is 7 and selects bit 8, which is clear; at x = 1 it selects bit 7, which is set. Clipping
    // therefore has to advance the pattern by the steps it skips.
    const int k = x + 7;
    const bool on = (pattern >> (15 - k % 16)) & 1;
    EXPECT_EQ(At(x, 10), on ? 5 : 0) << "x " << x;
  }
  ClearDevice();
  Line(100, 10, -7, 10);  // counted from x = 100 now
  for (int x = 0; x <= 100; ++x) {
    const int k = 100 - x;
    const bool on = (pattern >> (15 - k % 16)) & 1;
    EXPECT_EQ(At(x, 10), on ? 5 : 0) << "x " << x;
  }
}

TEST_F(GraphicsTest, StockLineStylesBreakTheLineAndSolidDoesNot) {
  for (int style = 0; style <= 3; ++style) {
    ClearDevice();
    // The pattern argument is 0, yet the solid style must light 64 pixels and the others some, so
    // these styles cannot take their pattern from it. 64 pixels hold four repeats of a 16-bit
    // pattern.
    SetLineStyle(style, 0, kNormWidth);
    Line(0, 5, 63, 5);
    const int lit = static_cast<int>(Lit().size());
    if (style == kSolidLine) {
      EXPECT_EQ(lit, 64);
    } else {
      EXPECT_GT(lit, 0) << "style " << style;
      EXPECT_LT(lit, 64) << "style " << style;
    }
  }
}

TEST_F(GraphicsTest, XorLinesFlipEachPixelOnceAndTwiceRestore) {
  // A busy background so that restoring is not just "back to 0".
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  // A full copy of the frame, not a reference, since the drawing below changes the live one.
  const Frame before = CurrentFrame();
  SetWriteMode(kXorPut);
  SetColor(6);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  for (const auto& [x1, y1, x2, y2] :
       std::vector<std::array<int, 4>>{{2, 3, 50, 20}, {5, 5, 5, 5}, {30, 2, 33, 55}}) {
    Line(x1, y1, x2, y2);
    int flipped = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
      if (CurrentFrame().pixels[i] != before.pixels[i]) {
        ++flipped;
        EXPECT_EQ(CurrentFrame().pixels[i], before.pixels[i] ^ 6);
      }
    }
    // Xor with 6 changes a pixel whatever its value, and a second xor undoes it, so the count is
    // right only if no pixel is visited twice. (2,3)-(50,20) flips 3 * (48 + 1) = 147, and the
    // single point flips its three copies.
    EXPECT_EQ(flipped, 3 * (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
    Line(x1, y1, x2, y2);
    EXPECT_EQ(CurrentFrame().pixels, before.pixels);
  }
}

TEST_F(GraphicsTest, RectangleIsItsFourSides) {
  SetColor(3);
  Rectangle(20, 15, 10, 10);  // corners in either order
  PointSet expected = Rect(10, 10, 20, 15);
  for (const auto& p : Rect(11, 11, 19, 14)) expected.erase(p);
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, XorRectangleFlipsCornersOnceThinAndThick) {
  // Adjacent sides share corner pixels, and thick sides share more. The small boxes are the hard
  // cases: in the 2 by 3 one opposite thick sides overlap, and in the one with zero width the left
  // and right sides coincide.
  SetColor(7);
  for (const int thickness : {kNormWidth, kThickWidth}) {
    for (const auto& [x1, y1, x2, y2] :
         std::vector<std::array<int, 4>>{{10, 10, 40, 30}, {50, 50, 51, 52}, {60, 60, 60, 70}}) {
      SCOPED_TRACE(::testing::Message() << "thickness " << thickness << " at " << x1 << "," << y1);
      SetLineStyle(kSolidLine, 0, thickness);
      ClearDevice();
      SetWriteMode(kCopyPut);
      Rectangle(x1, y1, x2, y2);
      // The copy-mode picture is the reference, because overlaps do no harm there. A pixel that
      // xor visits an even number of times goes back to 0 and would be missing from the second
      // picture.
      const PointSet copied = Lit();
      ClearDevice();
      SetWriteMode(kXorPut);
      Rectangle(x1, y1, x2, y2);
      EXPECT_EQ(Lit(), copied);
      EXPECT_EQ(CountOf(7), static_cast<int>(copied.size()));
      Rectangle(x1, y1, x2, y2);
      EXPECT_TRUE(Lit().empty());
    }
  }
}

// --- Bars and fill patterns ---------------------------------------------------------------------

TEST_F(GraphicsTest, BarPaintsEdgesIncludedWithEmptyOrSolidFill) {
  SetFillStyle(kSolidFill, 12);
  Bar(30, 40, 10, 20);
  EXPECT_EQ(Lit(), Rect(10, 20, 30, 40));
  EXPECT_EQ(CountOf(12), 21 * 21);
  // The small bar is painted inside the solid one, so the colour 0 it writes shows up as a hole.
  // On a blank screen it would leave no trace.
  SetFillStyle(kEmptyFill, 12);  // empty paints colour 0, whatever the fill colour
  Bar(15, 25, 20, 30);
  PointSet expected = Rect(10, 20, 30, 40);
  for (const auto& p : Rect(15, 25, 20, 30)) expected.erase(p);
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, CheckerboardBarAlternatesFillColourAndBackground) {
  // The old colour 9 tells apart a clear pattern bit that writes 0 from one that leaves the pixel
  // untouched. It also lets the four checks at the end show that the bar stops exactly at its
  // edges.
  SetFillStyle(kSolidFill, 9);
  Bar(0, 0, 100, 100);  // something to paint over
  SetFillPattern(kChecker, 4);
  Bar(13, 7, 50, 30);
  for (int y = 7; y <= 30; ++y) {
    for (int x = 13; x <= 50; ++x) {
      ASSERT_EQ(At(x, y), (x + y) % 2 == 0 ? 4 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(At(12, 7), 9);
  EXPECT_EQ(At(51, 30), 9);
  EXPECT_EQ(At(13, 6), 9);
  EXPECT_EQ(At(50, 31), 9);
}

TEST_F(GraphicsTest, PatternsAreAlignedToTheScreenNotTheBar) {
  // Only the top left and bottom right pixels of the 8 by 8 tile are set. With the bar starting at
  // (3, 5), tiles laid from the screen origin first light (7, 7) and (8, 8), whereas tiles laid
  // from the bar's corner would light (3, 5).
  SetFillPattern(FillPattern{0x80, 0, 0, 0, 0, 0, 0, 0x01}, 2);
  Bar(3, 5, 60, 44);
  PointSet expected;
  for (const auto& [x, y] : Rect(3, 5, 60, 44)) {
    if ((y % 8 == 0 && x % 8 == 0) || (y % 8 == 7 && x % 8 == 7)) expected.insert({x, y});
  }
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, StockPatternsUseBothColoursAndDifferFromEachOther) {
  std::set<std::vector<uint8_t>> seen;
  for (int style = 2; style <= 11; ++style) {
    ClearDevice();
    SetFillStyle(style, 5);
    // One 8 by 8 tile at the origin holds the whole pattern in order, so comparing tiles compares
    // patterns.
    Bar(0, 0, 7, 7);
    std::vector<uint8_t> tile;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) tile.push_back(At(x, y));
    }
    const auto filled = std::count(tile.begin(), tile.end(), 5);
    EXPECT_GT(filled, 0) << "style " << style;
    EXPECT_LT(filled, 64) << "style " << style;
    // The two counts add up to 64 only if the tile holds no index besides the fill colour and 0.
    EXPECT_EQ(filled + std::count(tile.begin(), tile.end(), 0), 64) << "style " << style;
    EXPECT_TRUE(seen.insert(tile).second) << "style " << style << " repeats another";
  }
}

TEST_F(GraphicsTest, RestoringAUserPatternThroughSetFillStyleKeepsIt) {
  SetFillPattern(kChecker, 4);
  const FillSettings saved = GetFillSettings();
  EXPECT_EQ(saved.pattern, kUserFill);
  EXPECT_EQ(saved.color, 4);
  // Callers save the settings, draw with others and put them back through SetFillStyle, even when
  // a user pattern was set. The call is refused for kUserFill, and the refusal is what leaves the
  // pattern and colour standing.
  SetFillStyle(saved.pattern, saved.color);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(GetFillSettings().pattern, kUserFill);
  EXPECT_EQ(GetFillSettings().color, 4);
  EXPECT_EQ(GetFillPattern(), kChecker);
  Bar(0, 0, 7, 1);
  EXPECT_EQ(At(0, 0), 4);
  EXPECT_EQ(At(1, 0), 0);
  EXPECT_EQ(At(0, 1), 0);
  EXPECT_EQ(At(1, 1), 4);
}

// --- Clipping -----------------------------------------------------------------------------------

// Offsets that put the middle of a shape spanning (x1, y1)-(x2, y2) on each screen edge and on
// two corners, so the moved shape is cut on every side.
std::vector<Point> OffsetsOntoEdges(int x1, int y1, int x2, int y2) {
  // For (100,100)-(400,217) the middle is (250, 158), so the offsets are -250 and 389 across and
  // -158 and 321 down. The unmoved shape has to lie wholly on the screen, as ExpectClipsLikeMoved
  // expects of its first drawing.
  const int mid_x = (x1 + x2) / 2;
  const int mid_y = (y1 + y2) / 2;
  return {{-mid_x, 0},      {kScreenWidth - 1 - mid_x, 0},
          {0, -mid_y},      {0, kScreenHeight - 1 - mid_y},
          {-mid_x, -mid_y}, {kScreenWidth - 1 - mid_x, kScreenHeight - 1 - mid_y}};
}

TEST_F(GraphicsTest, ClippedLinesLightTheSamePixelsAsWholeOnes) {
  // A pattern, so its phase is checked too, and solid, which walks the frame's memory directly.
  for (const auto& [style, thickness] :
       std::vector<std::pair<int, int>>{{4, kNormWidth},
                                        {4, kThickWidth},
                                        {kSolidLine, kNormWidth},
                                        {kSolidLine, kThickWidth}}) {
    // The pattern matters only to style 4, since the solid style ignores it. Both styles need the
    // same coverage because they are drawn along different paths.
    SetLineStyle(style, 0xF3D5, thickness);
    // Both major axes, both slopes, steep and shallow.
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{100, 100, 400, 217},
                                                                        {100, 217, 400, 100},
                                                                        {300, 50, 260, 400},
                                                                        {200, 10, 203, 300},
                                                                        {50, 60, 250, 260},
                                                                        {50, 260, 250, 60}}) {
      // The bindings are copied into captures of their own, because C++17 does not allow a lambda
      // to capture structured bindings directly.
      const auto draw = [&, x1 = x1, y1 = y1, x2 = x2, y2 = y2](int dx, int dy) {
        Line(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
      };
      for (const auto& [dx, dy] : OffsetsOntoEdges(x1, y1, x2, y2)) {
        ExpectClipsLikeMoved(draw, dx, dy);
      }
    }
  }
}

TEST_F(GraphicsTest, FarOffLinesFollowTheIdealLineOnScreen) {
  SetColor(2);
  // Ends far outside the screen, one pair spanning the full signed 16-bit range. Stepping and
  // rounding have to count from the real ends: clipping to the edge first and drawing between the
  // rounded points would shift pixels off the ideal line.
  for (const auto& [x1, y1, x2, y2] :
       std::vector<std::array<int, 4>>{{-30000, -30000, 30000, 30000},
                                       {-30000, 100, 30000, 377},
                                       {320, -30000, 331, 30000},
                                       {-32768, 479, 32767, -1},
                                       {5, -30000, 5, 30000},
                                       {-30000, 200, 30000, 200}}) {
    SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " -> " << x2 << "," << y2);
    ClearDevice();
    Line(x1, y1, x2, y2);
    EXPECT_FALSE(Lit().empty());
    ExpectIdealLine(x1, y1, x2, y2);
  }
  ClearDevice();
  // These lines have ends beyond the screen on one side only, so nothing of them may be pulled in
  // to the nearest edge. All three are drawn before the single check that the frame is blank.
  Line(-30000, -30000, 30000, -29000);  // wholly above the screen
  Line(700, 0, 700, 479);               // wholly right of it
  SetLineStyle(kSolidLine, 0, kThickWidth);
  Line(0, -2, 639, -2);  // its lower copy is at row -1, still off
  EXPECT_TRUE(Lit().empty());
  Line(0, -1, 639, -1);  // its lower copy is row 0
  EXPECT_EQ(Lit(), Rect(0, 0, 639, 0));
}

TEST_F(GraphicsTest, BarsAreClippedToTheScreen) {
  SetFillStyle(kSolidFill, 3);
  Bar(-10, -10, 5, 5);
  EXPECT_EQ(Lit(), Rect(0, 0, 5, 5));
  ClearDevice();
  Bar(600, 470, 700, 30000);
  EXPECT_EQ(Lit(), Rect(600, 470, 639, 479));
  ClearDevice();
  // Bars wholly to the left and to the right, the second starting at the first column past the
  // edge. Clamping the corners without rejecting such bars would paint column 0 or column 639.
  Bar(-30000, -30000, -29000, 479);
  Bar(640, 0, 900, 479);
  EXPECT_TRUE(Lit().empty());
  Bar(-32768, -32768, 32767, 32767);
  EXPECT_EQ(CountOf(3), kScreenWidth * kScreenHeight);
}

TEST_F(GraphicsTest, ClippedCirclesLightTheSamePixelsAsWholeOnes) {
  for (const int thickness : {kNormWidth, kThickWidth}) {
    SetLineStyle(kSolidLine, 0, thickness);
    const auto draw = [](int dx, int dy) { Circle(320 + dx, 240 + dy, 100); };
    // The box is a single point, so it is the centre that lands on the edges and corners: half of
    // the circle stays visible on an edge and a quarter in a corner. With a radius of 100 around
    // (320, 240), even the thick circle fits the screen before it is moved.
    for (const auto& [dx, dy] : OffsetsOntoEdges(320, 240, 320, 240)) {
      ExpectClipsLikeMoved(draw, dx, dy);
    }
  }
}

TEST_F(GraphicsTest, CirclesLieOnTheirRadiusAndAreSymmetric) {
  for (const int r : {0, 1, 2, 4, 9, 50, 200}) {
    ClearDevice();
    SetColor(4);
    Circle(320, 240, r);
    const PointSet ring = Lit();
    ASSERT_FALSE(ring.empty()) << "r " << r;
    for (const auto& [x, y] : ring) {
      const int dx = x - 320;
      const int dy = y - 240;
      // For r = 0 this admits the centre pixel alone, so a circle of radius 0 must be one dot.
      EXPECT_LT(std::abs(std::hypot(dx, dy) - r), 1.0) << "r " << r << " at " << dx << "," << dy;
      // Mirroring left to right, mirroring top to bottom and swapping dx with dy generate all
      // eight symmetries of a circle, so testing these three for each pixel is enough.
      EXPECT_TRUE(ring.count({320 - dx, 240 + dy}) && ring.count({320 + dx, 240 - dy}) &&
                  ring.count({320 + dy, 240 + dx}))
          << "r " << r << " at " << dx << "," << dy;
    }
    EXPECT_TRUE(ring.count({320, 240 - r}) && ring.count({320 + r, 240})) << "r " << r;
  }
}

TEST_F(GraphicsTest, ThickCirclesCoverThreeRadii) {
  SetLineStyle(kSolidLine, 0, kThickWidth);
  SetColor(4);
  Circle(100, 100, 20);
  for (const int r : {19, 20, 21}) {
    EXPECT_EQ(At(100, 100 - r), 4);
    EXPECT_EQ(At(100 + r, 100), 4);
  }
  // Radii 18 and 22 are the first ones outside the three copies, and they must stay blank.
  EXPECT_EQ(At(100, 100 - 18), 0);
  EXPECT_EQ(At(100, 100 - 22), 0);
}

TEST_F(GraphicsTest, HugeAndFarCirclesDrawOnlyWhatIsOnScreen) {
  SetColor(6);
  Circle(320, 30240, 30000);  // its top passes through row 240
  const PointSet arc = Lit();
  ASSERT_FALSE(arc.empty());
  for (const auto& [x, y] : arc) {
    // Doubles are used because the squares of distances near 30000 add up to about 900 million,
    // and the check needs a fraction of a pixel at that size.
    EXPECT_LT(std::abs(std::hypot(x - 320.0, y - 30240.0) - 30000), 1.0) << x << "," << y;
  }
  EXPECT_EQ(At(320, 240), 6);
  ClearDevice();
  // The farthest screen corner is about 400 pixels from the centre, so no part of a ring with
  // radius 30000 can be visible. The last of the three circles reaches down only to row -1000.
  Circle(320, 240, 30000);     // the screen lies inside the ring
  Circle(-5000, -5000, 100);   // far away
  Circle(320, -30000, 29000);  // passes above the screen
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphicsTest, TextFarOffOrPartlyOffScreenIsClipped) {
  SetColor(15);
  for (const int font : {kDefaultFont, kTriplexFont, kSmallFont, kSansSerifFont}) {
    SCOPED_TRACE(::testing::Message() << "font " << font);
    SetTextStyle(font, 0, 2);
    SetTextJustify(kLeftText, kTopText);
    const auto draw = [](int dx, int dy) { OutTextXY(200 + dx, 200 + dy, "Wide AB"); };
    // Width and height belong to the current font and size, so they are asked for after
    // SetTextStyle.
    const int w = TextWidth("Wide AB");
    const int h = TextHeight("Wide AB");
    for (const auto& [dx, dy] : OffsetsOntoEdges(200, 200 - h, 200 + w, 200 + h)) {
      ExpectClipsLikeMoved(draw, dx, dy);
    }
    ClearDevice();
    OutTextXY(-30000, -30000, "far away");
    OutTextXY(30000, 100, "far away");
    OutTextXY(100, 30000, "far away");
    EXPECT_TRUE(Lit().empty());
  }
}

// --- Flood fill ---------------------------------------------------------------------------------

TEST_F(GraphicsTest, FloodFillFillsTheInsideOfACircleUpToItsBorder) {
  SetColor(4);
  Circle(100, 100, 20);
  // Taken before the fill, so the loop can tell border pixels, which must keep colour 4, from the
  // ones the fill may touch.
  const PointSet ring = Lit();
  SetFillStyle(kSolidFill, 15);
  FloodFill(100, 100, 4);
  for (int y = 70; y <= 130; ++y) {
    for (int x = 70; x <= 130; ++x) {
      const double d = std::hypot(x - 100, y - 100);
      if (ring.count({x, y})) {
        EXPECT_EQ(At(x, y), 4);
      } else if (d < 20) {
        EXPECT_EQ(At(x, y), 15) << x << "," << y;
      } else {
        EXPECT_EQ(At(x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(CountOf(4) + CountOf(15) + CountOf(0), kScreenWidth * kScreenHeight);
}

TEST_F(GraphicsTest, FloodFillWithAPatternThatWritesTheBorderColourStillFillsTheRegion) {
  SetColor(4);
  Rectangle(10, 10, 30, 20);
  // A fill that recognises its own work by colour would go wrong here: its pixels of colour 4 look
  // like walls, and its pixels of colour 0 look unvisited. Where it has been must be tracked apart
  // from the frame.
  SetFillPattern(kChecker, 4);  // paints border-coloured pixels as it goes
  FloodFill(20, 15, 4);
  for (const auto& [x, y] : Rect(11, 11, 29, 19)) {
    ASSERT_EQ(At(x, y), (x + y) % 2 == 0 ? 4 : 0) << x << "," << y;
  }
  EXPECT_EQ(At(9, 15), 0);
  EXPECT_EQ(At(31, 15), 0);

  // A fill that leaves every pixel as it was (colour 0 over colour 0) ends as well.
  ClearDevice();
  SetFillStyle(kEmptyFill, 0);
  FloodFill(5, 5, 4);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphicsTest, FloodFillFromTheBorderOrOffScreenDoesNothing) {
  SetColor(4);
  Circle(100, 100, 20);
  const Frame before = CurrentFrame();
  SetFillStyle(kSolidFill, 15);
  // (100, 80) is the topmost point of the ring, 20 above the centre. The other two seeds lie one
  // pixel outside the screen, to the left and below.
  FloodFill(100, 80, 4);  // on the ring
  FloodFill(-1, 100, 4);
  FloodFill(100, 480, 4);
  EXPECT_EQ(CurrentFrame().pixels, before.pixels);
}

TEST_F(GraphicsTest, FloodFillReachesTheScreenEdgesAndStopsThere) {
  SetFillStyle(kSolidFill, 11);
  // Colour 4 appears nowhere on the blank frame, so only the screen edges can stop the fill. It
  // starts from the last pixel and must reach the first.
  FloodFill(639, 479, 4);
  EXPECT_EQ(CountOf(11), kScreenWidth * kScreenHeight);
}

TEST_F(GraphicsTest, FloodFillFollowsALongSerpentineCorridor) {
  // Walls every other column, open alternately at the bottom and the top: one corridor a pixel
  // wide and about 150 000 pixels long, far deeper than a recursive fill could go.
  SetColor(1);
  for (int x = 1; x < kScreenWidth; x += 2) {
    // The wall at x = 1 leaves only row 479 open, the one at x = 3 only row 0, and so on in turn.
    // The 320 walls take 320 * 479 = 153280 pixels, which leaves 153920 to fill from the single
    // seed at (0, 0).
    if ((x / 2) % 2 == 0) {
      Line(x, 0, x, kScreenHeight - 2);
    } else {
      Line(x, 1, x, kScreenHeight - 1);
    }
  }
  const int walls = CountOf(1);
  SetFillStyle(kSolidFill, 2);
  FloodFill(0, 0, 1);
  EXPECT_EQ(CountOf(2), kScreenWidth * kScreenHeight - walls);
  EXPECT_EQ(CountOf(0), 0);
}

// --- Saved blocks -------------------------------------------------------------------------------

TEST_F(GraphicsTest, ImageSizeIsHeaderPlusPackedRows) {
  struct Case {
    int x1, y1, x2, y2;
    unsigned bytes;
  };
  // The size is a 4-byte header plus, for each row, one byte per two pixels, rounded up. Nine
  // columns need 5 bytes, so a 9 by 9 block takes 4 + 9 * 5 = 49, and widths of 1 and 2 both take
  // one byte a row. The last case gives the corners in reverse and must match the first.
  for (const Case& c : std::vector<Case>{{0, 0, 8, 8, 4 + 9 * 5},
                                         {9, 0, 17, 8, 4 + 9 * 5},
                                         {0, 0, 0, 0, 5},
                                         {0, 0, 1, 0, 5},
                                         {0, 0, 639, 479, 4 + 480 * 320},
                                         {17, 8, 9, 0, 4 + 9 * 5}}) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.bytes)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

void PaintNoise(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    // The result stays between 0 and 15 only for coordinates that are not negative, because %
    // keeps the sign in C++.
    for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 5 + y * 11 + x * y) % 16);
  }
}

TEST_F(GraphicsTest, GetImageAndCopyPutRoundTripAnOddSizedBlock) {
  PaintNoise(0, 0, 639, 479);
  // 13 by 7 pixels: the odd width leaves half of the last byte in each row unused, and the block
  // takes 4 + 7 * 7 = 53 bytes. GetImage gets only a pointer, so the caller has to size the buffer
  // with ImageSize for the same corners.
  std::vector<uint8_t> block(ImageSize(100, 50, 112, 56));
  GetImage(100, 50, 112, 56, block.data());
  std::vector<uint8_t> original;
  // A PointSet is walked column by column. The block put back is read through an equally shaped
  // Rect, so the two lists line up pixel for pixel.
  for (const auto& [x, y] : Rect(100, 50, 112, 56)) original.push_back(At(x, y));

  ClearDevice();
  PutImage(300, 200, block.data(), kCopyPut);
  std::vector<uint8_t> put;
  for (const auto& [x, y] : Rect(300, 200, 312, 206)) put.push_back(At(x, y));
  EXPECT_EQ(put, original);
  // The frame was cleared before the put, so this count matches only if nothing was written
  // outside the block.
  EXPECT_EQ(Lit().size(), static_cast<size_t>(std::count_if(original.begin(), original.end(),
                                                            [](uint8_t v) { return v != 0; })));
}

TEST_F(GraphicsTest, BlocksPartlyOffScreenReadZeroAndPutClipped) {
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 479);
  std::vector<uint8_t> block(ImageSize(-3, -2, 4, 5));
  GetImage(-3, -2, 4, 5, block.data());
  ClearDevice();
  SetFillStyle(kSolidFill, 9);
  Bar(200, 200, 220, 220);
  PutImage(200, 200, block.data(), kCopyPut);
  for (const auto& [x, y] : Rect(200, 200, 207, 207)) {
    // The 8 by 8 block began at (-3, -2), so screen pixel (0, 0) sits in its column 3 and row 2
    // and lands at (203, 202). The part read from outside the screen is stored as 0, and a copying
    // put writes those zeros over the colour 9.
    EXPECT_EQ(At(x, y), (x >= 203 && y >= 202) ? 7 : 0) << x << "," << y;
  }
  EXPECT_EQ(At(208, 200), 9);

  // Put across every edge: only the on-screen part lands.
  ClearDevice();
  std::vector<uint8_t> solid(ImageSize(0, 0, 9, 9));
  SetFillStyle(kSolidFill, 5);
  Bar(0, 0, 9, 9);
  GetImage(0, 0, 9, 9, solid.data());
  ClearDevice();
  // Only a 5 by 5 corner of each of the first two puts is visible. Rows that ran past the right
  // edge would come out at the left of the next row, and the exact comparison below would catch
  // them.
  PutImage(635, 475, solid.data(), kCopyPut);
  PutImage(-5, -5, solid.data(), kCopyPut);
  PutImage(-30000, 100, solid.data(), kCopyPut);
  PutImage(100, 30000, solid.data(), kCopyPut);
  PointSet expected = Rect(635, 475, 639, 479);
  for (const auto& p : Rect(0, 0, 4, 4)) expected.insert(p);
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, XorPutTwiceRestoresTheScreenExactly) {
  PaintNoise(0, 0, 639, 479);
  std::vector<uint8_t> block(ImageSize(10, 10, 40, 25));
  GetImage(10, 10, 40, 25, block.data());
  PaintNoise(0, 0, 200, 100);
  for (int y = 0; y < 100; ++y) {
    // Adding the column number to the colour keeps the background from being simply the noise the
    // block was taken from.
    for (int x = 0; x < 200; ++x) PutPixel(x, y, (At(x, y) + x) % 16);
  }
  const Frame before = CurrentFrame();
  // One position wholly inside, one cut at the right and bottom, one cut at the left and top.
  // Clipping must choose the same pixels both times, or the second put could not undo the first.
  for (const Point& at : std::vector<Point>{{50, 60}, {625, 470}, {-7, -3}}) {
    PutImage(at.first, at.second, block.data(), kXorPut);
    // Makes sure the first put did something, since otherwise the restored frame would prove
    // nothing.
    EXPECT_NE(CurrentFrame().pixels, before.pixels);
    PutImage(at.first, at.second, block.data(), kXorPut);
    EXPECT_EQ(CurrentFrame().pixels, before.pixels) << at.first << "," << at.second;
  }
}

TEST_F(GraphicsTest, OtherPutModesCombineTheBlockWithTheScreen) {
  PutPixel(0, 0, 0b1100);
  std::vector<uint8_t> block(ImageSize(0, 0, 0, 0));
  GetImage(0, 0, 0, 0, block.data());
  struct Case {
    int mode;
    int expected;
  };
  // Block 1100 and screen 1010 hold all four pairs of bits, so the modes give different results:
  // copy 1100, xor 0110, or 1110, and 1000, and for mode 4 the inverted block 0011, kept to four
  // bits.
  for (const Case& c : std::vector<Case>{
           {kCopyPut, 0b1100}, {kXorPut, 0b1100 ^ 0b1010}, {2, 0b1110}, {3, 0b1000}, {4, 0b0011}}) {
    // The target is set again before each mode, because the previous put has overwritten it.
    PutPixel(5, 5, 0b1010);
    PutImage(5, 5, block.data(), c.mode);
    EXPECT_EQ(At(5, 5), c.expected) << "mode " << c.mode;
  }
}

TEST_F(GraphicsTest, MoleculePictureIsCapturedAndRemovedByXor) {
  // How the gas draws its molecules: a red ring filled black, saved, then wiped by an xor put.
  SetLineStyle(kSolidLine, 0, kNormWidth);
  SetColor(4);
  Circle(4, 4, 4);
  // The fill uses index 15, which is black only once the palette maps entry 15 to 0. The fixture
  // leaves the palette alone, but the frame holds indices, so the checks do not depend on it.
  SetFillStyle(kSolidFill, 15);
  FloodFill(4, 4, 4);
  EXPECT_EQ(At(4, 4), 15);
  EXPECT_EQ(At(4, 0), 4);
  EXPECT_EQ(At(0, 0), 0);
  std::vector<uint8_t> picture(ImageSize(0, 0, 8, 8));
  // A circle of radius 4 around (4, 4) spans 0 to 8 both ways, so the block is 9 by 9 and takes 4
  // + 9 * 5 = 49 bytes.
  ASSERT_EQ(picture.size(), 49u);
  GetImage(0, 0, 8, 8, picture.data());
  // Putting the block back on its own pixels xors each value with itself, which leaves 0
  // everywhere.
  PutImage(0, 0, picture.data(), kXorPut);
  EXPECT_TRUE(Lit().empty());
  PutImage(100, 50, picture.data(), kCopyPut);
  EXPECT_EQ(At(104, 54), 15);
  EXPECT_EQ(At(104, 50), 4);
}

// --- Pixels -------------------------------------------------------------------------------------

TEST_F(GraphicsTest, PixelsOutsideTheScreenReadZeroAndAreNeverWritten) {
  PutPixel(639, 479, 8);
  EXPECT_EQ(GetPixel(639, 479), 8);
  // Coordinates have to be checked before an index is computed: with rows stored one after
  // another, (640, 0) would land on (0, 1) and (-1, 0) before the first pixel. The final
  // comparison shows that no such write happened.
  for (const Point& p : std::vector<Point>{{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-30000, 30000}}) {
    PutPixel(p.first, p.second, 9);
    EXPECT_EQ(GetPixel(p.first, p.second), 0);
  }
  EXPECT_EQ(Lit(), (PointSet{{639, 479}}));
}

// --- Text ---------------------------------------------------------------------------------------

TEST_F(GraphicsTest, OutTextAdvancesTheCurrentPositionOnlyWhenLeftJustified) {
  for (const int font : {kDefaultFont, kSmallFont}) {
    SetTextStyle(font, 0, font == kDefaultFont ? 2 : 5);
    SetTextJustify(kLeftText, kBottomText);
    MoveTo(10, 50);
    OutText("AB");
    EXPECT_EQ(GetX(), 10 + TextWidth("AB"));
    EXPECT_EQ(GetY(), 50);
    SetTextJustify(kCenterText, kCenterText);
    MoveTo(300, 100);
    // Centred text has no natural end to continue from, so the position stays. OutTextXY further
    // down leaves it alone even when the text is left-justified.
    OutText("AB");
    EXPECT_EQ(GetX(), 300);
    EXPECT_EQ(GetY(), 100);
    SetTextJustify(kLeftText, kBottomText);
    OutTextXY(20, 200, "AB");
    EXPECT_EQ(GetX(), 300);
  }
  EXPECT_FALSE(Lit().empty());
}

TEST_F(GraphicsTest, BitmapTextScalesEachGlyphBitToABlock) {
  SetTextStyle(kDefaultFont, 0, 2);
  SetTextJustify(kLeftText, kTopText);
  SetColor(14);
  OutTextXY(100, 60, "Hi");
  PointSet expected;
  for (int i = 0; i < 2; ++i) {
    const uint8_t* glyph = fonts::BitmapGlyph(static_cast<unsigned char>("Hi"[i]));
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if ((glyph[row] >> (7 - bit)) & 1) {
          for (const auto& p :
               Rect(100 + 16 * i + 2 * bit, 60 + 2 * row, 101 + 16 * i + 2 * bit, 61 + 2 * row)) {
            expected.insert(p);
          }
        }
      }
    }
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Lit(), expected);
  EXPECT_EQ(CountOf(14), static_cast<int>(expected.size()));
}

// The same text drawn with each justification is the left/top (or left/bottom) drawing moved by
// the offsets the justification promises.
TEST_F(GraphicsTest, JustificationMovesTextByItsWidthAndHeight) {
  const std::string text = "Hello0";
  for (const int font : {kDefaultFont, kTriplexFont, kSmallFont, kSansSerifFont}) {
    SCOPED_TRACE(::testing::Message() << "font " << font);
    const int size = font == kDefaultFont ? 2 : 4;
    SetTextStyle(font, 0, size);
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    // Each kind of font is measured from its natural anchor: the top of the cell for bitmap
    // glyphs, the baseline for stroked ones.
    const int reference_vert = font == kDefaultFont ? kTopText : kBottomText;
    ClearDevice();
    SetTextJustify(kLeftText, reference_vert);
    OutTextXY(300, 240, text);
    const PointSet reference = Lit();
    ASSERT_FALSE(reference.empty());

    struct Case {
      int horiz, vert, dx, dy;
    };
    // The halving rounds down, and right-justified text ends on the given column, hence the + 1.
    // In the bitmap font at size 2 the six characters are 96 wide, so the offsets are -48 and -95.
    std::vector<Case> cases = {{kCenterText, reference_vert, -(w / 2), 0},
                               {kRightText, reference_vert, -w + 1, 0}};
    if (font == kDefaultFont) {
      // The bitmap cell is 8 * size high, so at size 2 bottom justification lifts the text by 15
      // to put its last row on the given y, and centring lifts it by 8.
      cases.push_back({kLeftText, kBottomText, 0, -(8 * size - 1)});
      cases.push_back({kLeftText, kCenterText, 0, -4 * size});
    } else {
      // The reference stands on its baseline, so both offsets point down. Top justification uses
      // the full text height, but centring uses half the height of the capitals, which ignores
      // descenders.
      cases.push_back({kLeftText, kTopText, 0, h - 1});
      cases.push_back({kLeftText, kCenterText, 0, platform::fonts::CapHeight(font, size) / 2});
    }
    for (const Case& c : cases) {
      ClearDevice();
      SetTextJustify(c.horiz, c.vert);
      OutTextXY(300, 240, text);
      EXPECT_EQ(Lit(), Translated(reference, c.dx, c.dy)) << c.horiz << "," << c.vert;
    }
  }
}

TEST_F(GraphicsTest, StrokedTextSitsOnItsBaselineInTheDrawingColour) {
  SetTextStyle(kSansSerifFont, 0, 2);
  SetTextJustify(kLeftText, kBottomText);
  SetColor(13);
  SetLineStyle(3, 0, kThickWidth);  // text ignores the line settings
  SetWriteMode(kXorPut);            // and the write mode
  OutTextXY(100, 200, "H");
  const PointSet lit = Lit();
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(CountOf(13), static_cast<int>(lit.size()));
  int lowest = 0;
  // Rows grow downwards, so the highest point is the smallest y. The start values lie at or beyond
  // the opposite ends, so the first lit pixel replaces them.
  int highest = kScreenHeight;
  for (const auto& [x, y] : lit) {
    lowest = std::max(lowest, y);
    highest = std::min(highest, y);
  }
  EXPECT_NEAR(lowest, 200, 1);
  EXPECT_NEAR(200 - highest + 1, platform::fonts::CapHeight(kSansSerifFont, 2), 2);
  OutTextXY(100, 200, "H");  // drawn again by copying, not flipped away
  EXPECT_EQ(Lit(), lit);
}

// --- Settings, colours and errors ---------------------------------------------------------------

TEST_F(GraphicsTest, InitGraphAndSetGraphModeResetEveryDefault) {
  // Both entry points go through the same checks, so a default restored by one and forgotten by
  // the other shows up under its name.
  const std::vector<std::pair<const char*, std::function<void()>>> resets = {
      {"InitGraph",
       [] {
         int driver = 0;
         int mode = 1;
         InitGraph(&driver, &mode, "");
       }},
      {"SetGraphMode", [] { SetGraphMode(2); }},
  };
  for (const auto& [name, reset] : resets) {
    SCOPED_TRACE(name);
    // The settings are moved away from their defaults first, so a reset that skips one of them
    // fails below.
    SetColor(3);
    SetLineStyle(2, 0, kThickWidth);
    SetFillStyle(5, 6);
    SetTextStyle(2, 1, 5);
    SetTextJustify(kCenterText, kCenterText);
    SetWriteMode(kXorPut);
    SetPalette(0, 15);
    MoveTo(5, 5);
    PutPixel(1, 1, 3);
    reset();
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(GetBkColor(), 0);
    EXPECT_EQ(GetLineSettings().style, kSolidLine);
    EXPECT_EQ(GetLineSettings().thickness, kNormWidth);
    EXPECT_EQ(GetFillSettings().pattern, kSolidFill);
    EXPECT_EQ(GetFillSettings().color, 15);
    const TextSettings text = GetTextSettings();
    EXPECT_EQ(text.font, kDefaultFont);
    EXPECT_EQ(text.direction, 0);
    EXPECT_EQ(text.size, 1);
    EXPECT_EQ(text.horiz, kLeftText);
    EXPECT_EQ(text.vert, kTopText);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    EXPECT_EQ(CurrentFrame().colors[0], (Rgb{0, 0, 0}));
    EXPECT_TRUE(Lit().empty());
    Line(0, 0, 5, 0);
    // If xor mode had survived the reset, the second line would erase the first and the pixel
    // below would read 0.
    Line(0, 0, 5, 0);  // copy mode again: the line stays
    EXPECT_EQ(At(5, 0), 15);
    ClearDevice();
  }
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
}

// Behaves as the headless device except that it refuses to open a display, which makes InitGraph
// fail.
class NoScreenDevice : public headless::HeadlessDevice {
 public:
  bool OpenDisplay(const Frame*) override { return false; }
};

// Does not use the fixture, whose SetUp would start the graphics successfully on another device.
TEST(GraphicsSetUp, ADeviceWithoutAScreenShowsInGraphResult) {
  NoScreenDevice device;
  InstallDevice(&device);
  int driver = 0;
  int mode = 1;
  InitGraph(&driver, &mode, "");
  EXPECT_EQ(GraphResult(), grNotDetected);
  // Reading the result clears it, so one failure is reported once.
  EXPECT_EQ(GraphResult(), grOk);
}

TEST(GraphicsSetUp, RegistrationAcceptsTheCompiledInDriverAndFonts) {
  EXPECT_GE(RegisterBGIdriver(), 0);
  for (const int font : {kSansSerifFont, kSmallFont, kTriplexFont})
    EXPECT_GE(RegisterBGIfont(font), 0);
  EXPECT_EQ(GraphResult(), grOk);
  // Numbers that are not loadable fonts give a negative return value and also set the graphics
  // error, which the successful registrations above must not do.
  EXPECT_LT(RegisterBGIfont(0), 0);
  EXPECT_LT(RegisterBGIfont(4), 0);
  EXPECT_EQ(GraphResult(), grError);
}

TEST(GraphicsColours, EgaValuesGiveTheirColours) {
  struct Case {
    int value;
    Rgb rgb;
  };
  // The lowest three bits add 170 to blue, green and red, and the next three add 85 in the same
  // order. 20 is binary 010100: red 170 and green 85, a brown. 15 is 001111: all three at 170 plus
  // 85 on blue, a pale blue.
  for (const Case& c : std::vector<Case>{{0, {0, 0, 0}},
                                         {1, {0, 0, 170}},
                                         {4, {170, 0, 0}},
                                         {15, {170, 170, 255}},
                                         {20, {170, 85, 0}},
                                         {56, {85, 85, 85}},
                                         {7, {170, 170, 170}},
                                         {63, {255, 255, 255}},
                                         {0b100000, {85, 0, 0}},
                                         {0b010000, {0, 85, 0}}}) {
    EXPECT_EQ(EgaColor(c.value), c.rgb) << "value " << c.value;
  }
}

TEST_F(GraphicsTest, ThePaletteAfterSetUpShowsPaleBackgroundAndBlackWhite) {
  SetColor(15);
  SetBkColor(0);
  // Entry 0 takes the EGA value 15, the pale blue, and entry 15 takes 0, black. The other fourteen
  // entries of the table below are the ones the mode starts with.
  SetPalette(0, 15);
  SetPalette(15, 0);
  EXPECT_EQ(GraphResult(), grOk);
  const std::array<Rgb, 16> shown = {{{170, 170, 255},
                                      {0, 0, 170},
                                      {0, 170, 0},
                                      {0, 170, 170},
                                      {170, 0, 0},
                                      {170, 0, 170},
                                      {170, 85, 0},
                                      {170, 170, 170},
                                      {85, 85, 85},
                                      {85, 85, 255},
                                      {85, 255, 85},
                                      {85, 255, 255},
                                      {255, 85, 85},
                                      {255, 85, 255},
                                      {255, 255, 85},
                                      {0, 0, 0}}};
  EXPECT_EQ(CurrentFrame().colors, shown);
  EXPECT_EQ(GetBkColor(), 0);

  ClearDevice();
  SetTextStyle(kDefaultFont, 0, 2);
  OutTextXY(0, 0, "I");
  const std::vector<uint8_t> rgb = device_.SnapshotRgb();
  ASSERT_EQ(rgb.size(), 3u * kScreenWidth * kScreenHeight);
  const auto shown_at = [&](int x, int y) {
    // Three bytes per pixel in row order: (639, 479) starts at 3 * 307199 = 921597, the last
    // triple in the buffer.
    const size_t i = 3 * (static_cast<size_t>(y) * kScreenWidth + x);
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(shown_at(639, 479), (Rgb{170, 170, 255}));
  // The text was drawn with index 15, so its pixels must come out black. This shows that the
  // snapshot takes its colours from the changed palette.
  const Point ink = *Lit().begin();
  EXPECT_EQ(shown_at(ink.first, ink.second), (Rgb{0, 0, 0}));
}

TEST_F(GraphicsTest, BackgroundColourFollowsSetBkColorAndPaletteEntryZero) {
  SetBkColor(3);
  EXPECT_EQ(GetBkColor(), 3);
  EXPECT_EQ(CurrentFrame().colors[0], EgaColor(3));
  EXPECT_EQ(CountOf(0), kScreenWidth * kScreenHeight);  // the pixels keep index 0
  // Writing entry 0 directly replaces the colour that SetBkColor put there, and the reported
  // background number returns to 0. Changing another entry, as below, does not affect it.
  SetPalette(0, 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(CurrentFrame().colors[0], EgaColor(15));
  SetPalette(4, 9);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(CurrentFrame().colors[4], EgaColor(9));
}

// A setting out of range leaves every setting as it was and is reported once.
TEST_F(GraphicsTest, BadArgumentsChangeNothingAndAreReportedOnce) {
  // Values different from the defaults, so a rejected call that fell back to defaults would be
  // noticed just as one that stored the bad value.
  SetColor(3);
  SetLineStyle(4, 0x1234, kThickWidth);
  SetFillPattern(kChecker, 6);
  SetTextStyle(kSmallFont, 0, 5);
  SetTextJustify(kCenterText, kTopText);
  SetPalette(2, 33);
  ASSERT_EQ(GraphResult(), grOk);
  // Flattens the readable settings and the palette into one list, so a single comparison covers
  // them. A colour is packed as one number with a byte for each channel.
  const auto snapshot = [] {
    const LineSettings line = GetLineSettings();
    const FillSettings fill = GetFillSettings();
    const TextSettings text = GetTextSettings();
    const FillPattern pattern = GetFillPattern();
    std::vector<long> values = {GetColor(),     GetBkColor(), line.style, line.pattern,
                                line.thickness, fill.pattern, fill.color, text.font,
                                text.direction, text.size,    text.horiz, text.vert};
    values.insert(values.end(), pattern.begin(), pattern.end());
    for (const Rgb& c : CurrentFrame().colors) values.push_back(c.r << 16 | c.g << 8 | c.b);
    return values;
  };
  const auto before = snapshot();
  const FillPattern other = {1, 2, 3, 4, 5, 6, 7, 8};
  // Mostly values one step outside the allowed range, such as 16 for a colour index or 64 for an
  // EGA value. Where a call takes several arguments the others are valid, so only the bad one can
  // cause the refusal.
  const std::vector<std::pair<const char*, std::function<void()>>> bad = {
      {"SetColor(-1)", [] { SetColor(-1); }},
      {"SetColor(16)", [] { SetColor(16); }},
      {"SetBkColor(16)", [] { SetBkColor(16); }},
      {"SetPalette(16, 1)", [] { SetPalette(16, 1); }},
      {"SetPalette(1, 64)", [] { SetPalette(1, 64); }},
      {"SetPalette(1, -1)", [] { SetPalette(1, -1); }},
      {"SetLineStyle(5, 0, 1)", [] { SetLineStyle(5, 0, 1); }},
      {"SetLineStyle(0, 0, 2)", [] { SetLineStyle(0, 0, 2); }},
      {"SetFillStyle(12, 1)", [] { SetFillStyle(12, 1); }},
      {"SetFillStyle(-1, 1)", [] { SetFillStyle(-1, 1); }},
      {"SetFillStyle(1, 16)", [] { SetFillStyle(1, 16); }},
      {"SetFillPattern(other, 16)", [&other] { SetFillPattern(other, 16); }},
      {"SetTextStyle(4, 0, 1)", [] { SetTextStyle(4, 0, 1); }},
      {"SetTextStyle(0, 2, 1)", [] { SetTextStyle(0, 2, 1); }},
      {"SetTextStyle(0, 0, 0)", [] { SetTextStyle(0, 0, 0); }},
      {"SetTextStyle(0, 0, 11)", [] { SetTextStyle(0, 0, 11); }},
      {"SetTextJustify(3, 0)", [] { SetTextJustify(3, 0); }},
      {"SetTextJustify(0, -1)", [] { SetTextJustify(0, -1); }},
      {"SetWriteMode(2)", [] { SetWriteMode(2); }},
      {"SetGraphMode(3)", [] { SetGraphMode(3); }},
  };
  for (const auto& [name, call] : bad) {
    call();
    EXPECT_EQ(GraphResult(), grError) << name;
    // The second read must be clean. It also keeps an error from one case from being taken for the
    // next one's.
    EXPECT_EQ(GraphResult(), grOk) << name;
    EXPECT_EQ(snapshot(), before) << name;
  }
  // Mode 5 is one past the last put mode. The temporary vector lives until the end of the whole
  // statement, so its data stays valid during the call.
  PutImage(0, 0, std::vector<uint8_t>(ImageSize(0, 0, 0, 0)).data(), 5);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
