// The sound status line on the screen's last rows: every glyph whole, descenders included, and
// all of it inside the strip the line clears.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/screen.h"
#include "ui/sound_status.h"

namespace {

using testing_support::ScreenTest;
using Ink = std::set<std::pair<int, int>>;

Ink InkOf(int color, int y1, int y2) {
  Ink ink;
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < 640; ++x)
      if (platform::GetPixel(x, y) == color) ink.insert({x, y});
  return ink;
}

class StatusLineTest : public ScreenTest {};

// The same text drawn the same way in the middle of the screen is the reference: at the foot of
// the screen not one pixel of it may be missing (the "p" of "help" and "press" reaches lowest).
TEST_F(StatusLineTest, DescendersAreWholeOnBothTexts) {
  for (const bool sound : {true, false}) {
    ui::SoundOn = sound;
    platform::ClearDevice();
    ui::ShowSoundStatus();
    const int y = 479 - platform::TextHeight("I") / 2 - 1;
    const Ink shown = InkOf(15, 0, 479);
    ASSERT_FALSE(shown.empty());
    for (const auto& [x, row] : shown) {
      EXPECT_GE(row, 479 - 12) << "ink above the status strip at x " << x;
    }

    platform::ClearDevice();
    const std::string text =
        std::string(sound ? "Sound ON." : "Sound OFF.") + " For help press <F1>.";
    platform::OutTextXY(319, 240, text);  // the justification and style ShowSoundStatus left
    Ink moved;
    for (const auto& [x, row] : InkOf(15, 0, 479)) moved.insert({x, row + (y - 240)});
    EXPECT_EQ(shown, moved) << (sound ? "Sound ON." : "Sound OFF.");
  }
}

}  // namespace
