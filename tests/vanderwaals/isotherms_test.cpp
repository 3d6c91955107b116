// Van der Waals isotherms: the pressure formula and pixel mapping against known points, and the
// two fixed figures read back from the screen (curve ends, jumps, clamps, clipping, the dot), and
// the isotherms in words with their local minimum and maximum.
#include "vanderwaals/isotherms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"

namespace {

using testing_support::ScreenTest;
using vanderwaals::IsothermPressure;
using vanderwaals::PressureToY;
using vanderwaals::VolumeToX;

constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;

TEST(IsothermPressure, MatchesKnownValuesOfWaterVapour) {
  struct Case {
    double t, v, p, tolerance;
  };
  const Case cases[] = {
      {100, 1, 3.022, 0.001}, {100, 50, 0.163, 0.001},     {300, 1, 20.0, 0.01},
      {700, 0.2, 203.3, 0.1}, {500, 0.030, -85219.8, 0.1},  // below b the pressure is negative
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(IsothermPressure(c.t, c.v), c.p, c.tolerance) << c.t << " K, " << c.v << " L";
  }
}

TEST(PixelMapping, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(VolumeToX(0, 1, 2.5, 1), 3);
  EXPECT_EQ(VolumeToX(0, 1, 3.5, 1), 4);
  EXPECT_EQ(VolumeToX(10, 1, -2.5, 1), 7);
  EXPECT_EQ(PressureToY(100, 1, 2.5, 1), 97);
  EXPECT_EQ(PressureToY(100, 1, -0.5, 1), 101);
  EXPECT_EQ(vanderwaals::FormatWhole(2.5, 3), "  3");
  EXPECT_EQ(vanderwaals::FormatWhole(12345, 3), "12345");  // never cut
}

// The wide figure's placement on its page: origin (390, 300), 180 x 200 pixels for 50 L x 10 atm.
TEST(PixelMapping, WideFigurePointsLandOnTheirPixels) {
  struct Case {
    double t, v;
    int x, y;
  };
  const Case cases[] = {
      {100, 1, 394, 240},   // first point of the 100 K curve
      {100, 50, 570, 297},  // its last point
      {300, 1, 394, -100},  // the 300 K curve starts above the screen
      {500, 1, 394, -440},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VolumeToX(390, 180, c.v, 50), c.x) << c.t << " K, " << c.v << " L";
    EXPECT_EQ(PressureToY(300, 200, IsothermPressure(c.t, c.v), 10), c.y)
        << c.t << " K, " << c.v << " L";
  }
  EXPECT_EQ(VolumeToX(390, 180, 22.4, 50), 471);
  EXPECT_EQ(PressureToY(300, 200, 1, 10), 280);
}

// The explorer's scale (origin (150, 350), 300 pixels for 1 L, 250 for 500 atm): 650 K is above
// the critical temperature, so its plotted pressure never rises with volume; at 640 K the curve
// rises again by a pixel between about 0.087 and 0.1 liter.
TEST(PixelMapping, ExplorerScaleBracketsTheCriticalIsotherm) {
  auto y_at = [](double t, int i) {
    return PressureToY(350, 250, IsothermPressure(t, i / 300.0), 500);
  };
  int rises_at_650 = 0;
  int rises_at_640 = 0;
  int first_rise_640 = 0;
  for (int i = 20; i <= 300; ++i) {  // from 0.067 L on, where no clamp applies
    if (y_at(650, i) < y_at(650, i - 1)) ++rises_at_650;
    if (y_at(640, i) < y_at(640, i - 1)) {
      if (rises_at_640++ == 0) first_rise_640 = i;
    }
  }
  EXPECT_EQ(rises_at_650, 0);
  EXPECT_EQ(rises_at_640, 1);
  EXPECT_GE(first_rise_640 / 300.0, 0.087);
  EXPECT_LE(first_rise_640 / 300.0, 0.1);
}

using FigureTest = ScreenTest;

TEST_F(FigureTest, WideFigureCurvesLabelsAndDot) {
  vanderwaals::PlotWideIsotherms(390, 300, 180, 200);
  EXPECT_EQ(Pixel(394, 240), kBlue);                  // 100 K, V = 1
  EXPECT_EQ(Pixel(570, 297), kBlue);                  // 100 K, V = 50
  EXPECT_TRUE(AllPixels(575, 297, 595, 297, kBlue));  // the label's leader line
  EXPECT_TRUE(AnyPixel(596, 290, 639, 302, kBlue));   // "T=100" on its baseline at y = 302
  EXPECT_FALSE(AnyPixel(596, 303, 639, 310, kBlue));
  EXPECT_EQ(Pixel(471, 280), kRed);  // the standard-conditions dot
  EXPECT_EQ(Pixel(472, 281), kRed);
  // The hot curves are clipped at the top of the screen, never wrapped to the bottom.
  EXPECT_TRUE(AnyPixel(390, 0, 420, 0, kBlue));
  EXPECT_FALSE(AnyPixel(0, 340, 639, 479, kBlue));  // below the axis caption
  EXPECT_EQ(platform::GetColor(), 15);
}

TEST_F(FigureTest, NearCriticalCurvesRunAlongTheAxisThenJumpToTheClamp) {
  vanderwaals::PlotCriticalIsotherms(150, 385, 400, 200);
  // Volumes below b lie at P = 0, drawn in green over the volume axis from the first sample on.
  EXPECT_TRUE(AllPixels(154, 385, 210, 385, kGreen));
  EXPECT_EQ(Pixel(153, 385), 15);
  EXPECT_EQ(Pixel(214, 185), kGreen);  // V = 0.032 clamps at 2000 atm, the top of the frame
  EXPECT_FALSE(AnyPixel(0, 0, 639, 184, kGreen));
  EXPECT_EQ(Pixel(550, 365), kGreen);                  // end of the 700 K curve, about 203 atm
  EXPECT_FALSE(AnyPixel(551, 186, 554, 384, kGreen));  // nothing runs past the axis end
  EXPECT_EQ(Pixel(150, 300), 15);                      // the pressure axis in ink
  // The top tick stays; its label " 2000" stands left of it, across the tick's row, with a
  // blank column before the tick and nothing over the axis's top.
  EXPECT_TRUE(AllPixels(146, 185, 154, 185, 15));
  EXPECT_TRUE(AnyPixel(100, 170, 144, 184, 15));
  EXPECT_TRUE(AnyPixel(100, 186, 144, 200, 15));
  EXPECT_FALSE(AnyPixel(145, 170, 145, 200, 15));
  EXPECT_FALSE(AnyPixel(146, 165, 160, 184, 15));
}

}  // namespace

// --- The isotherms in words ---

// Below the critical temperature (near 645 K with these constants) an isotherm has a local
// minimum between b and 3b and a local maximum above 3b, where the slope is zero; from it up,
// none. The temperatures next to it are the hardest: the loop is a sliver there.
TEST(IsothermExtremes, ALoopBelowTheCriticalTemperatureAndNoneAbove) {
  using vanderwaals::CriticalTemperature;
  using vanderwaals::FindExtremes;
  using vanderwaals::MolecularVolumeB;
  EXPECT_NEAR(CriticalTemperature, 644.9, 0.1);
  const auto slope = [](double t, double v) {
    return (IsothermPressure(t, v * (1 + 1e-7)) - IsothermPressure(t, v * (1 - 1e-7))) / (2e-7 * v);
  };
  for (const double t : {100.0, 300.0, 500.0, 600.0, 640.0, 644.0}) {
    SCOPED_TRACE(t);
    const auto e = FindExtremes(t);
    ASSERT_TRUE(e.loop);
    EXPECT_GT(e.min_volume, MolecularVolumeB);
    EXPECT_LT(e.min_volume, 3 * MolecularVolumeB);
    EXPECT_GT(e.max_volume, 3 * MolecularVolumeB);
    EXPECT_LT(e.min_pressure, e.max_pressure);
    EXPECT_DOUBLE_EQ(e.min_pressure, IsothermPressure(t, e.min_volume));
    // Zero slope, and a minimum and a maximum indeed: the pressure a little to either side.
    const double scale = IsothermPressure(t, 3 * MolecularVolumeB);
    EXPECT_NEAR(slope(t, e.min_volume) * e.min_volume / scale, 0, 1e-4);
    EXPECT_NEAR(slope(t, e.max_volume) * e.max_volume / scale, 0, 1e-4);
    const double d = 1e-3 * (e.max_volume - e.min_volume);
    EXPECT_GT(IsothermPressure(t, e.min_volume - d), e.min_pressure);
    EXPECT_GT(IsothermPressure(t, e.min_volume + d), e.min_pressure);
    EXPECT_LT(IsothermPressure(t, e.max_volume - d), e.max_pressure);
    EXPECT_LT(IsothermPressure(t, e.max_volume + d), e.max_pressure);
  }
  for (const double t : {645.0, 650.0, 700.0, 2000.0}) EXPECT_FALSE(FindExtremes(t).loop) << t;
}

TEST(IsothermWords, ReadThePressuresAndTheLoopWhereTheFigureShowsIt) {
  struct Case {
    double temperature;
    const vanderwaals::IsothermView* view;
    const char* has;
  };
  const Case cases[] = {
      {500, &vanderwaals::CriticalView,
       "It falls to a local minimum of -129 atm at 0.0567 liters, rises to a local maximum of "
       "107 atm at 0.185 liters, then falls."},
      {640, &vanderwaals::CriticalView, ", rises to a local maximum of "},
      {650, &vanderwaals::CriticalView, "It falls all the way, with no local maximum or minimum."},
      // The wide figure starts at 1 liter: the 100 K curve's maximum shows, its minimum not.
      {100, &vanderwaals::WideView,
       "at volumes in liters: 1: 3.0, 10: 0.8, 20: 0.4, 30: 0.3, 40: 0.2, 50: 0.2. It rises to a "
       "local maximum of 3.3 atm at 1.27 liters, then falls; its local minimum lies below 1 "
       "liter."},
      {300, &vanderwaals::WideView, "1: 20.0 (off the top), 10: 2.4,"},
      {300, &vanderwaals::CriticalView, "0.04: -813 (drawn at 0),"},
  };
  for (const Case& c : cases) {
    const std::string words = vanderwaals::IsothermWords(c.temperature, *c.view);
    EXPECT_TRUE(words.starts_with("Isotherm T=" + std::to_string(int(c.temperature)) + " K, "))
        << words;
    EXPECT_NE(words.find(c.has), std::string::npos) << words;
  }
}

// The near-critical figure's words as the description holds them: its axes, then one item per
// isotherm from the coldest, each reporting the loop below 645 K and none above.
TEST_F(FigureTest, NearCriticalFigureIsReadCurveByCurve) {
  namespace description = platform::description;
  description::Start();
  vanderwaals::PlotCriticalIsotherms(150, 385, 400, 200);
  std::vector<std::string> curves;
  bool axes = false;
  for (const auto& item : description::Describe()) {
    if (item.text.starts_with("Isotherm T=")) curves.push_back(item.text);
    axes = axes || item.text.starts_with("Isotherms of water vapour from 300 to 700 K");
  }
  description::Stop();
  EXPECT_TRUE(axes);
  ASSERT_EQ(curves.size(), 9u);
  for (size_t i = 0; i < curves.size(); ++i) {
    const int t = 300 + 50 * static_cast<int>(i);
    SCOPED_TRACE(t);
    EXPECT_TRUE(curves[i].starts_with("Isotherm T=" + std::to_string(t) + " K"));
    EXPECT_EQ(curves[i].find("local minimum of") != std::string::npos, t < 645);
    EXPECT_EQ(curves[i].ends_with("no local maximum or minimum."), t > 645);
  }
}
