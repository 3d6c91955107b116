#include "maxwell/speed_histogram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "maxwell/histogram_overlays.h"
#include "maxwell/run_record.h"
#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/screen_description.h"

// Contents: tallies and layout arithmetic; the histograms in words; drawing one histogram; the
// frame and the redraw.

namespace maxwell {

namespace {

namespace description = platform::description;

constexpr int kAxisColor = 1;
constexpr int kFigureColor = 2;
constexpr int kBarColor = 7;
constexpr int kLightAxisEndX = 590;  // the light axis runs well past its last bin
constexpr int kAreaBottomY = 380;    // the histogram area ends above the buttons
constexpr int kFigureFontSize = 5;
constexpr int kLabelFontSize = 4;
constexpr const char* kTrailingBlanks = "    ";

double BinPitch() { return HistWidth / static_cast<double>(BinCount); }

// std::round to an int, halves away from zero, without a call into the maths library: the bars'
// edges and tops are rounded some hundred times a redraw. For a value an int holds, its whole
// part and what is left are exact, so this is std::round's result.
int RoundHalfAway(double value) {
  const double magnitude = std::abs(value);
  const int whole = static_cast<int>(magnitude);
  const int rounded = magnitude - whole >= 0.5 ? whole + 1 : whole;
  return value < 0.0 ? -rounded : rounded;
}

void DrawAxes(int origin_x, int end_x) {
  platform::SetColor(kAxisColor);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kThickWidth);
  platform::MoveTo(end_x, HistBaseY);
  platform::LineTo(origin_x, HistBaseY);
  platform::LineTo(origin_x, HistBaseY - HistHeight);
}

// The bars of one tally over the shared vertical scale (pixels per molecule).
void DrawBars(int origin_x, const SpeedTally& tally, double pixels_per_molecule) {
  const int bar_width = BarWidth();
  const platform::ink::Mark bars("histogram bars");
  platform::SetColor(kFigureColor);
  for (int k = 1; k <= BinCount; ++k) {
    if (tally.bins[k] <= 0) continue;
    const int right = BarRight(origin_x, k);
    const int top = BarTop(tally.bins[k], pixels_per_molecule);
    platform::SetFillStyle(platform::kSolidFill, kBarColor);
    platform::Bar(right - bar_width, top, right, HistBaseY);
  }
}

void DrawFigure(int x, int y, const std::string& text) {
  platform::MoveTo(x, y);
  platform::OutText(text);
}

// The three lines under a histogram, in the figure colour.
void DrawFigures(int x, const std::string& mass_line, const SpeedTally& tally, int16_t mass) {
  const double count = tally.count > 0 ? tally.count : 1;
  // They change by themselves as the gas runs.
  const description::RoleScope figures(description::Role::kFigure, true);
  platform::SetColor(kFigureColor);
  DrawFigure(x, HistBaseY + 18, mass_line);
  DrawFigure(x, HistBaseY + 31,
             FigureText("Avg. Speed   =", tally.sum_speed / count, 5) + kTrailingBlanks);
  DrawFigure(
      x, HistBaseY + 44,
      FigureText("Avg. Energy =", 0.5 * mass * tally.sum_squares / count, 5) + kTrailingBlanks);
}

// One histogram's words, a quiet figure read after the figures under it: its box is the bars'
// area, which every redraw clears, so the description follows the redraws.
void DescribeHistogram(int origin_x, std::string_view kind, const SpeedTally& tally,
                       int32_t speed_range) {
  if (!description::Recording()) return;
  // Padded with blanks (which are not read) to a length no histogram's words reach, so that the
  // description of a running gas holds the same memory from one redraw to the next.
  constexpr size_t kWordsRoom = 1024;
  std::string words = HistogramWords(kind, tally, speed_range);
  if (words.size() < kWordsRoom) words.resize(kWordsRoom, ' ');
  const description::RoleScope figure(description::Role::kFigure, true);
  description::AddText(origin_x, HistBaseY + 45, words, origin_x + 1, HistTopLimit(),
                       origin_x + HistWidth, HistBaseY - 1);
}

// "Speed" just past the right end of a speed axis, a size smaller than the figures so that the
// heavy one fits between its axis and the light histogram.
void LabelSpeedAxis(int end_x) {
  platform::SetColor(kAxisColor);
  // In the screen's words, but not announced: the histograms' own words say what the axis holds.
  const description::RoleScope label(description::Role::kFigure, true);
  platform::SetTextStyle(platform::kSmallFont, 0, kLabelFontSize);
  platform::SetTextJustify(platform::kLeftText, platform::kCenterText);
  platform::OutTextXY(end_x + 4, HistBaseY - 1, "Speed");
  platform::SetTextStyle(platform::kSmallFont, 0, kFigureFontSize);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
}

}  // namespace

int HistTopLimit() { return GasBox.Bottom + 2; }

int SpeedBin(double speed, double bins_per_speed) {
  const double k = std::round(speed * bins_per_speed);
  return k > BinCount ? BinCount + 1 : static_cast<int>(k);
}

int BarRight(int origin_x, int k) { return origin_x + RoundHalfAway(k * BinPitch()); }

int BarWidth() { return RoundHalfAway(BinPitch()); }

int BarTop(double molecules, double pixels_per_molecule) {
  return std::max(HistTopLimit(), HistBaseY - RoundHalfAway(molecules * pixels_per_molecule));
}

std::string FigureText(const std::string& text, double value, int width) {
  const std::string number = std::to_string(static_cast<long long>(std::round(value)));
  // A number that fills its field, or overflows it, still stands one blank clear of the "=".
  const size_t field = std::max(static_cast<size_t>(std::max(width, 0)), number.size() + 1);
  return text + std::string(field - number.size(), ' ') + number;
}

BarRange SpeedRangeOfBar(int k, int32_t speed_range) {
  const double bin = speed_range / static_cast<double>(BinCount);
  return {std::lround((k - 0.5) * bin), std::lround((k + 0.5) * bin)};
}

namespace {

std::string RangeText(const BarRange& range) {
  return std::to_string(range.from) + "-" + std::to_string(range.to);
}

// The bars holding the most molecules, and that number; none while every bar is empty.
std::pair<std::vector<int>, int> TallestBars(const SpeedTally& tally) {
  const int most = *std::max_element(tally.bins.begin() + 1, tally.bins.end());
  std::vector<int> bars;
  for (int k = 1; k <= BinCount && most > 0; ++k) {
    if (tally.bins[k] == most) bars.push_back(k);
  }
  return {bars, most};
}

// "53-68", "53-68 and 83-98", "8-23, 53-68 and 83-98".
std::string BarList(const std::vector<int>& bars, int32_t speed_range) {
  std::string list;
  for (size_t i = 0; i < bars.size(); ++i) {
    if (i > 0) list += i + 1 == bars.size() ? " and " : ", ";
    list += RangeText(SpeedRangeOfBar(bars[i], speed_range));
  }
  return list;
}

}  // namespace

std::string HistogramWords(std::string_view kind, const SpeedTally& tally, int32_t speed_range) {
  std::string words = std::string(kind) + " molecules by speed: ";
  if (speed_range <= 0) return words + "no bars, the speed scale is 0.";
  int in_bars = 0;
  int fastest = 0;
  for (int k = 1; k <= BinCount; ++k) {
    if (k > 1) words += ", ";
    words += RangeText(SpeedRangeOfBar(k, speed_range)) + ": " + std::to_string(tally.bins[k]);
    in_bars += tally.bins[k];
    if (tally.bins[k] > 0) fastest = k;
  }
  // The molecules TallySpeeds counts in no bar: the slower ones, and the faster the rest.
  const int slower = tally.slower;
  const int faster = tally.count - in_bars - slower;
  words += ". Not in a bar: " + std::to_string(slower) + " slower than " +
           std::to_string(SpeedRangeOfBar(1, speed_range).from) + ", " + std::to_string(faster) +
           " faster than " + std::to_string(SpeedRangeOfBar(BinCount, speed_range).to) + ". ";
  const auto [tallest, most] = TallestBars(tally);
  if (tallest.empty()) return words + "No bar has a molecule.";
  words += "The most molecules, " + std::to_string(most) + (tallest.size() > 1 ? " each" : "") +
           ", are at " + BarList(tallest, speed_range) + "; the fastest bar that is not empty is " +
           RangeText(SpeedRangeOfBar(fastest, speed_range)) + ".";
  return words;
}

std::string GasSummary() {
  const ShownHistograms& shown = LastHistograms;
  if (!shown.shown) return "No histogram is shown yet.";
  const auto kind = [&](std::string_view name, const SpeedTally& tally, int mass) {
    const double count = tally.count > 0 ? tally.count : 1;
    std::string text = std::string(name) + " molecules, mass " + std::to_string(mass) +
                       ": average speed " + std::to_string(std::lround(tally.sum_speed / count)) +
                       ", average energy " +
                       std::to_string(std::lround(0.5 * mass * tally.sum_squares / count));
    const auto [tallest, most] = TallestBars(tally);
    if (shown.speed_range <= 0 || tallest.empty()) return text + ", in no bar.";
    return text + ", the most at " + BarList(tallest, shown.speed_range) + ".";
  };
  return kind("Heavy", shown.heavy, shown.mass) + " " + kind("Light", shown.light, 1);
}

SpeedTally TallySpeeds(const MoleculeSet& set, double bins_per_speed) {
  SpeedTally tally;
  tally.count = set.Count;
  for (int i = 1; i <= set.Count; ++i) {
    const int64_t vx = std::llabs(int64_t{set.VX[i]});
    const int64_t vy = std::llabs(int64_t{set.VY[i]});
    const int64_t q = vx * vx + vy * vy;
    const double speed = std::sqrt(static_cast<double>(q));
    tally.sum_squares += static_cast<double>(q);
    tally.sum_speed += speed;
    const int k = SpeedBin(speed, bins_per_speed);
    if (k >= 1 && k <= BinCount) ++tally.bins[k];
    if (k < 1) ++tally.slower;
  }
  return tally;
}

void InitHistograms(int16_t mass) {
  LastHistograms = ShownHistograms{};
  SpeedRange = RoundHalfAway(500.0 * (1.0 + std::sqrt(static_cast<double>(mass))));
  HeavyHistX = static_cast<int16_t>(GasBox.Left + 20);
  LightHistX = 300;
  HistBaseY = 302;
  HistHeight = static_cast<int16_t>(RoundHalfAway((HistBaseY - GasBox.Bottom) * 0.9));
  HistWidth = static_cast<int16_t>(RoundHalfAway((LightHistX - HeavyHistX) * 0.8));
}

void DrawRunFrame() {
  platform::SetTextStyle(platform::kSansSerifFont, 0, 2);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
  platform::SetColor(1);
  platform::MoveTo(20, 25);
  {
    const description::RoleScope title(description::Role::kTitle);
    platform::OutText("MAXWELL'S  SPEED  DISTRIBUTION");
  }

  platform::SetTextStyle(platform::kSmallFont, 0, kFigureFontSize);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  platform::SetColor(15);
  platform::Rectangle(GasBox.Left, GasBox.Top, GasBox.Right + 1, GasBox.Bottom + 1);

  const auto put_all = [](const MoleculeSet& set, const MoleculePicture& picture) {
    if (picture.block == nullptr) return;
    const platform::ink::Mark molecules(MoleculeMarkLabel(set));
    for (int i = 1; i <= set.Count; ++i) {
      platform::PutImage(GasBox.Left + (static_cast<uint16_t>(set.X[i]) >> kPositionShift),
                         GasBox.Top + (static_cast<uint16_t>(set.Y[i]) >> kPositionShift),
                         picture.block, platform::kCopyPut);
    }
  };
  put_all(HeavyMolecules, HeavyPicture);
  put_all(LightMolecules, LightPicture);

  DrawSpeedHistograms();
}

namespace {

// Both histograms with their figures and what the user switched on over them, from tallies
// counted on the scale whose bar 15 is at speed_range.
void PaintHistograms(const SpeedTally& heavy, const SpeedTally& light, int32_t speed_range) {
  // Both histograms share the heavy one's vertical scale. With no heavy molecule in a bar (at a
  // large mass the heavy ones are often all slower than half a bin), the light bars take a scale
  // of their own, so that they do not vanish from one redraw to the next.
  const int16_t largest = *std::max_element(heavy.bins.begin() + 1, heavy.bins.end());
  const int16_t light_largest = *std::max_element(light.bins.begin() + 1, light.bins.end());
  const double pixels_per_molecule = largest > 0 ? HistHeight / static_cast<double>(largest) : 0.0;
  const double light_pixels_per_molecule =
      largest > 0 ? pixels_per_molecule
                  : (light_largest > 0 ? HistHeight / static_cast<double>(light_largest) : 0.0);

  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(0, GasBox.Bottom + 2, platform::kScreenWidth, kAreaBottomY);
  // A poll may have left another text style in force; the figures are in the small font.
  platform::SetTextStyle(platform::kSmallFont, 0, kFigureFontSize);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);

  const double kt = MeasuredKT(heavy, HeavyMass, light, 1);

  DrawAxes(HeavyHistX, HeavyHistX + HistWidth);
  if (largest > 0) DrawBars(HeavyHistX, heavy, pixels_per_molecule);
  DrawFigures(HeavyHistX, FigureText("Heavy mass  =", HeavyMass, 4), heavy, HeavyMass);
  DescribeHistogram(HeavyHistX, "Heavy", heavy, speed_range);
  DrawHistogramOverlay({HeavyHistX, "Heavy", HeavyMass, &heavy, speed_range, kt,
                        largest > 0 ? pixels_per_molecule : 0.0, &HeavyAverage});
  LabelSpeedAxis(HeavyHistX + HistWidth);

  DrawAxes(LightHistX, kLightAxisEndX);
  if (light_pixels_per_molecule > 0.0) DrawBars(LightHistX, light, light_pixels_per_molecule);
  DrawFigures(LightHistX, "Light mass  =   1", light, 1);
  DescribeHistogram(LightHistX, "Light", light, speed_range);
  DrawHistogramOverlay(
      {LightHistX, "Light", 1, &light, speed_range, kt, light_pixels_per_molecule, &LightAverage});
  LabelSpeedAxis(kLightAxisEndX);
}

}  // namespace

void DrawSpeedHistograms() {
  // A scale of 0 would put every molecule beyond the last bin: then no bars are drawn.
  const double bins_per_speed = SpeedRange > 0 ? BinCount / static_cast<double>(SpeedRange) : 0.0;
  const SpeedTally heavy = TallySpeeds(HeavyMolecules, bins_per_speed);
  const SpeedTally light = TallySpeeds(LightMolecules, bins_per_speed);
  RecordRedraw(heavy, light, SpeedRange);
  PaintHistograms(heavy, light, SpeedRange);
  LastHistograms = ShownHistograms{heavy, light, SpeedRange, HeavyMass, true};

  const double light_count = light.count > 0 ? light.count : 1;
  SpeedRange = RoundHalfAway(light.sum_speed / light_count * 3.0);
}

void RepaintHistograms() {
  if (LastHistograms.shown) {
    PaintHistograms(LastHistograms.heavy, LastHistograms.light, LastHistograms.speed_range);
  }
}

}  // namespace maxwell
