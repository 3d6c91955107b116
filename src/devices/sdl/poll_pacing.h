// The desktop's pace: input polls that find nothing to do return on a fixed grid of poll slots,
// frames are shown at most once per display interval, and an idle poll (the program has nothing
// of its own to do until input arrives) sleeps on the event queue instead of waking every slot.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/platform/poll_slots.h"

namespace sdl {

// About one refresh of a 60 Hz display.
inline constexpr int64_t kDisplayIntervalUs = 16'667;

// A wait at least this long shows a changed frame first, whatever the display interval says:
// the program is blocked for long enough that the user would notice a stale picture.
inline constexpr int kLongWaitMs = 16;

// A sleep on the event queue looks again at least this often, whatever the queue says.
inline constexpr int64_t kLongestSleepUs = 250'000;

// Slots come every platform::kPollSlotUs. A poll that starts before its slot waits for it; a poll
// that starts late (the program was busy or blocked) does not wait and the grid restarts from
// it, so a slow stretch is never followed by a burst of polls catching up.
class PollPacer {
 public:
  // The time an idle poll starting at now_us should return at, which becomes the last slot.
  int64_t NextSlot(int64_t now_us) {
    int64_t slot = last_slot_us_ + platform::kPollSlotUs;
    if (slot < now_us) slot = now_us;
    last_slot_us_ = slot;
    return slot;
  }
  // A poll that returned before its slot because input was waiting: the next slot counts from
  // the moment it returned.
  void ReturnedEarly(int64_t now_us) { last_slot_us_ = now_us; }

 private:
  int64_t last_slot_us_ = INT64_MIN / 2;
};

// What an idle poll's sleep needs from its device.
class IdleSleeper {
 public:
  virtual ~IdleSleeper() = default;
  virtual int64_t NowUs() = 0;
  // Blocks until an event waits to be read or timeout_us has passed.
  virtual void AwaitEvent(int64_t timeout_us) = 0;
  // Reads every waiting event; true when any of them was input the program must see.
  virtual bool ReadInput() = 0;
  // When a change held back by the display interval may be shown (INT64_MAX: none is).
  virtual int64_t NextLookUs() = 0;
  // Shows what changed, as the display interval allows.
  virtual void ShowChanges() = 0;
};

// The sleep of an idle poll, its frame already shown: blocks on the event queue until input
// arrives or until quiet_until_us, waking meanwhile only to show a change the display interval
// held back, and every kLongestSleepUs. Returns whether input ended it.
inline bool SleepUntilInput(IdleSleeper& device, int64_t quiet_until_us) {
  for (;;) {
    const int64_t now = device.NowUs();
    if (now >= quiet_until_us) return false;
    const int64_t wake = std::min({quiet_until_us, now + kLongestSleepUs, device.NextLookUs()});
    if (wake > now) device.AwaitEvent(wake - now);
    if (device.ReadInput()) return true;
    device.ShowChanges();
  }
}

}  // namespace sdl
