// The speed histograms: scale and layout, binning at the edges of bins, bars and their shared
// vertical scale at chosen pixels, the light bars' own scale when no heavy molecule is in a bar,
// and the figures.
#include "maxwell/speed_histogram.h"

#include <gtest/gtest.h>

#include <cmath>

#include "maxwell/gas_engine.h"
#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"

namespace {

using namespace maxwell;

TEST(SpeedHistogramLayout, ScaleAndLayoutForTheMass) {
  const std::pair<int, int> ranges[] = {{1, 1000}, {10, 2081}, {200, 7571}};
  for (const auto& [mass, range] : ranges) {
    InitHistograms(static_cast<int16_t>(mass));
    EXPECT_EQ(SpeedRange, range) << mass;
  }
  EXPECT_EQ(HeavyHistX, 70);
  EXPECT_EQ(LightHistX, 300);
  EXPECT_EQ(HistBaseY, 302);
  EXPECT_EQ(HistHeight, 101);
  EXPECT_EQ(HistWidth, 184);
  const int rights[] = {12, 25, 37, 49, 61, 74, 86, 98, 110, 123, 135, 147, 159, 172, 184};
  for (int k = 1; k <= BinCount; ++k) {
    EXPECT_EQ(BarRight(HeavyHistX, k), 70 + rights[k - 1]) << k;
    EXPECT_EQ(BarRight(LightHistX, k), 300 + rights[k - 1]) << k;
  }
}

TEST(SpeedHistogramLayout, BinsAtTheirEdges) {
  // SpeedRange 1500: bin k holds speeds from 100k - 50 up to below 100k + 50.
  const double f = 15.0 / 1500.0;
  const std::pair<double, int> cases[] = {{0.0, 0},     {49.9, 0},    {50.0, 1},    {149.9, 1},
                                          {150.0, 2},   {1449.9, 14}, {1450.0, 15}, {1549.9, 15},
                                          {1550.0, 16}, {1.0e6, 16}};
  for (const auto& [speed, bin] : cases) EXPECT_EQ(SpeedBin(speed, f), bin) << speed;
}

TEST(SpeedHistogramLayout, TallyCountsInBinsButSumsEveryMolecule) {
  MoleculeSet set;
  set.Count = 4;
  // Speeds 5 (3,4), 100 (-60,80), 1000 (0,-1000) and 3000 (3000,0) on a scale of 1500.
  const int v[4][2] = {{3, 4}, {-60, 80}, {0, -1000}, {3000, 0}};
  for (int i = 1; i <= 4; ++i) {
    set.VX[i] = v[i - 1][0];
    set.VY[i] = v[i - 1][1];
  }
  const SpeedTally tally = TallySpeeds(set, 15.0 / 1500.0);
  EXPECT_EQ(tally.bins[1], 1);
  EXPECT_EQ(tally.bins[10], 1);
  int in_bars = 0;
  for (int k = 1; k <= BinCount; ++k) in_bars += tally.bins[k];
  EXPECT_EQ(in_bars, 2) << "the slowest and the fastest are in no bar";
  EXPECT_DOUBLE_EQ(tally.sum_speed, 5 + 100 + 1000 + 3000);
  EXPECT_DOUBLE_EQ(tally.sum_squares, 25 + 10000 + 1e6 + 9e6);
  EXPECT_EQ(TallySpeeds(set, 0.0).bins[1], 0) << "no scale: no molecule in a bin";
}

TEST(SpeedHistogramLayout, FiguresAreRoundedAndRightAlignedOneBlankClearOfTheEquals) {
  struct Case {
    const char* text;
    double value;
    int width;
    const char* line;
  };
  const Case cases[] = {
      {"Avg. Speed   =", 98.5, 5, "Avg. Speed   =   99"},
      {"Avg. Speed   =", 97.49, 5, "Avg. Speed   =   97"},
      {"Avg. Speed   =", 1234, 5, "Avg. Speed   = 1234"},
      // A number that fills or overflows the field widens it by a blank after the "=".
      {"Avg. Energy =", 74829, 5, "Avg. Energy = 74829"},
      {"Avg. Energy =", 1117325.4, 5, "Avg. Energy = 1117325"},
      {"Heavy mass  =", 10, 4, "Heavy mass  =  10"},
      {"Heavy mass  =", 200, 4, "Heavy mass  = 200"},
  };
  for (const Case& c : cases) EXPECT_EQ(FigureText(c.text, c.value, c.width), c.line);
}

// The histograms drawn from velocities set by hand, on a set-up screen.
class HistogramDrawTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InitGas(10);
    InitHistograms(10);
  }
  // Gives every molecule of the set the speed (speed, 0), the first `count` of them `speed` and
  // the rest `other`.
  static void SetSpeeds(MoleculeSet& set, int count, int speed, int other) {
    for (int i = 1; i <= set.Count; ++i) {
      set.VX[i] = i <= count ? speed : other;
      set.VY[i] = 0;
    }
  }
  // The bar of bin k of the histogram at origin_x: its top row, or 0 when there is none.
  int BarTop(int origin_x, int k) const {
    const int x = BarRight(origin_x, k) - 6;
    if (Pixel(x, HistBaseY - 4) != 7) return 0;
    int y = HistBaseY - 4;
    while (Pixel(x, y - 1) == 7) --y;
    return y;
  }
};

TEST_F(HistogramDrawTest, BarsShareTheHeavyScaleAndAreHeldUnderTheBox) {
  SpeedRange = 1500;
  // Heavy: 10 in bin 3, 4 in bin 6, 6 too slow for any bar. Largest count 10: 10.1 px a molecule.
  SetSpeeds(HeavyMolecules, 10, 300, 0);
  for (int i = 11; i <= 14; ++i) HeavyMolecules.VX[i] = -600;
  // Light: 20 in bin 2, twice the heavy's tallest: held at y = 192, just under the box.
  SetSpeeds(LightMolecules, 20, 200, 0);
  platform::SetColor(15);
  platform::Rectangle(GasBox.Left, GasBox.Top, GasBox.Right + 1, GasBox.Bottom + 1);
  DrawSpeedHistograms();

  EXPECT_EQ(BarTop(HeavyHistX, 3), HistBaseY - 101);
  EXPECT_EQ(BarTop(HeavyHistX, 6), HistBaseY - 40);  // round(4 x 10.1)
  EXPECT_EQ(BarTop(HeavyHistX, 1), 0) << "bin 1 is empty";
  EXPECT_EQ(BarTop(LightHistX, 2), 192);
  EXPECT_EQ(Pixel(BarRight(LightHistX, 2) - 6, 191), 15) << "the box outline stays";
  // Bar 3 of the heavy histogram covers x = right - 12 .. right.
  const int right = BarRight(HeavyHistX, 3);
  EXPECT_TRUE(AllPixels(right - 12, 250, right, 250, 7));
  EXPECT_EQ(Pixel(right - 13, 250), 0);
  EXPECT_EQ(Pixel(right + 1, 250), 0);
  // Axes in blue, the light one running on past its last bin.
  EXPECT_EQ(Pixel(HeavyHistX, 205), 1);
  EXPECT_EQ(Pixel(HeavyHistX + HistWidth - 1, HistBaseY), 1);
  EXPECT_EQ(Pixel(589, HistBaseY), 1);
  // The next scale: three times the light average speed, 200.
  EXPECT_EQ(SpeedRange, 600);
}

TEST_F(HistogramDrawTest, WithNoHeavyBarTheLightBarsTakeTheirOwnScale) {
  struct Case {
    const char* what;
    int32_t range;
    int heavy_speed;
    int light_top;  // top of the light bar of bin 2, 0 for none
  };
  const Case cases[] = {
      // 15 light molecules in bin 2 are the tallest light bar: the full height.
      {"every heavy molecule too slow for a bar", 1500, 10, HistBaseY - 101},
      {"a speed scale of 0: no molecule in any bar", 0, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetFillStyle(platform::kSolidFill, 5);
    platform::Bar(0, 192, 639, 380);  // stale pixels the redraw must clear
    SpeedRange = c.range;
    SetSpeeds(HeavyMolecules, 20, c.heavy_speed, 0);
    SetSpeeds(LightMolecules, 15, 200, 300);  // 15 in bin 2, 5 in bin 3
    DrawSpeedHistograms();
    EXPECT_FALSE(AnyPixel(HeavyHistX, 192, LightHistX - 1, HistBaseY - 2, 7)) << "no heavy bar";
    EXPECT_EQ(BarTop(LightHistX, 2), c.light_top);
    EXPECT_EQ(BarTop(LightHistX, 3), c.light_top == 0 ? 0 : HistBaseY - 34);  // round(5 x 6.73)
    EXPECT_FALSE(AnyPixel(0, 192, 639, 380, 5)) << "the area is cleared";
    EXPECT_EQ(Pixel(LightHistX, 205), 1) << "axes";
    EXPECT_TRUE(AnyPixel(LightHistX, 335, 450, 346, 2)) << "figures";
    EXPECT_EQ(SpeedRange, 675);  // three times the light average speed, 225
  }
}

TEST_F(HistogramDrawTest, TheRunFrameDrawsTitleBoxAndMolecules) {
  ASSERT_TRUE(MakeMoleculePictures());
  InitGas(10);
  DrawRunFrame();
  EXPECT_TRUE(AnyPixel(20, 5, 300, 25, 1)) << "title";
  EXPECT_EQ(Pixel(50, 100), 15);
  EXPECT_EQ(Pixel(501, 100), 15);
  EXPECT_EQ(Pixel(300, 191), 15);
  // The last light molecule is put last, so nothing covers it.
  const int x = GasBox.Left + (LightMolecules.X[20] >> 5);
  const int y = GasBox.Top + (LightMolecules.Y[20] >> 5);
  EXPECT_EQ(Pixel(x + 4, y + 4), 7);
  EXPECT_EQ(Pixel(x, y + 4), 4);
  EXPECT_TRUE(AnyPixel(GasBox.Left, GasBox.Top, GasBox.Right, GasBox.Bottom, 15)) << "heavy discs";
  EXPECT_TRUE(AnyPixel(70, 201, 254, 302, 7)) << "the first histograms";
  FreeMoleculePictures();
}

}  // namespace
