// Links to a screen: a path of line numbers chosen from the main menu down ("5.4.2" reaches the
// Maxwell experiment), given by `thermo --open`, `thermo-script --open` or the page's ?open=.
// The menus on the way take their lines as chosen without being shown, so the program starts at
// that screen, and Esc climbs the menus from there as if the user had walked down. The path of
// the screen in view is kept as well, for the page's "Link to this screen".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Reads a path such as "5.4.2": whole numbers joined by dots, each a line of its menu other than
// the last ("Quit"), and numbers after a line only where that line opens a menu. False with the
// reason in *error (naming the menu and its lines) otherwise.
bool ParseOpenPath(std::string_view text, std::vector<int>* lines, std::string* error);

// The lines the menus take as chosen from start-up on.
void SetOpenPath(std::vector<int> lines);
// Takes the next of them: 0 when none is left, and the menu then waits for the user.
int TakeOpenLine();
// Whether lines are still to be taken.
bool Opening();

// The path of the screen in view: "" on the main menu, "5.4" on that menu, "5.4.2" on the
// screens of the line it starts. The menus keep it as lines are chosen and left.
std::string ScreenPath();
// A chosen line, part of the path while it lives (also when the program ends inside it).
class ChosenLine {
 public:
  explicit ChosenLine(int line);
  ~ChosenLine();
  ChosenLine(const ChosenLine&) = delete;
  ChosenLine& operator=(const ChosenLine&) = delete;
};
// Told of every change of ScreenPath (the page keeps its link up to date with it).
using PathListener = void (*)(const std::string& path);
void SetPathListener(PathListener listener);

}  // namespace shell
