// A mouse button held on a mass button of the Maxwell introduction once the mass is at its limit
// (1 for "LIGHTER", 200 for "HEAVIER") plays the click and the long error sweep at every report of
// the bar, about a hundred tones each. The tone log keeps tones only while a later line will write
// them, and at most HeadlessDevice::kToneLogLimit: a long held press runs in flat memory, and one
// that would overflow a tone log stops with exit code 2 naming its line and the log's.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "devices/headless/headless_device.h"
#include "support/sanitizers.h"
#include "support/script_process.h"

namespace {

using script_process::RunResult;

struct MassButton {
  const char* name;
  int x, y;
};

class HeldPress : public script_process::ScriptProcessTest,
                  public ::testing::WithParamInterface<MassButton> {
 protected:
  // Keys 5, 4, 2 open the introduction; line 4 holds the button, line 5 waits.
  std::string Press(long polls) const {
    return "key 5\nkey 4\nkey 2\nmouse " + std::to_string(GetParam().x) + " " +
           std::to_string(GetParam().y) + " 1\nwait " + std::to_string(polls) + "\n";
  }
};

constexpr long kPeakRssLimitKb = 100 * 1024;

TEST_P(HeldPress, ReachesTheMassLimitAndSweepsAtEveryReport) {
  const RunResult r = Run(Press(8000) + "tones tones.txt\n");
  ASSERT_EQ(r.exit_code, 3) << r.err;
  std::istringstream log(Read("tones.txt"));
  long start_ms = 0, freq_hz = 0, duration_ms = 0;
  int sweeps = 0;
  while (log >> start_ms >> freq_hz >> duration_ms) sweeps += freq_hz == 600 && duration_ms == 8;
  EXPECT_GE(sweeps, 10) << "the error sweep of a mass button at its limit";
}

TEST_P(HeldPress, ForALongTimeRunsInFlatMemory) {
  // Its memory is all it checks, and the run takes some two minutes instrumented.
  if (testing_support::kUnderSanitizer) GTEST_SKIP() << testing_support::kMemoryNotMeasured;
  const RunResult r = Run(Press(3'000'000), {}, {.timeout_s = 900});
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_LT(r.peak_rss_kb, kPeakRssLimitKb);
  std::printf("peak RSS of 3000000 polls held on %s: %ld KB\n", GetParam().name, r.peak_rss_kb);
}

TEST_P(HeldPress, ThatWouldOverflowATonesLineStopsNamingBothLines) {
  const RunResult r = Run(Press(3'000'000) + "snap end.png\ntones tones.txt\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "line 5: the run played more than " +
                       std::to_string(headless::HeadlessDevice::kToneLogLimit) +
                       " tones, the most it may keep for the tone log of line 7\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"script.txt"});
  if (testing_support::kUnderSanitizer) GTEST_SKIP() << testing_support::kMemoryNotMeasured;
  EXPECT_LT(r.peak_rss_kb, kPeakRssLimitKb);
}

// The device's side: not kept, or full, the log still ends with the latest tone, so whether a
// tone sounds can always be read from its last entry.
TEST(ToneLog, HoldsTheLatestToneWhenNotKeptOrFull) {
  headless::HeadlessDevice device;
  const std::size_t limit = headless::HeadlessDevice::kToneLogLimit;
  for (std::size_t i = 0; i < limit; ++i) {
    device.ToneStart(100 + static_cast<int>(i % 1000));
    device.Wait(1);
  }
  ASSERT_EQ(device.Tones().size(), limit);
  EXPECT_FALSE(device.ToneLogFull());
  EXPECT_EQ(device.Tones().front().duration_ms, 1);
  device.ToneStart(4321);
  EXPECT_TRUE(device.ToneLogFull());
  EXPECT_EQ(device.Tones().size(), limit);
  EXPECT_EQ(device.Tones().back().freq_hz, 4321);
  EXPECT_EQ(device.Tones().back().duration_ms, -1) << "still sounding";

  device.KeepToneLog(false);
  EXPECT_FALSE(device.ToneLogFull());
  ASSERT_EQ(device.Tones().size(), 1u);
  EXPECT_EQ(device.Tones().back().freq_hz, 4321);
  device.Wait(5);
  device.ToneStop();
  device.ToneStart(55);
  ASSERT_EQ(device.Tones().size(), 1u);
  EXPECT_EQ(device.Tones().back().freq_hz, 55);
}

INSTANTIATE_TEST_SUITE_P(MassButtons, HeldPress,
                         ::testing::Values(MassButton{"LIGHTER", 118, 404},
                                           MassButton{"HEAVIER", 300, 404}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
