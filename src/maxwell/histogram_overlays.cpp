#include "maxwell/histogram_overlays.h"

#include <algorithm>
#include <array>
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
    const int top = k <= BinCount ? BarTop(mean[k], scale) : HistBaseY;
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
    platform::LineTo(BarRight(origin_x, k) - half, BarTop(expected[k], scale));
  }
}

// The words are built each time the description is read while the gas runs, so each bar's part
// is put together in a buffer on the stack and appended to the words at once.
char* PutWhole(char* at, char* end, long value) { return std::to_chars(at, end, value).ptr; }

void AppendWhole(std::string& words, long value) {
  char digits[24];
  words.append(digits, PutWhole(digits, digits + sizeof digits, value));
}

// A count to two decimals: "1.35", "0.00".
char* PutHundredths(char* at, char* end, double value) {
  const long hundredths = std::lround(std::max(value, 0.0) * 100.0);
  at = PutWhole(at, end, hundredths / 100);
  const long cents = hundredths % 100;
  *at++ = '.';
  *at++ = static_cast<char>('0' + cents / 10);
  *at++ = static_cast<char>('0' + cents % 10);
  return at;
}

// "8-23: ", with ", " before every bar but the first. The bars' ranges move only with the speed
// scale, so each scale's labels are made once and kept while it lasts.
const std::string& BarLabel(int k, int32_t speed_range) {
  struct Labels {
    int32_t speed_range = 0;
    std::array<std::string, BinCount + 1> text;
  };
  static Labels labels;
  if (labels.speed_range != speed_range || labels.text[1].empty()) {
    labels.speed_range = speed_range;
    for (int bar = 1; bar <= BinCount; ++bar) {
      std::string& text = labels.text[bar];
      const BarRange range = SpeedRangeOfBar(bar, speed_range);
      text.clear();
      if (bar > 1) text += ", ";
      AppendWhole(text, range.from);
      text += '-';
      AppendWhole(text, range.to);
      text += ": ";
    }
  }
  return labels.text[k];
}

// One bar's part of the words: its label, a count to two decimals and, when measured is not
// below 0, " (measured N)".
void AppendBarCount(std::string& words, int k, int32_t speed_range, double count, long measured) {
  constexpr std::string_view kMeasured = " (measured ";
  char part[96];
  char* const end = part + sizeof part;
  char* at = PutHundredths(part, end, count);
  if (measured >= 0) {
    at = std::copy(kMeasured.begin(), kMeasured.end(), at);
    at = PutWhole(at, end, measured);
    *at++ = ')';
  }
  words += BarLabel(k, speed_range);
  words.append(part, at);
}

}  // namespace

namespace {

// The expected counts of the last redraws, one for each kind: they stay as they are while the
// scale, kT and the number of molecules do, so they are worked out again only when one changes.
struct ExpectedMemo {
  int32_t speed_range = 0;
  int16_t mass = 0;
  double kt = 0.0;
  int molecules = -1;
  BinValues expected{};
};

BinValues ExpectedOf(const HistogramOverlay& overlay) {
  if (overlay.tally == nullptr || overlay.speed_range <= 0) return BinValues{};
  static std::array<ExpectedMemo, 2> memos;
  static size_t next_memo = 0;
  for (const ExpectedMemo& memo : memos) {
    if (memo.speed_range == overlay.speed_range && memo.mass == overlay.mass &&
        memo.kt == overlay.kt && memo.molecules == overlay.tally->count) {
      return memo.expected;
    }
  }
  ExpectedMemo& memo = memos[next_memo];
  next_memo = (next_memo + 1) % memos.size();
  memo = {overlay.speed_range, overlay.mass, overlay.kt, overlay.tally->count,
          ExpectedBinCounts(BinCount / static_cast<double>(overlay.speed_range), overlay.mass,
                            overlay.kt, overlay.tally->count)};
  return memo.expected;
}

// What the words are made from, as one redraw showed it: a copy, because the words are made
// only when the description is read (the gas and the average move on meanwhile).
struct OverlayFigures {
  std::string_view kind;
  int16_t mass = 1;
  int32_t speed_range = 0;
  double kt = 0.0;
  bool average_on = false;
  bool theory_on = false;
  SpeedTally tally;
  int64_t redraws = 0;
  double mean_energy = 0.0;
  BinValues mean{};
  BinValues expected{};
};

// Nothing on where there is no tally or no scale to read the bars by.
OverlayFigures FiguresOf(const HistogramOverlay& overlay, const BinValues& mean,
                         const BinValues& expected) {
  OverlayFigures figures;
  if (overlay.tally == nullptr || overlay.speed_range <= 0) return figures;
  figures.kind = overlay.kind;
  figures.mass = overlay.mass;
  figures.speed_range = overlay.speed_range;
  figures.kt = overlay.kt;
  figures.average_on = ShowAverage && overlay.average != nullptr;
  figures.theory_on = ShowTheory;
  figures.tally = *overlay.tally;
  if (figures.average_on) {
    figures.redraws = overlay.average->redraws();
    figures.mean_energy = overlay.average->MeanEnergy();
  }
  figures.mean = mean;
  figures.expected = expected;
  return figures;
}

std::string WordsOf(const OverlayFigures& figures) {
  std::string words;
  if (figures.average_on) {
    words += figures.kind;
    words += " molecules averaged over ";
    AppendWhole(words, static_cast<long>(figures.redraws));
    words += " redraws: ";
    for (int k = 1; k <= BinCount; ++k) {
      AppendBarCount(words, k, figures.speed_range, figures.mean[k], -1);
    }
    words += "; mean of the average energy ";
    AppendWhole(words, std::lround(figures.mean_energy));
    words += ".";
  }
  if (figures.theory_on) {
    if (!words.empty()) words += " ";
    words += figures.kind;
    words += " molecules expected at kT ";
    AppendWhole(words, std::lround(figures.kt));
    words += ": ";
    for (int k = 1; k <= BinCount; ++k) {
      AppendBarCount(words, k, figures.speed_range, figures.expected[k], figures.tally.bins[k]);
    }
    const double count = figures.tally.count > 0 ? figures.tally.count : 1;
    words += ". Average speed measured ";
    AppendWhole(words, std::lround(figures.tally.sum_speed / count));
    words += ", predicted ";
    AppendWhole(words, std::lround(PredictedAverageSpeed(figures.mass, figures.kt)));
    words += ".";
  }
  return words;
}

}  // namespace

std::string OverlayWords(const HistogramOverlay& overlay) {
  const BinValues mean =
      ShowAverage && overlay.average != nullptr ? overlay.average->MeanBins() : BinValues{};
  return WordsOf(FiguresOf(overlay, mean, ShowTheory ? ExpectedOf(overlay) : BinValues{}));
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
    const OverlayFigures figures = FiguresOf(overlay, mean, expected);
    if (figures.average_on || figures.theory_on) {
      const description::RoleScope figure(description::Role::kFigure, true);
      description::AddTextMadeLater(
          overlay.origin_x, baseline, [figures] { return WordsOf(figures); }, overlay.origin_x + 1,
          baseline - 10, overlay.origin_x + HistWidth, baseline + 2);
    }
  }
}

}  // namespace maxwell
