// The browser's pace without a browser: the program yields only at input polls and waits, and
// each yield lasts until the next animation frame. These tests run the device's loops against
// a simulated frame clock.
#include "devices/web/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/platform/frame.h"
#include "ui/platform/poll_slots.h"

namespace web {
namespace {

constexpr int64_t kSecondUs = 1'000'000;

// Animation frames every period_us; a yield at now_us lasts until the next one.
struct FrameClock {
  int64_t period_us = kFrameUs;
  int64_t now_us = 0;
  int yields = 0;
  void YieldToNextFrame() {
    now_us = (now_us / period_us + 1) * period_us;
    ++yields;
  }
};

// One input poll of the device: yield until its slot has come.
void Poll(FramePollPacer& pacer, FrameClock& clock) {
  while (!pacer.TakeSlot(clock.now_us)) clock.YieldToNextFrame();
}

// One Wait(ms) of the device.
void Wait(WaitTimeline& waits, FrameClock& clock, int64_t ms) {
  waits.Add(clock.now_us, ms * 1000);
  while (waits.MustYield(clock.now_us)) clock.YieldToNextFrame();
  waits.Returned(clock.now_us);
}

TEST(WebPollPacer, KeepsTheSlotRateAtAnyFrameRate) {
  for (int64_t frames_per_second : {30, 60, 75, 144}) {
    FramePollPacer pacer;
    FrameClock clock{kSecondUs / frames_per_second};
    int polls = 0;
    while (clock.now_us < 10 * kSecondUs) {
      Poll(pacer, clock);
      ++polls;
      clock.now_us += 50;  // the program's own work between polls
    }
    EXPECT_NEAR(polls, 10 * platform::kPollSlotsPerSecond, 3) << frames_per_second << " Hz";
    // Never more than one yield per frame.
    EXPECT_LE(clock.yields, 10 * frames_per_second + 1) << frames_per_second << " Hz";
  }
}

TEST(WebPollPacer, AStallIsNotFollowedByABurstOfPolls) {
  FramePollPacer pacer;
  FrameClock clock;
  for (int i = 0; i < 100; ++i) Poll(pacer, clock);
  clock.now_us += 400'000;  // the program drew a page, or the browser showed no frame
  const int yields = clock.yields;
  int polls_before_yield = 0;
  while (clock.yields == yields) {
    Poll(pacer, clock);
    ++polls_before_yield;
  }
  // The first poll finds its slot long gone; the grid starts again from there instead of
  // letting 60 overdue slots through at once.
  EXPECT_LE(polls_before_yield, 2);
}

TEST(WebPollPacer, APollThatFoundInputCountsTheNextSlotFromThere) {
  FramePollPacer pacer;
  EXPECT_TRUE(pacer.TakeSlot(0));
  pacer.ReturnedEarly(100'000);
  EXPECT_FALSE(pacer.TakeSlot(100'000 + platform::kPollSlotUs - 1));
  EXPECT_TRUE(pacer.TakeSlot(100'000 + platform::kPollSlotUs));
}

// Sound, Delay, NoSound sequences: where each tone change lands on the time line, and how often
// the device yields.
struct ToneRun {
  std::vector<int64_t> changes_us;  // position of every tone start and stop
  int yields = 0;
  int64_t elapsed_us = 0;
};

ToneRun PlayTones(int count, int64_t ms, int64_t start_us, int64_t frame_period_us) {
  WaitTimeline waits;
  FrameClock clock{frame_period_us, start_us};
  ToneRun run;
  for (int i = 0; i < count; ++i) {
    run.changes_us.push_back(waits.Position(clock.now_us));  // Sound
    Wait(waits, clock, ms);
    clock.now_us += 20;  // the program's own work
  }
  run.changes_us.push_back(waits.Position(clock.now_us));  // NoSound
  run.yields = clock.yields;
  run.elapsed_us = clock.now_us - start_us;
  return run;
}

// At 30 Hz (a slow or busy browser) each hand-back comes up to 33 ms after the wait's end: the
// tones keep their lengths all the same.
TEST(WebWaitTimeline, ToneSequencesKeepTheirExactLengthsAndYieldAboutOncePerFrame) {
  struct Case {
    const char* name;
    int count;
    int64_t ms;
  };
  for (const int64_t period_us : {kFrameUs, 2 * kFrameUs}) {
    for (const Case& c : {Case{"sweep", 101, 8}, Case{"click", 2, 15}, Case{"low tone", 1, 40},
                          Case{"tune", 6, 200}}) {
      for (int64_t start_us : {0LL, 5'000LL, 16'000LL}) {  // anywhere between two frames
        const ToneRun run = PlayTones(c.count, c.ms, start_us, period_us);
        for (std::size_t i = 1; i < run.changes_us.size(); ++i) {
          EXPECT_EQ(run.changes_us[i] - run.changes_us[i - 1], c.ms * 1000)
              << c.name << " at " << period_us << " us a frame from " << start_us << ", change "
              << i;
        }
        const int64_t total_us = c.count * c.ms * 1000;
        EXPECT_NEAR(run.elapsed_us, total_us, period_us) << c.name << " from " << start_us;
        EXPECT_LE(run.yields, total_us / period_us + 2) << c.name << " from " << start_us;
      }
    }
  }
}

TEST(WebWaitTimeline, ShortWaitsRunOnAndTheNextOneMakesUpForThem) {
  WaitTimeline waits;
  FrameClock clock;
  for (int i = 0; i < 3; ++i) Wait(waits, clock, 2);  // 6 ms ahead: under the slack
  EXPECT_EQ(clock.yields, 0);
  Wait(waits, clock, 10);  // 16 ms ahead: yields until the time line is nearly reached
  EXPECT_GE(clock.yields, 1);
  EXPECT_GE(clock.now_us, 16'000 - WaitTimeline::kSlackUs);
}

TEST(WebWaitTimeline, AfterTheProgramDidSomethingElseTheTimeLineStartsFromTheClock) {
  WaitTimeline waits;
  waits.Add(0, 15'000);
  EXPECT_EQ(waits.Position(1'000), 15'000);  // still ahead of the clock
  waits.Returned(30'000);                    // handed back 15 ms after the wait's end
  EXPECT_EQ(waits.Position(30'000 + WaitTimeline::kRejoinUs), 15'000);
  const int64_t later = 30'000 + WaitTimeline::kRejoinUs + 1;
  EXPECT_EQ(waits.Position(later), later);

  // Handed back so late that the speaker could no longer play the time line in full.
  waits.Add(later, 1'000);
  const int64_t too_late = later + 1'000 + WaitTimeline::kMostBehindUs + 1;
  waits.Returned(too_late);
  EXPECT_EQ(waits.Position(too_late), too_late);
}

}  // namespace
}  // namespace web
