#include "vanderwaals/explorer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/button_bar.h"
#include "ui/platform/announcements.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen_data.h"
#include "ui/platform/screen_description.h"
#include "vanderwaals/isotherms.h"

namespace vanderwaals {

using namespace platform;

namespace description = platform::description;

namespace {

constexpr double kVolumeMax = 1;        // liter at the end of the volume axis
constexpr double kPressureScale = 500;  // atm for the height of the pressure axis
constexpr double kPressureClamp = 1000;
constexpr int kSamples = 300;

// The readout "T = " + T six wide + three blanks, top right of the plot, on a cleared patch.
void DrawTemperatureReadout(int x0, int y0, int w, int h, double temperature) {
  SetFillStyle(kSolidFill, 0);
  Bar(x0 + w + 95, y0 - h - 10, x0 + w + 180, y0 - h + 5);
  SetColor(15);
  const platform::description::RoleScope figure(platform::description::Role::kFigure);
  WriteFigureText(x0 + w + 100, y0 - h, "T = " + FormatWhole(temperature, 6) + "   ");
}

}  // namespace

int ExplorerButtonOf(int poll_result) {
  switch (poll_result) {
    case 'H':
      return HotterButton;
    case 'C':
      return ColderButton;
    case 'P':
      return PlotButton;
    case 'X':
      return ClearButton;
    case 'Q':
      return QuitButton;
    default:
      return poll_result;
  }
}

double StepTemperature(double temperature, int button) {
  if (button == HotterButton) {
    temperature = std::min((temperature + 1) * 1.02, HighestTemperature);
  } else if (button == ColderButton) {
    temperature = std::max(temperature * 0.98 - 5, LowestTemperature);
  }
  return 10.0 * static_cast<double>(std::lround(temperature / 10));
}

int PlotColorOf(int color_index) {
  static constexpr std::array<int, 5> kColors = {4, 1, 2, 4, 2};  // red blue green red green
  return kColors[static_cast<std::size_t>(std::clamp(color_index, 1, 5) - 1)];
}

int NextColorIndex(int color_index) { return color_index >= 5 ? 1 : color_index + 1; }

void PlotExplorerIsotherm(int x0, int y0, int w, int h, double temperature) {
  SetLineStyle(kSolidLine, 0, kNormWidth);
  for (int i = 1; i <= kSamples; ++i) {
    const double v = i * kVolumeMax / kSamples;
    const double p = std::clamp(IsothermPressure(temperature, v), 0.0, kPressureClamp);
    const int x = VolumeToX(x0, w, v, kVolumeMax);
    const int y = PressureToY(y0, h, p, kPressureScale);
    if (i == 1) {
      MoveTo(x, y);
    } else {
      LineTo(x, y);
    }
  }
}

std::string ExplorerCurvesCsv() {
  std::string csv = "temperature,volume,pressure\n";
  char row[80];
  for (const double temperature : ExplorerCurves) {
    for (int i = 1; i <= kSamples; ++i) {
      const double v = i * kVolumeMax / kSamples;
      std::snprintf(row, sizeof row, "%.0f,%.6g,%.6g\n", temperature, v,
                    IsothermPressure(temperature, v));
      csv += row;
    }
  }
  return csv;
}

namespace {

// The temperatures plotted since the plot was last empty, in the order plotted; each one's words
// take the next row of the plot below the axes' words (description::AddText keeps one item for
// the same words at the same place).
struct PlottedCurves {
  std::vector<double> temperatures;

  void Describe(int x0, int y0, int w, int h, double temperature) {
    if (!description::Recording() || h < 2) return;
    if (std::find(temperatures.begin(), temperatures.end(), temperature) != temperatures.end()) {
      return;
    }
    const int rows = h - 1;  // from the row below the axes' words down to the volume axis
    const int row = y0 - h + 1 + static_cast<int>(temperatures.size() % rows);
    temperatures.push_back(temperature);
    // Said when plotted (RunIsothermExplorer), so not announced as a new figure as well.
    const description::RoleScope figure(description::Role::kFigure, true);
    DescribeInPlot(x0, w, row, IsothermWords(temperature, ExplorerView));
  }
};

void DescribeAxes(int x0, int y0, int w, int h) {
  if (!description::Recording()) return;
  const description::RoleScope figure(description::Role::kFigure);
  DescribeInPlot(x0, w, y0 - h, kExplorerAxesWords);
}

}  // namespace

int RunIsothermExplorer(int x0, int y0, int w, int h) {
  double temperature = StartTemperature;
  int color_index = 1;
  PlottedCurves plotted;
  ExplorerCurves.clear();
  platform::data::SetCsvWriter(ExplorerCurvesCsv);
  DrawExplorerAxes(x0, y0, w, h, kVolumeMax);
  DescribeAxes(x0, y0, w, h);
  bool drawn = false;  // a whole turn has drawn the readout, and nothing changed since
  while (true) {
    // The readout shows the temperature of the turn before: once a turn has drawn it and no
    // button changed anything, nothing changes until the next press.
    if (drawn) platform::IdleUntilInput();
    const int button = ExplorerButtonOf(ui::PollButtonBar());
    drawn = button == 0;
    // Redrawn on every turn, so clearing and curves never leave the frame damaged.
    DrawExplorerAxes(x0, y0, w, h, kVolumeMax);
    DescribeAxes(x0, y0, w, h);
    DrawTemperatureReadout(x0, y0, w, h, temperature);
    temperature = StepTemperature(temperature, button);
    if (button == ClearButton) {
      // Everything right of the pressure axis down to the volume axis, title and readout too.
      ClearPlotArea(PlotRect{static_cast<int16_t>(x0 + 1), static_cast<int16_t>(GetMaxX() + 1), 0,
                             static_cast<int16_t>(y0)});
      plotted.temperatures.clear();
      ExplorerCurves.clear();
      platform::announcements::Say("The plot is empty.");
    } else if (button == PlotButton) {
      SetColor(PlotColorOf(color_index));
      color_index = NextColorIndex(color_index);
      PlotExplorerIsotherm(x0, y0, w, h, temperature);
      if (std::find(ExplorerCurves.begin(), ExplorerCurves.end(), temperature) ==
          ExplorerCurves.end()) {
        ExplorerCurves.push_back(temperature);
      }
      plotted.Describe(x0, y0, w, h, temperature);
      platform::announcements::Say(IsothermWords(temperature, ExplorerView));
    } else if (button == QuitButton) {
      return QuitButton;
    }
  }
}

}  // namespace vanderwaals
