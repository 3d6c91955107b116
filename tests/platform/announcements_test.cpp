// What the program announces after an input: walks of the whole program on the headless device,
// each with the announcements it must make in order (keys typed ahead at a person's pace end with
// the final screen's news, never a menu caught in its wipe), and the announcer's rules on a bare
// screen (the window after an input, the sentences said, the news between two descriptions).
#include "ui/platform/announcements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"
#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen_description.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"

namespace {

namespace announcements = platform::announcements;
namespace description = platform::description;

struct Walk {
  int exit_code = -1;
  std::vector<std::string> said;
};

// The program run on a script, the description recorded as the page records it.
Walk RunWalk(const std::string& text) {
  headless::HeadlessDevice device;
  const script::ParsedScript parsed = script::ParseScript(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  script::ScriptRunner runner(device, parsed.commands);
  runner.Attach();
  device.KeepSpeechLog(true);
  description::Start();
  Walk walk;
  walk.exit_code = shell::RunProgram(device);
  for (const announcements::Announcement& a : device.Announcements()) walk.said.push_back(a.text);
  description::Stop();
  return walk;
}

// The Maxwell introduction's news: after the Maxwell menu (the same title), and after the main
// menu, with its title.
const std::string kMaxwellIntroduction =
    "You will see a box with some heavy and some light molecules. GO  AHEAD, 3 of 4. "
    "Small Molecule Mass =    1. Big  Molecule  Mass =   10. "
    "GO AHEAD has the focus: the arrow keys move it, Enter presses it.";
const std::string kMaxwellFromTheMainMenu =
    "MAXWELL'S  SPEED  DISTRIBUTION. " + kMaxwellIntroduction;

TEST(Announcements, WalksSayWhatEachInputChanged) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a focus move, and round from the top to the bottom line",
       "key Down\nkey Up\nkey Up\nwait 5\n",
       {"2. GASES, activity, 2 of 6.", "1. HEAT  CAPACITY,  FLOW,  EXPANSION, activity, 1 of 6.",
        "6. Quit, 6 of 6."}},
      {"a new screen: its title and the focused line, the arrow's line read as an activity",
       "key 5\nkey Up\nkey Up\nwait 5\n",
       {"STATISTICAL  MECHANICS. 1. KINETIC  THEORY, 1 of 6.", "6. Quit, 6 of 6.",
        "5. ENTROPY  AND  PARTICLES, 5 of 6."}},
      {"the activity line, and the way back with its title",
       "key 5\nkey PgDn\nkey Up\nkey Up\nkey Esc\nwait 5\n",
       {"STATISTICAL  MECHANICS. 1. KINETIC  THEORY, 1 of 6.", "6. Quit, 6 of 6.",
        "5. ENTROPY  AND  PARTICLES, 5 of 6.",
        "4. MAXWELL'S  SPEED  DISTRIBUTION, activity, 4 of 6.",
        "THERMODYNAMICS. 5. STATISTICAL  MECHANICS, activity, 5 of 6."}},
      {"a notice page and back: the status line is never news",
       "type 24\nwait 2\nkey x\nwait 5\n",
       {"GASES. 1. IDEAL  GAS, 1 of 6.",
        "WATER  CHANGE OF PHASE. Sorry, this section has been disabled. OK, 1 of 1.",
        "GASES. 4. CHANGE  OF  PHASE, 4 of 6."}},
      {"Ctrl+S says the sound's new state, the redrawn status line is not news",
       "key Ctrl+S\nwait 2\nkey Ctrl+S\nwait 2\nkey Down\nkey Ctrl+S\nkey Ctrl+S\nwait 5\n",
       {"Sound off.", "Sound on.", "2. GASES, activity, 2 of 6.", "Sound off.", "Sound on."}},
      // Each key typed while the menu before wipes: the screens between are never said.
      {"typed ahead 10 ms apart", "pace 10\ntype 542\npace 0\nwait 5\n", {kMaxwellFromTheMainMenu}},
      {"typed ahead 60 ms apart", "pace 60\ntype 542\npace 0\nwait 5\n", {kMaxwellFromTheMainMenu}},
      {"typed ahead 120 ms apart",
       "pace 120\ntype 542\npace 0\nwait 5\n",
       {kMaxwellFromTheMainMenu}},
      // Slower than the wipe: each menu stands before the next key, and is said whole.
      {"typed 300 ms apart",
       "pace 300\ntype 542\npace 0\nwait 5\n",
       {"STATISTICAL  MECHANICS. 1. KINETIC  THEORY, 1 of 6.",
        "MAXWELL'S  SPEED  DISTRIBUTION. 1. Theory, 1 of 3.", kMaxwellIntroduction}},
      {"the end of the tutorial is said before the program ends",
       "key Down\nwait 2\nkey Esc\nwait 5\n",
       {"2. GASES, activity, 2 of 6.", "The tutorial has ended."}},
  };
  for (const Case& c : cases) {
    const Walk walk = RunWalk(c.script);
    EXPECT_EQ(walk.said, c.said) << c.name;
  }
  EXPECT_TRUE(ui::SoundOn) << "the walks leave the sound as they found it";
}

TEST(Announcements, TheQuitLineEndsWithCodeZeroAndSaysSo) {
  const Walk walk = RunWalk("key 6\nwait 5\n");
  EXPECT_EQ(walk.exit_code, 0);
  ASSERT_FALSE(walk.said.empty());
  EXPECT_EQ(walk.said.back(), "The tutorial has ended.");
}

// The announcer's own rules on a bare screen: texts drawn in roles, inputs and polls made by the
// test.
class AnnouncerTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    description::Start();
  }
  void TearDown() override { description::Stop(); }

  static void Draw(description::Role role, int y, const std::string& text, bool quiet = false) {
    const description::RoleScope scope(role, quiet);
    platform::SetTextStyle(platform::kDefaultFont, 0, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
    platform::OutTextXY(20, y, text);
  }
  // An input poll where no key waits, of a loop that waits for the user (idle) or of one that
  // goes on by itself.
  static void Poll(bool idle = true) {
    if (idle) platform::IdleUntilInput();
    EXPECT_FALSE(platform::KeyPressed());
  }

  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const announcements::Announcement& a : device.Announcements()) said.push_back(a.text);
    return said;
  }
};

TEST_F(AnnouncerTest, ChangesAreSaidOnlyWithinTheWindowAfterAnInput) {
  Draw(description::Role::kTitle, 10, "FIRST");
  Draw(description::Role::kFocus, 100, "one");
  Draw(description::Role::kChoice, 120, "two");
  Poll();
  EXPECT_TRUE(Said().empty()) << "nothing is said before any input";

  announcements::InputReached();
  Draw(description::Role::kChoice, 100, "one");
  Draw(description::Role::kFocus, 120, "two");
  Poll();
  Poll();
  EXPECT_EQ(Said(), (std::vector<std::string>{"two, 2 of 2."})) << "said once";

  // Later changes in the window are still the input's news.
  platform::Delay(static_cast<int>(announcements::kAnnounceWindowMs) - 500);
  Draw(description::Role::kFigure, 200, "Mass = 5");
  Draw(description::Role::kFigure, 220, "Speed 7", /*quiet=*/true);
  Poll();
  EXPECT_EQ(Said().back(), "Mass = 5.") << "a quiet figure is not said";

  // Once the window has closed, a change by itself is not.
  platform::Delay(1000);
  Poll();
  Draw(description::Role::kFigure, 200, "Mass = 6");
  Poll();
  EXPECT_EQ(Said().size(), 2u);
}

// A loop that draws after its poll (a readout on its first turn) is announced once its screen has
// stood still for a poll, or once it waits for the user: one announcement for the whole screen,
// since a second right after would cut the first off. A screen that never stops changing is
// announced after a few polls all the same.
TEST_F(AnnouncerTest, AScreenDrawnAcrossPollsIsSaidOnceWhole) {
  announcements::InputReached();
  Draw(description::Role::kTitle, 10, "EXPLORER");
  Draw(description::Role::kFocus, 100, "Quit");
  Poll(/*idle=*/false);
  EXPECT_TRUE(Said().empty()) << "still being drawn";
  Draw(description::Role::kFigure, 200, "T = 500");
  Poll(/*idle=*/false);
  EXPECT_TRUE(Said().empty()) << "still being drawn";
  Poll(/*idle=*/false);
  EXPECT_EQ(Said(), (std::vector<std::string>{"EXPLORER. Quit, 1 of 1. T = 500."}));

  announcements::InputReached();
  Draw(description::Role::kFigure, 200, "T = 510");
  Poll(/*idle=*/true);
  EXPECT_EQ(Said().back(), "T = 510.") << "waiting for the user: the screen is complete";

  announcements::InputReached();
  for (int turn = 0; turn < 10 && Said().size() < 3; ++turn) {
    Draw(description::Role::kFigure, 200, "Count " + std::to_string(turn));
    Poll(/*idle=*/false);
  }
  ASSERT_EQ(Said().size(), 3u) << "a screen that keeps changing is still announced";
  EXPECT_EQ(Said().back(), "Count 4.");
}

TEST_F(AnnouncerTest, SaidSentencesFollowTheNewsOrComeAlone) {
  Draw(description::Role::kTitle, 10, "FIRST");
  announcements::Say("Paused");
  Poll();
  announcements::InputReached();
  Draw(description::Role::kTitle, 10, "SECOND");
  Draw(description::Role::kText, 40, "status", /*quiet=*/true);
  Draw(description::Role::kText, 60, "What is new?");
  announcements::Say("Sound off.");
  // A waiting key: the screen is about to change, nothing is said yet.
  device.PushKey('x');
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'x');
  Poll();
  EXPECT_EQ(Said(), (std::vector<std::string>{"Paused.", "SECOND. What is new? Sound off."}));
}

TEST(NewsBetween, PortsThePagesRules) {
  using description::Item;
  using description::Role;
  const std::vector<Item> menu = {{Role::kTitle, 0, 10, "MENU", false},
                                  {Role::kText, 0, 30, "Pick one", false},
                                  {Role::kFocus, 0, 50, "1. A", false},
                                  {Role::kChoice, 0, 70, "2. B", false}};
  std::vector<Item> moved = menu;
  moved[2].role = Role::kChoice;
  moved[3].role = Role::kFocus;
  EXPECT_EQ(announcements::NewsBetween(menu, moved), (std::vector<std::string>{"2. B, 2 of 2"}));
  EXPECT_TRUE(announcements::NewsBetween(menu, menu).empty());
  // A new screen: its title, its first new text and its focus even where the words are the same.
  std::vector<Item> other = menu;
  other[0].text = "OTHER";
  EXPECT_EQ(announcements::NewsBetween(menu, other),
            (std::vector<std::string>{"OTHER", "1. A, 1 of 2"}));
  other[1].text = "Pick again";
  other.push_back({Role::kFigure, 0, 90, "T = 300 K", false});
  EXPECT_EQ(announcements::NewsBetween(menu, other),
            (std::vector<std::string>{"OTHER", "Pick again", "1. A, 1 of 2", "T = 300 K"}));
  EXPECT_EQ(announcements::Sentences({"OTHER", " ", "Right!", "Is it?", "1. A, 1 of 2"}),
            "OTHER. Right! Is it? 1. A, 1 of 2.");
}

}  // namespace
