// The fluid problem run through the whole program from its menu line: the three pages, marking a
// right and a wrong pick, Back keeping the numbers, Escape from every page, one click acting
// once, going round many times without holding more memory, and the pages by ear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/answer_panel.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

namespace {

using testing_support::ProgramDriver;
namespace keys = platform::keys;

// Centres of the lower row's buttons.
constexpr int kBackX = 118, kEscapeX = 316, kAheadX = 514, kButtonY = 446;

std::vector<uint8_t> Screen() {
  const auto& p = platform::CurrentFrame().pixels;
  return std::vector<uint8_t>(p.begin(), p.end());
}

bool AnyPixel(int x1, int y1, int x2, int y2, int color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (platform::GetPixel(x, y) == color) return true;
  return false;
}

bool BarIs(bool back, bool escape, bool ahead) {
  return ui::ButtonActive[1] == 0 && ui::ButtonActive[2] == 0 && ui::ButtonActive[3] == 0 &&
         (ui::ButtonActive[4] != 0) == back && (ui::ButtonActive[5] != 0) == escape &&
         (ui::ButtonActive[6] != 0) == ahead;
}

// The page on the screen, told by its bar and its heading's ink.
bool OnProblemPage() { return BarIs(false, true, true) && AnyPixel(160, 15, 450, 35, 1); }
bool OnClosingPage() { return BarIs(true, true, false) && AnyPixel(210, 10, 390, 30, 1); }
// The panel waiting for a pick: no bar drawn yet on the answer page.
bool PanelWaiting() { return AnyPixel(70, 60, 200, 100, 8) && !AnyPixel(0, 428, 639, 466, 11); }
bool OnMarkedAnswerPage() { return BarIs(true, true, true) && AnyPixel(70, 60, 200, 300, 11); }

// The numbers shown in the boxes, without the box prefixes, sorted.
std::vector<std::string> ShownChoices() {
  std::vector<std::string> choices;
  for (int k = 1; k <= 5; ++k) choices.push_back(ui::AnswerLine1[k].substr(3));
  std::sort(choices.begin(), choices.end());
  return choices;
}

size_t CountTones(const headless::HeadlessDevice& device, int freq_hz) {
  size_t n = 0;
  for (const auto& t : device.Tones()) n += t.freq_hz == freq_hz;
  return n;
}

class FluidPages : public ::testing::Test {
 protected:
  // Opens the problem from the main menu.
  void Open() {
    driver.Type("115");
    driver.Check([] { EXPECT_TRUE(OnProblemPage()); });
  }
  // Presses a key computed when the panel is up, from the box holding the correct choice.
  void Pick(std::function<int(int correct)> key) {
    driver.Check([this, key] { driver.device.PushKey(key(ui::AnswerCorrect)); });
    driver.Mouse(0, 0, 0);  // lets the program read that key before the next step
  }
  // Clicks a button of the bar. The poll that reads the click goes on to its key test, where the
  // next step would land while the old page is still up: one more poll lets the page change.
  void ClickButton(int x) {
    driver.Click(x, kButtonY);
    driver.Mouse(x, kButtonY, 0);
  }
  void Finish() {
    driver.Key(keys::kEscape);  // the topic menus up to the main menu, and out
    driver.Key(keys::kEscape);
    driver.Key(keys::kEscape);
    EXPECT_EQ(driver.Run(), 0);
    EXPECT_TRUE(driver.AllStepsDone());
  }

  ProgramDriver driver;
};

TEST_F(FluidPages, RoundTheThreePagesKeepingTheNumbers) {
  std::vector<uint8_t> problem_page;
  std::vector<std::string> first_choices;
  Open();
  driver.Check([&] {
    problem_page = Screen();
    EXPECT_EQ(ui::ButtonFocus, 6);
  });
  driver.Key(keys::kEnter);  // Ahead
  driver.Check([&] {
    EXPECT_TRUE(PanelWaiting());
    EXPECT_TRUE(AnyPixel(10, 0, 460, 40, 15)) << "data line and question";
    first_choices = ShownChoices();
    // Box 5 holds the gain counted from 0 Celsius; the others the four related choices.
    EXPECT_EQ(ui::AnswerLine1[5].substr(0, 3), "5. ");
    const std::string correct = ui::AnswerLine1[ui::AnswerCorrect];
    const int gain = std::stoi(correct.substr(3));
    EXPECT_GE(ui::AnswerCorrect, 1);
    EXPECT_LE(ui::AnswerCorrect, 4);
    std::vector<int> values;
    for (int k = 1; k <= 4; ++k) values.push_back(std::stoi(ui::AnswerLine1[k].substr(3)));
    EXPECT_NE(std::find(values.begin(), values.end(), 2 * gain), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), (gain + 1) / 2), values.end());
    driver.device.ClearTones();
  });
  Pick([](int correct) { return '0' + correct; });
  driver.Check([&] {
    EXPECT_TRUE(ui::AnswerRight);
    EXPECT_TRUE(OnMarkedAnswerPage());
    EXPECT_TRUE(AnyPixel(440, 292, 622, 334, 12)) << "the \"Right answer !\" box";
    EXPECT_TRUE(AnyPixel(445, 300, 615, 325, 1)) << "its text";
    EXPECT_EQ(CountTones(driver.device, 174), 1u) << "reward tune 2";
    EXPECT_EQ(CountTones(driver.device, 349), 2u) << "reward tune 2";
    EXPECT_EQ(ui::TuneNumber, 2);
    EXPECT_EQ(ui::SansTextBold.Color, 15);
    EXPECT_EQ(ui::BackgroundColor, 7);
    EXPECT_EQ(ui::ButtonFocus, 6) << "the focus stays on the button we came by";
  });
  driver.Key(keys::kEnter);  // Ahead
  driver.Check([] {
    EXPECT_TRUE(OnClosingPage());
    EXPECT_EQ(ui::ButtonFocus, 5);
  });
  ClickButton(kBackX);
  driver.Check([&] {
    EXPECT_TRUE(OnProblemPage());
    EXPECT_TRUE(Screen() == problem_page) << "the same numbers";
  });
  ClickButton(kAheadX);
  driver.Check([&] {
    EXPECT_TRUE(PanelWaiting());
    EXPECT_EQ(ShownChoices(), first_choices) << "the same choices, shuffled afresh";
    driver.device.ClearTones();
  });
  Pick([](int correct) { return '0' + (correct % 4) + 1; });  // another of boxes 1-4
  driver.Check([&] {
    EXPECT_FALSE(ui::AnswerRight);
    EXPECT_TRUE(OnMarkedAnswerPage());
    EXPECT_EQ(ui::AnswerShown, ui::AnswerCorrect) << "the highlight moved to the correct box";
    EXPECT_EQ(platform::GetPixel(320, 325), 12) << "the explanation frame";
    EXPECT_TRUE(AnyPixel(10, 330, 630, 420, 4)) << "the solution in red";
    EXPECT_EQ(CountTones(driver.device, 600), 1u) << "the sweep";
    EXPECT_EQ(ui::SansTextBold.Color, 15);
    EXPECT_EQ(ui::CharSpacing, 1);
  });
  ClickButton(kBackX);
  driver.Check([&] { EXPECT_TRUE(Screen() == problem_page); });
  driver.Key(keys::kEscape);
  driver.Check([] {
    EXPECT_EQ(ui::MenuTitle, "THERMAL  EXPANSION");
    EXPECT_EQ(ui::MenuChoice, 5);
    EXPECT_EQ(ui::ShownChoice, 5);
  });
  Finish();
}

class FluidEscape : public FluidPages, public ::testing::WithParamInterface<int> {};

// Escape from page 1, 2 (after the marking) or 3 returns to the menu on line 5.
TEST_P(FluidEscape, EveryPageLeavesForTheMenu) {
  const int page = GetParam();
  Open();
  if (page >= 2) {
    driver.Key(keys::kEnter);
    driver.Key('5');
    driver.Check([] { EXPECT_TRUE(OnMarkedAnswerPage()); });
  }
  if (page >= 3) {
    driver.Key(keys::kEnter);
    driver.Check([] { EXPECT_TRUE(OnClosingPage()); });
  }
  ClickButton(kEscapeX);
  driver.Check([] {
    EXPECT_EQ(ui::MenuTitle, "THERMAL  EXPANSION");
    EXPECT_EQ(ui::MenuChoice, 5);
  });
  Finish();
}

INSTANTIATE_TEST_SUITE_P(Pages, FluidEscape, ::testing::Values(1, 2, 3));

TEST_F(FluidPages, EscapeDoesNotLeaveWhileThePanelWaits) {
  Open();
  driver.Key(keys::kEnter);
  driver.Key(keys::kEscape);
  driver.Check([] { EXPECT_TRUE(PanelWaiting()); });
  driver.Key('1');
  driver.Check([] { EXPECT_TRUE(OnMarkedAnswerPage()); });
  driver.Key(keys::kEscape);
  Finish();
}

TEST_F(FluidPages, PressHeldOnAheadActsOnce) {
  Open();
  for (int i = 0; i < 30; ++i) driver.Mouse(kAheadX, kButtonY, 1);
  driver.Mouse(kAheadX, kButtonY, 0);
  driver.Check([] { EXPECT_TRUE(PanelWaiting()); });
  driver.Key('2');
  // Held on the answer page's Ahead: only the closing page, whose bar has nothing there.
  for (int i = 0; i < 30; ++i) driver.Mouse(kAheadX, kButtonY, 1);
  driver.Mouse(kAheadX, kButtonY, 0);
  driver.Check([] { EXPECT_TRUE(OnClosingPage()); });
  // Held on the closing page's Back: the problem page, and no further.
  for (int i = 0; i < 30; ++i) driver.Mouse(kBackX, kButtonY, 1);
  driver.Mouse(kBackX, kButtonY, 0);
  driver.Check([] { EXPECT_TRUE(OnProblemPage()); });
  driver.Key(keys::kEscape);
  Finish();
}

TEST_F(FluidPages, GoingRoundManyTimesHoldsNoMoreMemory) {
  Open();
  for (int round = 0; round < 12; ++round) {
    driver.Ext(keys::kF1);  // the help box takes and gives back a saved screen block
    driver.Key(' ');
    driver.Key(keys::kEnter);
    driver.Key(round % 2 == 0 ? '5' : '1');
    driver.Key(keys::kEnter);
    ClickButton(kBackX);
    driver.Check([this] {
      EXPECT_TRUE(OnProblemPage());
      EXPECT_EQ(driver.device.Blocks().InUse(), 0u);
      EXPECT_EQ(driver.device.Blocks().LiveBlocks(), 0u);
    });
  }
  driver.Key(keys::kEscape);
  Finish();
}

}  // namespace

// --- The pages by ear ---

namespace description = platform::description;

// The description's items with their roles, in reading order.
std::vector<description::Item> Items() { return description::Describe(); }

size_t IndexOf(const std::vector<description::Item>& items, const std::string& start) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].text.starts_with(start)) return i;
  }
  ADD_FAILURE() << "no item starts with " << start;
  return items.size();
}

// A box's choice as said: "3, 8443 gallons".
std::string ChoiceSaid(int box) {
  return std::to_string(box) + ", " + std::to_string(std::stoi(ui::AnswerLine1[box].substr(3))) +
         " gallons";
}

TEST_F(FluidPages, ReadInOrderWithHeadingsAndWholeSentencesAndTheWrongPickSaid) {
  driver.device.KeepSpeechLog(true);
  std::string expected_pick;
  Open();
  driver.Check([] {
    const auto items = Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().role, description::Role::kTitle);
    EXPECT_EQ(items.front().text, "FLUID  EXPANSION  PROBLEM");
    // Every text is whole sentences: the story a paragraph, the problem with its last line.
    for (const auto& item : items) {
      if (item.role != description::Role::kText) continue;
      EXPECT_NE(std::string(".?!").find(item.text.back()), std::string::npos) << item.text;
    }
    const size_t story = IndexOf(items, "A gasoline tank trucker");
    const size_t problem = IndexOf(items, "PROBLEM: How much volume");
    const size_t data = IndexOf(items, "DATA:");
    const size_t first_choice = IndexOf(items, "Escape");
    EXPECT_LT(story, problem);
    EXPECT_LT(problem, data);
    EXPECT_LT(data, first_choice) << "the data before the page's buttons";
    EXPECT_TRUE(items[story].text.ends_with("Celsius before it is delivered."));
    EXPECT_EQ(items[problem].text,
              "PROBLEM: How much volume does the gasoline gain while it warms up?");
  });
  driver.Key(keys::kEnter);
  driver.Check([] {
    const auto items = Items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].role, description::Role::kTitle);
    EXPECT_EQ(items[0].text, "FLUID  EXPANSION  PROBLEM:  YOUR  ANSWER");
    EXPECT_EQ(items[1].text, "How much volume does the gasoline gain ?");
    EXPECT_EQ(items[2].role, description::Role::kText);
    EXPECT_TRUE(items[2].text.starts_with("DATA: V\u2080 = ")) << items[2].text;
    EXPECT_TRUE(items[2].text.ends_with(" Celsius; \u03b2 = 0.00096 per Celsius."));
    EXPECT_LT(2u, IndexOf(items, "1. ")) << "question and data before the choices";
  });
  Pick([](int correct) { return correct == 1 ? '2' : '1'; });
  driver.Check([&] {
    const auto items = Items();
    const size_t heading = IndexOf(items, "WRONG");
    ASSERT_LT(heading, items.size());
    EXPECT_EQ(items[heading].role, description::Role::kTitle);
    EXPECT_GT(heading, IndexOf(items, "Ahead")) << "after the choices and the bar";
    EXPECT_EQ(heading + 1, IndexOf(items, "\u0394V = \u03b2 V\u2080 \u0394T"))
        << "the worked solution follows its heading";
    const int picked = ui::AnswerCorrect == 1 ? 2 : 1;
    expected_pick = "You picked " + ChoiceSaid(picked) + ": wrong. The right answer is " +
                    ChoiceSaid(ui::AnswerCorrect) + ".";
  });
  driver.Key(keys::kEscape);  // the answer page
  description::Start();
  Finish();
  description::Stop();
  std::vector<std::string> said;
  for (const auto& a : driver.device.Announcements()) said.push_back(a.text);
  const auto count = [&](const std::string& part) {
    return std::count_if(said.begin(), said.end(),
                         [&](const std::string& s) { return s.find(part) != std::string::npos; });
  };
  ASSERT_FALSE(expected_pick.empty());
  EXPECT_EQ(count(expected_pick), 1);
  EXPECT_EQ(count("Choice 1 has the focus: the arrow keys move it, Enter picks it, or type the "
                  "number of a choice, 1 to 5."),
            1);
}

TEST_F(FluidPages, ARightPickIsSaidAndItsBoxIsAHeading) {
  driver.device.KeepSpeechLog(true);
  std::string expected_pick;
  Open();
  driver.Key(keys::kEnter);
  Pick([](int correct) { return '0' + correct; });
  driver.Check([&] {
    const auto items = Items();
    const size_t right = IndexOf(items, "Right answer !");
    ASSERT_LT(right, items.size());
    EXPECT_EQ(items[right].role, description::Role::kTitle);
    expected_pick = "You picked " + ChoiceSaid(ui::AnswerCorrect) + ": right.";
  });
  driver.Key(keys::kEscape);  // the answer page
  description::Start();
  Finish();
  description::Stop();
  const auto& said = driver.device.Announcements();
  EXPECT_EQ(
      std::count_if(said.begin(), said.end(),
                    [&](const auto& a) { return a.text.find(expected_pick) != std::string::npos; }),
      1);
}
