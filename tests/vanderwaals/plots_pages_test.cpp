// The van der Waals pages as the user meets them: Escape from every page, Back and Ahead any
// number of times, Enter going on in the direction last taken, and the bar after the explorer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"

namespace {

using testing_support::ProgramDriver;
namespace keys = platform::keys;

// Button centres of the lower row.
constexpr int kBackX = 118, kEscapeX = 316, kAheadX = 514, kLowerRowY = 446;

// Which page is on the screen: 1..3, 4 for the explorer, 0 for none of them.
int ShownPage() {
  if (ui::ButtonActive[1] == 1 && ui::ButtonLabel[1] == "H Hotter") return 4;
  if (ui::ButtonActive[1] != 0) return 0;
  if (platform::GetPixel(471, 280) == 4) return 2;  // the standard-conditions dot
  if (platform::GetPixel(550, 365) == 2) return 3;  // the end of the 700 K curve
  if (ui::ButtonActive[4] == 0 && ui::ButtonActive[5] == 1 && ui::ButtonActive[6] == 1) return 1;
  return 0;
}

std::vector<uint8_t> Rows(int y1, int y2) {
  const auto& p = platform::CurrentFrame().pixels;
  return std::vector<uint8_t>(p.begin() + y1 * 640, p.begin() + (y2 + 1) * 640);
}

ProgramDriver& EnterPlots(ProgramDriver& driver) { return driver.Type("233"); }

// A click acts at the next mouse reading; the page it leads to shows one poll later.
ProgramDriver& ClickButton(ProgramDriver& driver, int x) {
  return driver.Click(x, kLowerRowY).Mouse(600, 470, 0);
}

void ExpectVanDerWaalsMenu(const std::string& where) {
  EXPECT_EQ(ui::MenuTitle, "VAN  DER  WAALS  GAS") << where;
  EXPECT_EQ(ui::MenuChoice, 3) << where;
}

TEST(PlotsPages, EscapeFromEveryPageReturnsToTheMenuOnLine3) {
  for (int page = 1; page <= 3; ++page) {
    for (bool by_mouse : {false, true}) {
      const std::string where = "page " + std::to_string(page) + (by_mouse ? " click" : " Esc");
      ProgramDriver driver;
      EnterPlots(driver);
      for (int i = 1; i < page; ++i) driver.Key(keys::kEnter);
      driver.Check([page, where] { EXPECT_EQ(ShownPage(), page) << where; });
      if (by_mouse) {
        ClickButton(driver, kEscapeX);
      } else {
        driver.Key(keys::kEscape);
      }
      driver.Check([where] { ExpectVanDerWaalsMenu(where); });
      // No page is left behind: the next Esc leaves the menu itself.
      driver.Key(keys::kEscape).Check([where] { EXPECT_EQ(ui::MenuTitle, "GASES") << where; });
      EXPECT_EQ(driver.Run(), 3) << where;
      EXPECT_TRUE(driver.AllStepsDone()) << where;
    }
  }
}

TEST(PlotsPages, BackAndAheadAnyNumberOfTimesRedrawEachPage) {
  ProgramDriver driver;
  std::vector<uint8_t> page2, page3;  // everything above the bar's strip
  EnterPlots(driver).Key(keys::kEnter).Check([&page2] {
    ASSERT_EQ(ShownPage(), 2);
    page2 = Rows(0, 427);
  });
  driver.Key(keys::kEnter).Check([&page3] {
    ASSERT_EQ(ShownPage(), 3);
    page3 = Rows(0, 427);
  });
  for (int round = 1; round <= 12; ++round) {
    ClickButton(driver, kBackX).Check([&page2, round] {
      EXPECT_EQ(ShownPage(), 2) << "round " << round;
      EXPECT_TRUE(Rows(0, 427) == page2) << "round " << round;
    });
    ClickButton(driver, kAheadX).Check([&page3, round] {
      EXPECT_EQ(ShownPage(), 3) << "round " << round;
      EXPECT_TRUE(Rows(0, 427) == page3) << "round " << round;
    });
  }
  // After Back, Enter goes on backwards: the focus stays on "Back".
  ClickButton(driver, kBackX).Key(keys::kEnter).Check([] {
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(ui::ButtonFocus, 6);  // page 1's bar puts the focus on "Ahead"
  });
  driver.Key(keys::kEscape).Check([] { ExpectVanDerWaalsMenu("after the walk"); });
  driver.Key(keys::kEscape).Check([] { EXPECT_EQ(ui::MenuTitle, "GASES"); });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(PlotsPages, EnterFromPage1WalksToTheExplorer) {
  ProgramDriver driver;
  EnterPlots(driver).Check([] { EXPECT_EQ(ShownPage(), 1); });
  for (int page = 2; page <= 4; ++page) {
    driver.Key(keys::kEnter).Check([page] {
      EXPECT_EQ(ShownPage(), page);
      EXPECT_EQ(ui::ButtonFocus, 6);
    });
  }
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

// The explorer's small-font captions must not leak into the next bar.
TEST(PlotsPages, TheBarAfterTheExplorerIsDrawnInTheDefaultFont) {
  ProgramDriver driver;
  std::vector<uint8_t> first_bar;
  EnterPlots(driver).Check([&first_bar] { first_bar = Rows(428, 479); });
  for (int page = 1; page <= 3; ++page) driver.Key(keys::kEnter);
  driver.Key(keys::kEscape).Check([] { ExpectVanDerWaalsMenu("after the explorer"); });
  driver.Key('3').Check([&first_bar] {
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_TRUE(Rows(428, 479) == first_bar);
  });
  driver.Key(keys::kEscape).Check([] { ExpectVanDerWaalsMenu("second visit"); });
  EXPECT_EQ(driver.Run(), 3);
  EXPECT_TRUE(driver.AllStepsDone());
}

}  // namespace
