// The isotherm explorer: the temperature steps and their limits, the letter keys, and the running
// explorer driven through the whole program (readout timing, colour cycle, clearing, clipping,
// quitting with the bar settings and the mouse range put back).
#include "vanderwaals/explorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/screen_description.h"
#include "vanderwaals/isotherms.h"

namespace {

using testing_support::ProgramDriver;
using vanderwaals::ColderButton;
using vanderwaals::HotterButton;
using vanderwaals::StepTemperature;
namespace keys = platform::keys;

TEST(ExplorerTemperature, StepsRoundToTensAndStopAtTheLimits) {
  struct Case {
    double from;
    int button;
    double to;
  };
  const Case cases[] = {
      {500, HotterButton, 510},
      {690, HotterButton, 700},
      {700, HotterButton, 720},
      {720, HotterButton, 740},
      {9900, HotterButton, 10000},
      {10000, HotterButton, 10000},
      {500, ColderButton, 490},  // 485 rounds up
      {650, ColderButton, 630},  // 632 rounds down
      {660, ColderButton, 640},
      {210, ColderButton, 200},
      {200, ColderButton, 200},
      {500, 0, 500},
      {500, 4, 500},
      {500, 'Z', 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepTemperature(c.from, c.button), c.to) << c.from << " button " << c.button;
  }
}

TEST(ExplorerTemperature, RepeatedStepsFromTheStart) {
  std::vector<double> hotter;
  for (double t = vanderwaals::StartTemperature; hotter.size() < 22;) {
    t = StepTemperature(t, HotterButton);
    hotter.push_back(t);
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(hotter[i], 510 + 10 * i);  // 510 .. 700
  EXPECT_EQ(hotter[20], 720);
  EXPECT_EQ(hotter[21], 740);

  double t = vanderwaals::StartTemperature;
  for (int i = 1; i <= 40; ++i) {
    t = StepTemperature(t, ColderButton);
    EXPECT_EQ(t, std::max(500.0 - 10 * i, 200.0)) << "after " << i << " steps";
  }
}

TEST(ExplorerKeys, LettersStandForButtons) {
  EXPECT_EQ(vanderwaals::ExplorerButtonOf('H'), 1);
  EXPECT_EQ(vanderwaals::ExplorerButtonOf('C'), 3);
  EXPECT_EQ(vanderwaals::ExplorerButtonOf('P'), 4);
  EXPECT_EQ(vanderwaals::ExplorerButtonOf('X'), 5);
  EXPECT_EQ(vanderwaals::ExplorerButtonOf('Q'), 6);
  for (int other : {0, 2, 5, int{'A'}, int{'Z'}, int{'['}})
    EXPECT_EQ(vanderwaals::ExplorerButtonOf(other), other);
}

// --- The running explorer ------------------------------------------------------------------------

constexpr int kX0 = 150, kY0 = 350, kW = 300, kH = 250;

// Main menu -> GASES -> VAN DER WAALS GAS -> line 3, then Enter through the three pages.
ProgramDriver& EnterExplorer(ProgramDriver& driver) {
  driver.Type("233");
  for (int page = 1; page <= 3; ++page) driver.Key(keys::kEnter);
  return driver;
}

// Lets the program make one more input poll, that is one more turn of the explorer.
ProgramDriver& NextTurn(ProgramDriver& driver) { return driver.Mouse(600, 470, 0); }

// Whether the readout area shows exactly "T = " and the temperature: the expected readout is
// drawn over it and must change no pixel.
bool ReadoutShows(double temperature) {
  const auto before = platform::CurrentFrame().pixels;
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(kX0 + kW + 95, kY0 - kH - 10, kX0 + kW + 180, kY0 - kH + 5);
  platform::SetColor(15);
  vanderwaals::WriteFigureText(kX0 + kW + 100, kY0 - kH,
                               "T = " + vanderwaals::FormatWhole(temperature, 6) + "   ");
  return before == platform::CurrentFrame().pixels;
}

// The pixel of the 500 K curve at V = 0.5 liter, a sample point of every plot.
int CurvePixelAt500K() {
  return platform::GetPixel(
      vanderwaals::VolumeToX(kX0, kW, 0.5, 1),
      vanderwaals::PressureToY(kY0, kH, vanderwaals::IsothermPressure(500, 0.5), 500));
}

TEST(ExplorerRun, OpensWithItsOwnBarAndHoldsTheMouseToTheButtons) {
  ProgramDriver driver;
  EnterExplorer(driver).Check([&driver] {
    EXPECT_EQ(ui::ButtonLabel[1], "H Hotter");
    EXPECT_EQ(ui::ButtonLabel[4], "P Plot this temperature");
    EXPECT_EQ(ui::ButtonActive[2], 0);
    for (int n : {1, 3, 4, 5, 6}) EXPECT_EQ(ui::ButtonActive[n], 1) << n;
    EXPECT_EQ(ui::ButtonFont, 2);
    EXPECT_EQ(ui::ButtonFontSize, 4);
    EXPECT_EQ(ui::EscapeButton, 6);
    EXPECT_EQ(ui::ButtonFocus, 6);  // the button by which the user arrived
    EXPECT_EQ(driver.device.Mouse().MinY(), 400);
    EXPECT_EQ(driver.device.Mouse().MaxY(), 479);
  });
  driver.Mouse(300, 100, 0).Check([&driver] {
    EXPECT_EQ(driver.device.Mouse().Read().y, 400);
    EXPECT_TRUE(ReadoutShows(500));
  });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(ExplorerRun, ReadoutShowsTheValueBeforeTheTurnsChange) {
  ProgramDriver driver;
  EnterExplorer(driver).Key('h').Check([] { EXPECT_TRUE(ReadoutShows(500)); });
  NextTurn(driver).Check([] { EXPECT_TRUE(ReadoutShows(510)); });
  driver.Key('C').Key('c').Key('c');  // 490, 480, 470
  NextTurn(driver).Check([] { EXPECT_TRUE(ReadoutShows(470)); });
  // The bar's own buttons do the same as the letters. The poll reads the mouse before the key
  // test at which a click is placed, so the press acts one turn later than a key.
  driver.Click(118, 404);  // "H Hotter"
  NextTurn(driver);
  NextTurn(driver).Check([] { EXPECT_TRUE(ReadoutShows(480)); });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

// The readout's widest value must fit the patch it clears, or a digit's last columns stay on the
// screen after it: from 10000 down to 200 nothing is ever left right of the patch, and every
// readout shows exactly its value.
TEST(ExplorerRun, ReadoutLeavesNoStalePixelsFromTheHottestToTheColdest) {
  constexpr int kPatchRight = kX0 + kW + 180;
  const auto right_of_patch_is_blank = [] {
    for (int y = kY0 - kH - 15; y <= kY0 - kH + 10; ++y)
      for (int x = kPatchRight + 1; x < 640; ++x)
        if (platform::GetPixel(x, y) != 0) return false;
    return true;
  };
  ProgramDriver driver;
  EnterExplorer(driver);
  for (int i = 0; i < 160; ++i) driver.Key('H');
  NextTurn(driver).Check([] { EXPECT_TRUE(ReadoutShows(10000)); });
  for (int i = 0; i < 170; ++i) {
    driver.Key('C').Check([&right_of_patch_is_blank, i] {
      EXPECT_TRUE(right_of_patch_is_blank()) << "after " << i << " steps down";
    });
  }
  NextTurn(driver).Check([] { EXPECT_TRUE(ReadoutShows(200)); });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(ExplorerRun, PlotsCycleRedBlueGreenRedGreenAndClearScreenWipesThem) {
  ProgramDriver driver;
  EnterExplorer(driver);
  const int colors[] = {4, 1, 2, 4, 2, 4};  // the sixth curve is red again
  for (int plot = 0; plot < 6; ++plot) {
    driver.Key('p').Check([plot, color = colors[plot]] {
      EXPECT_EQ(CurvePixelAt500K(), color) << "plot " << plot + 1;
    });
    driver.Key('x').Check([] {
      EXPECT_EQ(CurvePixelAt500K(), 0);
      EXPECT_EQ(platform::GetPixel(kX0, kY0 - 100), 1);  // the pressure axis is left standing
    });
  }
  // The turn after the clear brings back the title, axes, ticks and readout.
  NextTurn(driver).Check([] {
    EXPECT_TRUE(ReadoutShows(500));
    EXPECT_EQ(platform::GetPixel(kX0 + 100, kY0), 1);
    EXPECT_EQ(platform::GetPixel(kX0 + kW, kY0 + 7), 15);  // the long tick at 1 liter
  });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(ExplorerRun, SteepCurvesAreClippedAtTheTopOfTheScreen) {
  ProgramDriver driver;
  EnterExplorer(driver).Key('p').Check([] {
    bool at_top = false;
    for (int x = kX0; x <= kX0 + 30; ++x) at_top = at_top || platform::GetPixel(x, 0) == 4;
    EXPECT_TRUE(at_top);
    for (int y = kY0 + 1; y < 376; ++y)
      for (int x = 0; x < 640; ++x) ASSERT_NE(platform::GetPixel(x, y), 4) << x << "," << y;
  });
  EXPECT_EQ(driver.Run(), 3);
}

TEST(ExplorerRun, OtherKeysChangeNothing) {
  ProgramDriver driver;
  std::vector<uint8_t> shown;
  EnterExplorer(driver).Key('p');
  NextTurn(driver).Check([&shown] {
    const auto& p = platform::CurrentFrame().pixels;
    shown.assign(p.begin(), p.end());
  });
  driver.Type("z1?a[");
  NextTurn(driver).Check([&shown] {
    const auto& p = platform::CurrentFrame().pixels;
    EXPECT_TRUE(std::equal(p.begin(), p.end(), shown.begin(), shown.end()));
  });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

// Quitting in each of its ways returns to the van der Waals menu on line 3 with the mouse free,
// and the bar settings the explorer changed put back.
TEST(ExplorerRun, QuitRestoresTheBarAndReleasesTheMouse) {
  struct Way {
    const char* name;
    std::function<void(ProgramDriver&)> quit;
  };
  const Way ways[] = {
      {"Esc", [](ProgramDriver& d) { d.Key(keys::kEscape); }},
      {"q", [](ProgramDriver& d) { d.Key('q'); }},
      {"Enter on the focus", [](ProgramDriver& d) { d.Key(keys::kEnter); }},
      {"click Q Quit", [](ProgramDriver& d) { NextTurn(d.Click(514, 446)); }},
  };
  for (const Way& way : ways) {
    ProgramDriver driver;
    EnterExplorer(driver).Key('h');
    way.quit(driver);
    driver.Check([&driver, name = way.name] {
      EXPECT_EQ(ui::MenuTitle, "VAN  DER  WAALS  GAS") << name;
      EXPECT_EQ(ui::MenuChoice, 3) << name;
      EXPECT_EQ(driver.device.Mouse().MinY(), 0) << name;
      EXPECT_EQ(driver.device.Mouse().MaxY(), 479) << name;
      EXPECT_EQ(ui::ButtonFont, 0) << name;
      EXPECT_EQ(ui::ButtonFontSize, 2) << name;
      EXPECT_EQ(ui::EscapeButton, 5) << name;
    });
    driver.Mouse(300, 100, 0).Check([&driver, name = way.name] {
      EXPECT_EQ(driver.device.Mouse().Read().y, 100) << name;
    });
    EXPECT_EQ(driver.Run(), 3) << way.name;
    EXPECT_TRUE(driver.AllStepsDone()) << way.name;
  }
}

}  // namespace

// The explorer by ear: each plotted curve is said and stays in the description as a quiet figure
// (once for each temperature), Clear empties the plot of them and says so.
TEST(ExplorerByEar, PlotsAreSaidAndDescribedAndClearSaysThePlotIsEmpty) {
  namespace description = platform::description;
  const auto curves = [] {
    std::vector<std::string> found;
    for (const auto& item : description::Describe()) {
      if (!item.text.starts_with("Isotherm T=")) continue;
      EXPECT_TRUE(item.quiet) << "said when plotted, not again as a new figure";
      found.push_back(item.text);
    }
    return found;
  };
  const std::string at500 = vanderwaals::IsothermWords(500, vanderwaals::ExplorerView);
  const std::string at700 = vanderwaals::IsothermWords(700, vanderwaals::ExplorerView);
  ProgramDriver driver;
  driver.device.KeepSpeechLog(true);
  EnterExplorer(driver).Key('p').Key('p').Check([&] {
    EXPECT_EQ(curves(), std::vector<std::string>{at500}) << "the same curve twice is one";
  });
  for (int i = 0; i < 20; ++i) driver.Key('h');  // 500 up to 700 by tens
  driver.Key('p').Check([&] { EXPECT_EQ(curves(), (std::vector<std::string>{at500, at700})); });
  driver.Key('x').Check([&] { EXPECT_TRUE(curves().empty()); });
  NextTurn(driver).Check([&] {
    bool axes = false;
    for (const auto& item : description::Describe()) axes = axes || item.text.starts_with("Plot");
    EXPECT_TRUE(axes) << "the axes' words come back with the axes";
  });
  description::Start();
  EXPECT_EQ(driver.Run(), 3);
  description::Stop();
  std::vector<std::string> said;
  for (const auto& a : driver.device.Announcements()) said.push_back(a.text);
  // Times said in all: keys typed ahead join their sentences into one announcement.
  const auto count = [&](const std::string& part) {
    int times = 0;
    for (const std::string& s : said) {
      for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++times;
    }
    return times;
  };
  EXPECT_EQ(count("Q Quit has the focus: the arrow keys move it, Enter presses it. H, C, P, X and "
                  "Q press the buttons too."),
            1);
  EXPECT_EQ(count(at500), 2) << "said at each plot";
  EXPECT_EQ(count(at700), 1);
  EXPECT_EQ(count("The plot is empty."), 1);
  EXPECT_NE(at700.find("no local maximum or minimum"), std::string::npos);
}
