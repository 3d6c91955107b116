// The isotherm explorer: the user raises and lowers a temperature with the button bar, plots its
// isotherm in the next colour of a fixed cycle, clears the plot and quits. The explorer does not
// judge: the user finds the critical temperature by comparing the curves by eye.
#pragma once

#include <string>
#include <vector>

#include "vanderwaals/isotherms.h"

namespace vanderwaals {

// The explorer's buttons.
inline constexpr int HotterButton = 1;
inline constexpr int ColderButton = 3;
inline constexpr int PlotButton = 4;
inline constexpr int ClearButton = 5;
inline constexpr int QuitButton = 6;

inline constexpr double StartTemperature = 500;  // kelvin, at the start of every visit
inline constexpr double LowestTemperature = 200;
inline constexpr double HighestTemperature = 10000;

// The letters H, C, P, X and Q stand for buttons 1, 3, 4, 5 and 6; every other poll result is
// returned unchanged.
int ExplorerButtonOf(int poll_result);

// The temperature after one turn with poll result `button`: Hotter makes (T + 1) x 1.02, at most
// 10000; Colder makes T x 0.98 - 5, at least 200; then on every turn T goes to the nearest
// multiple of 10 (halves away from zero). So from 500 Hotter steps by 10 up to 700 and by 20
// above, and Colder steps by 10 down to 200.
double StepTemperature(double temperature, int button);

// The plot colours by colour index 1..5: red, blue, green, red, green. The index after `index`
// runs from 5 back to 1.
int PlotColorOf(int color_index);
int NextColorIndex(int color_index);

// The isotherm of `temperature` in the current colour over 0..1 liter (300 volumes) with H pixels
// for 500 atm, pressures clamped to 0..1000 atm; the steep parts run off the top of the screen,
// which clips them.
void PlotExplorerIsotherm(int x0, int y0, int w, int h, double temperature);

// How the explorer shows its isotherms (see IsothermView), for their words.
inline constexpr IsothermView ExplorerView{1.0 / 300, 1, 0.1, 500, true, 0};
// The plot's axes in words, the first figure item of the plot.
inline constexpr const char* kExplorerAxesWords =
    "Plot of isotherms: pressure up to 500 atmospheres at the top of the axis against volume up "
    "to 1 liter.";

// The temperatures of the curves on the plot, in the order first plotted; emptied by Clear and
// at every visit.
inline std::vector<double> ExplorerCurves;
// Those curves as CSV, the explorer's data to keep: a header, then for each curve the 300
// volumes it is drawn through with the equation's pressure there (not clamped to the plot).
// "temperature,volume,pressure" then "500,0.00333333,..." (kelvin, liter, atm).
std::string ExplorerCurvesCsv();

// Runs the explorer on the bar already drawn, one turn per poll without pause, redrawing the
// title, axes, ticks and the temperature readout on every turn (the readout shows the value
// before that turn's change). Each plotted curve is a figure item of the description (its
// IsothermWords, once for each temperature, in the order plotted), and so are the axes; Clear
// empties the plot of them too. Returns QuitButton when the user quits ("Q Quit", Q or Esc).
int RunIsothermExplorer(int x0, int y0, int w, int h);

}  // namespace vanderwaals
