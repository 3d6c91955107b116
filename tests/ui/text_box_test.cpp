// The text box (edges, line counting, rows, bold) and markup text (raised and lowered characters,
// spacing, trailing markers), checked at chosen pixels. Most cases use the 8x8 bitmap font, whose
// every character is 8 pixels wide and high, so the expected places are plain numbers.
#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/markup_text.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/screen.h"

namespace {

using testing_support::ScreenTest;

constexpr int kInk = 14;
constexpr int kFrame = 12;
constexpr int kFill = 8;

// Bitmap font, size 1: character width 8, height 8, so c = 8 and h = 8 for every line.
ui::TextStyle BitmapStyle(int hjustify, int vjustify, bool bold = false) {
  return ui::TextStyle{kInk, platform::kDefaultFont, 1, hjustify, vjustify, bold};
}
const ui::FrameStyle kThinFrame{kFrame, 0, 1, kFill, ui::SolidPattern};

ui::TextLines Lines(const std::vector<std::string>& texts) {
  ui::TextLines lines;
  for (size_t i = 0; i < texts.size(); ++i) lines.Set(static_cast<int>(i) + 1, texts[i]);
  return lines;
}

class TextBoxTest : public ScreenTest {
 protected:
  // The frame's four edges as found on the row and column through (inside_x, inside_y).
  struct Edges {
    int left = -1, right = -1, top = -1, bottom = -1;
  };
  Edges FindEdges(int inside_x, int inside_y) const {
    Edges e;
    for (int x = 0; x < 640; ++x) {
      if (Pixel(x, inside_y) == kFrame) {
        if (e.left < 0) e.left = x;
        e.right = x;
      }
    }
    for (int y = 0; y < 480; ++y) {
      if (Pixel(inside_x, y) == kFrame) {
        if (e.top < 0) e.top = y;
        e.bottom = y;
      }
    }
    return e;
  }
  bool InkInRows(int y1, int y2) const { return AnyPixel(0, y1, 639, y2, kInk); }
};

struct BoxCase {
  const char* name;
  int hjustify, vjustify;
  int left, right, top, bottom;
};

class TextBoxEdgeTest : public TextBoxTest, public ::testing::WithParamInterface<BoxCase> {};

// "ABCD" is the longest line: w = 32, c = 8, h = 8; lines 1-3 filled give n = 4. At (100, 100):
// left x - 2c, centred x - w/2 - 2c, right-justified GetMaxX - 4c - w; width w + 4c;
// top y - h/2 (one h higher for bottom justification), bottom y + n(h + h/4) (+ h for top).
TEST_P(TextBoxEdgeTest, EdgesFollowTheJustification) {
  const BoxCase& c = GetParam();
  ui::DrawTextBox(Lines({"AB", "ABCD", "ABC"}), 100, 100, BitmapStyle(c.hjustify, c.vjustify),
                  kThinFrame);
  const Edges e = FindEdges((c.left + c.right) / 2, c.top + 2);
  EXPECT_EQ(e.left, c.left);
  EXPECT_EQ(e.right, c.right);
  EXPECT_EQ(e.top, c.top);
  EXPECT_EQ(e.bottom, c.bottom);
  EXPECT_EQ(Pixel(c.left + 1, c.top + 1), kFill);
  EXPECT_EQ(Pixel(c.left - 1, c.top + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Justification, TextBoxEdgeTest,
                         ::testing::Values(BoxCase{"LeftBottom", 0, 0, 84, 148, 88, 140},
                                           BoxCase{"CentreCentre", 1, 1, 68, 132, 96, 140},
                                           BoxCase{"RightTop", 2, 2, 575, 639, 96, 148}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           return std::string(info.param.name);
                         });

struct CountCase {
  const char* name;
  std::vector<std::string> lines;
  int n;
};

class TextBoxCountTest : public TextBoxTest, public ::testing::WithParamInterface<CountCase> {};

// Top-justified at y = 100: line j is drawn in rows 100 + 8j .. 107 + 8j, and the box ends at
// 100 + n * 10 + 8.
TEST_P(TextBoxCountTest, CountsLinesUpToTheFirstTwoEmptyOnes) {
  const CountCase& c = GetParam();
  ui::DrawTextBox(Lines(c.lines), 100, 100, BitmapStyle(0, 2), kThinFrame);
  EXPECT_EQ(FindEdges(101, 120).bottom, 100 + c.n * 10 + 8);
  for (int j = 1; j <= 16; ++j) {
    const bool filled = j <= static_cast<int>(c.lines.size()) && !c.lines[j - 1].empty();
    EXPECT_EQ(InkInRows(100 + 8 * j, 107 + 8 * j), filled && j <= c.n) << "line " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counting, TextBoxCountTest,
    ::testing::Values(CountCase{"ThreeFilledKeepOneBlankLine", {"AAA", "BB", "C"}, 4},
                      CountCase{"OneLine", {"Right answer !"}, 2},
                      CountCase{"SingleGapCounts", {"A", "B", "C", "", "E"}, 6},
                      CountCase{
                          "NineFilledReachTen", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 10},
                      CountCase{"LinesAfterTenIgnored",
                                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                 "13", "14", "15", "16"},
                                10},
                      CountCase{"EmptyFirstLineStillCounts", {"", "WIDE LINE", "", ""}, 3}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, FirstOfEquallyLongLinesSetsTheWidth) {
  // In the small font "iiii" is far narrower than "MMMM"; both have four characters.
  const ui::TextStyle small{kInk, platform::kSmallFont, 4, 0, 2, false};
  ui::DrawTextBox(Lines({"iiii", "MMMM"}), 100, 100, small, kThinFrame);
  const int narrow = FindEdges(101, 104).right;
  ui::ClearScreen();
  ui::DrawTextBox(Lines({"MMMM", "iiii"}), 100, 100, small, kThinFrame);
  const int wide = FindEdges(101, 104).right;
  platform::SetTextStyle(platform::kSmallFont, 0, 4);
  const int w_narrow = platform::TextWidth("iiii");
  const int w_wide = platform::TextWidth("MMMM");
  EXPECT_EQ(narrow, 100 - 2 * (w_narrow / 4) + w_narrow + 4 * (w_narrow / 4));
  EXPECT_EQ(wide, 100 - 2 * (w_wide / 4) + w_wide + 4 * (w_wide / 4));
}

TEST_F(TextBoxTest, BoldDrawsEachLineAgainOnePixelLeft) {
  const ui::TextLines lines = Lines({"Hello", "World"});
  ui::DrawTextBox(lines, 100, 100, BitmapStyle(0, 2), kThinFrame);
  const auto plain = Pixels();
  ui::ClearScreen();
  ui::DrawTextBox(lines, 100, 100, BitmapStyle(0, 2, true), kThinFrame);
  const auto bold = Pixels();
  for (int y = 105; y < 130; ++y) {
    for (int x = 90; x < 150; ++x) {
      const bool ink = plain[y * 640 + x] == kInk || plain[y * 640 + x + 1] == kInk;
      ASSERT_EQ(bold[y * 640 + x] == kInk, ink) << x << "," << y;
    }
  }
}

TEST_F(TextBoxTest, AllEmptyListDrawsNothingAndStillFlushesKeys) {
  const auto before = Pixels();
  device.PushKey('x');
  ASSERT_TRUE(platform::KeyPressed());  // reported and left unread: stale
  ui::DrawTextBox(ui::TextLines{}, 100, 100, BitmapStyle(1, 1), kThinFrame);
  EXPECT_EQ(Pixels(), before);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_TRUE(device.Mouse().Visible());
}

// --- Markup text ---

struct Glyph {
  char ch;
  int dx, dy;  // from the text's start, bottom left of the character cell
};

struct MarkupCase {
  const char* name;
  std::string text;
  int spacing;
  std::vector<Glyph> glyphs;
  int end_dx;  // where the current position ends
};

class MarkupTest : public ScreenTest, public ::testing::WithParamInterface<MarkupCase> {};

// The markup drawing must equal its characters drawn one by one at the expected places.
TEST_P(MarkupTest, CharactersLandWhereTheMarkupSays) {
  const MarkupCase& c = GetParam();
  ui::CharSpacing = c.spacing;
  const ui::TextStyle style = BitmapStyle(1, 2);  // its justification must be ignored
  constexpr int x = 200, y = 200;
  ui::DrawMarkupText(c.text, x, y, style);
  const auto drawn = Pixels();
  EXPECT_EQ(platform::GetX(), x + c.end_dx);
  EXPECT_EQ(platform::GetY(), y);
  EXPECT_EQ(platform::GetTextSettings().horiz, platform::kLeftText);
  EXPECT_EQ(platform::GetTextSettings().vert, platform::kBottomText);

  ui::ClearScreen();
  platform::SetColor(kInk);
  platform::SetTextStyle(platform::kDefaultFont, 0, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
  for (const Glyph& g : c.glyphs) platform::OutTextXY(x + g.dx, y + g.dy, std::string(1, g.ch));
  EXPECT_TRUE(drawn == Pixels());
  ui::CharSpacing = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupTest,
    ::testing::Values(
        MarkupCase{
            "Subscript", " T|o=", 1, {{' ', 0, 0}, {'T', 9, 0}, {'o', 18, 6}, {'=', 27, 0}}, 36},
        MarkupCase{"Superscript", "C~2x", 1, {{'C', 0, 0}, {'2', 9, -6}, {'x', 18, 0}}, 27},
        MarkupCase{
            "RaisedBarLowersTheNext", "~|ab", 1, {{'|', 0, -6}, {'a', 9, 6}, {'b', 18, 0}}, 27},
        MarkupCase{"NoSpacing", "V|o", 0, {{'V', 0, 0}, {'o', 8, 6}}, 16},
        MarkupCase{"TrailingLowerDropped", "ab|", 1, {{'a', 0, 0}, {'b', 9, 0}}, 18},
        MarkupCase{"TrailingRaiseDropped", "a~", 1, {{'a', 0, 0}}, 9},
        MarkupCase{"OnlyAMarker", "|", 1, {}, 0},
        MarkupCase{"RaisedBarAtTheEnd", "x~|", 1, {{'x', 0, 0}, {'|', 9, -6}}, 18},
        MarkupCase{"Empty", "", 1, {}, 0}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, BoldMarkupRunsTheWholeTextAgainOnePixelLeft) {
  const std::string text = "DATA: V|o= 12300";
  ui::DrawMarkupText(text, 50, 100, ui::SansText);
  const auto plain = Pixels();
  ui::ClearScreen();
  ui::DrawMarkupText(text, 49, 100, ui::SansText);
  const auto shifted = Pixels();
  ui::ClearScreen();
  ui::DrawMarkupText(text, 50, 100, ui::SansTextBold);
  const auto bold = Pixels();
  for (size_t i = 0; i < bold.size(); ++i) {
    const uint8_t expect = (plain[i] == 15 || shifted[i] == 15) ? 15 : 0;
    ASSERT_EQ(bold[i], expect) << "pixel " << i % 640 << "," << i / 640;
  }
}

TEST_F(ScreenTest, MarkupTextHidesThePointerAndFlushesKeysButItsCoreDoesNot) {
  device.PushKey('x');
  ASSERT_TRUE(platform::KeyPressed());  // reported and left unread: stale
  int64_t polls = device.InputPolls();
  ui::OutMarkupText("V|o", 10, 50, ui::SansText);
  EXPECT_EQ(device.InputPolls(), polls);
  EXPECT_TRUE(platform::KeyPressed()) << "the core keeps the key";
  polls = device.InputPolls();
  ui::DrawMarkupText("V|o", 10, 50, ui::SansText);
  EXPECT_EQ(device.InputPolls(), polls);
  EXPECT_FALSE(platform::KeyPressed()) << "the whole drawing flushes it";
  EXPECT_TRUE(device.Mouse().Visible());
}

TEST(VisibleLength, CountsAllButTheMarkers) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"V|o", 2}, {"~|", 0}, {"1. 295 gallons", 14}, {"C~-~1", 3}, {"||||", 0}};
  for (auto [text, length] : cases) EXPECT_EQ(ui::VisibleLength(text), length) << text;
}

}  // namespace
