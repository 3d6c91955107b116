/*
 * Checks a dotted path against the menu tree, hands its lines out one at a time, and separately
 * tracks which lines lead to the screen in view. ParseOpenPath only checks and collects;
 * SetOpenPath stores the result, and TakeOpenLine uses it up from the front. ScreenPath is built
 * from a second list, which ChosenLine objects push to and pop from. All of this state is global
 * to the file.
 */
#include "shell/open_path.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "shell/menu_tree.h"

namespace shell {

namespace {

// The main menu's topic lines; its line 6 leaves the program.
constexpr int kMainTopics = 5;

std::vector<int> open_lines;
std::size_t next_open_line = 0;
std::vector<int> screen_lines;
// Null until SetPathListener is called; changes before that are told to nobody.
PathListener path_listener = nullptr;

void TellListener() {
  if (path_listener != nullptr) path_listener(ScreenPath());
}

// The menu's name as a refusal gives it.
std::string MenuName(const MenuLevel* level) {
  if (level == nullptr) return "the main menu";
  std::string name = "menu ";
  for (const char c : level->title) {
    if (c != ' ' || name.back() != ' ') name += c;  // the titles' double blanks as one
  }
  return name;
}

}  // namespace

// On failure *lines keeps the numbers accepted so far, so a caller that goes on must clear it.
bool ParseOpenPath(std::string_view text, std::vector<int>* lines, std::string* error) {
  lines->clear();
  if (text.empty()) {
    *error = "an empty path: give line numbers joined by dots, such as 5.4.2";
    return false;
  }
  const MenuLevel* level = nullptr;  // the main menu
  bool leads_on = true;              // the last line opened a menu
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view word = text.substr(start, dot - start);
    int line = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), line);
    // from_chars alone would take "-3"; this test refuses a sign and the empty word in "5..2" or
    // "5.".
    const bool digits_only =
        !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits_only || ec != std::errc() || end != word.data() + word.size()) {
      *error = "give line numbers joined by dots, such as 5.4.2";
      return false;
    }
    if (!leads_on) {
      *error = "line " + std::to_string(lines->back()) + " opens no menu, so nothing follows it";
      return false;
    }
    // The level's last line leaves it, so a level of 6 lines offers 1 to 5.
    const int choosable =
        level == nullptr ? kMainTopics : static_cast<int>(level->lines.size()) - 1;
    if (line < 1 || line > choosable) {
      *error = MenuName(level) + " has lines 1 to " + std::to_string(choosable) + ", not " +
               std::to_string(line);
      return false;
    }
    lines->push_back(line);
    if (level == nullptr) {
      level = &TopicMenu(line);
    } else {
      const MenuLine& chosen = level->lines[static_cast<std::size_t>(line - 1)];
      leads_on = chosen.submenu != nullptr;
      if (leads_on) level = chosen.submenu;
    }
    if (dot == text.size()) return true;
    start = dot + 1;
  }
}

void SetOpenPath(std::vector<int> lines) {
  open_lines = std::move(lines);
  next_open_line = 0;
}

int TakeOpenLine() { return Opening() ? open_lines[next_open_line++] : 0; }

bool Opening() { return next_open_line < open_lines.size(); }

std::string ScreenPath() {
  std::string path;
  for (const int line : screen_lines) {
    if (!path.empty()) path += '.';
    path += std::to_string(line);
  }
  return path;
}

ChosenLine::ChosenLine(int line) {
  screen_lines.push_back(line);
  TellListener();
}

// Pops the newest line, whichever object pushed it, so these objects must end in reverse order of
// creation, as nested scopes do.
ChosenLine::~ChosenLine() {
  if (!screen_lines.empty()) screen_lines.pop_back();
  TellListener();
}

void SetPathListener(PathListener listener) { path_listener = listener; }

}  // namespace shell
