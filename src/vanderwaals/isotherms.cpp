#include "vanderwaals/isotherms.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"

// Contents: formula and mapping; figure text and axes; the wide figure; the near-critical figure;
// the explorer's axes and clearing.

namespace vanderwaals {

using namespace platform;

namespace {

namespace description = platform::description;

// The figures' labels read after the page's text.
using FigureLabels = platform::description::RoleScope;
constexpr auto kFigureRole = platform::description::Role::kFigure;

constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;
constexpr int kInk = 15;  // shows black

void SetFigureLine(int thickness) { SetLineStyle(kSolidLine, 0, thickness); }

// The volume axis from (X0 + W, Y0) to the origin and the pressure axis up to (X0, Y0 - H), thick.
void DrawAxes(int x0, int y0, int w, int h) {
  SetFigureLine(kThickWidth);
  MoveTo(x0 + w, y0);
  LineTo(x0, y0);
  LineTo(x0, y0 - h);
  SetFigureLine(kNormWidth);
}

void VolumeTick(int x, int y0, int length) { Line(x, y0 - 3, x, y0 - 3 + length); }
void PressureTick(int x0, int y) { Line(x0 - 4, y, x0 - 4 + 8, y); }
// Blank pixels between a label and the tick it names.
constexpr int kLabelGap = 3;

// From the end of a curve: 5 pixels right, a 20-pixel line, `drop` pixels down, then the label.
void LabelCurveEnd(std::string_view label, int drop) {
  MoveRel(5, 0);
  LineRel(20, 0);
  MoveRel(0, drop);
  WriteFigureText(GetX(), GetY(), label);
}

}  // namespace

// --- Formula and mapping -----------------------------------------------------------------------

double IsothermPressure(double temperature, double volume) {
  return GasConstant * temperature / (volume - MolecularVolumeB) - AttractionA / (volume * volume);
}

int RoundPixel(double value) { return static_cast<int>(std::lround(value)); }

int VolumeToX(int x0, int w, double volume, double volume_max) {
  return x0 + RoundPixel(w * volume / volume_max);
}

int PressureToY(int y0, int hp, double pressure, double pressure_scale) {
  return y0 - RoundPixel(hp * pressure / pressure_scale);
}

std::string FormatWhole(double value, int width) {
  std::string digits = std::to_string(std::lround(value));
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

// --- The isotherms in words --------------------------------------------------------------------

namespace {

// dP/dV times V^3 (V - b)^2, which is positive for V > b: its sign is the slope's.
double SlopeSign(double temperature, double volume) {
  const double free_volume = volume - MolecularVolumeB;
  return 2 * AttractionA * free_volume * free_volume -
         GasConstant * temperature * volume * volume * volume;
}

// The volume in (low, high) where the slope changes sign, given its signs at the ends differ.
double SlopeZero(double temperature, double low, double high) {
  const bool rising_at_low = SlopeSign(temperature, low) > 0;
  for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
    const double middle = 0.5 * (low + high);
    if ((SlopeSign(temperature, middle) > 0) == rising_at_low) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

std::string VolumeText(double volume) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", volume);
  return text;
}

// "1 liter", "0.2 liters".
std::string Liters(double volume) {
  const std::string shown = VolumeText(volume);
  return shown + (shown == "1" ? " liter" : " liters");
}

std::string PressureText(double pressure, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, pressure);
  std::string shown = text;
  // A pressure that rounds to nothing is 0, never -0.
  if (shown.find_first_not_of("-0.") == std::string::npos) shown = decimals > 0 ? "0.0" : "0";
  return shown;
}

// "at 0.0532 liters" and its pressure: "a local minimum of -208 atm at 0.0532 liters".
std::string Extreme(std::string_view which, double pressure, double volume, int decimals) {
  return "a local " + std::string(which) + " of " + PressureText(pressure, decimals) + " atm at " +
         Liters(volume);
}

}  // namespace

IsothermExtremes FindExtremes(double temperature) {
  IsothermExtremes extremes;
  const double b = MolecularVolumeB;
  // The slope is negative just above b and at large volumes; it is positive somewhere only if it
  // is at 3b, where V^3 / (V - b)^2 is least.
  if (!(temperature < CriticalTemperature) || SlopeSign(temperature, 3 * b) <= 0) return extremes;
  double high = 6 * b;
  while (SlopeSign(temperature, high) > 0) high *= 2;
  extremes.loop = true;
  extremes.min_volume = SlopeZero(temperature, b * (1 + 1e-9), 3 * b);
  extremes.max_volume = SlopeZero(temperature, 3 * b, high);
  extremes.min_pressure = IsothermPressure(temperature, extremes.min_volume);
  extremes.max_pressure = IsothermPressure(temperature, extremes.max_volume);
  return extremes;
}

std::string IsothermWords(double temperature, const IsothermView& view) {
  const int d = view.pressure_decimals;
  std::string words = "Isotherm T=" + std::to_string(std::lround(temperature)) +
                      " K, pressure in atmospheres at volumes in liters: ";
  std::vector<double> volumes;
  const double b = MolecularVolumeB;
  const double step = view.read_step;
  if (view.first_volume > b && std::fmod(view.first_volume, step) != 0) {
    volumes.push_back(view.first_volume);
  }
  for (int k = 1; k * step <= view.volume_max * (1 + 1e-9); ++k) {
    if (k * step > b) volumes.push_back(k * step);
  }
  for (size_t i = 0; i < volumes.size(); ++i) {
    const double p = IsothermPressure(temperature, volumes[i]);
    if (i > 0) words += ", ";
    words += VolumeText(volumes[i]) + ": " + PressureText(p, d);
    if (p > view.pressure_top) words += " (off the top)";
    if (p < 0) words += view.clamps_at_zero ? " (drawn at 0)" : " (below the axis)";
  }
  words += ".";
  if (view.clamps_at_zero && view.first_volume < b) {
    words +=
        " Up to " + Liters(b) + ", the molecules' own volume, it is drawn along the volume axis.";
  }
  const IsothermExtremes e = FindExtremes(temperature);
  if (!e.loop) return words + " It falls all the way, with no local maximum or minimum.";
  const auto shows = [&](double v) { return v >= view.first_volume && v <= view.volume_max; };
  const std::string start = Liters(view.first_volume);
  const std::string end = Liters(view.volume_max);
  const std::string min = Extreme("minimum", e.min_pressure, e.min_volume, d);
  const std::string max = Extreme("maximum", e.max_pressure, e.max_volume, d);
  if (shows(e.min_volume) && shows(e.max_volume)) {
    return words + " It falls to " + min + ", rises to " + max + ", then falls.";
  }
  if (shows(e.max_volume)) {
    return words + " It rises to " + max + ", then falls; its local minimum lies below " + start +
           ".";
  }
  if (shows(e.min_volume)) {
    return words + " It falls to " + min + ", then rises to the end of the axis; its local " +
           "maximum lies beyond " + end + ".";
  }
  if (e.max_volume < view.first_volume) {
    return words + " It falls all the way across the axis; its local minimum and maximum lie " +
           "below " + start + ".";
  }
  return words + " It rises all the way across the axis; its local minimum lies below " + start +
         " and its local maximum beyond " + end + ".";
}

void DescribeInPlot(int x0, int w, int row, std::string_view words) {
  platform::description::AddText(x0 + 1, row, words, x0 + 1, row, x0 + w, row);
}

// --- Figure text ---------------------------------------------------------------------------------

void WriteFigureText(int x, int y, std::string_view text) {
  SetTextStyle(kSmallFont, 0, 5);
  SetTextJustify(kLeftText, kBottomText);
  MoveTo(x, y);
  OutText(text);
}

// --- The wide figure -----------------------------------------------------------------------------

void PlotWideIsotherms(int x0, int y0, int w, int h) {
  constexpr double kVolumeMax = 50;    // liters
  constexpr double kPressureMax = 10;  // atm at the top of the axis
  const FigureLabels labels(kFigureRole);
  SetColor(kBlue);
  DrawAxes(x0, y0, w, h);

  WriteFigureText(x0 + RoundPixel(w / 2.0), y0 + 30, "VOLUME  (liters)");
  WriteFigureText(x0 + w - 4, y0 + 18, "50");
  for (int i = 1; i <= 5; ++i) VolumeTick(x0 + (i * w) / 5, y0, 7);

  WriteFigureText(x0 - 90, y0 - h / 2, "Pressure");
  WriteFigureText(x0 - 100, y0 - h / 2 + 15, "(Atmospheres)");
  WriteFigureText(x0 - 24, y0 - h + 5, "10");
  for (int i = 1; i <= 10; ++i) PressureTick(x0, y0 - (i * h) / 10);

  // Not clamped: where the pressure exceeds the axis the curves run above the frame.
  for (int t = 100; t <= 500; t += 100) {
    for (int v = 1; v <= 50; ++v) {
      const int x = VolumeToX(x0, w, v, kVolumeMax);
      const int y = PressureToY(y0, h, IsothermPressure(t, v), kPressureMax);
      if (v == 1) {
        MoveTo(x, y);
      } else {
        LineTo(x, y);
      }
    }
    if (t == 100) LabelCurveEnd("T=100", 5);
    if (t == 500) LabelCurveEnd("T=500", 1);
  }
  if (description::Recording()) {
    DescribeInPlot(x0, w, y0 - h + 1,
                   "Isotherms of water vapour at 100, 200, 300, 400 and 500 K: pressure up to 10 "
                   "atmospheres against volume up to 50 liters. The dot at 22.4 liters and 1 "
                   "atmosphere is standard conditions.");
    for (int t = 100; t <= 500; t += 100) {
      DescribeInPlot(x0, w, y0 - h + 1 + t / 100, IsothermWords(t, WideView));
    }
  }

  // Standard conditions: 22.4 liters at 1 atm.
  MoveTo(VolumeToX(x0, w, 22.4, kVolumeMax), PressureToY(y0, h, 1, kPressureMax));
  SetFigureLine(kThickWidth);
  SetColor(kRed);
  LineRel(1, 1);
  SetColor(kInk);
}

// --- The near-critical figure --------------------------------------------------------------------

void PlotCriticalIsotherms(int x0, int y0, int w, int h) {
  constexpr double kVolumeMax = 0.2;     // liters at the end of the volume axis
  constexpr double kPressureMax = 2000;  // atm at the top of the axis, also the clamp
  constexpr int kSamples = 100;
  const FigureLabels labels(kFigureRole);
  SetColor(kInk);
  DrawAxes(x0, y0, w, h);

  // The end labels give the values the curves are drawn to, so the figure reads true.
  WriteFigureText(x0 + RoundPixel(w / 2.0), y0 + 30, "VOLUME  (liters)");
  WriteFigureText(x0 + w - 4, y0 + 16, "0.2");
  for (int i = 1; i <= 10; ++i) VolumeTick(x0 + (i * w) / 10, y0, 7);

  WriteFigureText(x0 - 100, y0 - h / 2, "Pressure");
  WriteFigureText(x0 - 100, y0 - h / 2 + 15, "(Atmospheres)");
  for (int i = 1; i <= 4; ++i) PressureTick(x0, y0 - (i * h) / 4);
  // The top label is wider than the room left of the axis above the tick's row: it ends a few
  // pixels before the top tick starts, centred on the tick's row like the wide figure's "10".
  const std::string top_label = FormatWhole(kPressureMax, 5);
  SetTextStyle(kSmallFont, 0, 5);
  WriteFigureText(x0 - 4 - kLabelGap - TextWidth(top_label), y0 - h + 5, top_label);

  // Half the axis height stands for 1000 atm, so the clamp reaches the top of the axis. Volumes
  // below b give a negative pressure and run along the volume axis.
  const int hp = h / 2;
  SetColor(kGreen);
  for (int t = 300; t <= 700; t += 50) {
    for (int j = 1; j <= kSamples; ++j) {
      const double v = j * (kVolumeMax / kSamples);
      double p = IsothermPressure(t, v);
      if (p < 0) p = 0;
      if (p > kPressureMax) p = kPressureMax;
      const int x = VolumeToX(x0, w, v, kVolumeMax);
      int y = PressureToY(y0, hp, p, kPressureMax / 2);
      if (y < 0) y = 0;
      if (j == 1) {
        MoveTo(x, y);
      } else {
        LineTo(x, y);
      }
    }
    if (t == 400) LabelCurveEnd("T=400", 5);
    if (t == 600) LabelCurveEnd("T=600", 1);
  }
  if (description::Recording()) {
    DescribeInPlot(x0, w, y0 - h + 1,
                   "Isotherms of water vapour from 300 to 700 K, every 50 K: pressure up to 2000 "
                   "atmospheres against volume up to 0.2 liters.");
    for (int t = 300; t <= 700; t += 50) {
      DescribeInPlot(x0, w, y0 - h + 2 + (t - 300) / 50, IsothermWords(t, CriticalView));
    }
  }
}

// --- The explorer's axes and clearing ------------------------------------------------------------

void DrawExplorerAxes(int x0, int y0, int w, int h, double volume_max) {
  static constexpr std::string_view kTitle = "Can you find the critical temperature ?";
  SetColor(kInk);
  SetFigureLine(kNormWidth);
  SetTextStyle(kSmallFont, 0, 5);
  WriteFigureText(GetMaxX() + 1 - 13 - TextWidth(kTitle), 50, kTitle);

  SetColor(kBlue);
  DrawAxes(x0, y0, w, h);

  SetColor(kInk);
  for (int i = 1; i <= 20; ++i) {
    VolumeTick(x0 + RoundPixel(w * i / 20.0), y0, i % 10 == 0 ? 11 : 7);
  }
  const FigureLabels labels(kFigureRole);
  WriteFigureText(x0 + w - 10, y0 + 20, FormatWhole(volume_max, 3) + " liters");
}

void ClearPlotArea(const PlotRect& area) {
  SetFillStyle(kSolidFill, 0);
  Bar(area.Left, area.Top, area.Right, area.Bottom);
}

}  // namespace vanderwaals
