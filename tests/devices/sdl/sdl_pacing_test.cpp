// The desktop's poll pacing: idle polls on a fixed grid of slots, no burst after a slow stretch;
// an idle poll's sleep on the event queue, on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "devices/sdl/poll_pacing.h"
#include "ui/platform/poll_slots.h"

namespace sdl {
namespace {

constexpr int64_t kSlot = platform::kPollSlotUs;

TEST(SdlPollPacer, IdlePollsReturnOnTheSlotGrid) {
  PollPacer pacer;
  const int64_t first = pacer.NextSlot(1000);
  EXPECT_EQ(first, 1000);  // nothing to wait for yet
  // However long each pass takes below one slot, polls return a slot apart.
  int64_t slot = first;
  for (int64_t work_us : {0, 100, 3000, 6000, 10}) {
    const int64_t next = pacer.NextSlot(slot + work_us);
    EXPECT_EQ(next, slot + kSlot) << work_us;
    slot = next;
  }
}

TEST(SdlPollPacer, ASlowStretchRestartsTheGridWithoutCatchingUp) {
  PollPacer pacer;
  int64_t slot = pacer.NextSlot(0);
  slot = pacer.NextSlot(slot + 50'000);  // the program was busy for 50 ms
  EXPECT_EQ(slot, 50'000);               // no wait
  EXPECT_EQ(pacer.NextSlot(slot + 10), slot + kSlot);
}

TEST(SdlPollPacer, APollThatFoundInputRestartsTheGridFromWhereItReturned) {
  PollPacer pacer;
  int64_t slot = pacer.NextSlot(0);
  pacer.ReturnedEarly(slot + 1000);
  EXPECT_EQ(pacer.NextSlot(slot + 1500), slot + 1000 + kSlot);
}

// A device on a virtual clock whose events come at given times: AwaitEvent returns when the next
// one comes or its timeout ends, as SDL's event queue does.
class FakeSleeper : public IdleSleeper {
 public:
  std::vector<int64_t> input_at_us;  // in order
  int64_t look_at_us = INT64_MAX;    // a change held back by the display interval
  int64_t now_us = 0;
  int wakes = 0;
  int shown = 0;

  int64_t NowUs() override { return now_us; }
  void AwaitEvent(int64_t timeout_us) override {
    ++wakes;
    const int64_t event = next_ < input_at_us.size() ? input_at_us[next_] : INT64_MAX;
    now_us = std::min(now_us + timeout_us, std::max(event, now_us));
  }
  bool ReadInput() override {
    bool read = false;
    while (next_ < input_at_us.size() && input_at_us[next_] <= now_us) {
      ++next_;
      read = true;
    }
    return read;
  }
  int64_t NextLookUs() override { return look_at_us; }
  void ShowChanges() override {
    if (now_us >= look_at_us) {
      ++shown;
      look_at_us = INT64_MAX;
    }
  }

 private:
  size_t next_ = 0;
};

TEST(SdlIdleSleep, SleepsUntilInputWakingOnlyForItsOwnTimesAndEndsAtTheInput) {
  constexpr int64_t kSecond = 1'000'000;
  struct Case {
    const char* what;
    std::vector<int64_t> input_at_us;
    int64_t quiet_until_us;
    int64_t look_at_us;
    bool ended_by_input;
    int64_t ends_at_us;
    int most_wakes;
    int shown;
  };
  const Case cases[] = {
      // A minute of an idle menu: a few wakes a second, not one a slot (9000), and the key is
      // taken the moment it comes, not at the next slot or safeguard wake.
      {"a key after a minute",
       {60 * kSecond + 1234},
       INT64_MAX,
       INT64_MAX,
       true,
       60 * kSecond + 1234,
       60 * 4 + 1,
       0},
      // A held button's next step: back at that time exactly, with no input.
      {"a held press's next step", {}, 400'000, INT64_MAX, false, 400'000, 2, 0},
      {"the next step after a long hold",
       {},
       2 * kSecond + 100'000,
       INT64_MAX,
       false,
       2 * kSecond + 100'000,
       9,
       0},
      {"input before the next step", {123'457}, 400'000, INT64_MAX, true, 123'457, 1, 0},
      // A moving pointer held back by the display interval is shown on time, then it sleeps on.
      {"a change to show, then a key", {kSecond}, INT64_MAX, 10'000, true, kSecond, 1 + 4 + 1, 1},
      {"the quiet time already over", {}, 0, INT64_MAX, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FakeSleeper device;
    device.input_at_us = c.input_at_us;
    device.look_at_us = c.look_at_us;
    EXPECT_EQ(SleepUntilInput(device, c.quiet_until_us), c.ended_by_input) << c.what;
    EXPECT_EQ(device.now_us, c.ends_at_us) << c.what;
    EXPECT_LE(device.wakes, c.most_wakes) << c.what;
    EXPECT_EQ(device.shown, c.shown) << c.what;
  }
}

}  // namespace
}  // namespace sdl
