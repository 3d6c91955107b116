#include "maxwell/histogram_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "maxwell/run_record.h"
#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/screen_description.h"

namespace maxwell {

namespace {

namespace description = platform::description;

// Black over the grey bars and the pale ground, dark blue for the curve: both stand at least
// 3:1 against either in the standard and the projector colours.
constexpr int kAverageColor = 15;
constexpr int kTheoryColor = 1;
constexpr int kFigureColor = 2;
constexpr int kMeanLineY = 57;  // below the base line, the fourth figure line's baseline

int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }

int BarWidth() { return RoundHalfAway(HistWidth / static_cast<double>(BinCount)); }

int HeightTop(double molecules, double pixels_per_molecule) {
  return std::max(HistTopLimit(), HistBaseY - RoundHalfAway(molecules * pixels_per_molecule));
}

// The live bars' scale, or, when no live bar sets one (at a large mass the heavy molecules are
// often all in no bar), one that shows the tallest of the values drawn.
double Scale(const HistogramOverlay& overlay, const BinValues& average, const BinValues& expected) {
  if (overlay.pixels_per_molecule > 0.0) return overlay.pixels_per_molecule;
  double tallest = 0.0;
  for (int k = 1; k <= BinCount; ++k) tallest = std::max({tallest, average[k], expected[k]});
  return tallest > 0.0 ? HistHeight / tallest : 0.0;
}

void DrawAverage(int origin_x, const BinValues& mean, double scale) {
  const platform::ink::Mark outline("averaged histogram");
  platform::SetColor(kAverageColor);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  const int width = BarWidth();
  for (int k = 1; k <= BinCount; ++k) {
    const int top = HeightTop(mean[k], scale);
    if (top >= HistBaseY) continue;  // less than half a pixel
    const int right = BarRight(origin_x, k);
    platform::Rectangle(right - width, top, right, HistBaseY - 1);
  }
}

void DrawTheory(int origin_x, const BinValues& expected, double scale) {
  const platform::ink::Mark curve("theory curve");
  platform::SetColor(kTheoryColor);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kThickWidth);
  const int half = BarWidth() / 2;
  // From no molecules at speed 0 through the middle of every bar.
  platform::MoveTo(origin_x, HistBaseY);
  for (int k = 1; k <= BinCount; ++k) {
    platform::LineTo(BarRight(origin_x, k) - half, HeightTop(expected[k], scale));
  }
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
}

std::string Number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string RangeText(int k, int32_t speed_range) {
  const BarRange range = SpeedRangeOfBar(k, speed_range);
  return std::to_string(range.from) + "-" + std::to_string(range.to);
}

}  // namespace

std::string OverlayWords(const HistogramOverlay& overlay) {
  std::string words;
  if (overlay.tally == nullptr || overlay.speed_range <= 0) return words;
  const std::string kind = std::string(overlay.kind) + " molecules";
  if (ShowAverage && overlay.average != nullptr) {
    const BinValues mean = overlay.average->MeanBins();
    words += kind + " averaged over " + std::to_string(overlay.average->redraws()) + " redraws: ";
    for (int k = 1; k <= BinCount; ++k) {
      if (k > 1) words += ", ";
      words += RangeText(k, overlay.speed_range) + ": " + Number(mean[k], 2);
    }
    words += "; mean of the average energy " +
             std::to_string(std::lround(overlay.average->MeanEnergy())) + ".";
  }
  if (ShowTheory) {
    const BinValues expected =
        ExpectedBinCounts(BinCount / static_cast<double>(overlay.speed_range), overlay.mass,
                          overlay.kt, overlay.tally->count);
    if (!words.empty()) words += " ";
    words += kind + " expected at kT " + std::to_string(std::lround(overlay.kt)) + ": ";
    for (int k = 1; k <= BinCount; ++k) {
      if (k > 1) words += ", ";
      words += RangeText(k, overlay.speed_range) + ": " + Number(expected[k], 2) + " (measured " +
               std::to_string(overlay.tally->bins[k]) + ")";
    }
    const double count = overlay.tally->count > 0 ? overlay.tally->count : 1;
    words += ". Average speed measured " +
             std::to_string(std::lround(overlay.tally->sum_speed / count)) + ", predicted " +
             std::to_string(std::lround(PredictedAverageSpeed(overlay.mass, overlay.kt))) + ".";
  }
  return words;
}

void DrawHistogramOverlay(const HistogramOverlay& overlay) {
  if ((!ShowAverage && !ShowTheory) || overlay.tally == nullptr) return;
  const BinValues mean =
      ShowAverage && overlay.average != nullptr ? overlay.average->MeanBins() : BinValues{};
  const BinValues expected =
      ShowTheory && overlay.speed_range > 0
          ? ExpectedBinCounts(BinCount / static_cast<double>(overlay.speed_range), overlay.mass,
                              overlay.kt, overlay.tally->count)
          : BinValues{};
  const double scale = Scale(overlay, mean, expected);
  if (scale > 0.0) {
    if (ShowAverage) DrawAverage(overlay.origin_x, mean, scale);
    if (ShowTheory) DrawTheory(overlay.origin_x, expected, scale);
  }

  // The fourth figure line, and the words read there.
  const int baseline = HistBaseY + kMeanLineY;
  if (ShowAverage && overlay.average != nullptr) {
    const description::Unrecorded unrecorded;
    platform::SetColor(kFigureColor);
    platform::MoveTo(overlay.origin_x, baseline);
    platform::OutText(FigureText("Run mean E  =", overlay.average->MeanEnergy(), 5));
  }
  if (description::Recording()) {
    // Padded with blanks (not read) so that the running gas's description keeps its memory.
    constexpr size_t kWordsRoom = 2048;
    std::string words = OverlayWords(overlay);
    if (words.size() < kWordsRoom) words.resize(kWordsRoom, ' ');
    const description::RoleScope figure(description::Role::kFigure, true);
    description::AddText(overlay.origin_x, baseline, words, overlay.origin_x + 1, baseline - 10,
                         overlay.origin_x + HistWidth, baseline + 2);
  }
}

}  // namespace maxwell
