// The desktop's pace: input polls that find nothing to do return on a fixed grid of poll slots,
// and frames are shown at most once per display interval.
#pragma once

#include <cstdint>

#include "ui/platform/device.h"

namespace sdl {

// About one refresh of a 60 Hz display.
inline constexpr int64_t kDisplayIntervalUs = 16'667;

// A wait at least this long shows a changed frame first, whatever the display interval says:
// the program is blocked for long enough that the user would notice a stale picture.
inline constexpr int kLongWaitMs = 16;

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

}  // namespace sdl
