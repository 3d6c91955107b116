// The menu control: a column of up to ten wide boxes anchored to the bottom of the screen under
// a title band. One menu is on the screen at a time; these variables always describe it.
#pragma once

#include <array>
#include <string>

#include "ui/types.h"

namespace ui {

inline constexpr int kMaxMenuLines = 10;
// The closing wipe is meant to be seen: all its steps together take this long.
inline constexpr int kMenuWipeMs = 120;

// --- Menu variables; a level's line setter fills the first four, DrawMenu the rectangles ---
inline TextLines MenuItem;
inline int MenuCount = 1;   // lines in use, 1..10; the last one leaves the menu
inline int MenuChoice = 1;  // line holding the focus
inline std::string MenuTitle;
inline int ShownChoice = 1;                                // line drawn in a highlight look
inline std::array<BoxRect, kMaxMenuLines + 1> MenuRect{};  // [1..MenuCount]
// Colours, font and pattern of the boxes; start-up fills the colours and the pattern, the main
// menu's line setter the font and size.
inline ChoiceStyle MenuStyle;

// Fills MenuStyle's colours and pattern (start-up).
void SetMenuColors();

// Computes MenuRect, draws the status line and every box, and gives MenuChoice the focus look.
void DrawMenu(const TextLines& items);
// One look at the mouse and the keyboard; 0 when nothing was chosen, else the chosen line.
int PollMenu();
// Wipes the menu column and everything below it from the outside in.
void CloseMenu();
void ShowItemFocus(int line);
void ShowItemChosen(int line);
// Octagon outline with corners cut by 3 pixels.
void DrawItemFrame(int x1, int y1, int x2, int y2);

}  // namespace ui
