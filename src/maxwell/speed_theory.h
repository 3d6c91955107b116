// What the speed histograms should show and what they showed on average: the two-dimensional
// Maxwell speed distribution as expected molecules per bar, the running average of the bars over
// the redraws of a run, and the distance between two histograms.
//
// In two dimensions a gas at temperature T has the speed density f(v) = (m v / kT) exp(-m v^2 /
// 2kT), whose cumulative is 1 - exp(-m v^2 / 2kT), and a mean kinetic energy per molecule of kT
// (kT/2 for each of the two directions). The gas's kT is therefore its measured average kinetic
// energy per molecule, both kinds together. Speeds, masses and energies are in the histograms'
// units (speed_histogram.h).
#pragma once

#include <array>
#include <cstdint>

#include "maxwell/speed_histogram.h"

namespace maxwell {

// One value per bar, [1..BinCount]; [0] unused.
using BinValues = std::array<double, BinCount + 1>;

// The fraction of molecules of the given mass slower than `speed` (0 for a speed of 0 or less),
// and the speed density there; kT must be above 0.
double SpeedsBelow(double speed, double mass, double kt);
double SpeedDensity(double speed, double mass, double kt);

// The expected number of `molecules` in each bar: bar k holds the speeds from k - 1/2 to k + 1/2
// bins (as SpeedBin rounds them), bins_per_speed being 15 / SpeedRange. All zero when there is no
// scale or no temperature.
BinValues ExpectedBinCounts(double bins_per_speed, double mass, double kt, int molecules);

// The gas's kT from one redraw's tallies: its kinetic energy per molecule, 0 with no molecules.
double MeasuredKT(const SpeedTally& heavy, double heavy_mass, const SpeedTally& light,
                  double light_mass);

// The mean speed the distribution predicts, sqrt(pi kT / 2m).
double PredictedAverageSpeed(double mass, double kt);

// Total variation distance of two histograms of `molecules` molecules each: half the sum over
// the bars of the absolute difference of their counts as fractions of `molecules`.
double TotalVariationDistance(const BinValues& a, const BinValues& b, double molecules);

// The running average of one kind's histogram over redraws: the mean count of each bar (a
// fraction of a molecule) and the mean of the average speed and energy figures.
class RunningAverage {
 public:
  void Reset() { *this = RunningAverage{}; }
  void Add(const SpeedTally& tally, double mass);
  int64_t redraws() const { return redraws_; }
  // All zero before the first redraw.
  BinValues MeanBins() const;
  double MeanSpeed() const;
  double MeanEnergy() const;

 private:
  BinValues sums_{};
  double speed_sum_ = 0.0;
  double energy_sum_ = 0.0;
  int64_t redraws_ = 0;
};

}  // namespace maxwell
