// Legibility of every screen: the whole program is walked with the ink trace on, and on each
// screen no text may run into another text, a frame or an axis it does not belong to. Every menu
// and notice page, the help box and the status line, every page and state of the three
// activities, the explorer at both ends of its range and the Maxwell figures at their widest
// are looked at. The few contacts the pages' own coordinates force are listed with reasons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expansion/fluid_problem.h"
#include "maxwell/gas_engine.h"
#include "maxwell/speed_histogram.h"
#include "shell/menu_tree.h"
#include "support/screen_fixture.h"
#include "ui/answer_panel.h"
#include "ui/platform/ink_trace.h"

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

class LayoutWalk {
 public:
  explicit LayoutWalk(std::vector<Accepted> accepted = {}) : accepted_(std::move(accepted)) {
    used_.assign(accepted_.size(), false);
  }

  // Looks at the screen as it stands when the program next waits for input.
  LayoutWalk& Screen(const std::string& name) {
    driver.Check([this, name] { Inspect(name); });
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
  }

  ProgramDriver driver;

 private:
  static bool Matches(const Accepted& a, const std::string& first, const std::string& second) {
    const auto in = [](const std::string& text, const char* piece) {
      return text.find(piece) != std::string::npos;
    };
    return (in(first, a.one) && in(second, a.other)) || (in(first, a.other) && in(second, a.one));
  }

  void Inspect(const std::string& name) {
    ++screens_;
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
  std::vector<std::string> findings_;
  std::vector<bool> used_;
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
  LayoutWalk walk;
  walk.Screen("main menu");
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
  LayoutWalk walk(kFigureContacts);
  walk.Type("233").Screen("equation page");
  walk.Ext(keys::kF1).Screen("help box over the equation page").Key(keys::kSpace);
  walk.Key(keys::kEnter).Screen("wide isotherms page");
  walk.Key(keys::kEnter).Screen("near-critical page");
  walk.Key(keys::kEnter).Screen("explorer at 500 K");
  walk.Key('P').Screen("explorer, 500 K plotted");
  walk.Repeat('H', 160).Screen("explorer at 10000 K");
  walk.Key('P').Screen("explorer, 10000 K plotted");
  walk.Repeat('C', 170).Screen("explorer at 200 K after 10000 K");
  walk.Key('P').Screen("explorer, 200 K plotted");
  walk.Key('X').Screen("explorer cleared");
  walk.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
  walk.Run();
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
    walk.Key(keys::kEnter).Screen("answer panel");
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
  LayoutWalk walk;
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
