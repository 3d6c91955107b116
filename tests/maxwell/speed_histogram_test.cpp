// The speed histograms: scale and layout, binning at the edges of bins, bars and their shared
// vertical scale at chosen pixels, the light bars' own scale when no heavy molecule is in a bar,
// the figures, and the histograms in words.
#include "maxwell/speed_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless/headless_device.h"
#include "maxwell/gas_engine.h"
#include "maxwell/run_record.h"
#include "maxwell/speed_theory.h"
#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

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

// --- The histograms in words ---

// One kind's words taken apart: each bar's range and count, the molecules in no bar.
struct ReadHistogram {
  std::vector<std::pair<long, long>> ranges;
  std::vector<int> counts;
  int slower = -1, faster = -1;
  long slower_than = -1, faster_than = -1;
};

// A molecule's speed as TallySpeeds works it out.
double SpeedOf(const MoleculeSet& set, int i) {
  const int64_t vx = set.VX[i];
  const int64_t vy = set.VY[i];
  return std::sqrt(static_cast<double>(vx * vx + vy * vy));
}

ReadHistogram Read(const std::string& words) {
  ReadHistogram read;
  size_t at = words.find(": ") + 2;
  for (int k = 1; k <= BinCount; ++k) {
    long from = 0, to = 0;
    int count = 0, used = 0;
    EXPECT_EQ(std::sscanf(words.c_str() + at, "%ld-%ld: %d%n", &from, &to, &count, &used), 3)
        << "bar " << k << " of " << words;
    read.ranges.emplace_back(from, to);
    read.counts.push_back(count);
    at += static_cast<size_t>(used) + 2;  // past ", " (or ". " after the last)
  }
  EXPECT_EQ(std::sscanf(words.c_str() + at, "Not in a bar: %d slower than %ld, %d faster than %ld.",
                        &read.slower, &read.slower_than, &read.faster, &read.faster_than),
            4)
      << words;
  return read;
}

TEST(HistogramWords, EveryBarItsRangeAndCountThenTheRestThenTheShape) {
  SpeedTally tally;
  tally.count = 20;
  tally.bins[1] = 2;
  tally.bins[2] = 5;
  tally.bins[3] = 5;
  tally.bins[9] = 1;
  tally.slower = 3;  // and 4 faster than the last bar
  EXPECT_EQ(HistogramWords("Light", tally, 225),
            "Light molecules by speed: 8-23: 2, 23-38: 5, 38-53: 5, 53-68: 0, 68-83: 0, 83-98: 0, "
            "98-113: 0, 113-128: 0, 128-143: 1, 143-158: 0, 158-173: 0, 173-188: 0, 188-203: 0, "
            "203-218: 0, 218-233: 0. Not in a bar: 3 slower than 8, 4 faster than 233. The most "
            "molecules, 5 each, are at 23-38 and 38-53; the fastest bar that is not empty is "
            "128-143.");
  SpeedTally empty;
  empty.count = 20;
  empty.slower = 20;
  EXPECT_TRUE(HistogramWords("Heavy", empty, 7571).ends_with("No bar has a molecule."));
  EXPECT_EQ(HistogramWords("Heavy", empty, 0),
            "Heavy molecules by speed: no bars, the speed "
            "scale is 0.");
}

// Over a few masses and starts, at several redraws of a run: the words count every molecule of
// a kind once, the ranges follow each other without a gap, and each molecule's speed lies in the
// range its bar is read with.
class HistogramWordsRunTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallDevice(&device); }
  headless::HeadlessDevice device;
};

TEST_F(HistogramWordsRunTest, CountsAddUpToTheKindAndRangesRunInOrder) {
  for (const int mass : {1, 10, 60, 200}) {
    for (const int second : {0, 17, 42}) {
      SCOPED_TRACE(testing::Message() << "mass " << mass << ", start at second " << second);
      device.SetTimeOfDay(platform::TimeOfDay{9, 30, second, 0});
      InitGas(static_cast<int16_t>(mass));
      InitHistograms(static_cast<int16_t>(mass));
      for (int redraw = 0; redraw < 4; ++redraw) {
        for (int step = 0; step < 500; ++step) SimulationStepUndrawn();
        const double bins_per_speed = BinCount / static_cast<double>(SpeedRange);
        for (const MoleculeSet* set : {&HeavyMolecules, &LightMolecules}) {
          const ReadHistogram read =
              Read(HistogramWords("Some", TallySpeeds(*set, bins_per_speed), SpeedRange));
          int total = read.slower + read.faster;
          for (const int count : read.counts) total += count;
          EXPECT_EQ(total, kMoleculesPerKind);
          EXPECT_EQ(read.slower_than, read.ranges.front().first);
          EXPECT_EQ(read.faster_than, read.ranges.back().second);
          for (size_t k = 0; k < read.ranges.size(); ++k) {
            EXPECT_LT(read.ranges[k].first, read.ranges[k].second);
            if (k > 0) {
              EXPECT_EQ(read.ranges[k].first, read.ranges[k - 1].second);
            }
          }
          // Each molecule within a unit of the range its bar reads (the ends are rounded), and
          // those in no bar read as slower or faster as they are.
          int slower = 0, faster = 0;
          for (int i = 1; i <= set->Count; ++i) {
            const double speed = SpeedOf(*set, i);
            const int k = SpeedBin(speed, bins_per_speed);
            slower += k < 1;
            faster += k > BinCount;
            if (k < 1 || k > BinCount) continue;
            EXPECT_GE(speed, read.ranges[k - 1].first - 1.0);
            EXPECT_LE(speed, read.ranges[k - 1].second + 1.0);
          }
          EXPECT_EQ(read.slower, slower);
          EXPECT_EQ(read.faster, faster);
        }
        // A redraw's scale: three times the light molecules' average speed.
        double sum = 0;
        for (int i = 1; i <= LightMolecules.Count; ++i) {
          sum += SpeedOf(LightMolecules, i);
        }
        SpeedRange = static_cast<int32_t>(std::lround(sum / LightMolecules.Count * 3.0));
      }
    }
  }
}

// The words of the averaged histograms and the theory curve at every redraw of a run, as the
// screen's description holds them, against the same words written out in full from the run's
// numbers: the kept bar labels, expected counts and buffers must follow every change of the speed
// scale and of kT.
std::string Hundredths(double value) {
  const long hundredths = std::lround(std::max(value, 0.0) * 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
  return text;
}

std::string OverlayWordsInFull(const char* kind, const SpeedTally& tally, int mass,
                               const RunningAverage& average, int32_t speed_range, double kt) {
  const auto label = [&](int k) {
    const BarRange range = SpeedRangeOfBar(k, speed_range);
    return (k > 1 ? ", " : "") + std::to_string(range.from) + "-" + std::to_string(range.to) + ": ";
  };
  std::string words = std::string(kind) + " molecules averaged over " +
                      std::to_string(average.redraws()) + " redraws: ";
  const BinValues mean = average.MeanBins();
  for (int k = 1; k <= BinCount; ++k) words += label(k) + Hundredths(mean[k]);
  words += "; mean of the average energy " + std::to_string(std::lround(average.MeanEnergy())) +
           ". " + kind + " molecules expected at kT " + std::to_string(std::lround(kt)) + ": ";
  const BinValues expected =
      ExpectedBinCounts(BinCount / static_cast<double>(speed_range), mass, kt, tally.count);
  for (int k = 1; k <= BinCount; ++k) {
    words +=
        label(k) + Hundredths(expected[k]) + " (measured " + std::to_string(tally.bins[k]) + ")";
  }
  const double count = tally.count > 0 ? tally.count : 1;
  words += ". Average speed measured " + std::to_string(std::lround(tally.sum_speed / count)) +
           ", predicted " + std::to_string(std::lround(PredictedAverageSpeed(mass, kt))) + ".";
  return words;
}

TEST_F(HistogramWordsRunTest, OverlayWordsFollowEveryRedrawOfARun) {
  platform::description::Start();
  ShowAverage = true;
  ShowTheory = true;
  for (const int mass : {1, 10, 200}) {
    SCOPED_TRACE(testing::Message() << "mass " << mass);
    ui::BackgroundColor = 0;
    ui::ForegroundColor = 15;
    ui::InitScreen();
    ui::ClearScreen();
    InitSimulation(static_cast<int16_t>(mass));
    InitHistograms(static_cast<int16_t>(mass));
    StartRunRecord();
    for (int redraw = 0; redraw < 40; ++redraw) {
      const int32_t speed_range = SpeedRange;
      DrawSpeedHistograms();
      const ShownHistograms& shown = LastHistograms;
      const double kt = MeasuredKT(shown.heavy, mass, shown.light, 1);
      std::vector<std::string> figures;
      for (const platform::description::Item& item : platform::description::Describe()) {
        if (item.text.find(" molecules averaged over ") != std::string::npos) {
          figures.push_back(item.text);
        }
      }
      ASSERT_EQ(figures.size(), 2u) << "redraw " << redraw;
      EXPECT_EQ(figures[0],
                OverlayWordsInFull("Heavy", shown.heavy, mass, HeavyAverage, speed_range, kt))
          << "redraw " << redraw;
      EXPECT_EQ(figures[1],
                OverlayWordsInFull("Light", shown.light, 1, LightAverage, speed_range, kt))
          << "redraw " << redraw;
      for (int step = 0; step < 25; ++step) SimulationStep();
    }
    FreeMoleculePictures();
  }
  ShowAverage = false;
  ShowTheory = false;
  platform::description::Stop();
}
