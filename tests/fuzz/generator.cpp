/*
 * Makes the fuzz script one line at a time, steering random input towards what the program is
 * showing. ViewOfProgram reads the live menu, bar and panel variables into a list of boxes to aim
 * at and a list of inputs that would leave the screen. Next draws a kind of line by weight, lets
 * that kind's method write it, and draws again when Leaves says it would end the screen too soon.
 * Held mouse buttons and the typing pace carry over from one call to the next, so a drag or a pace
 * can span several lines.
 */
#include "fuzz/generator.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "fuzz/census.h"
#include "ui/answer_panel.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/frame.h"

// Contents: key tables; the view of the program; choosing a line; the kinds of line.

namespace fuzz {

namespace {

// --- Key tables ---

const std::vector<std::string>& AllKeyNames() {
  // Built on the first call and then shared. The character loop starts at 33 because the blank is
  // already listed under its name, "Space".
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"Enter", "Esc",  "Space", "Tab",   "Backspace",
                                    "Up",    "Down", "Left",  "Right", "PgUp",
                                    "PgDn",  "Home", "End",   "Ins",   "Del"};
    for (int f = 1; f <= 10; ++f) all.push_back("F" + std::to_string(f));
    for (char c = 'A'; c <= 'Z'; ++c) all.push_back(std::string("Ctrl+") + c);
    for (int c = 33; c < 127; ++c) all.push_back(std::string(1, static_cast<char>(c)));
    return all;
  }();
  return names;
}

// A weight counts relative to the sum of the weights, so it need not be a percentage.
struct WeightedKeys {
  int weight;
  std::vector<std::string> names;
};

// Digits choose lines and answers, Enter and Space press, the cursor keys move the focus, the
// letters drive the isotherm explorer; every other key still comes up often.
const std::vector<WeightedKeys>& KeyGroups() {
  // The weights add up to 94, so a digit comes up in about 23% of key lines. The digits 1 to 5 are
  // listed twice to make each twice as likely as the others. The group of all keys has to stay
  // last, because HoldLine leaves out the last group by position.
  static const std::vector<WeightedKeys> groups = {
      {22, {"1", "2", "3", "4", "5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
      {16, {"Enter", "Space"}},
      {14, {"Up", "Down", "Left", "Right", "PgUp", "PgDn"}},
      {7, {"Esc"}},
      {3, {"F1"}},
      {2, {"Ctrl+S"}},
      {8, {"H", "C", "P", "X", "Q", "h", "c", "p", "x", "q"}},
      {22, AllKeyNames()},
  };
  return groups;
}

// The menu, bar and panel boxes are read from the running program; this one is a fixed copy and
// has to agree with the box on the notice pages.
constexpr ui::BoxRect kOkBox{429, 459, 256, 384};

// Drops empty or inverted boxes, which have no inside to aim at.
void AddRect(std::vector<ui::BoxRect>& rects, const ui::BoxRect& r) {
  if (r.Right > r.Left && r.Bottom > r.Top) rects.push_back(r);
}

}  // namespace

// --- The view of the program ---

GeneratorView InputGenerator::ViewOfProgram(int screen) {
  std::vector<ui::BoxRect> menu, bar, panel, notice;
  // The count is checked before it is used as an index, so a value outside the menu's range adds
  // no boxes.
  if (ui::MenuCount >= 1 && ui::MenuCount <= ui::kMaxMenuLines) {
    for (int i = 1; i <= ui::MenuCount; ++i) AddRect(menu, ui::MenuRect[i]);
  }
  for (int n = 1; n <= ui::kButtonCount; ++n) {
    if (ui::ButtonActive[n] != 0) AddRect(bar, ui::ButtonRect[n]);
  }
  for (int i = 1; i <= ui::kAnswerCount; ++i) AddRect(panel, ui::AnswerBox[i]);
  notice.push_back(kOkBox);

  GeneratorView view;
  // The id must be a valid index into Screens(), such as CurrentScreen returns.
  const Screen& shown = Screens()[static_cast<std::size_t>(screen)];
  const ScreenKind kind = shown.kind;
  // Matched by the screen's name, so renaming it in the census without changing this text would
  // turn off the special handling below.
  view.gas_running = shown.name == "Maxwell: gas running";
  if (kind == ScreenKind::kMainMenu) {
    // "6. Quit" by its digit, Esc, a press on its box, or Enter and Space on its focus.
    view.leave_chance = 0.005;
    view.leaving_keys = {"key Esc", "key 6"};
    view.leaving_characters = "6";
    // Quit is the last menu line, so Enter and Space leave only while the focus is there. The
    // blank joins the typed characters because a "type" line can press Space as well.
    if (ui::MenuChoice == ui::MenuCount) {
      view.leaving_keys.insert(view.leaving_keys.end(), {"key Enter", "key Space"});
      view.leaving_characters += ' ';
    }
    // This must come before take(menu) below, which empties the list.
    if (!menu.empty()) view.leaving_boxes.push_back(menu.back());
  } else if (view.gas_running) {
    // "Go Back" and "QUIT/EXIT" end the run.
    view.leave_chance = 0.2;
    view.leaving_keys = {"key Esc"};
    if (ui::ButtonFocus == 1 || ui::ButtonFocus == 3) {
      view.leaving_keys.insert(view.leaving_keys.end(), {"key Enter", "key Space"});
      view.leaving_characters = " ";
    }
    view.leaving_boxes = {ui::ButtonRect[1], ui::ButtonRect[3]};
  }
  // Moves a list into the targets and clears it, so that taking every list again at the end adds
  // only those not yet used and no box appears twice.
  auto take = [&view](std::vector<ui::BoxRect>& rects) {
    view.targets.insert(view.targets.end(), rects.begin(), rects.end());
    rects.clear();
  };
  switch (kind) {
    case ScreenKind::kMainMenu:
    case ScreenKind::kMenu:
      take(menu);
      break;
    case ScreenKind::kNotice:
      take(notice);
      break;
    case ScreenKind::kActivity:
      take(bar);
      take(panel);
      break;
    case ScreenKind::kHelpBox:
    case ScreenKind::kOther:
      break;
  }
  // Marks where the current screen's own boxes end. The boxes of other screens follow as places
  // where nothing should be pressed, and PickPoint relies on this order to prefer the first part.
  view.own_targets = static_cast<int>(view.targets.size());
  take(menu);
  take(bar);
  take(panel);
  take(notice);
  return view;
}

// --- Choosing a line ---

std::string InputGenerator::Next(const GeneratorView& view) {
  // The countdown runs only while a button is held. With hold_lines_ at 3, two more lines come out
  // before the third call lets go.
  if (held_buttons_ != 0 && --hold_lines_ <= 0) {
    // Let go, where the pointer is now or somewhere else.
    held_buttons_ = 0;
    int x = 0, y = 0;
    PickPoint(view, &x, &y);
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 0";
  }
  if (view.gas_running && Chance(0.3)) return "wait " + std::to_string(Uniform(30, 1500));
  // Typing at a pace lasts a few lines: keys picked for this screen then land on later ones.
  if (pace_ms_ > 0 && Chance(0.15)) {
    pace_ms_ = 0;
    return "pace 0";
  }
  std::string line;
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Out of 1000: 480 keys, 20 holds, 30 typed texts, 140 clicks, 110 mouse lines, 178 waits, 12
    // paces, 12 times and 18 heap limits. Each bound is the running sum, so changing one share
    // shifts the next.
    const int roll = Uniform(0, 999);
    if (roll < 480) {
      line = KeyLine(view);
    } else if (roll < 500) {
      line = HoldLine();
    } else if (roll < 530) {
      line = TypeLine();
    } else if (roll < 670) {
      line = ClickLine(view);
    } else if (roll < 780) {
      line = MouseLine(view);
    } else if (roll < 958) {
      line = WaitLine();
    } else if (roll < 970) {
      line = PaceLine();
    } else if (roll < 982) {
      line = TimeLine();
    } else {
      line = HeapLine();
    }
    // A leaving line gets through only with the view's chance, 0.005 in the main menu, which keeps
    // runs from ending at once. After twenty refusals the last line goes out anyway, so the loop
    // can't hang.
    if (!Leaves(view, line) || Chance(view.leave_chance)) break;
  }
  // A click lets go of whatever was held.
  if (line.rfind("click", 0) == 0) held_buttons_ = 0;
  return line;
}

// Judges the text of the line alone: keys by exact match, typed text by its characters, clicks and
// presses by their position. Waits, paces, times and heap limits match none of these and return
// false.
bool InputGenerator::Leaves(const GeneratorView& view, const std::string& line) {
  if (view.leave_chance >= 1.0) return false;
  // A held key leaves as its press does.
  std::string as_key = line;
  // Cuts the name out between "hold " and the last blank: "hold Esc 300" has that blank at 8, so 3
  // characters from 5 give "key Esc".
  if (line.rfind("hold ", 0) == 0) as_key = "key " + line.substr(5, line.rfind(' ') - 5);
  for (const std::string& key : view.leaving_keys) {
    if (as_key == key) return true;
  }
  if (line.rfind("type ", 0) == 0) {
    // The search starts at 5, after "type "; from 0 it would find the blank of the command itself
    // whenever a blank is a leaving character.
    return line.find_first_of(view.leaving_characters, 5) != std::string::npos;
  }
  // A click may omit its button, which then stays 1, so two numbers are enough. A mouse line
  // without a third number presses nothing and must have all three to count.
  int x = 0, y = 0, buttons = 1;
  if (std::sscanf(line.c_str(), "click %d %d %d", &x, &y, &buttons) < 2 &&
      std::sscanf(line.c_str(), "mouse %d %d %d", &x, &y, &buttons) != 3) {
    return false;
  }
  if (buttons != 1 && buttons != 2) return false;
  for (const ui::BoxRect& r : view.leaving_boxes) {
    // The edges do not count as inside, the same rule by which PickPoint aims at the boxes.
    if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom) return true;
  }
  return false;
}

// --- The kinds of line ---

std::string InputGenerator::KeyLine(const GeneratorView&) {
  int total = 0;
  for (const WeightedKeys& group : KeyGroups()) total += group.weight;
  // Walks the groups, taking each weight off the roll until it falls within one. A roll of 30
  // passes the digits (22), leaves 8, and lands in Enter and Space (16).
  int roll = Uniform(0, total - 1);
  for (const WeightedKeys& group : KeyGroups()) {
    if (roll < group.weight) {
      const auto& names = group.names;
      return "key " +
             names[static_cast<std::size_t>(Uniform(0, static_cast<int>(names.size()) - 1))];
    }
    roll -= group.weight;
  }
  return "key Enter";
}

std::string InputGenerator::HoldLine() {
  // The keys worth holding: every group but the last, which holds every key (and the one the
  // driver's self-test plants its faults behind).
  const std::vector<WeightedKeys>& groups = KeyGroups();
  // Without the last group the weights add up to 72, so the roll needs its own total; using
  // KeyLine's would let rolls run past the last group allowed.
  int total = 0;
  for (std::size_t g = 0; g + 1 < groups.size(); ++g) total += groups[g].weight;
  int roll = Uniform(0, total - 1);
  std::string name = "Enter";
  for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
    if (roll < groups[g].weight) {
      const auto& names = groups[g].names;
      name = names[static_cast<std::size_t>(Uniform(0, static_cast<int>(names.size()) - 1))];
      break;
    }
    roll -= groups[g].weight;
  }
  // Shorter than the keyboard's repeat delay (the press alone), or long enough for repeats.
  const int ms = Chance(0.4) ? Uniform(1, 499) : Uniform(500, 2500);
  return "hold " + name + " " + std::to_string(ms);
}

std::string InputGenerator::PaceLine() {
  const int roll = Uniform(0, 9);
  // Three in ten paces are fast, six in ten are slower, and one in ten is 0, which turns pacing
  // off. The value is kept so that Next knows whether there is a pace to end.
  pace_ms_ = roll < 3 ? Uniform(1, 20) : (roll < 9 ? Uniform(21, 200) : 0);
  return "pace " + std::to_string(pace_ms_);
}

std::string InputGenerator::TypeLine() {
  std::string text;
  const int length = Uniform(1, 5);
  for (int i = 0; i < length; ++i) text += static_cast<char>(Uniform(32, 126));
  return "type " + text;
}

// Picks a point on the screen. Seven times in ten it aims at a target, if there are any, and then
// mostly at the current screen's own boxes; the rest fall anywhere, some of them on the screen's
// border. Points next to a box can lie off the screen, so the result is clamped at the end.
void InputGenerator::PickPoint(const GeneratorView& view, int* x, int* y) {
  const int max_x = platform::kScreenWidth - 1;
  const int max_y = platform::kScreenHeight - 1;
  if (!view.targets.empty() && Chance(0.7)) {
    const int count = static_cast<int>(view.targets.size());
    const int index = view.own_targets > 0 && Chance(0.8) ? Uniform(0, view.own_targets - 1)
                                                          : Uniform(0, count - 1);
    const ui::BoxRect& r = view.targets[static_cast<std::size_t>(index)];
    // A box 2 pixels wide or high has at most a single line of inside, so small ones always go to
    // the edge case.
    if (Chance(0.75) && r.Right - r.Left > 2 && r.Bottom - r.Top > 2) {
      *x = Uniform(r.Left + 1, r.Right - 1);
      *y = Uniform(r.Top + 1, r.Bottom - 1);
    } else {
      // On an edge or one pixel either side of it: the boxes take only their inside.
      const std::array<int, 6> xs = {r.Left - 1,  r.Left,  r.Left + 1,
                                     r.Right - 1, r.Right, r.Right + 1};
      const std::array<int, 6> ys = {r.Top - 1,    r.Top,    r.Top + 1,
                                     r.Bottom - 1, r.Bottom, r.Bottom + 1};
      if (Chance(0.5)) {
        *x = xs[static_cast<std::size_t>(Uniform(0, 5))];
        *y = Uniform(r.Top, r.Bottom);
      } else {
        *x = Uniform(r.Left, r.Right);
        *y = ys[static_cast<std::size_t>(Uniform(0, 5))];
      }
    }
  } else if (Chance(0.15)) {
    // Each coordinate is the low border, the high border or a random place, equally likely, so 4
    // in 9 of these points are corners.
    const std::array<int, 3> xs = {0, max_x, Uniform(0, max_x)};
    const std::array<int, 3> ys = {0, max_y, Uniform(0, max_y)};
    *x = xs[static_cast<std::size_t>(Uniform(0, 2))];
    *y = ys[static_cast<std::size_t>(Uniform(0, 2))];
  } else {
    *x = Uniform(0, max_x);
    *y = Uniform(0, max_y);
  }
  *x = std::clamp(*x, 0, max_x);
  *y = std::clamp(*y, 0, max_y);
}

std::string InputGenerator::ClickLine(const GeneratorView& view) {
  int x = 0, y = 0;
  PickPoint(view, &x, &y);
  const int roll = Uniform(0, 9);
  const int buttons = roll < 7 ? 1 : (roll < 9 ? 2 : 3);
  std::string line = "click " + std::to_string(x) + " " + std::to_string(y);
  // Button 1 is left out half the time, so that both spellings of the same click get used.
  return buttons == 1 && Chance(0.5) ? line : line + " " + std::to_string(buttons);
}

std::string InputGenerator::MouseLine(const GeneratorView& view) {
  int x = 0, y = 0;
  PickPoint(view, &x, &y);
  std::string at = "mouse " + std::to_string(x) + " " + std::to_string(y);
  if (held_buttons_ != 0) {
    // A drag: the same buttons at a new place.
    return at + " " + std::to_string(held_buttons_);
  }
  if (Chance(0.55)) return Chance(0.5) ? at : at + " 0";
  const int roll = Uniform(0, 9);
  // From here on MouseLine drags with these buttons until Next's countdown ends or a click clears
  // them.
  held_buttons_ = roll < 5 ? 1 : (roll < 8 ? 2 : 3);
  hold_lines_ = Uniform(1, 8);
  return at + " " + std::to_string(held_buttons_);
}

std::string InputGenerator::WaitLine() {
  const int roll = Uniform(0, 99);
  int polls = 1;
  // Half the waits last 1 to 3 polls; only one in twenty goes past 300, so long stretches are
  // covered without filling the run with idle time.
  if (roll < 50) {
    polls = Uniform(1, 3);
  } else if (roll < 80) {
    polls = Uniform(4, 30);
  } else if (roll < 95) {
    polls = Uniform(31, 300);
  } else {
    polls = Uniform(301, 1500);
  }
  return polls == 1 && Chance(0.5) ? "wait" : "wait " + std::to_string(polls);
}

std::string InputGenerator::TimeLine() {
  // Times at midnight and noon and just beside them, where the clock's fields wrap. A uniform draw
  // from the day's 8640000 hundredths would hardly ever hit them.
  static constexpr const char* kEdges[] = {"00:00:00.00", "23:59:59.99", "12:00:00.00",
                                           "23:59:59.00", "00:00:00.01"};
  if (Chance(0.2)) return std::string("time ") + kEdges[Uniform(0, 4)];
  char text[32];
  std::snprintf(text, sizeof text, "time %02d:%02d:%02d.%02d", Uniform(0, 23), Uniform(0, 59),
                Uniform(0, 59), Uniform(0, 99));
  return text;
}

std::string InputGenerator::HeapLine() {
  const int roll = Uniform(0, 99);
  long long bytes = 0;
  // Four in ten lines lift the limit again, so a small one seldom lasts for the rest of a run. The
  // other ranges make allocations fail at different sizes.
  if (roll < 40) {
    bytes = 9223372036854775807LL;  // no limit
  } else if (roll < 48) {
    bytes = 0;
  } else if (roll < 68) {
    bytes = Uniform(1, 200);  // around the size of a molecule picture
  } else if (roll < 88) {
    bytes = Uniform(40000, 90000);  // around the size of the help box's saved area
  } else {
    bytes = 1'000'000;
  }
  return "heap " + std::to_string(bytes);
}

}  // namespace fuzz
