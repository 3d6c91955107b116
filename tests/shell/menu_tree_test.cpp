// Walks the whole menu tree through the running program: every level's title, line count, mark
// and intro text, every notice leaf's page, and the focus on return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/notice_page.h"
#include "support/screen_fixture.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"

namespace {

using testing_support::ProgramDriver;
namespace keys = platform::keys;

// Each test queues keys, mouse states and checks on a ProgramDriver; they take effect only when
// Run() carries the program through the queue. The walk takes its input from rows of this type: it
// types a path from the main menu, compares the level with the row, opens and ends each listed
// notice, then climbs back with Esc so that the next row starts from the main menu again. Checks
// read the menu's global state and pixels of the current frame. The later tests cover what ends a
// notice and how held or repeated presses act across a change of screen.
struct ExpectedLevel {
  const char* path;  // main-menu digit, then the topic-menu digit for a sub-menu
  const char* title;
  // Includes the closing Quit line, so it is also the number of that line.
  int count;
  int marked;  // 0 when the level has no mark
  const char* first_caption;
  std::vector<std::pair<int, const char*>> notices;  // line and notice title
};

const std::vector<ExpectedLevel> kTree = {
    {"1", "HEAT CAPACITY,EXPANSION,TRANSFER", 6, 1, "1. THERMAL EXPANSION", {}},
    {"2", "GASES", 6, 3, "1. IDEAL  GAS", {{4, "WATER  CHANGE OF PHASE"}}},
    {"3", "THERMODYNAMIC  PROCESSES", 6, 0, "1. ENTROPY", {}},
    {"4", "LAWS  OF  THERMODYNAMICS", 6, 0, "1. FIRST  LAW", {}},
    {"5", "STATISTICAL  MECHANICS", 6, 4, "1. KINETIC  THEORY", {}},
    {"11",
     "THERMAL  EXPANSION",
     6,
     5,
     "1. Theory:  Atomic Motions",
     {{1, "ATOMIC  MOTIONS"},
      {2, "ONE DIMENSIONAL EXPANSION"},
      {3, "TWO DIMENSIONAL EXPANSION"},
      {4, "BRIDGE  EXPANSION"}}},
    {"12",
     "THERMAL  CONDUCTION",
     5,
     0,
     "1. Theory:  Atomic Motions",
     {{1, "THERMAL CONDUCTION MECHANISMS"},
      {2, "THERMAL CONDUCTION FORMULA"},
      {3, "THERMAL RESISTANCE (R-VALUE)"},
      {4, "HEAT FLOW THROUGH HOUSE WALLS"}}},
    {"13",
     "SPECIFIC  HEAT",
     6,
     0,
     "1. Specific Heat Definition",
     {{1, "SPECIFIC  HEAT"},
      {2, "COLD WATER AND FOOD CALORIES"},
      {3, "MIXING  WATER"},
      {4, "CALORIMETER  EXPERIMENT"},
      {5, "CLIMBING  STAIRS"}}},
    {"14",
     "LATENT  HEAT",
     4,
     0,
     "1. FORMULA  AND  DATA",
     {{1, "LATENT  HEAT"}, {2, "HEAT OF VAPORIZATION"}, {3, "ICE IN A COKE"}}},
    {"15",
     "THERMAL  RADIATION",
     5,
     0,
     "1. WIEN'S  LAW",
     {{1, "WEIN'S  LAW"},
      {2, "STEFAN'S  LAW"},
      {3, "THERMAL RADIATION FROM SKIN"},
      {4, "THERMAL RADIATION FROM STARS"}}},
    {"21",
     "IDEAL  GAS  LAW",
     6,
     0,
     "1. When is a Gas Ideal?",
     {{1, "WHEN IS A GAS IDEAL ?"},
      {2, "PHYSICS & CHEMISTRY IDEAL GAS LAWS"},
      {3, "MOLECULES IN THE LUNGS"},
      {4, "FIZZ  IN  A  COKE"},
      {5, "IDEAL  GAS  SIMULATION"}}},
    {"22",
     "P V T   GAS  PROBLEMS",
     5,
     0,
     "1. General  Method",
     {{1, "IDEAL  GAS  PROBLEMS"},
      {2, "A  RISING  BALLOON"},
      {3, "THE  SELF-CLEANING  FISH"},
      {4, "CAR  TIRE"}}},
    {"23",
     "VAN  DER  WAALS  GAS",
     6,
     3,
     "1. Volume of the Molecules",
     {{1, "VOLUME  OF  THE  MOLECULES"},
      {2, "VAN DER WAALS PRESSURE CORRECTION"},
      {4, "CONDENSATION"},
      {5, "WHEN TO USE VAN DER WAALS"}}},
    {"25",
     "ADIABATIC  PROCESS",
     5,
     0,
     "1. Adiabatic Expansion Equation",
     {{1, "ADIABATIC EXPANSION - THEORY"},
      {2, "SPECIFIC  HEATS"},
      {3, "CAR  ENGINE"},
      {4, "COLLAPSING  BALLOON"}}},
    {"31",
     "ENTROPY",
     3,
     0,
     "1. Definition",
     {{1, "ENROPY  DEFINITION"}, {2, "ENTROPY IN MIXING WATER"}}},
    {"32",
     "SPECIFIC  HEAT",
     6,
     0,
     "1. Definition",
     {{1, "SPECIFIC  HEAT  DEFINITION"},
      {2, "DIFFERENCE BETWEEN SPECIFIC HEATS"},
      {3, "SPECIFIC HEAT AND ATOMIC MOTIONS"},
      {4, "BREATHING  AND  HEAT  LOSS"},
      {5, "SPECIFIC  HEAT  OF  WATER"}}},
    {"33",
     "REVERSIBLE   PROCESSES",
     3,
     0,
     "1. Definition & Examples",
     {{1, "DEFINITION & EXAMPLES"}, {2, "WATCH A FAST PISTON"}}},
    {"34",
     "WORK  AND  AREA",
     5,
     0,
     "1. WORK  =  AREA in a PV  Diagram",
     {{1, "WORK ON THE P-V DIAGRAM"},
      {2, "SQUARE  CYCLE"},
      {3, "THREE  SIDED  CYCLE"},
      {4, "WORK IN AN ISOTHERMAL PROCESS"}}},
    {"35",
     "CONSTANT  ENTROPY  PROCESS",
     4,
     0,
     "1. Definition  and  Usefulness",
     {{1, "CONSTANT ENROPY PROCESS"}, {2, "T S  DIAGRAM"}, {3, "CARNOT CYCLE on a T S DIAGRAM"}}},
    {"41",
     "FIRST  LAW",
     5,
     0,
     "1. Internal Energy and the First Law",
     {{1, "INTERNAL WNERGY AND THE FIRST LAW"},
      {2, "WORK AND AREA"},
      {3, "WORK WHILE HEATING A SOLID"},
      {4, "FIRST LAW AND A SQUARE CYCLE"}}},
    {"42",
     "SECOND  LAW",
     4,
     0,
     "1. Heat Flows from Hot to Cold Objects",
     {{1, "Heat flows from hot to cold."},
      {2, "SECOND LAW: Heat and Work"},
      {3, "ENTROPY  NEVER  DECREASES"}}},
    {"43",
     "CARNOT  ENGINE",
     6,
     0,
     "1. Watch a Piston Move in a Carnot Cycle",
     {{1, "CARNOT HEAT ENGINE"},
      {2, "CARNOT CYCLE P-V DIAGRAM"},
      {3, "CARNOT ENGINE EFFICIENCY"},
      {4, "HEAT ENGINE EXAMPLES"},
      {5, "QUIZ"}}},
    {"44",
     "GASOLINE ENGINE  (OTTO CYCLE)",
     5,
     0,
     "1. Theory:  Describe the Cycle",
     {{1, "WHAT IS THE OTTO CYCLE ?"},
      {2, "THEORY  OF  THE  OTTO  CYCLE"},
      {3, "IMPROVING THE OTTO CYCLE"},
      {4, "GASOLINE  and  DIESEL ENGINES"}}},
    {"45",
     "HEAT PUMP",
     4,
     0,
     "1. Theory:  Coefficient of Performance",
     {{1, "COEFFICIENT  OF  PERFORMANCE"}, {2, "AIR  CONDITIONER"}, {3, "HOME  HEATING"}}},
    {"51", "KINETIC  THEORY", 3, 0, "1. Theory", {{1, "KINETIC  THEORY"}, {2, "SPEED  OF  SOUND"}}},
    {"52",
     "MAXWELL'S  DEMON",
     3,
     0,
     "1. Run the Demon Yourself",
     {{1, "RUN MAXWELL'S DEMON"}, {2, "THEORY OF MAXWELL'S DEMON"}}},
    {"53",
     "PARTICLE  COLLISIONS",
     4,
     0,
     "1. MEAN  FREE  PATH",
     {{1, "MEAN FREE PATH"}, {2, "BROWNIAN MOTION"}, {3, "DIFFUSION"}}},
    {"54", "MAXWELL'S  SPEED  DISTRIBUTION", 3, 2, "1. Theory", {{1, "MAXWELL'S SPEEDS - THEORY"}}},
    {"55",
     "ENTROPY and ENERGY",
     5,
     0,
     "1. Entropy Theory",
     {{1, "ENTOPY  THEORY"},
      {2, "ENTROPY EXPERIMENT"},
      {3, "EXCITED ENERGY LEVELS"},
      {4, "HYDROGEN TEMPERATURE EXPERIMENT"}}},
};

// Matched against the whole title, so "ENTROPY" does not also select "ENTROPY and ENERGY".
const std::vector<std::string> kLevelsWithIntro = {"LATENT  HEAT", "ADIABATIC  PROCESS", "ENTROPY",
                                                   "CARNOT  ENGINE"};

// True only if all 31 pixels from x = 5 to 35, twelve rows below the line's top, have colour 4.
// One pixel of another colour means no mark.
bool RedArrowAt(int line) {
  const int y = ui::MenuRect[line].Top + 12;
  for (int x = 5; x <= 35; ++x)
    if (platform::GetPixel(x, y) != 4) return false;
  return true;
}

// Both end rows are included, and one pixel of colour 15 anywhere across the screen is enough.
bool AnyInk(int y1, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < 640; ++x)
      if (platform::GetPixel(x, y) == 15) return true;
  return false;
}

// Goes through every line of the current menu, not just the expected ones, so a mark too many
// fails as well as a missing one.
void ExpectMarks(const std::vector<int>& marked, const std::string& where) {
  for (int line = 1; line <= ui::MenuCount; ++line) {
    const bool want = std::find(marked.begin(), marked.end(), line) != marked.end();
    EXPECT_EQ(RedArrowAt(line), want) << where << " line " << line;
  }
}

// The menu of the screen shows line k in the focus look.
void ExpectFocus(int k, const std::string& where) {
  // Both variables and the frame's top edge on the screen have to agree; a menu that changed its
  // choice without redrawing it would fail on the pixel.
  EXPECT_EQ(ui::MenuChoice, k) << where;
  EXPECT_EQ(ui::ShownChoice, k) << where;
  EXPECT_EQ(platform::GetPixel(ui::MenuRect[k].Left + 20, ui::MenuRect[k].Top), 12) << where;
}

TEST(MenuTree, EveryLevelAndNoticeLeafAsListed) {
  ProgramDriver driver;
  // An ASSERT in a queued lambda leaves that lambda only; the steps queued after it still run.
  driver.Check([] {
    EXPECT_EQ(ui::MenuTitle, "THERMODYNAMICS");
    ASSERT_EQ(ui::MenuCount, 6);
    const char* captions[] = {"1. HEAT  CAPACITY,  FLOW,  EXPANSION",
                              "2. GASES",
                              "3. THERMODYNAMIC  VARIABLES  AND  PROCESSES",
                              "4. LAWS OF THERMODYNAMICS  AND  ENGINES",
                              "5. STATISTICAL  MECHANICS",
                              "6. Quit"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(ui::MenuItem[i], captions[i - 1]);
    ExpectMarks({1, 2, 5}, "main menu");
    ExpectFocus(1, "main menu");
  });
  // Counted inside the checks, and therefore during Run(), so that the comparison at the end shows
  // that every row's check really ran.
  int visited = 0;
  for (const ExpectedLevel& level : kTree) {
    const std::string path = level.path;
    // Captured by value below, since this string is gone by the time Run() calls the lambdas. The
    // row itself lives in kTree and can be captured by reference.
    const std::string where = std::string(level.title) + " (path " + path + ")";
    driver.Type(path);
    driver.Check([&level, where, &visited] {
      ++visited;
      EXPECT_EQ(ui::MenuTitle, level.title) << where;
      EXPECT_EQ(ui::MenuCount, level.count) << where;
      EXPECT_EQ(ui::MenuItem[1], level.first_caption) << where;
      // Dropping the first two characters takes off the number and its dot: "6. Quit" leaves "
      // Quit".
      EXPECT_EQ(ui::MenuItem[level.count].substr(2), " Quit") << where;
      // A mark of 0 becomes an empty list, which demands that no line has an arrow.
      ExpectMarks(level.marked ? std::vector<int>{level.marked} : std::vector<int>{}, where);
      const bool intro = std::find(kLevelsWithIntro.begin(), kLevelsWithIntro.end(), level.title) !=
                         kLevelsWithIntro.end();
      // Checked in both directions: levels outside the list must have no ink of colour 15 in rows
      // 60 to 150.
      EXPECT_EQ(AnyInk(60, 150), intro) << where << ": intro lines";
      ExpectFocus(1, where);
    });
    for (const auto& [line, notice] : level.notices) {
      // The level stays open between its notices, so a single digit is enough to reach each one.
      driver.Type(std::to_string(line));
      driver.Check([notice = std::string(notice), where] {
        // Drawing the expected page again must change nothing.
        const auto shown = platform::CurrentFrame().pixels;
        // This draws over the frame, so the shown pixels have to be copied first. Had another
        // title been on the page, the redraw would alter pixels.
        shell::ShowDisabledNotice(notice);
        // Comparing inside EXPECT_TRUE keeps a failure message to the level and notice, without a
        // dump of the frame.
        EXPECT_TRUE(shown == platform::CurrentFrame().pixels) << where << ": notice " << notice;
      });
      driver.Key(' ');  // ends the notice; must not reach the menu
      // The init capture is needed because C++17 does not let a lambda capture a structured
      // binding by its plain name.
      driver.Check([&level, line = line, where] {
        EXPECT_EQ(ui::MenuTitle, level.title) << where;
        ExpectFocus(line, where + " after notice");
        // Coming back from the notice redraws the menu, and the mark has to be there again.
        if (level.marked) {
          EXPECT_TRUE(RedArrowAt(level.marked)) << where;
        }
      });
    }
    // Esc climbs back to the main menu, each parent focused on the line that led down.
    for (size_t depth = path.size(); depth-- > 0;) {
      driver.Key(keys::kEscape);
      const int line = path[depth] - '0';
      driver.Check([line, depth, where] {
        if (depth == 0) {
          EXPECT_EQ(ui::MenuTitle, "THERMODYNAMICS") << where;
          ExpectMarks({1, 2, 5}, "main menu after " + where);
        }
        ExpectFocus(line, "parent of " + where);
      });
    }
  }
  // The last row has already climbed to the main menu, so this Esc ends the program with code 0.
  driver.Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_EQ(visited, static_cast<int>(kTree.size()));
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MenuTree, NoticeEndsOnAnyKeyOrSingleButtonClickOnly) {
  // "GASES" line 4 is a notice leaf directly under a topic menu.
  ProgramDriver driver;
  driver.Type("24");
  driver.Mouse(10, 10, 3);  // both buttons: no click
  driver.Check([] {
    // Still on the notice page: its OK box outline in blue.
    EXPECT_EQ(platform::GetPixel(300, 429), 1);
  });
  // Releases both buttons first, so that the click after it is a new press.
  driver.Mouse(10, 10, 0);
  driver.Click(10, 10, 2);  // a right click anywhere ends it
  driver.Check([] {
    // The same pixel that was 1 on the notice page is background once the menu is back.
    EXPECT_EQ(platform::GetPixel(300, 429), 0);
    ExpectFocus(4, "GASES after click");
  });
  // Opens the notice a second time from the GASES menu, which is still on the screen.
  driver.Key('4');
  driver.Ext(keys::kF1);  // an extended key ends it; neither byte reaches the menu
  driver.Check([] { ExpectFocus(4, "GASES after F1 on notice"); });
  // One Esc leaves GASES and the next leaves the main menu, which gives exit code 0.
  driver.Key(keys::kEscape);
  driver.Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.AllStepsDone());
}

TEST(MenuTree, WithoutMouseOnlyKeysEndTheNotice) {
  ProgramDriver driver(/*mouse=*/false);
  driver.Type("24");
  // With the mouse switched off, this press must leave the notice standing; the next check looks
  // for its OK box outline.
  driver.Mouse(10, 10, 1);
  driver.Check([] { EXPECT_EQ(platform::GetPixel(300, 429), 1); });
  driver.Key('x');
  driver.Check([] { ExpectFocus(4, "GASES"); });
  driver.Key(keys::kEscape);
  driver.Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
}

// A person's press lasts many polls; the screen it opens must not take it as a second press.
TEST(MenuTree, PressHeldAcrossAChangeOfScreenActsOnce) {
  ProgramDriver driver;
  driver.Mouse(300, 225, 1);  // main menu line 1; the topic menu has its own line 1 there
  // Keeps the button down well after the topic menu has opened, which is when a second action
  // would show.
  driver.Wait(30);
  driver.Mouse(300, 225, 0);
  driver.Check([] {
    EXPECT_EQ(ui::MenuTitle, "HEAT CAPACITY,EXPANSION,TRANSFER");
    ExpectFocus(1, "topic menu after one held press");
  });
  // Returns to the main menu, where the "24" below has to be typed.
  driver.Key(keys::kEscape);
  // A held press on the notice page's OK box, which lies over "6. Quit" of the menu underneath.
  driver.Type("24");
  driver.Mouse(300, 444, 1);
  driver.Wait(30);
  driver.Mouse(300, 444, 0);
  driver.Check([] {
    // If the held press had also reached the menu underneath, its Quit line would have led to
    // THERMODYNAMICS.
    EXPECT_EQ(ui::MenuTitle, "GASES");
    ExpectFocus(4, "GASES after a held press on the notice");
  });
  // A new press after the release counts again.
  driver.Click(300, 444);
  // The click lands on Quit of GASES, so the same spot that was ignored while held now leaves the
  // menu.
  driver.Check([] { EXPECT_EQ(ui::MenuTitle, "THERMODYNAMICS"); });
  driver.Key(keys::kEscape);
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(driver.AllStepsDone());
}

// A double or triple click on a menu line opens one level: its later presses do nothing on the
// screen its first press opened (each would choose the line under the pointer there).
TEST(MenuTree, ADoubleOrTripleClickOnAMenuLineOpensOneLevel) {
  for (const int presses : {2, 3}) {
    ProgramDriver driver;
    // The last argument numbers the press within the run: 1, 2 for a double click and 1, 2, 3 for
    // a triple one.
    for (int clicks = 1; clicks <= presses; ++clicks) driver.Click(300, 225, 1, clicks);
    driver.Wait(40).Check([presses] {
      EXPECT_EQ(ui::MenuTitle, "HEAT CAPACITY,EXPANSION,TRANSFER") << presses << " presses";
      ExpectFocus(1, "topic menu after a quick run of presses");
    });
    // A click of its own there chooses the line.
    driver.Click(300, 225, 1, 1).Wait(40).Check([presses] {
      // Only leaving the topic menu is checked. This click has number 1, so it counts as a press
      // of its own and not as part of the earlier run.
      EXPECT_NE(ui::MenuTitle, "HEAT CAPACITY,EXPANSION,TRANSFER") << presses << " presses";
    });
    // No Esc is queued here, so the steps run out while the program is still open, and Run() gives
    // 3 instead of 0.
    EXPECT_EQ(driver.Run(), 3);
    EXPECT_TRUE(driver.AllStepsDone());
  }
}

}  // namespace
