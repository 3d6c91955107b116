// Legibility of every screen: the whole program is walked with the ink trace on, and on each
// screen no text may run into another text, a frame or an axis it does not belong to. Every menu
// and notice page, the help box and the status line, every page and state of the three
// activities, the explorer at both ends of its range and the Maxwell figures at their widest
// are looked at. The few contacts the pages' own coordinates force are listed with reasons.
//
// On the same screens, every text in the projector colours stands at least 4.5:1 and every
// line, bar and molecule at least 3:1 against what lies behind it: the ground next to its ink
// (pixels that no text, line or mark covers), a half-tone fill counting as the mean of its
// colours' luminances (WCAG 2.2 relative luminance and contrast ratio). The standard colours
// are known to fall short in places; the ones named here are checked to be found, at the
// ratios measured on the screens, so that the check is known to see them.
//
// Where a menu, a button bar or the answer panel stands, its focused item must differ from the
// others by at least 3:1 in the projector colours in its fill, its frame or its text, so that the
// focus shows by lightness and not by hue alone (red against blue is lost to red-green colour
// blindness). The explorer's curves, which differ only in colour, differ by at least 1.5:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "devices/colour_sets.h"
#include "expansion/fluid_problem.h"
#include "maxwell/gas_engine.h"
#include "maxwell/speed_histogram.h"
#include "shell/menu_tree.h"
#include "support/screen_fixture.h"
#include "ui/answer_panel.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/key_codes.h"
#include "vanderwaals/explorer.h"

namespace {

using testing_support::ProgramDriver;
namespace ink = platform::ink;
namespace keys = platform::keys;

// A contact that is part of the design, matched by pieces of the two calls' descriptions (in
// either order).
struct Accepted {
  const char* one;
  const char* other;
  const char* reason;
};

// The wide isotherm figure is the only screen with such a contact.
const std::vector<Accepted> kFigureContacts = {
    {"\"PLOTS  OF  THE  VAN  DER  WAALS  EQUATION\"", "line (",
     "the wide figure's hotter isotherms are not clipped to their axes: they climb off the top "
     "of the screen through the page heading"},
};

// A shortfall of the standard colours that the contrast check must find: on a screen whose name
// holds `screen`, a call whose description holds `call`, at about `ratio`.
struct KnownFaint {
  const char* screen;
  const char* call;
  double ratio;
};

using Colours = std::array<platform::Rgb, 16>;

double Luminance(const platform::Rgb& c) {
  const auto channel = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of a call's ink against one ground next to it, in a set of colours.
double ContrastOf(const ink::InkOnGround& g, const Colours& colours) {
  const double ground = g.halftone ? g.coverage * Luminance(colours[g.fill]) +
                                         (1.0 - g.coverage) * Luminance(colours[0])
                                   : Luminance(colours[g.ground]);
  return Contrast(Luminance(colours[g.ink]), ground);
}

double NeededContrast(const ink::Call& call) { return call.kind == ink::Kind::kText ? 4.5 : 3.0; }

// One look of a control's item: a fill in a pattern (its unset pixels show index 0), a frame and
// a text colour.
struct Look {
  int fill = 0;
  ui::FillPattern pattern = ui::SolidPattern;
  int frame = 0;
  int text = 0;
};

// The controls whose focused item must stand out, with their unfocused and focused looks as the
// control's style variables give them while it is on the screen.
enum class Control { kMenu, kButtonBar, kAnswerPanel };

struct FocusLooks {
  const char* what;
  Look normal;
  Look focus;
};

FocusLooks LooksOf(Control control) {
  switch (control) {
    case Control::kMenu: {
      const ui::ChoiceStyle& s = ui::MenuStyle;
      return {"menu line",
              {s.Fill, s.Pattern, s.Frame, s.Text},
              {s.FocusFill, s.Pattern, s.FocusFrame, s.FocusText}};
    }
    case Control::kButtonBar:
      return {
          "bar button",
          {ui::ButtonFillColor, ui::ButtonFillPattern, ui::ButtonFrameColor, ui::ButtonTextColor},
          {ui::FocusFillColor, ui::ButtonFillPattern, ui::FocusFrameColor, ui::FocusTextColor}};
    case Control::kAnswerPanel: {
      const ui::ChoiceStyle& s = ui::AnswerStyle;
      return {"answer box",
              {s.Fill, s.Pattern, s.Frame, s.Text},
              {s.FocusFill, s.Pattern, s.FocusFrame, s.FocusText}};
    }
  }
  return {};
}

// A patterned fill's luminance: the mean over its pixels, the unset ones showing index 0.
double FillLuminance(const Look& look, const Colours& colours) {
  int bits = 0;
  for (const uint8_t row : look.pattern) bits += std::popcount(row);
  const double coverage = bits / 64.0;
  return coverage * Luminance(colours[look.fill]) + (1.0 - coverage) * Luminance(colours[0]);
}

std::string GroundName(const ink::InkOnGround& g) {
  if (!g.halftone) return "colour " + std::to_string(g.ground);
  return "half-tone of " + std::to_string(g.fill) + " (" +
         std::to_string(static_cast<int>(std::lround(g.coverage * 100))) + " %) on 0";
}

std::string Ratio(double r) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", r);
  return text;
}

class LayoutWalk {
 public:
  explicit LayoutWalk(std::vector<Accepted> accepted = {}, std::vector<KnownFaint> known_faint = {})
      : accepted_(std::move(accepted)), known_faint_(std::move(known_faint)) {
    used_.assign(accepted_.size(), false);
    faint_seen_.assign(known_faint_.size(), false);
  }

  // Looks at the screen as it stands when the program next waits for input, and at the focus
  // looks of the controls named as standing on it.
  LayoutWalk& Screen(const std::string& name, std::vector<Control> controls = {}) {
    driver.Check([this, name, controls] {
      Inspect(name);
      for (const Control control : controls) CheckFocus(name, control);
    });
    return *this;
  }
  LayoutWalk& Key(int code) {
    driver.Key(code);
    return *this;
  }
  LayoutWalk& Ext(int scan) {
    driver.Ext(scan);
    return *this;
  }
  LayoutWalk& Type(const std::string& text) {
    driver.Type(text);
    return *this;
  }
  LayoutWalk& Repeat(int key, int times) {
    for (int i = 0; i < times; ++i) driver.Key(key);
    return *this;
  }

  void Run() {
    ink::StartTrace();
    const int code = driver.Run();
    ink::StopTrace();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(driver.AllStepsDone());
    EXPECT_GT(screens_, 0);
    std::string report;
    for (const std::string& line : findings_) report += "\n  " + line;
    EXPECT_TRUE(findings_.empty()) << findings_.size() << " contacts:" << report;
    for (size_t i = 0; i < accepted_.size(); ++i) {
      EXPECT_TRUE(used_[i]) << "accepted contact never seen: " << accepted_[i].reason;
    }
    std::string faint;
    for (const std::string& line : projector_faint_) faint += "\n  " + line;
    EXPECT_TRUE(projector_faint_.empty())
        << projector_faint_.size() << " faint in the projector colours:" << faint;
    std::string focus;
    for (const std::string& line : focus_faint_) focus += "\n  " + line;
    EXPECT_TRUE(focus_faint_.empty())
        << focus_faint_.size() << " focus looks too close in the projector colours:" << focus;
    for (size_t i = 0; i < known_faint_.size(); ++i) {
      EXPECT_TRUE(faint_seen_[i]) << "the standard colours' " << known_faint_[i].call << " on "
                                  << known_faint_[i].screen << " was not found faint";
    }
  }

  ProgramDriver driver;

 private:
  static bool Matches(const Accepted& a, const std::string& first, const std::string& second) {
    const auto in = [](const std::string& text, const char* piece) {
      return text.find(piece) != std::string::npos;
    };
    return (in(first, a.one) && in(second, a.other)) || (in(first, a.other) && in(second, a.one));
  }

  // Each ink against each ground next to it, in both sets of colours.
  void CheckContrast(const std::string& name) {
    const Colours& standard = platform::CurrentFrame().colors;
    for (const ink::InkOnGround& g : ink::FindInkOnGround()) {
      const double needed = NeededContrast(g.call);
      const std::string what = g.call.Describe() + ": ink " + std::to_string(g.ink) + " on " +
                               GroundName(g) + " at (" + std::to_string(g.x) + ", " +
                               std::to_string(g.y) + ")";
      const double projector = ContrastOf(g, devices::kProjectorColours);
      if (projector < needed) {
        projector_faint_.push_back(name + ": " + what + " " + Ratio(projector) + ":1");
      }
      const double ratio = ContrastOf(g, standard);
      for (size_t i = 0; i < known_faint_.size(); ++i) {
        const KnownFaint& k = known_faint_[i];
        if (ratio < needed && name.find(k.screen) != std::string::npos &&
            g.call.Describe().find(k.call) != std::string::npos) {
          faint_seen_[i] = true;
          EXPECT_NEAR(ratio, k.ratio, 0.05) << name << ": " << what;
        }
      }
    }
  }

  // The focused item against the others, in the projector colours: the best of fill, frame and
  // text must reach 3:1.
  void CheckFocus(const std::string& name, Control control) {
    const Colours& colours = devices::kProjectorColours;
    const FocusLooks looks = LooksOf(control);
    const auto colour = [&colours](int index) { return Luminance(colours[index]); };
    const double fill =
        Contrast(FillLuminance(looks.normal, colours), FillLuminance(looks.focus, colours));
    const double frame = Contrast(colour(looks.normal.frame), colour(looks.focus.frame));
    const double text = Contrast(colour(looks.normal.text), colour(looks.focus.text));
    if (std::max({fill, frame, text}) < 3.0) {
      focus_faint_.push_back(name + ": focused " + looks.what + " against the others: fill " +
                             Ratio(fill) + ":1, frame " + Ratio(frame) + ":1, text " + Ratio(text) +
                             ":1");
    }
  }

  void Inspect(const std::string& name) {
    ++screens_;
    CheckContrast(name);
    for (const ink::Contact& c : ink::FindContacts()) {
      const std::string first = c.first.Describe();
      const std::string second = c.second.Describe();
      bool accepted = false;
      for (size_t i = 0; i < accepted_.size() && !accepted; ++i) {
        if (Matches(accepted_[i], first, second)) accepted = used_[i] = true;
      }
      if (!accepted) {
        findings_.push_back(name + ": " + first + " touches " + second + " at (" +
                            std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
      }
    }
  }

  std::vector<Accepted> accepted_;
  std::vector<KnownFaint> known_faint_;
  std::vector<std::string> findings_;
  std::vector<std::string> projector_faint_;
  std::vector<std::string> focus_faint_;
  std::vector<bool> used_;
  std::vector<bool> faint_seen_;
  int screens_ = 0;
};

// Every level under a topic: its menu, each notice page, each deeper level; activities are
// walked on their own below.
void WalkLevel(LayoutWalk& walk, const shell::MenuLevel& level) {
  const std::string title(level.title);
  walk.Screen("menu " + title);
  for (size_t i = 0; i + 1 < level.lines.size(); ++i) {
    const shell::MenuLine& line = level.lines[i];
    const int digit = '1' + static_cast<int>(i);
    if (line.submenu != nullptr) {
      walk.Key(digit);
      WalkLevel(walk, *line.submenu);
    } else if (!line.notice_title.empty()) {
      walk.Key(digit).Screen("notice " + std::string(line.notice_title)).Key(keys::kSpace);
    }
  }
  walk.Key(keys::kEscape);
}

TEST(Layout, MenusNoticesHelpBoxAndStatusLine) {
  LayoutWalk walk({}, {{"main menu", "\"2. GASES\"", 1.84}});
  walk.Screen("main menu", {Control::kMenu});
  walk.Ext(keys::kF1).Screen("help box over the main menu").Key(keys::kSpace);
  walk.Screen("main menu after the help box");
  walk.Key(keys::kCtrlS).Screen("main menu, sound off").Key(keys::kCtrlS);
  for (int topic = 1; topic <= 5; ++topic) {
    walk.Key('0' + topic);
    WalkLevel(walk, shell::TopicMenu(topic));
  }
  walk.Key(keys::kEscape);
  walk.Run();
}

TEST(Layout, VanDerWaalsPagesAndTheExplorerAtBothEnds) {
  LayoutWalk walk(kFigureContacts, {{"explorer at 500 K", "\"H Hotter\"", 2.34}});
  walk.Type("233").Screen("equation page");
  walk.Ext(keys::kF1).Screen("help box over the equation page").Key(keys::kSpace);
  walk.Key(keys::kEnter).Screen("wide isotherms page");
  walk.Key(keys::kEnter).Screen("near-critical page");
  walk.Key(keys::kEnter).Screen("explorer at 500 K", {Control::kButtonBar});
  walk.Key('P').Screen("explorer, 500 K plotted");
  walk.Repeat('H', 160).Screen("explorer at 10000 K");
  walk.Key('P').Screen("explorer, 10000 K plotted");
  walk.Repeat('C', 170).Screen("explorer at 200 K after 10000 K");
  walk.Key('P').Screen("explorer, 200 K plotted");
  walk.Key('X').Screen("explorer cleared");
  walk.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  walk.Run();
}

// The explorer cycles its curves through a few colours and nothing else sets them apart: in the
// projector colours each pair differs by at least 1.5:1 in luminance.
TEST(Layout, ExplorerCurvesDifferInLightnessInTheProjectorColours) {
  std::vector<int> indices;
  int colour_index = 1;
  do {
    const int index = vanderwaals::PlotColorOf(colour_index);
    if (std::find(indices.begin(), indices.end(), index) == indices.end()) {
      indices.push_back(index);
    }
    colour_index = vanderwaals::NextColorIndex(colour_index);
  } while (colour_index != 1);
  ASSERT_GE(indices.size(), 2u);
  const Colours& colours = devices::kProjectorColours;
  for (size_t i = 0; i < indices.size(); ++i) {
    for (size_t j = i + 1; j < indices.size(); ++j) {
      const double ratio = Contrast(Luminance(colours[static_cast<size_t>(indices[i])]),
                                    Luminance(colours[static_cast<size_t>(indices[j])]));
      EXPECT_GE(ratio, 1.5) << "curves in colours " << indices[i] << " and " << indices[j] << ": "
                            << Ratio(ratio) << ":1";
    }
  }
}

// The time of day that seeds a problem with the given property.
platform::TimeOfDay SeedFor(headless::HeadlessDevice& device,
                            bool (*wanted)(const expansion::FluidProblem&)) {
  platform::InstallDevice(&device);
  for (int s = 0; s < 6000; ++s) {
    const platform::TimeOfDay time{10, s / 100 % 60, s % 60, s % 100};
    device.SetTimeOfDay(time);
    if (wanted(expansion::NewFluidProblem())) return time;
  }
  ADD_FAILURE() << "no seed found";
  return {};
}

TEST(Layout, FluidProblemPagesWithTheWidestAndNarrowestNumbers) {
  const auto widest = [](const expansion::FluidProblem& p) {
    return p.Gallons >= 20000 && p.EndTemp >= 30;
  };
  const auto four_digits = [](const expansion::FluidProblem& p) {
    return p.Gallons < 10000 && p.EndTemp < 20;
  };
  for (auto wanted : {+widest, +four_digits}) {
    LayoutWalk walk;
    const platform::TimeOfDay time = SeedFor(walk.driver.device, wanted);
    walk.driver.Check([&walk, time] { walk.driver.device.SetTimeOfDay(time); });
    walk.Type("115").Screen("problem page");
    walk.Key(keys::kEnter).Screen("answer panel", {Control::kAnswerPanel});
    walk.Ext(keys::kF1).Screen("help box over the answer panel").Key(keys::kSpace);
    walk.Key('5').Screen("worked solution");
    walk.Key(keys::kEnter).Screen("closing page");
    // A new problem from the menu, and the right pick this time.
    walk.Key(keys::kEscape).Type("5").Key(keys::kEnter);
    walk.driver.Check([&walk] { walk.driver.device.PushKey('0' + ui::AnswerCorrect); });
    walk.driver.Mouse(0, 0, 0);
    walk.Screen("right answer");
    walk.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
    walk.Run();
  }
}

// The "Avg. Speed" and "Avg. Energy" figures of one kind as the run's redraws write them.
struct Figures {
  double speed = 0.0;
  double energy = 0.0;
};

Figures FiguresOf(const maxwell::MoleculeSet& set, int mass) {
  const maxwell::SpeedTally tally = maxwell::TallySpeeds(set, 0.0);
  return {tally.sum_speed / tally.count, 0.5 * mass * tally.sum_squares / tally.count};
}

// The widest figures come at mass 200: the heavy energy has seven digits at the start, and once
// the light molecules have taken their half of it their speed has four digits and their energy
// six.
TEST(Layout, MaxwellPagesAtTheHeaviestMass) {
  LayoutWalk walk({}, {{"Maxwell run at mass 200", "\"Avg. Speed", 1.47},
                       {"Maxwell run at mass 200", "\"histogram bars\"", 1.10}});
  walk.Type("542").Screen("Maxwell introduction");
  walk.Ext(keys::kLeft).Repeat(keys::kEnter, 190).Screen("Maxwell introduction at mass 200");
  walk.Ext(keys::kRight).Key(keys::kEnter);
  walk.driver.Wait(400);
  walk.driver.Check([] {
    EXPECT_GE(FiguresOf(maxwell::HeavyMolecules, 200).energy, 1e6) << "seven-digit heavy energy";
  });
  walk.Screen("Maxwell run at mass 200");
  walk.Ext(keys::kF1).Screen("help box over the run").Key(keys::kSpace);
  walk.driver.Wait(10000);
  walk.driver.Check([] {
    const Figures light = FiguresOf(maxwell::LightMolecules, 1);
    EXPECT_GE(light.speed, 1000) << "four-digit light speed";
    EXPECT_GE(light.energy, 1e5) << "six-digit light energy";
  });
  walk.Screen("Maxwell run at mass 200, settled");
  walk.Ext(keys::kLeft).Key(keys::kEnter).Screen("Maxwell run paused");
  walk.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  walk.Run();
}

}  // namespace
