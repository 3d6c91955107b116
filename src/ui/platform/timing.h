// Waiting and the clocks, all through the device so that the headless clock can jump.
#pragma once

#include <cstdint>

#include "ui/platform/time_of_day.h"

namespace platform {

void Delay(int delay_ms);
int64_t Millis();
TimeOfDay GetTimeOfDay();

}  // namespace platform
