// The time of day as a device's clock gives it (Device::TimeNow); it seeds the random generator.
#pragma once

namespace platform {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

}  // namespace platform
