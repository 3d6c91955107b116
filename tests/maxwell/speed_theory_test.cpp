// The theory curve and the averages of the speed histograms: the expected counts per bar against
// a direct numerical integral of the speed density, the density's own moments, the average over
// known bin counts, the distance between histograms, and the run's CSV record.
#include "maxwell/speed_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "maxwell/gas_engine.h"
#include "maxwell/run_record.h"
#include "ui/platform/services.h"

namespace {

using namespace maxwell;

// Simpson's rule over [a, b] with n (even) intervals.
template <typename F>
double Integrate(F f, double a, double b, int n = 2000) {
  const double h = (b - a) / n;
  double sum = f(a) + f(b);
  for (int i = 1; i < n; ++i) sum += f(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

struct Gas {
  double mass;
  double kt;
  double speed_range;  // the speed of bar 15
};
// A light gas on its own scale, heavy molecules on the light molecules' scale (most in the first
// bars), and a cold gas whose bars reach far into the tail.
constexpr Gas kGases[] = {{1, 1.0e5, 1000}, {200, 4.0e5, 1500}, {10, 2.0e4, 2500}, {1, 50.0, 30}};

TEST(SpeedTheory, ExpectedCountsAreTheDensityIntegratedOverEachBar) {
  for (const Gas& gas : kGases) {
    const double bins_per_speed = BinCount / gas.speed_range;
    const BinValues expected = ExpectedBinCounts(bins_per_speed, gas.mass, gas.kt, 20);
    const double pitch = gas.speed_range / BinCount;
    double in_bars = 0.0;
    for (int k = 1; k <= BinCount; ++k) {
      const double direct =
          20.0 * Integrate([&](double v) { return SpeedDensity(v, gas.mass, gas.kt); },
                           (k - 0.5) * pitch, (k + 0.5) * pitch);
      EXPECT_NEAR(expected[k], direct, 1e-9 + 1e-7 * direct) << gas.mass << " bar " << k;
      in_bars += expected[k];
    }
    // What is in no bar: below half a bin and beyond 15.5 bins.
    const double outside = 20.0 * (SpeedsBelow(0.5 * pitch, gas.mass, gas.kt) +
                                   (1.0 - SpeedsBelow((BinCount + 0.5) * pitch, gas.mass, gas.kt)));
    EXPECT_NEAR(in_bars + outside, 20.0, 1e-9) << gas.mass;
  }
}

TEST(SpeedTheory, DensityHasTheTwoDimensionalMoments) {
  for (const Gas& gas : kGases) {
    const auto f = [&](double v) { return SpeedDensity(v, gas.mass, gas.kt); };
    const double far = 12.0 * std::sqrt(gas.kt / gas.mass);
    EXPECT_NEAR(Integrate(f, 0.0, far), 1.0, 1e-9);
    const double mean_speed = Integrate([&](double v) { return v * f(v); }, 0.0, far);
    EXPECT_NEAR(mean_speed, PredictedAverageSpeed(gas.mass, gas.kt), 1e-7 * mean_speed);
    // In two dimensions the mean kinetic energy is kT.
    const double mean_energy =
        Integrate([&](double v) { return 0.5 * gas.mass * v * v * f(v); }, 0.0, far);
    EXPECT_NEAR(mean_energy, gas.kt, 1e-7 * gas.kt);
  }
}

TEST(SpeedTheory, NoScaleOrTemperatureExpectsNothing) {
  const BinValues zero{};
  EXPECT_EQ(ExpectedBinCounts(0.0, 1, 1e5, 20), zero);
  EXPECT_EQ(ExpectedBinCounts(0.01, 1, 0.0, 20), zero);
  EXPECT_EQ(PredictedAverageSpeed(1, 0.0), 0.0);
}

SpeedTally Tally(std::vector<std::pair<int, int>> bins, double sum_speed, double sum_squares,
                 int16_t count) {
  SpeedTally tally;
  for (const auto& [k, n] : bins) tally.bins[k] = static_cast<int16_t>(n);
  tally.sum_speed = sum_speed;
  tally.sum_squares = sum_squares;
  tally.count = count;
  return tally;
}

TEST(SpeedTheory, MeasuredKTIsTheEnergyPerMoleculeOfBothKinds) {
  // 20 heavy of mass 10 with squared speeds summing to 2e5, 20 light summing to 6e6:
  // (0.5 * 10 * 2e5 + 0.5 * 6e6) / 40 = 1e5.
  const SpeedTally heavy = Tally({}, 0, 2e5, 20);
  const SpeedTally light = Tally({}, 0, 6e6, 20);
  EXPECT_DOUBLE_EQ(MeasuredKT(heavy, 10, light, 1), 1e5);
  EXPECT_EQ(MeasuredKT(SpeedTally{}, 10, SpeedTally{}, 1), 0.0);
}

TEST(SpeedTheory, RunningAverageOfKnownCounts) {
  RunningAverage average;
  EXPECT_EQ(average.MeanBins(), BinValues{});
  // Three redraws of 4 molecules of mass 2: bar 1 holds 4, 0, 1; bar 15 holds 0, 3, 0.
  average.Add(Tally({{1, 4}}, 400, 4e4, 4), 2);
  average.Add(Tally({{15, 3}, {7, 1}}, 800, 16e4, 4), 2);
  average.Add(Tally({{1, 1}, {2, 3}}, 1200, 36e4, 4), 2);
  const BinValues mean = average.MeanBins();
  EXPECT_DOUBLE_EQ(mean[1], 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(mean[2], 1.0);
  EXPECT_DOUBLE_EQ(mean[7], 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(mean[15], 1.0);
  EXPECT_DOUBLE_EQ(mean[3], 0.0);
  EXPECT_EQ(average.redraws(), 3);
  EXPECT_DOUBLE_EQ(average.MeanSpeed(), 200.0);  // (100 + 200 + 300) / 3
  // 0.5 * 2 * (1e4 + 4e4 + 9e4) / 3
  EXPECT_DOUBLE_EQ(average.MeanEnergy(), 140000.0 / 3.0);
  average.Reset();
  EXPECT_EQ(average.redraws(), 0);
  EXPECT_EQ(average.MeanBins(), BinValues{});
}

TEST(SpeedTheory, TotalVariationDistance) {
  BinValues a{}, b{};
  a[1] = 10;
  a[2] = 10;
  EXPECT_DOUBLE_EQ(TotalVariationDistance(a, a, 20), 0.0);
  b[14] = 20;
  EXPECT_DOUBLE_EQ(TotalVariationDistance(a, b, 20), 1.0) << "no bar in common";
  b = a;
  b[1] = 8;
  b[3] = 2;  // two molecules moved from bar 1 to bar 3
  EXPECT_DOUBLE_EQ(TotalVariationDistance(a, b, 20), 0.1);
}

// The record of an undrawn gas stepped as the run screen steps it: a redraw before every tenth
// step.
void RunUndrawn(int16_t mass, int steps) {
  InitGas(mass);
  InitHistograms(mass);
  StartRunRecord();
  for (int step = 0; step < steps; ++step) {
    if (step % 10 == 0) {
      const double bins_per_speed = BinCount / static_cast<double>(SpeedRange);
      const SpeedTally heavy = TallySpeeds(HeavyMolecules, bins_per_speed);
      const SpeedTally light = TallySpeeds(LightMolecules, bins_per_speed);
      RecordRedraw(heavy, light, SpeedRange);
      SpeedRange = static_cast<int32_t>(std::lround(light.sum_speed / light.count * 3.0));
    }
    SimulationStepUndrawn();
    ++RunSteps;
  }
}

std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

// The random start reads the headless device's clock.
class RunRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallDevice(&device); }
  headless::HeadlessDevice device;
};

TEST_F(RunRecordTest, CsvRowsPerRedrawAndKind) {
  RunUndrawn(10, 200);
  for (const bool with_expected : {false, true}) {
    const auto rows = CsvRows(RunDataCsv(with_expected));
    const size_t columns = 6 + BinCount + 1 + (with_expected ? 1 + BinCount : 0);
    ASSERT_EQ(rows.size(), 1 + 2 * 20u);
    EXPECT_EQ(rows[0][0], "step");
    EXPECT_EQ(rows[0][6], "bin_1");
    EXPECT_EQ(rows[0][6 + BinCount], "outside");
    for (size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), columns) << r;
      EXPECT_EQ(rows[r][1], r % 2 == 1 ? "heavy" : "light");
      EXPECT_EQ(rows[r][2], r % 2 == 1 ? "10" : "1");
      EXPECT_EQ(std::stoll(rows[r][0]), static_cast<long long>((r - 1) / 2 * 10));
      int molecules = 0;
      for (int k = 1; k <= BinCount + 1; ++k) molecules += std::stoi(rows[r][5 + k]);
      EXPECT_EQ(molecules, 20) << "row " << r;
      if (with_expected) {
        double expected = 0.0;
        for (int k = 1; k <= BinCount; ++k) expected += std::stod(rows[r][6 + BinCount + 1 + k]);
        EXPECT_GT(expected, 0.0);
        EXPECT_LE(expected, 20.0 + 1e-3);
      }
    }
  }
}

TEST_F(RunRecordTest, AveragesFollowTheRecordAndRestart) {
  RunUndrawn(1, 300);
  ASSERT_EQ(RecordedRedraws().size(), 30u);
  double bar3 = 0.0;
  for (const RedrawRecord& redraw : RecordedRedraws()) bar3 += redraw.light.bins[3];
  EXPECT_DOUBLE_EQ(LightAverage.MeanBins()[3], bar3 / 30.0);
  EXPECT_EQ(HeavyAverage.redraws(), 30);
  RestartAverages();
  EXPECT_EQ(LightAverage.redraws(), 0);
  EXPECT_EQ(RecordedRedraws().size(), 30u) << "the record is the run's, not the average's";
  StartRunRecord();
  EXPECT_TRUE(RecordedRedraws().empty());
  EXPECT_EQ(RunSteps, 0);
}

}  // namespace
