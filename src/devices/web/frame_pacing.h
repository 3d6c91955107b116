// The browser's pace. The program may hand control back to the browser (yield) only at input
// polls and waits, and then only until the next animation frame, so these two clocks turn the
// desktop's sleeps into "let this many polls or this much waiting through per frame":
// - FramePollPacer: input polls keep the fixed rate of platform::kPollSlotsPerSecond on average,
//   two or three per 60 Hz frame, however often the browser shows frames;
// - WaitTimeline: the program's waits add up on a time line of their own, and the device yields
//   only while the time line is ahead of the clock by more than a little, so a run of short
//   waits (a tone sweep of 8 ms steps) yields about once per frame while every tone still gets
//   its exact place in time (the speaker plays the time line a little behind the clock),
//   however late the browser hands control back.
// Both are pure arithmetic on microseconds, so they are tested without a browser.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/platform/poll_slots.h"

namespace web {

// One refresh of a 60 Hz display.
inline constexpr int64_t kFrameUs = 16'667;

class FramePollPacer {
 public:
  // Slots the grid may fall behind the clock before it gives them up and starts again: a
  // program that was busy, or a browser that showed no frame for a while, is not followed by a
  // long burst of polls catching up.
  static constexpr int64_t kMostLagUs = 3 * kFrameUs;

  // Whether an input poll at now_us may return at once (its slot has come), which uses the slot
  // up. When it may not, the device yields until the next frame and asks again.
  bool TakeSlot(int64_t now_us) {
    if (next_slot_us_ < now_us - kMostLagUs) next_slot_us_ = now_us;
    if (next_slot_us_ > now_us) return false;
    next_slot_us_ += platform::kPollSlotUs;
    return true;
  }
  // A poll that returned at once because input was waiting: the next slot counts from then.
  void ReturnedEarly(int64_t now_us) { next_slot_us_ = now_us + platform::kPollSlotUs; }

 private:
  int64_t next_slot_us_ = INT64_MIN / 2;
};

class WaitTimeline {
 public:
  // How far the time line may run ahead of the clock when a wait returns: less than a frame,
  // so waits shorter than that run on without yielding and the next wait makes up for them.
  static constexpr int64_t kSlackUs = kFrameUs / 2;
  // The clock overshoots the end of a wait by however long the browser took to hand control
  // back (about a frame, more on a slow or busy browser). That overshoot is not the program's
  // time: a wait or tone that comes within this long after the last wait returned follows on
  // from that wait's end, so a Sound, Delay, Sound, Delay sequence keeps its exact lengths;
  // anything later (the program did something else in between) starts from the clock again.
  static constexpr int64_t kRejoinUs = kFrameUs;
  // How far the time line may fall behind the clock and still hold: the speaker plays the time
  // line further behind than this, so every tone on it can still be played in full.
  static constexpr int64_t kMostBehindUs = 2 * kFrameUs;

  // Adds a wait of wait_us starting at the program's place in time.
  void Add(int64_t now_us, int64_t wait_us) { end_us_ = Position(now_us) + wait_us; }
  // Whether a wait in progress must yield before it may return.
  bool MustYield(int64_t now_us) const { return end_us_ - now_us > kSlackUs; }
  // The wait has given control back to the program.
  void Returned(int64_t now_us) { returned_us_ = now_us; }
  // Where the program stands in time: the end of its waits while they are ahead of the clock,
  // or behind it only by the browser's overshoot; otherwise the clock. Tones start and stop
  // there.
  int64_t Position(int64_t now_us) const {
    if (end_us_ >= now_us) return end_us_;
    const bool follows_on = now_us - returned_us_ <= kRejoinUs && now_us - end_us_ <= kMostBehindUs;
    return follows_on ? end_us_ : now_us;
  }

 private:
  int64_t end_us_ = INT64_MIN / 2;
  int64_t returned_us_ = INT64_MIN / 2;
};

}  // namespace web
