// Van der Waals isotherms of one mole of water vapour: the gas constants, the pressure of an
// isotherm, the mapping of volume and pressure to screen pixels, and the two fixed figures on
// pressure-volume axes (the wide view with the standard-conditions dot and the near-critical
// view). With these constants the critical isotherm lies near 645 K.
//
// A figure is placed by its origin (X0, Y0), the screen point where the axes meet at the lower
// left, and its axis lengths W (to the right) and H (upwards). All text is drawn at the current
// position in the small stroked font at size 5, justified left and bottom.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vanderwaals {

// The same constants serve every figure and the explorer.
inline constexpr double GasConstant = 0.08231;       // R, atm.liter per mole and kelvin
inline constexpr double AttractionA = 5.468;         // a, atm.liter^2 per mole^2
inline constexpr double MolecularVolumeB = 0.03052;  // b, liter per mole

// P(T, V) = R T / (V - b) - a / V^2 in atmospheres, for T in kelvin and V in liters. No sample
// volume of any figure equals b.
double IsothermPressure(double temperature, double volume);

// Nearest whole number, halves away from zero.
int RoundPixel(double value);
// x = X0 + round(W V / Vmax).
int VolumeToX(int x0, int w, double volume, double volume_max);
// y = Y0 - round(Hp P / Pscale): Hp pixels above the origin stand for Pscale atmospheres.
int PressureToY(int y0, int hp, double pressure, double pressure_scale);

// A value rounded to a whole number (halves away from zero), right-aligned in `width`
// characters and never cut.
std::string FormatWhole(double value, int width);
// Text of the figures: small font size 5, left and bottom justified, with (x, y) the lower left;
// drawn at the current position, which it leaves after the text.
void WriteFigureText(int x, int y, std::string_view text);

// A rectangle record in the order its callers fill it.
struct PlotRect {
  int16_t Left = 0;
  int16_t Right = 0;
  int16_t Top = 0;
  int16_t Bottom = 0;
};

// Solid Bar(Left, Top, Right, Bottom) in colour 0, the background.
void ClearPlotArea(const PlotRect& area);

// Blue axes 0..50 liters and 0..10 atm, the 100..500 K isotherms at whole liters 1..50 (drawn
// unclamped: the hot curves run above the frame and off the screen, where the screen clips
// them), the labels "T=100" and "T=500", and the standard-conditions dot (22.4 L, 1 atm) in red.
// Leaves colour 15 and the line and text settings as it last set them.
void PlotWideIsotherms(int x0, int y0, int w, int h);

// Axes, ticks and labels in colour 15 for 0..0.2 liter and 0..2000 atm, and the green isotherms
// 300, 350 .. 700 K at 100 volumes up to 0.2 liter, pressures clamped to 0..2000 atm, with the
// labels "T=400" and "T=600".
void PlotCriticalIsotherms(int x0, int y0, int w, int h);

// The explorer's frame: the title "Can you find the critical temperature ?" ending 13 pixels
// before the right edge of the screen, blue axes, twenty volume ticks (every tenth longer) and
// the label of the end of the volume axis. The pressure axis has no labels or ticks.
void DrawExplorerAxes(int x0, int y0, int w, int h, double volume_max);

}  // namespace vanderwaals
