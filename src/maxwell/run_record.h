// What the Maxwell run screen keeps of a run beyond the live histograms: the count of steps, the
// running averages of both histograms (drawn when the user switches them on), whether the theory
// curve is drawn, and one row per redraw and kind for the run's CSV data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maxwell/speed_histogram.h"
#include "maxwell/speed_theory.h"

namespace maxwell {

// Switched by the run screen's keys; off at start-up and kept from run to run.
inline bool ShowAverage = false;
inline bool ShowTheory = false;

// Steps the gas has taken since the run began.
inline int64_t RunSteps = 0;
// Both kinds' histograms averaged over every redraw since the run began or the user restarted
// the average.
inline RunningAverage HeavyAverage;
inline RunningAverage LightAverage;

// One kind at one redraw, as the histogram showed it.
struct KindRecord {
  int16_t mass = 1;
  uint8_t outside = 0;                       // molecules in no bar
  std::array<uint8_t, BinCount + 1> bins{};  // [0] unused; a kind has 20 molecules
  double average_speed = 0.0;
  double average_energy = 0.0;
};
struct RedrawRecord {
  int64_t step = 0;
  int32_t last_bin_speed = 0;  // the speed in the middle of bar 15 at this redraw
  double kt = 0.0;             // the gas's kinetic energy per molecule
  KindRecord heavy;
  KindRecord light;
};
// The record holds a run's first kMostRedraws redraws (120 000 steps, about 13 minutes of the
// running gas); a run kept going longer keeps its averages but records no more. Its room is taken
// once, at the first run, so that a long run's memory stays flat.
inline constexpr std::size_t kMostRedraws = 12'000;
// The run's redraws, oldest first.
std::span<const RedrawRecord> RecordedRedraws();

// Forgets the last run's steps, averages and record (a new run's first act).
void StartRunRecord();
// Starts both averages afresh (the run screen's key).
void RestartAverages();
// Adds one redraw: the two tallies taken with the scale whose bar 15 is at `speed_range`.
void RecordRedraw(const SpeedTally& heavy, const SpeedTally& light, int32_t speed_range);
// The expected counts per bar of one kind at a recorded redraw.
BinValues ExpectedCounts(const RedrawRecord& redraw, const KindRecord& kind);

// The record as CSV: a header, then a row per redraw and kind (heavy first) with the step, the
// kind, its mass, its average speed and energy, the speed of bar 15, the 15 bars' counts and the
// molecules in no bar; with `with_expected`, also the gas's kT and the expected count of each bar.
std::string RunDataCsv(bool with_expected);

}  // namespace maxwell
