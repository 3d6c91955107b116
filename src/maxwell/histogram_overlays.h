// What the user can switch on over the Maxwell run screen's histograms (run_record.h): the
// running average of each histogram, drawn as a black outline of every bar at its mean height
// with the run's mean of the average energy on a fourth figure line, and the theory curve, a dark
// blue line through the expected molecules of every bar. Both are read in words too: the
// average's counts, and the expected counts beside the measured ones with the measured against
// the predicted average speed. Nothing is drawn or read while both are off.
#pragma once

#include <string>
#include <string_view>

#include "maxwell/speed_histogram.h"
#include "maxwell/speed_theory.h"

namespace maxwell {

// One histogram's overlays as the last redraw showed it.
struct HistogramOverlay {
  int origin_x = 0;
  std::string_view kind;  // "Heavy", "Light"
  int16_t mass = 1;
  const SpeedTally* tally = nullptr;
  int32_t speed_range = 0;
  double kt = 0.0;                   // the gas's, for the theory curve
  double pixels_per_molecule = 0.0;  // the live bars' scale; 0 when they have none
  const RunningAverage* average = nullptr;
};

// Draws and describes what is switched on; call after the histogram's bars and figures.
void DrawHistogramOverlay(const HistogramOverlay& overlay);

// The words of the overlays that are on, "" with both off: "Heavy molecules averaged over 120
// redraws: 8-23: 1.35, ...; mean of the average energy 41781." and "Heavy molecules expected at
// kT 41781: 8-23: 1.21 (measured 2), ... Average speed measured 69, predicted 72."
std::string OverlayWords(const HistogramOverlay& overlay);

}  // namespace maxwell
