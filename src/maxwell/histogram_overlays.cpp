#include "maxwell/histogram_overlays.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

// The outline of the averaged bars, one line over each run of bars that are not empty: up the
// left side, along every top, down the right side, stopping just above the axis.
void DrawAverage(int origin_x, const BinValues& mean, double scale) {
  const platform::ink::Mark outline("averaged histogram");
  platform::SetColor(kAverageColor);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  const int width = BarWidth();
  const int foot = HistBaseY - 2;  // the thick axis takes the rows below
  bool in_run = false;
  for (int k = 1; k <= BinCount + 1; ++k) {
    const int top = k <= BinCount ? HeightTop(mean[k], scale) : HistBaseY;
    if (top >= foot) {  // an empty bar, or less than two pixels
      if (in_run) platform::LineTo(BarRight(origin_x, k - 1), foot);
      in_run = false;
      continue;
    }
    const int right = BarRight(origin_x, k);
    if (!in_run) platform::MoveTo(right - width, foot);
    platform::LineTo(right - width, top);
    platform::LineTo(right, top);
    in_run = true;
  }
}

void DrawTheory(int origin_x, const BinValues& expected, double scale) {
  const platform::ink::Mark curve("theory curve");
  platform::SetColor(kTheoryColor);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  const int half = BarWidth() / 2;
  // From no molecules at speed 0 through the middle of every bar.
  platform::MoveTo(origin_x, HistBaseY);
  for (int k = 1; k <= BinCount; ++k) {
    platform::LineTo(BarRight(origin_x, k) - half, HeightTop(expected[k], scale));
  }
}

// The words are built on every redraw the user has them on, so they are appended in place.
void AppendWhole(std::string& words, long value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  words.append(digits, end);
}

// A count to two decimals: "1.35", "0.00".
void AppendHundredths(std::string& words, double value) {
  const long hundredths = std::lround(std::max(value, 0.0) * 100.0);
  AppendWhole(words, hundredths / 100);
  const long cents = hundredths % 100;
  words += cents < 10 ? ".0" : ".";
  AppendWhole(words, cents);
}

// "8-23: "
void AppendBar(std::string& words, int k, int32_t speed_range) {
  const BarRange range = SpeedRangeOfBar(k, speed_range);
  if (k > 1) words += ", ";
  AppendWhole(words, range.from);
  words += '-';
  AppendWhole(words, range.to);
  words += ": ";
}

}  // namespace

namespace {

BinValues ExpectedOf(const HistogramOverlay& overlay) {
  if (overlay.tally == nullptr || overlay.speed_range <= 0) return BinValues{};
  return ExpectedBinCounts(BinCount / static_cast<double>(overlay.speed_range), overlay.mass,
                           overlay.kt, overlay.tally->count);
}

// The words, given the averaged and the expected counts.
std::string WordsOf(const HistogramOverlay& overlay, const BinValues& mean,
                    const BinValues& expected) {
  std::string words;
  if (overlay.tally == nullptr || overlay.speed_range <= 0) return words;
  words.reserve(1024);
  if (ShowAverage && overlay.average != nullptr) {
    words += overlay.kind;
    words += " molecules averaged over ";
    AppendWhole(words, static_cast<long>(overlay.average->redraws()));
    words += " redraws: ";
    for (int k = 1; k <= BinCount; ++k) {
      AppendBar(words, k, overlay.speed_range);
      AppendHundredths(words, mean[k]);
    }
    words += "; mean of the average energy ";
    AppendWhole(words, std::lround(overlay.average->MeanEnergy()));
    words += ".";
  }
  if (ShowTheory) {
    if (!words.empty()) words += " ";
    words += overlay.kind;
    words += " molecules expected at kT ";
    AppendWhole(words, std::lround(overlay.kt));
    words += ": ";
    for (int k = 1; k <= BinCount; ++k) {
      AppendBar(words, k, overlay.speed_range);
      AppendHundredths(words, expected[k]);
      words += " (measured ";
      AppendWhole(words, overlay.tally->bins[k]);
      words += ")";
    }
    const double count = overlay.tally->count > 0 ? overlay.tally->count : 1;
    words += ". Average speed measured ";
    AppendWhole(words, std::lround(overlay.tally->sum_speed / count));
    words += ", predicted ";
    AppendWhole(words, std::lround(PredictedAverageSpeed(overlay.mass, overlay.kt)));
    words += ".";
  }
  return words;
}

}  // namespace

std::string OverlayWords(const HistogramOverlay& overlay) {
  const BinValues mean =
      ShowAverage && overlay.average != nullptr ? overlay.average->MeanBins() : BinValues{};
  return WordsOf(overlay, mean, ShowTheory ? ExpectedOf(overlay) : BinValues{});
}

void DrawHistogramOverlay(const HistogramOverlay& overlay) {
  if ((!ShowAverage && !ShowTheory) || overlay.tally == nullptr) return;
  const BinValues mean =
      ShowAverage && overlay.average != nullptr ? overlay.average->MeanBins() : BinValues{};
  const BinValues expected = ShowTheory ? ExpectedOf(overlay) : BinValues{};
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
    constexpr size_t kWordsRoom = 1024;
    std::string words = WordsOf(overlay, mean, expected);
    if (words.size() < kWordsRoom) words.resize(kWordsRoom, ' ');
    const description::RoleScope figure(description::Role::kFigure, true);
    description::AddText(overlay.origin_x, baseline, words, overlay.origin_x + 1, baseline - 10,
                         overlay.origin_x + HistWidth, baseline + 2);
  }
}

}  // namespace maxwell
