// The whole program driven at a person's pace through thermo-script's pace and hold: menu paths
// typed ahead arrive where they lead, and a key held across a change of screen acts once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"

namespace {

struct Outcome {
  int exit_code = -1;
  std::vector<uint8_t> pixels;
};

Outcome RunScript(const std::string& text) {
  headless::HeadlessDevice device;
  const script::ParsedScript parsed = script::ParseScript(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  script::ScriptRunner runner(device, parsed.commands);
  runner.Attach();
  Outcome outcome;
  outcome.exit_code = shell::RunProgram(device);
  const auto& pixels = platform::CurrentFrame().pixels;
  outcome.pixels.assign(pixels.begin(), pixels.end());
  return outcome;
}

int PixelOf(const Outcome& o, int x, int y) { return o.pixels[static_cast<size_t>(y) * 640 + x]; }

// The rows every activity's first page draws the same way each time: its heading and its bar.
bool SameHeadingAndBar(const Outcome& a, const Outcome& b) {
  for (int y = 0; y < 480; ++y) {
    if (y > 45 && y < 376) continue;
    for (int x = 0; x < 640; ++x) {
      if (PixelOf(a, x, y) != PixelOf(b, x, y)) return false;
    }
  }
  return true;
}

TEST(TypedAhead, ActivityPathsTypedAtAPersonsPaceArriveWhereTheyLead) {
  for (const char* path : {"542", "233", "115"}) {
    // One key per poll, each read before the next is typed: the page the path leads to.
    const Outcome expected = RunScript(std::string("type ") + path + "\nwait 5\n");
    // A button bar's solid light cyan, where a menu would show its half-tone.
    ASSERT_EQ(PixelOf(expected, 300, 440), 11) << path;
    ASSERT_EQ(PixelOf(expected, 301, 440), 11) << path;
    for (int pace_ms : {1, 60, 100, 150}) {
      const Outcome typed =
          RunScript("pace " + std::to_string(pace_ms) + "\ntype " + path + "\npace 0\nwait 5\n");
      EXPECT_EQ(typed.exit_code, script::kScriptEndedExit);
      EXPECT_TRUE(SameHeadingAndBar(typed, expected))
          << path << " typed " << pace_ms << " ms apart";
    }
  }
}

TEST(HeldKeys, AKeyHeldAcrossAChangeOfScreenActsOnceAndRepeatsWithinOne) {
  struct Case {
    const char* what;
    const char* script;
    const char* title;  // the menu on the screen at the end
    int focus;
    bool help_box = false;
  };
  const Case cases[] = {
      {"Esc held in a topic menu leaves that menu only", "type 5\nhold Esc 2000\n",
       "THERMODYNAMICS", 5},
      {"Esc held two levels down climbs one level", "type 54\nhold Esc 2000\n",
       "STATISTICAL  MECHANICS", 4},
      {"Enter held opens one level", "hold Enter 1500\n", "HEAT CAPACITY,EXPANSION,TRANSFER", 1},
      {"Enter held on a notice page ends it and chooses nothing more", "type 24\nhold Enter 1500\n",
       "GASES", 4},
      {"F1 held keeps the help box open", "hold F1 1000\n", "THERMODYNAMICS", 1, true},
      {"the key that closes the help box does not repeat into the menu",
       "key F1\nhold Space 1000\n", "THERMODYNAMICS", 1},
      // Press and seven repeats (500, 533, ... 698 ms): eight steps from line 1.
      {"Down held keeps moving the focus", "hold Down 700\n", "THERMODYNAMICS", 3},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunScript(c.script);
    EXPECT_EQ(outcome.exit_code, script::kScriptEndedExit) << c.what;
    EXPECT_EQ(ui::MenuTitle, c.title) << c.what;
    EXPECT_EQ(ui::MenuChoice, c.focus) << c.what;
    EXPECT_EQ(PixelOf(outcome, ui::MenuRect[c.focus].Left + 20, ui::MenuRect[c.focus].Top), 12)
        << c.what << ": the focus frame on the screen";
    EXPECT_EQ(PixelOf(outcome, 200, 126) == 9, c.help_box) << c.what << ": the help box";
  }
}

TEST(HeldKeys, ALetterHeldOnABarKeepsActing) {
  // The van der Waals explorer: "H" warms by one step a press.
  const std::string explorer = "type 233\nkey Enter\nkey Enter\nkey Enter\n";
  const Outcome once = RunScript(explorer + "key H\nwait 3\n");
  const Outcome twice = RunScript(explorer + "key H\nkey H\nwait 3\n");
  const Outcome held = RunScript(explorer + "hold H 1500\nwait 3\n");
  ASSERT_EQ(ui::ButtonLabel[1], "H Hotter");
  EXPECT_NE(once.pixels, twice.pixels) << "each press shows on the readout";
  EXPECT_NE(held.pixels, once.pixels) << "the repeats warmed it further";
  EXPECT_NE(held.pixels, twice.pixels);
}

}  // namespace
