// Random input for the whole program, one thermo-script line at a time: every key a device can
// deliver (printable characters, Enter, Esc, Space, Tab, Backspace, F1..F10, the cursor block,
// Ctrl+A..Ctrl+Z), typed text, mouse moves, single clicks of either or both buttons, presses
// held across polls and dragged, keys held with their auto-repeat, typing at a person's pace,
// waits of a few to some hundred polls, times of day and heap limits. Pointer positions lean
// towards the boxes of the menu, the button bar, the answer panel and the notice page's OK box
// (inside, on their edges and just outside), so that the walk goes deep into the menu tree and
// the activities. In the main menu it rarely quits, so that one run
// of the program lasts, and a running Maxwell gas is mostly left to run, with longer waits.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ui/types.h"

namespace fuzz {

// What the generator may know of the program when it picks the next line.
struct GeneratorView {
  std::vector<ui::BoxRect> targets;  // boxes worth pointing at, the screen's own first
  int own_targets = 0;               // how many of targets belong to the screen shown
  bool gas_running = false;          // the Maxwell gas moves: longer waits let it run
  // Lines that leave the screen (the main menu: the program) are mostly picked again, so that a
  // run lasts: with this chance one is kept.
  double leave_chance = 1.0;
  std::vector<std::string> leaving_keys;   // whole "key" lines
  std::string leaving_characters;          // characters of a "type" line
  std::vector<ui::BoxRect> leaving_boxes;  // where a press leaves
};

class InputGenerator {
 public:
  explicit InputGenerator(uint64_t seed) : rng_(seed) {}

  std::string Next(const GeneratorView& view);

  // The boxes of the menu, bar and panel variables as they stand; the screen's own first when
  // the census knows the screen.
  static GeneratorView ViewOfProgram(int screen);

 private:
  std::string KeyLine(const GeneratorView& view);
  std::string MouseLine(const GeneratorView& view);
  std::string ClickLine(const GeneratorView& view);
  std::string WaitLine();
  std::string TimeLine();
  std::string HeapLine();
  std::string TypeLine();
  std::string HoldLine();
  std::string PaceLine();
  void PickPoint(const GeneratorView& view, int* x, int* y);
  static bool Leaves(const GeneratorView& view, const std::string& line);

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::mt19937_64 rng_;
  int held_buttons_ = 0;  // buttons the last mouse line left down
  int hold_lines_ = 0;    // lines left before a held press is let go
  int pace_ms_ = 0;       // the pace the last pace line set
};

}  // namespace fuzz
