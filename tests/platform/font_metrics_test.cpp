// Font metrics and strokes: the widths that the pages' fixed coordinates rely on, the bounds
// that keep text on the screen and inside its boxes, and the agreement between what the fonts
// measure and what they draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/fonts.h"

namespace {

using platform::fonts::BitmapGlyph;
using platform::fonts::CapHeight;
using platform::fonts::DrawStrokes;
using platform::fonts::TextHeight;
using platform::fonts::TextWidth;

constexpr int kBitmap = 0;
constexpr int kTriplex = 1;
constexpr int kSmall = 2;
constexpr int kSans = 3;
constexpr int kScreenWidth = 640;

struct Segment {
  int x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

void PrintTo(const Segment& s, std::ostream* os) {
  *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

std::vector<Segment> Strokes(int font, int size, int x, int baseline, std::string_view text) {
  std::vector<Segment> segments;
  DrawStrokes(
      font, size, x, baseline, text,
      [](void* context, int x1, int y1, int x2, int y2) {
        static_cast<std::vector<Segment>*>(context)->push_back({x1, y1, x2, y2});
      },
      &segments);
  return segments;
}

struct Extent {
  int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN;
};

Extent ExtentOf(const std::vector<Segment>& segments) {
  Extent e;
  for (const Segment& s : segments) {
    e.min_x = std::min({e.min_x, s.x1, s.x2});
    e.max_x = std::max({e.max_x, s.x1, s.x2});
    e.min_y = std::min({e.min_y, s.y1, s.y2});
    e.max_y = std::max({e.max_y, s.y1, s.y2});
  }
  return e;
}

// Pixels the segments would light when drawn one pixel wide.
std::set<std::pair<int, int>> Rasterise(const std::vector<Segment>& segments) {
  std::set<std::pair<int, int>> pixels;
  for (const Segment& s : segments) {
    const int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    for (int i = 0; i <= steps; ++i) {
      const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
      pixels.insert({static_cast<int>(std::lround(s.x1 + t * (s.x2 - s.x1))),
                     static_cast<int>(std::lround(s.y1 + t * (s.y2 - s.y1)))});
    }
  }
  return pixels;
}

// Text that the pages continue with a separately drawn piece (an exponent, a subscript, the
// next line's indent) at a fixed pixel: where it ends must match that pixel.
TEST(FontMetrics, TextEndsWhereThePagesContinueIt) {
  struct Case {
    int font, size;
    const char* text;
    int x, ends_at;
  };
  // Bold text is the same text drawn twice, one pixel apart: its width is the plain width.
  const Case cases[] = {
      {kSmall, 6, "           ", 10, 118},
      {kSmall, 6, "For H", 10, 59},
      {kSmall, 6, "For H O  vapor: a = 5.468 atm.liter", 10, 341},
      {kSmall, 6, "For H O  vapor: a = 5.468 atm.liter /mole", 10, 399},
      {kSmall, 6, "(P + a n", 100, 178},
      {kSmall, 6, "(P + a n / V", 100, 219},
      {kSmall, 6, "          = 0.00096  C", 10, 226},
      {kSans, 1, "(P + a n", 5, 85},
      {kSans, 1, "(P + a n  / V", 5, 134},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.x + TextWidth(c.font, c.size, c.text), c.ends_at, 4)
        << "font " << c.font << " size " << c.size << " \"" << c.text << "\"";
  }
}

TEST(FontMetrics, LongestLinesFitTheScreen) {
  struct Case {
    int font, size;
    const char* text;
    int x;
  };
  const Case body_lines[] = {
      {kSmall, 6, "gasoline pumped from a cool underground tank at the temperature", 10},
      {kSmall, 6, "Also see the ''SECOND LAW''  and ''STATISTICAL MECHANICS'' sections", 10},
      {kSmall, 5, "where  P = atm.,  V = liters,  n = # of moles,   R = 0.08231 atm.liter/mole K",
       14},
  };
  for (const Case& c : body_lines) {
    EXPECT_LE(c.x + TextWidth(c.font, c.size, c.text), kScreenWidth) << c.text;
  }

  const char* title = "PHYSICS & CHEMISTRY IDEAL GAS LAWS";
  const int title_width = TextWidth(kTriplex, 4, title);
  const int title_left = 317 - title_width / 2;
  EXPECT_GE(title_left, 0);
  EXPECT_LE(title_left + title_width, kScreenWidth);
}

TEST(FontMetrics, LongestMenuCaptionLeavesRoomInItsBox) {
  constexpr int kBoxWidth = 511;
  constexpr int kMarginEachSide = 20;
  EXPECT_LE(TextWidth(kTriplex, 1, "3. THERMODYNAMIC  VARIABLES  AND  PROCESSES"),
            kBoxWidth - 2 * kMarginEachSide);
}

// The answer panel stacks five boxes of four line heights each, 5 pixels apart, from y = 60;
// they must end above the explanation frame at y = 325.
TEST(FontMetrics, AnswerBoxesEndAboveTheExplanationFrame) {
  const int line_height = TextHeight(kSmall, 5);
  EXPECT_LE(line_height, 12);
  EXPECT_LT(60 + 5 * 4 * line_height + 4 * 5, 325);
}

// Capitals, the height layouts see, and descenders of the sizes whose pages are tight. Lines of
// the small font at size 5 set 13 pixels apart (the Maxwell figures) keep a blank row between a
// descender and the next line's capitals; a line placed one TextHeight of sans-serif size 1
// under a 3-pixel frame line (the worked solution's "WRONG") keeps a blank row under it.
TEST(FontMetrics, HeightsOfTheBodySizes) {
  struct Case {
    int font, size, capitals, height, descender;
  };
  const Case cases[] = {
      {kSmall, 5, 9, 11, 2},
      {kSmall, 6, 12, 14, 3},
      {kSans, 1, 12, 15, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "font " << c.font << " size " << c.size);
    EXPECT_EQ(CapHeight(c.font, c.size), c.capitals);
    EXPECT_EQ(TextHeight(c.font, c.size), c.height);
    const Extent p = ExtentOf(Strokes(c.font, c.size, 0, 100, "p"));
    EXPECT_EQ(p.max_y - 100, c.descender);
  }
  EXPECT_LT(CapHeight(kSmall, 5) + 2 + 1, 13) << "descender meets the next figure line";
  EXPECT_GE(TextHeight(kSans, 1) - CapHeight(kSans, 1), 3) << "no blank row under a frame line";
}

// The help box draws four arrows (length 14, head half-width 4, three pixels thick) into the
// blanks of its keys line; at least three blank columns must part each arrow from the text, or
// an arrow reads as one glyph with the comma or dash beside it.
TEST(FontMetrics, HelpBoxArrowsFallInTheBlanksOfTheKeysLine) {
  constexpr int kClearance = 3;
  const char* keys = "Keys  ,  ,  ,   - to select button.";
  const int x0 = 319 - TextWidth(kSmall, 6, keys) / 2;
  struct Columns {
    const char* arrow;
    int first, last;
  };
  const Columns arrows[] = {
      {"down", x0 + 50 - 4 - 1, x0 + 50 + 4 + 1},
      {"left", x0 + 71, x0 + 85},
      {"up", x0 + 110 - 4 - 1, x0 + 110 + 4 + 1},
      {"right", x0 + 135, x0 + 149},
  };
  const std::vector<Segment> text = Strokes(kSmall, 6, x0, 240, keys);
  ASSERT_FALSE(text.empty());
  for (const Columns& a : arrows) {
    for (const Segment& s : text) {
      const bool clear =
          std::max(s.x1, s.x2) < a.first - kClearance || std::min(s.x1, s.x2) > a.last + kClearance;
      EXPECT_TRUE(clear) << a.arrow << " arrow at columns " << a.first << ".." << a.last
                         << " is near a stroke from x " << s.x1 << " to " << s.x2;
    }
  }
}

TEST(FontMetrics, BitmapFontCellsAreEightTimesTheSize) {
  for (int size : {1, 2, 3, 10}) {
    EXPECT_EQ(TextWidth(kBitmap, size, "Escape"), 6 * 8 * size);
    EXPECT_EQ(TextHeight(kBitmap, size), 8 * size);
  }
  EXPECT_EQ(TextWidth(kBitmap, 2, ""), 0);
}

// Capitals stand on the baseline and reach their height above it; what TextHeight reports is never
// less.
TEST(FontStrokes, CapitalIStandsOnTheBaselineAndReachesTheCapitalHeight) {
  constexpr int kBaseline = 200;
  for (int font : {kTriplex, kSmall, kSans}) {
    for (int size : {1, 4, 6, 10}) {
      const Extent e = ExtentOf(Strokes(font, size, 50, kBaseline, "I"));
      const int height = CapHeight(font, size);
      EXPECT_EQ(e.max_y, kBaseline) << "font " << font << " size " << size;
      EXPECT_NEAR(e.min_y, kBaseline - height, 1) << "font " << font << " size " << size;
      EXPECT_GE(e.min_x, 50) << "font " << font << " size " << size;
      EXPECT_LT(e.max_x, 50 + TextWidth(font, size, "I")) << "font " << font << " size " << size;
      EXPECT_GE(TextHeight(font, size), height) << "font " << font << " size " << size;
    }
  }
}

// Text drawn as one string starts with exactly the strokes of its first part drawn alone; the
// rest follows from the first part's width, within the rounding of one pixel across, and the
// widths add up within that pixel too.
TEST(FontStrokes, PiecesDrawnAfterAPrefixStartAtThePrefixWidth) {
  struct Case {
    int font, size;
    const char* prefix;
    const char* rest;
  };
  const Case cases[] = {
      {kSmall, 6, "A", "B"},
      {kSmall, 6, "For H", "2O vapor"},
      {kSmall, 5, "where  P = atm.,", "  V = liters"},
      {kSans, 1, "(P + a n", "2 / V"},
      {kSans, 2, "W", "ij,k"},
      {kTriplex, 4, "PHYSICS & ", "CHEMISTRY"},
      {kTriplex, 1, "3. ", "THERMODYNAMIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + "|" + c.rest);
    const std::vector<Segment> whole =
        Strokes(c.font, c.size, 30, 100, std::string(c.prefix) + c.rest);
    const std::vector<Segment> prefix = Strokes(c.font, c.size, 30, 100, c.prefix);
    const int prefix_width = TextWidth(c.font, c.size, c.prefix);
    const std::vector<Segment> rest = Strokes(c.font, c.size, 30 + prefix_width, 100, c.rest);
    ASSERT_EQ(whole.size(), prefix.size() + rest.size());
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), whole.begin()));
    for (size_t i = 0; i < rest.size(); ++i) {
      const Segment& w = whole[prefix.size() + i];
      EXPECT_NEAR(w.x1, rest[i].x1, 1);
      EXPECT_NEAR(w.x2, rest[i].x2, 1);
      EXPECT_EQ(w.y1, rest[i].y1);
      EXPECT_EQ(w.y2, rest[i].y2);
    }
    EXPECT_NEAR(TextWidth(c.font, c.size, std::string(c.prefix) + c.rest),
                prefix_width + TextWidth(c.font, c.size, c.rest), 1);
  }
}

// An L drawn upright and unmirrored has its ink on the left and along the bottom.
TEST(FontStrokes, GlyphsAreUprightAndUnmirrored) {
  for (int font : {kTriplex, kSmall, kSans}) {
    const int width = TextWidth(font, 10, "L");
    const int height = TextHeight(font, 10);
    int top_right = 0, bottom_right = 0, left = 0, right = 0;
    for (const auto& [x, y] : Rasterise(Strokes(font, 10, 0, height, "L"))) {
      const bool is_right = x >= width / 2;
      (is_right ? right : left)++;
      if (is_right) (y < height / 2 ? top_right : bottom_right)++;
    }
    EXPECT_GT(bottom_right, 4 * top_right) << "font " << font;
    EXPECT_GT(left, right) << "font " << font;
  }
}

// The sans-serif font draws 131 as a capital delta (a triangle on the baseline) and 153 as a
// small beta (a stem that descends below the baseline); other fonts have neither.
TEST(FontStrokes, SansSerifDrawsGreekDeltaAndBeta) {
  constexpr int kBaseline = 100;
  const std::string delta(1, static_cast<char>(131));
  const std::string beta(1, static_cast<char>(153));

  const std::vector<Segment> delta_strokes = Strokes(kSans, 4, 0, kBaseline, delta);
  const Extent d = ExtentOf(delta_strokes);
  ASSERT_FALSE(delta_strokes.empty());
  EXPECT_EQ(d.max_y, kBaseline);
  EXPECT_NEAR(d.min_y, kBaseline - CapHeight(kSans, 4), 1);
  const bool has_base = std::any_of(delta_strokes.begin(), delta_strokes.end(), [&](auto& s) {
    return s.y1 == kBaseline && s.y2 == kBaseline &&
           std::abs(s.x2 - s.x1) > (d.max_x - d.min_x) / 2;
  });
  EXPECT_TRUE(has_base) << "delta has no base line";

  const std::vector<Segment> beta_strokes = Strokes(kSans, 4, 0, kBaseline, beta);
  ASSERT_FALSE(beta_strokes.empty());
  EXPECT_GT(ExtentOf(beta_strokes).max_y, kBaseline + 3) << "beta does not descend";

  EXPECT_GT(TextWidth(kSans, 4, delta), 0);
  EXPECT_GT(TextWidth(kSans, 4, beta), 0);
  EXPECT_TRUE(Strokes(kSmall, 4, 0, kBaseline, delta).empty());
  EXPECT_TRUE(Strokes(kTriplex, 4, 0, kBaseline, beta).empty());
}

// The sans-serif font draws 247 as an approximately-equal sign: as wide as its "=", with a wave
// in place of each of the two lines, one above and one below the middle between them.
TEST(FontStrokes, SansSerifDrawsAnApproximatelyEqualSign) {
  constexpr int kBaseline = 100;
  const std::string approx(1, static_cast<char>(247));
  const std::vector<Segment> strokes = Strokes(kSans, 10, 0, kBaseline, approx);
  ASSERT_FALSE(strokes.empty());
  const Extent a = ExtentOf(strokes);
  const Extent equals = ExtentOf(Strokes(kSans, 10, 0, kBaseline, "="));
  EXPECT_EQ(TextWidth(kSans, 10, approx), TextWidth(kSans, 10, "="));
  EXPECT_NEAR(a.min_x, equals.min_x, 1);
  EXPECT_NEAR(a.max_x, equals.max_x, 1);

  const int middle = (equals.min_y + equals.max_y) / 2;
  std::vector<Segment> upper, lower;
  for (const Segment& s : strokes) {
    ASSERT_FALSE(std::min(s.y1, s.y2) <= middle && std::max(s.y1, s.y2) >= middle)
        << "a stroke crosses the middle";
    (s.y1 < middle ? upper : lower).push_back(s);
  }
  for (const auto& wave : {upper, lower}) {
    ASSERT_GT(wave.size(), 2u);
    const Extent w = ExtentOf(wave);
    EXPECT_GE(w.max_y - w.min_y, 6) << "a wave, not a straight line";
  }
  EXPECT_GE(ExtentOf(lower).min_y - ExtentOf(upper).max_y, 4) << "the waves keep apart";
  EXPECT_TRUE(Strokes(kSmall, 10, 0, kBaseline, approx).empty());
  EXPECT_TRUE(Strokes(kTriplex, 10, 0, kBaseline, approx).empty());
}

// A code without a glyph draws nothing and takes no room, so it cannot shift what follows.
TEST(FontStrokes, CodesWithoutGlyphsDrawNothingAndTakeNoRoom) {
  const std::string odd = std::string("A") + static_cast<char>(200) + '\t' + "B";
  for (int font : {kTriplex, kSmall, kSans}) {
    EXPECT_EQ(TextWidth(font, 6, odd), TextWidth(font, 6, "AB")) << "font " << font;
    EXPECT_EQ(Strokes(font, 6, 10, 50, odd), Strokes(font, 6, 10, 50, "AB")) << "font " << font;
  }
}

TEST(FontMetrics, OutOfRangeFontsAndSizesUseTheNearestValidOne) {
  EXPECT_EQ(TextWidth(7, 4, "Abc"), TextWidth(kSans, 4, "Abc"));
  EXPECT_EQ(TextWidth(-1, 2, "Abc"), TextWidth(kBitmap, 2, "Abc"));
  EXPECT_EQ(TextWidth(kSmall, 0, "Abc"), TextWidth(kSmall, 1, "Abc"));
  EXPECT_EQ(TextHeight(kTriplex, 42), TextHeight(kTriplex, 10));
  EXPECT_EQ(Strokes(kSmall, 11, 0, 50, "Abc"), Strokes(kSmall, 10, 0, 50, "Abc"));
}

// Every printable glyph has ink, no two are alike, and the right column stays blank so that
// neighbouring characters never touch (the underscore alone runs on, to join into a line).
TEST(BitmapFont, PrintableGlyphsAreDistinctAndKeepTheirGap) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 33; c <= 126; ++c) {
    const uint8_t* rows = BitmapGlyph(static_cast<unsigned char>(c));
    const std::vector<uint8_t> glyph(rows, rows + 8);
    EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](uint8_t r) { return r != 0; }))
        << "blank glyph for '" << static_cast<char>(c) << "'";
    EXPECT_TRUE(seen.insert(glyph).second)
        << "duplicate glyph for '" << static_cast<char>(c) << "'";
    if (c != '_') {
      EXPECT_TRUE(std::all_of(glyph.begin(), glyph.end(), [](uint8_t r) { return (r & 1) == 0; }))
          << "'" << static_cast<char>(c) << "' fills the gap column";
    }
  }
}

TEST(BitmapFont, NonPrintableCodesAreBlank) {
  for (int c : {0, 9, 31, 32, 127, 131, 200, 255}) {
    const uint8_t* rows = BitmapGlyph(static_cast<unsigned char>(c));
    EXPECT_TRUE(std::all_of(rows, rows + 8, [](uint8_t r) { return r == 0; })) << "code " << c;
  }
}

// Glyphs stand on row 6; only descenders use the bottom row.
TEST(BitmapFont, OnlyDescendersUseTheBottomRow) {
  const std::string descenders = "gjpqy,;_";
  for (int c = 33; c <= 126; ++c) {
    const bool uses_bottom = BitmapGlyph(static_cast<unsigned char>(c))[7] != 0;
    EXPECT_EQ(uses_bottom, descenders.find(static_cast<char>(c)) != std::string::npos)
        << "'" << static_cast<char>(c) << "'";
  }
}

}  // namespace
