// The experiment's pages driven through the whole program: the mass and its limits, starting,
// pausing, going back and quitting, the pointer held over the bar, the help box during a run,
// the start-up failure when the molecule pictures find no memory, and the run heard by ear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maxwell/experiment.h"
#include "maxwell/gas_engine.h"
#include "maxwell/speed_histogram.h"
#include "support/screen_fixture.h"
#include "ui/button_bar.h"
#include "ui/draw_helpers.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/screen_description.h"

namespace {

using namespace maxwell;
using testing_support::ProgramDriver;
namespace keys = platform::keys;

// Centres of the buttons: upper row 1..3, and button 5 below the middle one.
constexpr int kUpperY = 404;
constexpr int kLowerY = 446;
constexpr int kLeftX = 118;
constexpr int kMiddleX = 316;
constexpr int kRightX = 514;

// From the main menu to the introduction page: "5. STATISTICAL  MECHANICS", "4. MAXWELL'S  SPEED
// DISTRIBUTION", "2. Experiment".
ProgramDriver& OpenExperiment(ProgramDriver& driver) { return driver.Type("542"); }

bool OnIntroPage() { return ui::ButtonLabel[3] == "GO  AHEAD"; }
bool OnRunScreen() { return ui::ButtonLabel[2] == "PAUSE"; }
bool OnMaxwellMenu() {
  return ui::MenuTitle == "MAXWELL'S  SPEED  DISTRIBUTION" && ui::MenuChoice == 2;
}

int TonesAt(const headless::HeadlessDevice& device, int freq_hz) {
  const auto& tones = device.Tones();
  return static_cast<int>(std::count_if(tones.begin(), tones.end(),
                                        [&](const auto& t) { return t.freq_hz == freq_hz; }));
}

// The pixels of the mass line's area.
std::vector<int> MassLinePixels() {
  std::vector<int> pixels;
  for (int y = 340; y <= 360; ++y)
    for (int x = 190; x <= 600; ++x) pixels.push_back(platform::GetPixel(x, y));
  return pixels;
}

TEST(MaxwellPages, MassLimitsPlayTheSweepToneAndRedrawTheMassLine) {
  struct Case {
    const char* what;
    int x;        // the button clicked
    int presses;  // one change each
    int16_t mass;
    int sweeps;  // presses beyond the limit
    const char* line;
  };
  const Case cases[] = {
      {"LIGHTER down to 1", kLeftX, 9, 1, 0, "Big  Molecule  Mass =    1"},
      {"LIGHTER past 1", kLeftX, 12, 1, 3, "Big  Molecule  Mass =    1"},
      {"HEAVIER up to 200", kMiddleX, 190, 200, 0, "Big  Molecule  Mass =  200"},
      {"HEAVIER past 200", kMiddleX, 192, 200, 2, "Big  Molecule  Mass =  200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDriver driver;
    OpenExperiment(driver).Check([&] { EXPECT_EQ(HeavyMass, 10); });
    for (int i = 0; i < c.presses; ++i) driver.Click(c.x, kUpperY);
    driver.Check([&] {
      EXPECT_EQ(HeavyMass, c.mass);
      EXPECT_EQ(TonesAt(driver.device, 600), c.sweeps);
      // The line on the screen is exactly the line for the mass drawn on a cleared area: erased
      // and redrawn, not drawn over the old digits.
      const std::vector<int> shown = MassLinePixels();
      ui::ClearRect(190, 340, 600, 360);
      ui::DrawStyledText(c.line, 200, 350, ui::BodyTextBold);
      EXPECT_EQ(MassLinePixels(), shown);
    });
    driver.Key(keys::kEscape);
    driver.Run();
    EXPECT_TRUE(driver.AllStepsDone());
  }
}

TEST(MaxwellPages, AClickOnHeavierAddsOneAHeldPressRepeatsSoundOnOrOff) {
  struct Case {
    int polls;  // the press lasts one more poll than these
    bool sound;
    int least, most;
  };
  const Case cases[] = {
      {15, true, 1, 1},      // about 100 ms and the click
      {15, false, 1, 1},     // 100 ms
      {210, false, 11, 12},  // 1.4 s: the press, then 400, 500, ... ms
  };
  for (const Case& c : cases) {
    ProgramDriver driver;
    OpenExperiment(driver);
    if (!c.sound) driver.Key(keys::kCtrlS);
    driver.Mouse(kMiddleX, kUpperY, 1).Wait(c.polls).Mouse(kMiddleX, kUpperY, 0);
    driver.Check([&c] {
      EXPECT_GE(HeavyMass, 10 + c.least) << c.polls << " polls, sound " << c.sound;
      EXPECT_LE(HeavyMass, 10 + c.most) << c.polls << " polls, sound " << c.sound;
    });
    driver.Key(keys::kEscape);
    driver.Run();
    EXPECT_TRUE(driver.AllStepsDone());
  }
}

// Quick clicks on one button each count, though the window system counts them as one double or
// five-fold click: none of them opens a new screen.
TEST(MaxwellPages, EveryClickOfAQuickRunOnOneButtonCounts) {
  ProgramDriver driver;
  OpenExperiment(driver);
  for (int clicks = 1; clicks <= 5; ++clicks) driver.Click(kMiddleX, kUpperY, 1, clicks);
  driver.Check([] { EXPECT_EQ(HeavyMass, 15); });
  driver.Click(kLeftX, kUpperY, 1, 1).Click(kLeftX, kUpperY, 1, 2);
  driver.Check([] { EXPECT_EQ(HeavyMass, 13); });
  // On the run screen PAUSE clicked twice pauses and goes on again.
  driver.Click(kRightX, kUpperY).Wait(30).Check([] {
    ASSERT_TRUE(OnRunScreen());
    EXPECT_FALSE(Paused);
  });
  driver.Click(kMiddleX, kUpperY, 1, 1).Check([] { EXPECT_TRUE(Paused); });
  driver.Click(kMiddleX, kUpperY, 1, 2).Check([] { EXPECT_FALSE(Paused); });
  driver.Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, PauseFreezesTheBoxAndTheCounter) {
  ProgramDriver driver;
  MoleculeSet frozen;
  std::vector<uint8_t> box;
  int16_t counter = 0;
  const auto box_pixels = [] {
    std::vector<uint8_t> pixels;
    for (int y = GasBox.Top; y <= GasBox.Bottom; ++y)
      for (int x = GasBox.Left; x <= GasBox.Right; ++x)
        pixels.push_back(static_cast<uint8_t>(platform::GetPixel(x, y)));
    return pixels;
  };
  OpenExperiment(driver).Key(keys::kEnter);
  // Running: the counter goes round 0..9, one step per poll (checked every other turn).
  for (int turn = 1; turn <= 23; turn += 2) {
    driver.Check([&, turn] { EXPECT_EQ(RedrawCounter, (turn - 1) % 10) << turn; }).Wait(1);
  }
  driver.Click(kMiddleX, kUpperY).Check([&] {
    EXPECT_TRUE(Paused);
    frozen = HeavyMolecules;
    box = box_pixels();
    counter = RedrawCounter;
  });
  driver.Wait(40).Check([&] {
    EXPECT_TRUE(Paused);
    EXPECT_EQ(HeavyMolecules.X, frozen.X);
    EXPECT_EQ(HeavyMolecules.Y, frozen.Y);
    EXPECT_EQ(box_pixels(), box);
    EXPECT_EQ(RedrawCounter, counter);
  });
  driver.Click(kMiddleX, kUpperY).Wait(5).Check([&] {
    EXPECT_FALSE(Paused);
    EXPECT_NE(HeavyMolecules.X, frozen.X);
  });
  driver.Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, PauseFlipsOncePerPressButOncePerKey) {
  ProgramDriver driver;
  OpenExperiment(driver).Key(keys::kEnter);
  // A press held for about 30 polls pauses; moving off the button and back within the same press
  // changes nothing.
  driver.Mouse(kMiddleX, kUpperY, 1).Wait(15).Mouse(kMiddleX, kLowerY, 1).Wait(3);
  driver.Mouse(kMiddleX, kUpperY, 1).Wait(15).Mouse(kMiddleX, kUpperY, 0);
  driver.Check([] { EXPECT_TRUE(Paused); });
  // A second held press resumes.
  driver.Mouse(kMiddleX, kUpperY, 1).Wait(30).Mouse(kMiddleX, kUpperY, 0);
  driver.Check([] { EXPECT_FALSE(Paused); });
  // Two clicks in a row: two flips.
  driver.Click(kMiddleX, kUpperY).Check([] { EXPECT_TRUE(Paused); });
  driver.Click(kMiddleX, kUpperY).Check([] { EXPECT_FALSE(Paused); });
  // Keys flip on every press: the focus is on "PAUSE" after the clicks.
  driver.Key(keys::kEnter).Check([] { EXPECT_TRUE(Paused); });
  driver.Key(keys::kSpace).Check([] { EXPECT_FALSE(Paused); });
  driver.Key(keys::kEscape).Check([] { EXPECT_TRUE(OnMaxwellMenu()); }).Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, EscOrQuitOnEitherPageReturnsToTheMenu) {
  struct Case {
    const char* what;
    bool start_run;
    bool by_click;
  };
  const Case cases[] = {
      {"Esc on the introduction page", false, false},
      {"QUIT-EXIT on the introduction page", false, true},
      {"Esc on the run screen", true, false},
      {"QUIT/EXIT on the run screen", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDriver driver;
    OpenExperiment(driver);
    if (c.start_run) driver.Key(keys::kEnter);
    // Typed letters reach the page and do nothing.
    driver.Type("gq").Check([&] {
      EXPECT_EQ(c.start_run ? OnRunScreen() : OnIntroPage(), true);
      EXPECT_EQ(HeavyMass, 10);
    });
    if (c.by_click) {
      driver.Click(c.start_run ? kRightX : kMiddleX, c.start_run ? kUpperY : kLowerY);
    } else {
      driver.Key(keys::kEscape);
    }
    driver.Check([&] {
      EXPECT_TRUE(OnMaxwellMenu());
      EXPECT_EQ(driver.device.Mouse().MinY(), 0);
      EXPECT_EQ(driver.device.Blocks().LiveBlocks(), 0u) << "pictures given back";
    });
    driver.Key(keys::kEscape);
    driver.Run();
    EXPECT_TRUE(driver.AllStepsDone());
  }
}

TEST(MaxwellPages, GoBackKeepsTheMassAndTheNextRunStartsAfresh) {
  ProgramDriver driver;
  MoleculeSet first_start;
  OpenExperiment(driver).Click(kMiddleX, kUpperY).Click(kMiddleX, kUpperY);
  driver.Click(kRightX, kUpperY).Check([&] {
    ASSERT_TRUE(OnRunScreen());
    EXPECT_EQ(HeavyMass, 12);
    EXPECT_EQ(driver.device.Mouse().MinY(), 400) << "the pointer stays over the bar";
    EXPECT_EQ(driver.device.Mouse().MaxY(), 479);
    EXPECT_EQ(driver.device.Mouse().Read().x, 300);
    EXPECT_EQ(driver.device.Mouse().Read().y, 444);
    first_start = LightMolecules;
  });
  driver.Wait(50).Click(kLeftX, kUpperY).Check([&] {
    EXPECT_TRUE(OnIntroPage());
    EXPECT_EQ(HeavyMass, 12);
    EXPECT_EQ(driver.device.Mouse().MinY(), 0);
  });
  driver.Key(keys::kEnter).Check([&] {
    EXPECT_EQ(HeavyMass, 12);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(RedrawCounter, 0);
    EXPECT_NE(LightMolecules.X, first_start.X) << "new random molecules";
  });
  // Back in the menu and in again: the mass starts at 10 once more.
  driver.Key(keys::kEscape).Key('2').Check([] {
    EXPECT_TRUE(OnIntroPage());
    EXPECT_EQ(HeavyMass, 10);
  });
  driver.Key(keys::kEscape).Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, EnterAtOnceStartsARunAndEndsIt) {
  ProgramDriver driver;
  MoleculeSet start;
  OpenExperiment(driver).Key(keys::kEnter).Check([&] {
    EXPECT_TRUE(OnRunScreen());
    start = HeavyMolecules;
  });
  driver.Key(keys::kEnter).Check([&] {
    EXPECT_TRUE(OnMaxwellMenu());
    EXPECT_NE(HeavyMolecules.X, start.X) << "the step of the last turn was taken";
  });
  driver.Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, HelpBoxDuringARunFreezesTheGasUntilItCloses) {
  ProgramDriver driver;
  MoleculeSet before;
  OpenExperiment(driver).Key(keys::kEnter);
  driver.Wait(5).Check([&] { before = LightMolecules; }).Ext(keys::kF1).Check([&] {
    EXPECT_EQ(LightMolecules.X, before.X) << "nothing moves under the help box";
  });
  driver.Key(keys::kEscape).Wait(5).Check([&] {
    EXPECT_TRUE(OnRunScreen());
    EXPECT_NE(LightMolecules.X, before.X) << "the run goes on";
  });
  driver.Key(keys::kEscape).Key(keys::kEscape);
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MaxwellPages, NoMemoryForThePicturesEndsTheProgramWithAMessage) {
  // 40 bytes: not even the heavy picture fits; 60: the heavy one fits, the light one does not.
  for (std::size_t heap : {40u, 60u}) {
    SCOPED_TRACE(heap);
    ProgramDriver driver;
    OpenExperiment(driver).Check([&] { driver.device.SetHeapLimit(heap); }).Key(keys::kEnter);
    driver.Wait(3);
    testing::internal::CaptureStdout();
    const int code = driver.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "ERROR.  Not enough memory for the molecule pictures.\nProgram aborted.\n");
    // Graphics mode was left: the screen is cleared and no mode can be set any more.
    EXPECT_TRUE(std::all_of(platform::CurrentFrame().pixels.begin(),
                            platform::CurrentFrame().pixels.end(),
                            [](uint8_t p) { return p == 0; }));
    platform::SetGraphMode(2);
    EXPECT_NE(platform::GraphResult(), platform::grOk) << "graphics mode left";
    EXPECT_EQ(driver.device.Blocks().LiveBlocks(), 0u);
  }
}

}  // namespace

// The run screen by ear: each histogram a quiet figure that follows the redraws (never two of a
// kind), and the sentences said on entering, for the S key, on pausing and on going on.
TEST(MaxwellPagesByEar, HistogramsAreQuietFiguresAndEveryChangeOfStateIsSaid) {
  ProgramDriver driver;
  driver.device.KeepSpeechLog(true);
  const auto histograms = [] {
    std::vector<platform::description::Item> found;
    for (const auto& item : platform::description::Describe()) {
      if (item.text.find(" molecules by speed: ") != std::string::npos) found.push_back(item);
    }
    return found;
  };
  std::string first_heavy;
  OpenExperiment(driver).Key(keys::kEnter).Wait(5).Check([&] {
    const auto found = histograms();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].text.starts_with("Heavy molecules by speed: "));
    EXPECT_TRUE(found[1].text.starts_with("Light molecules by speed: "));
    for (const auto& item : found) {
      EXPECT_EQ(item.role, platform::description::Role::kFigure);
      EXPECT_TRUE(item.quiet);
    }
    first_heavy = found[0].text;
  });
  driver.Wait(300).Check([&] {
    const auto found = histograms();
    ASSERT_EQ(found.size(), 2u) << "each redraw replaces its kind's words";
    EXPECT_NE(found[0].text, first_heavy) << "the words follow the gas";
  });
  driver.Key('s').Wait(2).Click(kMiddleX, kUpperY).Wait(2).Click(kMiddleX, kUpperY, 1, 2).Wait(2);
  platform::description::Start();
  EXPECT_EQ(driver.Run(), 3);
  platform::description::Stop();
  std::vector<std::string> said;
  for (const auto& a : driver.device.Announcements()) said.push_back(a.text);
  const auto said_starting = [&](const std::string& start) {
    return std::count_if(said.begin(), said.end(),
                         [&](const std::string& s) { return s.find(start) != std::string::npos; });
  };
  EXPECT_EQ(said_starting("QUIT/EXIT has the focus: the arrow keys move it, Enter presses it. "
                          "S says a summary of the gas."),
            1);
  EXPECT_EQ(said_starting("Heavy molecules, mass 10: average speed "), 2) << "S, and the pause";
  EXPECT_EQ(said_starting("Paused. Heavy molecules, mass 10: average speed "), 1);
  EXPECT_EQ(said_starting("Light molecules, mass 1: average speed "), 2);
  EXPECT_EQ(said_starting("Running."), 1);
}

TEST(MaxwellPagesByEar, TheSummaryGivesBothKindsFromTheLastRedraw) {
  LastHistograms = ShownHistograms{};
  EXPECT_EQ(GasSummary(), "No histogram is shown yet.");
  SpeedTally heavy;
  heavy.count = 20;
  heavy.sum_speed = 20 * 69.4;
  heavy.sum_squares = 20 * 5000.0;
  heavy.bins[2] = 7;
  heavy.bins[3] = 7;
  SpeedTally light;
  light.count = 20;
  light.sum_speed = 20 * 220.0;
  light.sum_squares = 20 * 60000.0;
  light.bins[11] = 9;
  LastHistograms = ShownHistograms{heavy, light, 225, 14, true};
  EXPECT_EQ(GasSummary(),
            "Heavy molecules, mass 14: average speed 69, average energy 35000, the most at 23-38 "
            "and 38-53. Light molecules, mass 1: average speed 220, average energy 30000, the "
            "most at 158-173.");
}
