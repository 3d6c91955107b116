// The pace of the input poll (KeyPressed, keyboard.h; Device::InputPoll, device.h) and what a
// poll is told about the program's own time.
#pragma once

#include <cstdint>

namespace platform {

// Input polls that are the program's clock come at this fixed rate on a paced device, so the
// Maxwell gas moves at the same pace on every machine; a poll of a loop that waits for the user
// may sleep past its slot until input arrives (InputPoll). The headless clock advances by one slot
// per input poll.
inline constexpr int kPollSlotsPerSecond = 150;
inline constexpr int64_t kPollSlotUs = 1'000'000 / kPollSlotsPerSecond;

// What InputPoll is told about the program's own time (see there).
inline constexpr int64_t kPollsAreTime = INT64_MIN;
inline constexpr int64_t kNothingDue = INT64_MAX;

}  // namespace platform
