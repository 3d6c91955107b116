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

// --- The isotherms in words ---
// Where dP/dV = 0: an isotherm below the critical temperature 8a / (27 R b) has a local minimum
// (at a volume between b and 3b) and a local maximum (above 3b), the loop of condensation; at
// and above it the pressure falls all the way.
inline constexpr double CriticalTemperature =
    8 * AttractionA / (27 * GasConstant * MolecularVolumeB);
struct IsothermExtremes {
  bool loop = false;
  double min_volume = 0, min_pressure = 0;
  double max_volume = 0, max_pressure = 0;
};
IsothermExtremes FindExtremes(double temperature);

// How a figure shows its isotherms, for their words: the volumes it draws (first_volume up to
// volume_max), the volumes read out (every multiple of read_step above b up to volume_max), the
// pressure at the top of its axis, whether negative pressures are drawn at 0, and the decimals of
// the pressures read out.
struct IsothermView {
  double first_volume = 0;
  double volume_max = 0;
  double read_step = 0;
  double pressure_top = 0;
  bool clamps_at_zero = false;
  int pressure_decimals = 0;
};
inline constexpr IsothermView WideView{1, 50, 10, 10, false, 1};
inline constexpr IsothermView CriticalView{0.002, 0.2, 0.02, 2000, true, 0};
// One isotherm as a screen reader reads it: its temperature, its pressure at the read volumes,
// then its run across the axis with the local minimum and maximum where the curve has them.
// "Isotherm T=500 K, pressure in atmospheres at volumes in liters: 0.1: 160, ... 1: 38. It falls
// to a local minimum of -208 atm at 0.0532 liters, rises to a local maximum ..., then falls."
std::string IsothermWords(double temperature, const IsothermView& view);

// Words about a figure, a figure item of the description that reads from (x0 + 1, row) and takes
// that one row of the plot, from x0 + 1 to x0 + w, as its place: each item of a figure a row of
// its own, in the plot where no text is drawn, so that the items stand side by side and leave
// with the plot when it is cleared.
void DescribeInPlot(int x0, int w, int row, std::string_view words);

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
