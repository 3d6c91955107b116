// The help box when the memory for the screen under it is short, on every kind of screen that
// offers it: the low tone (300 Hz, 40 ms) and nothing drawn, the program going on; with exactly
// enough memory the box shows and the screen comes back whole. The limit counts what is already
// held (the Maxwell gas's two pictures during a run).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/screen.h"

namespace {

using testing_support::ProgramDriver;
namespace keys = platform::keys;

struct Place {
  const char* name;
  std::vector<std::vector<int>> path;  // keys from the main menu
  bool still = true;                   // nothing on it moves by itself
};

const std::vector<Place>& Places() {
  static const std::vector<Place> places = {
      {"main menu", {}},
      {"topic menu", {{'1'}}},
      {"sub-menu", {{'2'}, {'3'}}},
      {"fluid problem's button bar", {{'1'}, {'1'}, {'5'}}},
      {"fluid answer panel", {{'1'}, {'1'}, {'5'}, {keys::kEnter}}},
      {"isotherm explorer", {{'2'}, {'3'}, {'3'}, {keys::kEnter}, {keys::kEnter}, {keys::kEnter}}},
      {"Maxwell run", {{'5'}, {'4'}, {'2'}, {keys::kEnter}}, false},
  };
  return places;
}

std::vector<uint8_t> Frame() {
  const auto& p = platform::CurrentFrame().pixels;
  return std::vector<uint8_t>(p.begin(), p.end());
}

// The help box's light blue near its four corners.
bool HelpBoxShown() {
  for (int dx : {-135, 135}) {
    for (int dy : {-100, 100}) {
      if (platform::GetPixel(319 + dx, 239 + dy) != 9) return false;
    }
  }
  return true;
}

TEST(HelpBoxMemory, ShortMemoryPlaysTheLowToneAndDrawsNothingOnEveryScreen) {
  for (const Place& place : Places()) {
    SCOPED_TRACE(place.name);
    ProgramDriver driver;
    for (const auto& key : place.path) driver.Keys(key);
    std::size_t held = 0, box = 0, tones = 0;
    long failures = 0;
    std::vector<uint8_t> before;
    const auto& blocks = driver.device.Blocks();
    driver.Wait(3).Check([&] {
      held = blocks.InUse();
      before = Frame();
    });
    // The box's own size, measured while it is open.
    driver.Ext(keys::kF1).Check([&] {
      ASSERT_TRUE(HelpBoxShown());
      box = blocks.InUse() - held;
    });
    driver.Key(' ').Check([&] {
      EXPECT_EQ(blocks.InUse(), held);
      if (place.still) {
        EXPECT_EQ(Frame(), before) << "the screen under the box came back";
      }
      driver.device.SetHeapLimit(held + box - 1);
      tones = driver.device.Tones().size();
      failures = blocks.Failures();
      before = Frame();
    });
    driver.Ext(keys::kF1).Check([&] {
      EXPECT_FALSE(HelpBoxShown());
      if (place.still) {
        EXPECT_EQ(Frame(), before);
      }
      EXPECT_EQ(blocks.Failures(), failures + 1);
      EXPECT_EQ(blocks.InUse(), held);
      const auto& log = driver.device.Tones();
      ASSERT_EQ(log.size(), tones + 1);
      EXPECT_EQ(log.back().freq_hz, 300);
      EXPECT_EQ(log.back().duration_ms, 40);
      driver.device.SetHeapLimit(held + box);
    });
    driver.Ext(keys::kF1).Check([&] {
      EXPECT_TRUE(HelpBoxShown()) << "exactly enough memory";
      EXPECT_EQ(blocks.InUse(), held + box);
    });
    driver.Key(' ').Check([&] { EXPECT_EQ(blocks.InUse(), held); });
    driver.Run();
    EXPECT_TRUE(driver.AllStepsDone());
  }
}

TEST(HelpBoxMemory, WithTheSoundOffShortMemoryDoesNothingAtAll) {
  ProgramDriver driver;
  std::vector<uint8_t> before;
  std::size_t tones = 0;
  driver.Key(keys::kCtrlS).Check([&] {
    driver.device.SetHeapLimit(0);
    tones = driver.device.Tones().size();
    before = Frame();
  });
  driver.Ext(keys::kF1).Check([&] {
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(driver.device.Tones().size(), tones);
  });
  // The menu goes on as before.
  driver.Ext(keys::kDown).Check([&] { EXPECT_EQ(ui::MenuChoice, 2); });
  driver.Run();
  EXPECT_TRUE(driver.AllStepsDone());
}

}  // namespace
