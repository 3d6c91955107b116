// The headless device's own parts: keys put on its clock and the virtual clock itself.
#include "devices/headless/headless_device.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/key_buffer_drain.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/services.h"

namespace {

namespace keys = platform::keys;

using testing_support::DrainKeyBuffer;

TEST(KeysOnTheClock, ArriveAtTheirTimeDuringWaitsAndPollsAndAFullBufferLosesThem) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  device.ScheduleKey(0, {'5'}, false);
  device.ScheduleKey(60, {'4'}, false);
  device.ScheduleKey(120, {keys::kExtended, keys::kDown}, true);
  EXPECT_EQ(DrainKeyBuffer(), std::vector<int>{'5'}) << "a key due now is there at once";
  device.Wait(59);
  EXPECT_FALSE(platform::Keys().Waiting());
  device.Wait(1);
  EXPECT_EQ(DrainKeyBuffer(), std::vector<int>{'4'});
  for (int i = 0; i < 19; ++i) device.InputPoll(platform::kPollsAreTime);  // 19 poll slots: 126 ms
  EXPECT_EQ(DrainKeyBuffer(), (std::vector<int>{keys::kExtended | keys::kRepeatFlag, keys::kDown}));
  EXPECT_FALSE(device.KeysScheduled());

  // Sixteen keys fill the buffer, an extended key counting once; the seventeenth is lost.
  device.PushExtendedKey(keys::kUp);
  for (int i = 1; i < 17; ++i) device.ScheduleKey(200, {'a' + i}, false);
  device.Wait(100);
  const std::vector<int> held = DrainKeyBuffer();
  ASSERT_EQ(held.size(), 17u);
  EXPECT_EQ(held.back(), 'a' + 15);
}

// The clock starts at noon and moves only by the waits and one poll slot per input poll; a time
// of day set from then on carries on from it and wraps at midnight.
TEST(VirtualClock, StartsAtNoonMovesByWaitsAndPollSlotsAndWrapsAtMidnight) {
  headless::HeadlessDevice device;
  const auto time_of_day = [&device] {
    const platform::TimeOfDay t = device.TimeNow();
    return std::array<int, 4>{t.hour, t.minute, t.second, t.hundredths};
  };
  EXPECT_EQ(time_of_day(), (std::array<int, 4>{12, 0, 0, 0}));
  device.Wait(1'234);
  EXPECT_EQ(device.Millis(), 1'234);
  EXPECT_EQ(time_of_day(), (std::array<int, 4>{12, 0, 1, 23}));
  for (int i = 0; i < 3; ++i) device.InputPoll(platform::kNothingDue);
  EXPECT_EQ(device.InputPolls(), 3);
  EXPECT_EQ(device.Millis(), (1'234'000 + 3 * platform::kPollSlotUs) / 1000);

  device.SetTimeOfDay(platform::TimeOfDay{23, 59, 59, 99});
  EXPECT_EQ(time_of_day(), (std::array<int, 4>{23, 59, 59, 99}));
  device.Wait(25);
  EXPECT_EQ(time_of_day(), (std::array<int, 4>{0, 0, 0, 1}));
  device.Wait(3'600'000);
  EXPECT_EQ(time_of_day(), (std::array<int, 4>{1, 0, 0, 1}));
}

}  // namespace
