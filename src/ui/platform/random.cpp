#include "ui/platform/random.h"

#include "ui/platform/timing.h"

namespace platform {

namespace {
// A 32-bit linear congruential generator: small, fast and good enough for shuffles and
// starting velocities. The top bits are the best ones, so results are taken from them.
uint32_t random_state = 0;
}  // namespace

void SetRandomSeed(uint32_t seed) { random_state = seed; }

void Randomize() {
  const TimeOfDay t = GetTimeOfDay();
  const uint32_t hundredths =
      static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
  SetRandomSeed(hundredths);
}

int Random(int n) {
  if (n <= 0) return 0;
  random_state = random_state * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(random_state) * static_cast<uint64_t>(n)) >> 32);
}

}  // namespace platform
