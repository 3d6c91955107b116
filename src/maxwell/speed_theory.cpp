#include "maxwell/speed_theory.h"

#include <cmath>
#include <numbers>

namespace maxwell {

double SpeedsBelow(double speed, double mass, double kt) {
  if (speed <= 0.0) return 0.0;
  // -expm1 keeps the digits of the slow bars, where exp(-x) is nearly 1.
  return -std::expm1(-mass * speed * speed / (2.0 * kt));
}

double SpeedDensity(double speed, double mass, double kt) {
  if (speed <= 0.0) return 0.0;
  return mass * speed / kt * std::exp(-mass * speed * speed / (2.0 * kt));
}

BinValues ExpectedBinCounts(double bins_per_speed, double mass, double kt, int molecules) {
  BinValues expected{};
  if (!(bins_per_speed > 0.0) || !(kt > 0.0) || !(mass > 0.0)) return expected;
  const double speed_per_bin = 1.0 / bins_per_speed;
  // The fraction faster than bar k's upper edge, (k + 1/2) bins, is exp(-c (k + 1/2)^2); each
  // edge's is the one before times exp(-2c (k + 1)), whose factor is the one before times
  // exp(-2c): three calls of exp for the sixteen edges, on every redraw of the curve.
  const double c = mass * speed_per_bin * speed_per_bin / (2.0 * kt);
  const double factor_step = std::exp(-2.0 * c);
  double faster_low = std::exp(-0.25 * c);
  double factor = factor_step;
  for (int k = 1; k <= BinCount; ++k) {
    const double faster_high = faster_low * factor;
    expected[k] = molecules * (faster_low - faster_high);
    faster_low = faster_high;
    factor *= factor_step;
  }
  return expected;
}

double MeasuredKT(const SpeedTally& heavy, double heavy_mass, const SpeedTally& light,
                  double light_mass) {
  const int count = heavy.count + light.count;
  if (count <= 0) return 0.0;
  const double energy = 0.5 * heavy_mass * heavy.sum_squares + 0.5 * light_mass * light.sum_squares;
  return energy / count;
}

double PredictedAverageSpeed(double mass, double kt) {
  if (!(mass > 0.0) || !(kt > 0.0)) return 0.0;
  return std::sqrt(std::numbers::pi * kt / (2.0 * mass));
}

double TotalVariationDistance(const BinValues& a, const BinValues& b, double molecules) {
  if (!(molecules > 0.0)) return 0.0;
  double sum = 0.0;
  for (int k = 1; k <= BinCount; ++k) sum += std::abs(a[k] - b[k]);
  return 0.5 * sum / molecules;
}

void RunningAverage::Add(const SpeedTally& tally, double mass) {
  for (int k = 1; k <= BinCount; ++k) sums_[k] += tally.bins[k];
  const double count = tally.count > 0 ? tally.count : 1;
  speed_sum_ += tally.sum_speed / count;
  energy_sum_ += 0.5 * mass * tally.sum_squares / count;
  ++redraws_;
}

BinValues RunningAverage::MeanBins() const {
  BinValues mean{};
  if (redraws_ == 0) return mean;
  for (int k = 1; k <= BinCount; ++k) mean[k] = sums_[k] / static_cast<double>(redraws_);
  return mean;
}

double RunningAverage::MeanSpeed() const {
  return redraws_ == 0 ? 0.0 : speed_sum_ / static_cast<double>(redraws_);
}

double RunningAverage::MeanEnergy() const {
  return redraws_ == 0 ? 0.0 : energy_sum_ / static_cast<double>(redraws_);
}

}  // namespace maxwell
