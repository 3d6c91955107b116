// Keys at a person's pace: what the drawing helpers' flush drops and keeps, and held keys' repeats
// across controls.
#include "ui/platform/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/poll_slots.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/services.h"

namespace {

namespace keys = platform::keys;

// --- The keyboard layer ---

class KeyboardTest : public ::testing::Test {
 public:
  void SetUp() override { platform::InstallDevice(&device); }
  void Press(std::vector<int> codes) {
    device.ScheduleKey(device.Millis(), std::move(codes), false);
  }
  void Repeat(std::vector<int> codes) {
    device.ScheduleKey(device.Millis(), std::move(codes), true);
  }
  // Every code the program can still read; the device has nothing more to deliver.
  std::vector<int> Readable() {
    std::vector<int> codes;
    while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
    return codes;
  }
  headless::HeadlessDevice device;
};

TEST_F(KeyboardTest, TheFlushDropsOnlyStaleKeys) {
  struct Case {
    const char* name;
    std::function<void(KeyboardTest&)> before_flush;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {"typed while the program drew: type-ahead, kept in order",
       [](KeyboardTest& t) {
         t.Press({'5'});
         t.Press({'4'});
       },
       {'5', '4'}},
      {"reported by a poll and left unread: stale; the key behind it was never reported",
       [](KeyboardTest& t) {
         t.Press({'x'});
         t.Press({'2'});
         ASSERT_TRUE(platform::KeyPressed());
       },
       {'2'}},
      {"an extended key left unread goes whole",
       [](KeyboardTest& t) {
         t.Press({keys::kExtended, keys::kDown});
         ASSERT_TRUE(platform::KeyPressed());
       },
       {}},
      {"the rest of a half-read extended key",
       [](KeyboardTest& t) {
         t.Press({keys::kExtended, keys::kF1});
         t.Press({'q'});
         ASSERT_EQ(platform::ReadKey(), keys::kExtended);
       },
       {'q'}},
      {"a key read whole leaves the next one unreported",
       [](KeyboardTest& t) {
         t.Press({'5'});
         t.Press({'4'});
         ASSERT_TRUE(platform::KeyPressed());
         ASSERT_EQ(platform::ReadKey(), '5');
       },
       {'4'}},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh installation: nothing in hand
    c.before_flush(*this);
    const int64_t polls = device.InputPolls();
    platform::DiscardStaleKeys();
    EXPECT_EQ(device.InputPolls(), polls) << c.name;
    EXPECT_EQ(Readable(), c.kept) << c.name;
  }
}

TEST_F(KeyboardTest, RepeatsOfAKeyHeldFromBeforeCountOnlyAfterAFreshPress) {
  Press({keys::kEscape});
  ASSERT_EQ(platform::ReadKey(), keys::kEscape);
  Repeat({keys::kEscape});  // arrives while the screen changes
  platform::StartControlKeys();
  Repeat({keys::kEscape});
  Repeat({keys::kExtended, keys::kDown});
  EXPECT_FALSE(platform::KeyPressed()) << "nothing but old repeats waits";
  EXPECT_FALSE(platform::Keys().Waiting()) << "dropped unread";

  // A fresh press counts, and so do its own repeats on this control.
  Press({keys::kExtended, keys::kDown});
  Repeat({keys::kExtended, keys::kDown});
  Repeat({keys::kExtended, keys::kDown});
  EXPECT_EQ(Readable(), (std::vector<int>{0, keys::kDown, 0, keys::kDown, 0, keys::kDown}));
}

TEST_F(KeyboardTest, ARepeatTypedAheadOfAFreshKeyIsDroppedTheFreshKeyKept) {
  // Holding 5 while the menu closes, then pressing 4: the next menu sees the 4 only.
  Press({'5'});
  ASSERT_EQ(platform::ReadKey(), '5');
  Repeat({'5'});
  Press({'4'});
  Repeat({'4'});
  platform::DiscardStaleKeys();
  platform::StartControlKeys();
  EXPECT_EQ(Readable(), (std::vector<int>{'4', '4'}));
}

}  // namespace
