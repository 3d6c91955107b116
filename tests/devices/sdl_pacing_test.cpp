// The desktop's poll pacing: idle polls on a fixed grid of slots, no burst after a slow stretch.
#include <gtest/gtest.h>

#include "ui/platform/device.h"
#include "devices/sdl/poll_pacing.h"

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

}  // namespace
}  // namespace sdl
