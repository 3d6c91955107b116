// The run screen's fixed parts and its two live speed histograms: heavy molecules on the left,
// light ones on the right, 15 bins each, with the mass, average speed and average energy of each
// kind under them. The speed scale follows the gas: each redraw sets the speed of the last bin to
// three times the light molecules' average speed it has just shown.
//
// Speeds are in the gas's unit, 1/32 pixel per step; an energy is half the mass (in light
// molecule masses) times the squared speed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "maxwell/gas_engine.h"

namespace maxwell {

inline constexpr int BinCount = 15;

// The speed in the middle of bin 15; set by InitHistograms, replaced by every redraw.
inline int32_t SpeedRange = 2081;

// --- Layout in pixels, set by InitHistograms ---
inline int16_t HeavyHistX = 70;   // origin of the heavy histogram
inline int16_t LightHistX = 300;  // origin of the light histogram
inline int16_t HistBaseY = 302;   // base line of both
inline int16_t HistHeight = 101;  // height of the vertical axes
inline int16_t HistWidth = 184;   // width given to the 15 bins

// Lowest row a bar may reach: just under the box.
int HistTopLimit();

// Sets SpeedRange for the mass and the layout.
void InitHistograms(int16_t mass);
// Title, box outline, every molecule at its place, then the first histograms.
void DrawRunFrame();
// Clears the area under the box and draws both histograms with their figures from the current
// velocities, and adds the redraw to the run's record (run_record.h); then sets SpeedRange from
// the light average speed.
void DrawSpeedHistograms();
// Draws the last redraw's histograms again, as they were, with what is now switched on over
// them; nothing is recorded and the scale stays. Does nothing before a redraw of the run.
void RepaintHistograms();

// --- What a redraw computes, for the drawing and the physics report ---
// One kind's bin counts (1..15) and sums.
struct SpeedTally {
  std::array<int16_t, BinCount + 1> bins{};  // [0] unused
  double sum_speed = 0.0;
  double sum_squares = 0.0;
  int16_t count = 0;
  int16_t slower = 0;  // in no bar, slower than half a bin (the rest of those in none are faster)
};
// bins_per_speed is 15 / SpeedRange; with 0 (no usable scale) no molecule lands in a bin.
SpeedTally TallySpeeds(const MoleculeSet& set, double bins_per_speed);
// The bin of a speed: round(speed x bins_per_speed), 0 when slower than half a bin and above 15
// when faster than 15.5 bins (neither is drawn).
int SpeedBin(double speed, double bins_per_speed);
// The right edge of bar k (1..15) of the histogram starting at origin_x, the bars' width, and the
// top of a bar (or a mark) for that many molecules on a scale of pixels per molecule, never above
// the histogram's room.
int BarRight(int origin_x, int k);
int BarWidth();
int BarTop(double molecules, double pixels_per_molecule);
// --- The histograms in words ---
// The speeds bar k (1..15) holds on a scale: those that round to its bin, from half a bin below
// the bin's speed up to half a bin above it, rounded to whole units as the figures are.
struct BarRange {
  long from = 0;
  long to = 0;
};
BarRange SpeedRangeOfBar(int k, int32_t speed_range);
// One kind's histogram as a screen reader reads it: every bar as its speed range and count, the
// molecules no bar shows (slower than the first range, faster than the last), then one sentence
// on the shape: where the most molecules are and the fastest bar that is not empty.
// "Light molecules by speed: 8-23: 2, 23-38: 5, ... . Not in a bar: 1 slower than 8, 0 faster
// than 233. The most molecules, 6, are at 53-68; the fastest bar that is not empty is 188-203."
std::string HistogramWords(std::string_view kind, const SpeedTally& tally, int32_t speed_range);
// What the last redraw showed, for the summary: both tallies, the scale they were counted on and
// the heavy mass. `shown` is false until a redraw of the current run.
struct ShownHistograms {
  SpeedTally heavy;
  SpeedTally light;
  int32_t speed_range = 0;
  int16_t mass = 0;
  bool shown = false;
};
inline ShownHistograms LastHistograms;
// Both kinds in a few sentences, from the last redraw: their average speeds and energies and where
// each histogram peaks. "Heavy molecules, mass 14: average speed 69, average energy 41781, the
// most at 53-68. Light molecules, mass 1: average speed 220, ..."
std::string GasSummary();

// A figure line: the text, then the value rounded and right-aligned in at least `width`
// characters, with at least one blank before it however long it is.
std::string FigureText(const std::string& text, double value, int width);

}  // namespace maxwell
