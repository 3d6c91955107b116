// The run screen's own keys driven through the whole program: the step key while paused takes
// exactly one step of the gas and redraws when its turn is due; the average and theory keys draw
// over the histograms and leave them as they were when switched off; the restart key starts the
// average afresh, and a new run starts its record afresh.
#include <gtest/gtest.h>

#include <vector>

#include "maxwell/experiment.h"
#include "maxwell/gas_engine.h"
#include "maxwell/run_record.h"
#include "maxwell/speed_histogram.h"
#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"

namespace {

using namespace maxwell;
using testing_support::ProgramDriver;
namespace keys = platform::keys;

constexpr int kPauseX = 316;
constexpr int kPauseY = 404;
constexpr int kGoBackX = 118;

struct GasState {
  MoleculeSet heavy;
  MoleculeSet light;
  EnergyBalance balance;
};
GasState Gas() { return {HeavyMolecules, LightMolecules, CollisionEnergyBalance}; }
void SetGas(const GasState& gas) {
  HeavyMolecules = gas.heavy;
  LightMolecules = gas.light;
  CollisionEnergyBalance = gas.balance;
}
void ExpectSameGas(const GasState& a, const GasState& b) {
  EXPECT_EQ(a.heavy.X, b.heavy.X);
  EXPECT_EQ(a.heavy.Y, b.heavy.Y);
  EXPECT_EQ(a.heavy.VX, b.heavy.VX);
  EXPECT_EQ(a.heavy.VY, b.heavy.VY);
  EXPECT_EQ(a.light.X, b.light.X);
  EXPECT_EQ(a.light.Y, b.light.Y);
  EXPECT_EQ(a.light.VX, b.light.VX);
  EXPECT_EQ(a.light.VY, b.light.VY);
  EXPECT_EQ(a.balance, b.balance);
}

// The histogram area's pixels under the box, above the figures.
std::vector<uint8_t> HistogramArea() {
  std::vector<uint8_t> pixels;
  for (int y = GasBox.Bottom + 2; y <= HistBaseY; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(static_cast<uint8_t>(platform::GetPixel(x, y)));
  return pixels;
}
int CountColour(const std::vector<uint8_t>& pixels, int colour) {
  int n = 0;
  for (const uint8_t p : pixels) n += p == colour;
  return n;
}

// Opens the experiment at the mass, starts a run and lets it run for `polls`, then pauses it.
ProgramDriver& PausedRun(ProgramDriver& driver, int polls) {
  return driver.Type("542").Key(keys::kEnter).Wait(polls).Click(kPauseX, kPauseY);
}

TEST(RunScreenKeys, TheStepKeyTakesExactlyOneStepWhilePaused) {
  ProgramDriver driver;
  GasState expected;
  int64_t steps = 0;
  std::size_t redraws = 0;
  PausedRun(driver, 55).Check([&] {
    ASSERT_TRUE(Paused);
    const GasState before = Gas();
    SimulationStepUndrawn();
    expected = Gas();
    SetGas(before);
    steps = RunSteps;
    redraws = RecordedRedraws().size();
  });
  driver.Key('n').Check([&] {
    EXPECT_TRUE(Paused);
    EXPECT_EQ(RunSteps, steps + 1);
    ExpectSameGas(Gas(), expected);
    expected = Gas();
  });
  // Paused, nothing else moves.
  driver.Wait(30).Check([&] {
    EXPECT_EQ(RunSteps, steps + 1);
    ExpectSameGas(Gas(), expected);
  });
  // Ten more steps: one redraw among them, when the counter's turn comes.
  for (int i = 0; i < 10; ++i) driver.Key('N');
  driver.Check([&] {
    EXPECT_EQ(RunSteps, steps + 11);
    EXPECT_EQ(RecordedRedraws().size(), redraws + 1);
    EXPECT_EQ(RecordedRedraws().back().step, RunSteps - 1 - RedrawCounter);
  });
  driver.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(RunScreenKeys, AverageAndTheoryDrawOverTheHistogramsAndGoAwayAgain) {
  ProgramDriver driver;
  std::vector<uint8_t> plain;
  PausedRun(driver, 400).Check([&] {
    ShowAverage = false;
    ShowTheory = false;
    plain = HistogramArea();
  });
  driver.Key('a').Check([&] {
    EXPECT_TRUE(ShowAverage);
    // The outline is black, which the histograms use nowhere else.
    EXPECT_EQ(CountColour(plain, 15), 0);
    EXPECT_GT(CountColour(HistogramArea(), 15), 20);
  });
  driver.Key('t').Check([&] {
    EXPECT_TRUE(ShowTheory);
    // The curve adds dark blue above the axes' base lines.
    int curve = 0;
    for (int y = GasBox.Bottom + 2; y < HistBaseY - 2; ++y)
      for (int x = HeavyHistX + 3; x < 590; ++x) curve += platform::GetPixel(x, y) == 1;
    EXPECT_GT(curve, 30);
  });
  driver.Key('A').Key('T').Check([&] {
    EXPECT_FALSE(ShowAverage);
    EXPECT_FALSE(ShowTheory);
    EXPECT_EQ(HistogramArea(), plain) << "switched off, the histograms are as they were";
  });
  driver.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(RunScreenKeys, RestartKeyAndANewRunStartTheAverageAfresh) {
  ProgramDriver driver;
  std::size_t recorded = 0;
  PausedRun(driver, 200).Check([] {
    EXPECT_GE(HeavyAverage.redraws(), 20);
    EXPECT_EQ(HeavyAverage.redraws(), LightAverage.redraws());
    EXPECT_EQ(static_cast<std::size_t>(LightAverage.redraws()), RecordedRedraws().size());
  });
  driver.Key('r').Check([&] {
    recorded = RecordedRedraws().size();
    EXPECT_EQ(HeavyAverage.redraws(), 0);
    EXPECT_EQ(LightAverage.redraws(), 0);
    EXPECT_GE(RecordedRedraws().size(), 20u) << "the run's record stays";
  });
  // Running on, the average counts from the restart; "Go Back" and a new run start all afresh.
  driver.Click(kPauseX, kPauseY).Wait(30).Check([&] {
    EXPECT_GE(LightAverage.redraws(), 2);
    EXPECT_EQ(static_cast<std::size_t>(LightAverage.redraws()) + recorded,
              RecordedRedraws().size());
  });
  driver.Click(kGoBackX, kPauseY).Key(keys::kEnter).Check([] {
    EXPECT_LE(RecordedRedraws().size(), 1u);
    EXPECT_LE(RunSteps, 1);
  });
  driver.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.AllStepsDone());
}

}  // namespace
