/*
 * Forwards waiting and clock reads to the installed device.
 */
#include "ui/platform/timing.h"

#include "ui/platform/services.h"

namespace platform {

void Delay(int delay_ms) {
  // A zero or negative delay returns without touching the device.
  if (delay_ms > 0) CurrentDevice().Wait(delay_ms);
}

int64_t Millis() { return CurrentDevice().Millis(); }

TimeOfDay GetTimeOfDay() { return CurrentDevice().TimeNow(); }

}  // namespace platform
