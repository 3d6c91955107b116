// Keys at a person's pace: what the drawing helpers' flush drops and keeps, held keys' repeats
// across controls, the headless device's keys on the clock and the script runner's pace and hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/platform/device.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/keyboard.h"
#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"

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
  // Every code the program can still read, without polling.
  std::vector<int> Readable() {
    std::vector<int> codes;
    while (platform::KeyBuffered()) codes.push_back(platform::ReadKey());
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
       [](KeyboardTest& t) { t.Press({'5'}); t.Press({'4'}); },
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
  EXPECT_EQ(device.KeysWaiting(), 0u) << "dropped unread";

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

// --- Keys on the headless device's clock ---

// Every code byte the key buffer holds, taken.
std::vector<int> Drain() {
  std::vector<int> codes;
  for (int code = platform::Keys().Take(); code >= 0; code = platform::Keys().Take()) {
    codes.push_back(code);
  }
  return codes;
}

TEST(KeysOnTheClock, ArriveAtTheirTimeDuringWaitsAndPollsAndAFullBufferLosesThem) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  device.ScheduleKey(0, {'5'}, false);
  device.ScheduleKey(60, {'4'}, false);
  device.ScheduleKey(120, {keys::kExtended, keys::kDown}, true);
  EXPECT_EQ(Drain(), std::vector<int>{'5'}) << "a key due now is there at once";
  device.Wait(59);
  EXPECT_FALSE(platform::Keys().Waiting());
  device.Wait(1);
  EXPECT_EQ(Drain(), std::vector<int>{'4'});
  for (int i = 0; i < 19; ++i) device.InputPoll(platform::kPollsAreTime);  // 19 poll slots: 126 ms
  EXPECT_EQ(Drain(), (std::vector<int>{keys::kExtended | keys::kRepeatFlag, keys::kDown}));
  EXPECT_FALSE(device.KeysScheduled());

  // Sixteen keys fill the buffer, an extended key counting once; the seventeenth is lost.
  device.PushExtendedKey(keys::kUp);
  for (int i = 1; i < 17; ++i) device.ScheduleKey(200, {'a' + i}, false);
  device.Wait(100);
  const std::vector<int> held = Drain();
  ASSERT_EQ(held.size(), 17u);
  EXPECT_EQ(held.back(), 'a' + 15);
}

// Runs a parsed script's key commands against a device without a program: every input poll
// takes what waits, as a program polling its keyboard would, and records when it came.
struct Arrival {
  int64_t ms;
  int code;
};

std::vector<Arrival> Deliver(const std::string& script, int polls) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  const auto parsed = script::ParseScript(script);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  script::ScriptRunner runner(device, parsed.commands);
  runner.Attach();
  std::vector<Arrival> arrivals;
  try {
    for (int i = 0; i < polls; ++i) {
      device.InputPoll(platform::kPollsAreTime);
      for (const int code : Drain()) arrivals.push_back({device.Millis(), code});
    }
  } catch (const platform::ProgramExit&) {
  }
  return arrivals;
}

TEST(ScriptPace, KeysFollowOneAnotherAtThePaceAndTheNextCommandWaitsForThem) {
  // 150 polls a second: the poll after a key's time reads it.
  const auto arrivals = Deliver("pace 100\ntype 54\nkey Esc\npace 0\nkey x\n", 200);
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(arrivals[0].code, '5');
  EXPECT_EQ(arrivals[1].code, '4');
  EXPECT_EQ(arrivals[2].code, keys::kEscape);
  EXPECT_EQ(arrivals[1].ms - arrivals[0].ms, 100);
  EXPECT_EQ(arrivals[2].ms - arrivals[1].ms, 100);
  EXPECT_EQ(arrivals[3].code, 'x');
  EXPECT_GT(arrivals[3].ms, arrivals[2].ms) << "the unpaced key comes after the paced ones";
}

TEST(ScriptHold, PressThenRepeatsAfterHalfASecondEveryThirtyThreeMilliseconds) {
  const auto arrivals = Deliver("hold a 700\nkey b\n", 300);
  std::vector<int64_t> repeats;
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals[0].code, 'a') << "the press is no repeat";
  for (const Arrival& a : arrivals) {
    if (a.code == ('a' | keys::kRepeatFlag)) repeats.push_back(a.ms - arrivals[0].ms);
  }
  // 500, 533, ... 698: seven repeats, each read at the first poll slot after its time.
  ASSERT_EQ(repeats.size(), 7u);
  EXPECT_NEAR(repeats[0], 500, 7);
  EXPECT_NEAR(repeats[6], 698, 7);
  EXPECT_EQ(arrivals.back().code, 'b');
  EXPECT_GE(arrivals.back().ms - arrivals[0].ms, 700) << "the next key comes after the release";
}

}  // namespace
