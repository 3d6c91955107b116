#include "vanderwaals/isotherms.h"

#include <cmath>
#include <string>

#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"

// Contents: formula and mapping; figure text and axes; the wide figure; the near-critical figure;
// the explorer's axes and clearing.

namespace vanderwaals {

using namespace platform;

namespace {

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
