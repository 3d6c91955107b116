// The tree of menus under the main menu: every level's title, lines, actions, mark and intro
// text, and the one loop that runs a level.
#pragma once

#include <string_view>
#include <vector>

namespace shell {

struct MenuLevel;

// What a menu line does: open a deeper level, show a notice page under a title, or start an
// activity. The level's last line always leaves it and has no action.
struct MenuLine {
  std::string_view caption;
  const MenuLevel* submenu = nullptr;
  std::string_view notice_title;
  void (*activity)() = nullptr;
};

struct IntroLine {
  int x = 0;
  int y = 0;
  std::string_view text;
};

struct MenuLevel {
  std::string_view title;
  std::vector<MenuLine> lines;
  std::vector<int> marked_lines;  // lines that lead to an activity get a red arrow
  std::vector<IntroLine> intro;   // drawn under the title band whenever the level is drawn
};

// The five topic levels of the main menu, in main-menu order.
const MenuLevel& TopicMenu(int main_line);

// The line setter of a level: fills the menu variables (focus on line 1), clears the screen
// and draws the intro lines.
void SetMenuLevel(const MenuLevel& level);
// How the red arrow reads in the screen's description, after the line's caption.
inline constexpr std::string_view kActivityMark = "activity";
// Draws the red arrow mark beside a menu line, which the description reads as ", activity".
void DrawLineMark(int line);
// Runs a level until its last line is chosen; leaves it wiped.
void RunMenuLevel(const MenuLevel& level);

}  // namespace shell
