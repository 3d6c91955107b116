// The script runner's delivery of keys at a person's pace: `pace` and `hold`.
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "support/key_buffer_drain.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/services.h"

namespace {

namespace keys = platform::keys;

using testing_support::DrainKeyBuffer;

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
      for (const int code : DrainKeyBuffer()) arrivals.push_back({device.Millis(), code});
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
