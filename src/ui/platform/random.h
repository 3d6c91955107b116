// Random integers for the activities: seeded from the time of day, so no two runs are alike
// (and a headless run, whose time of day is virtual, is exactly repeatable).
#pragma once

#include <cstdint>

namespace platform {

// Seeds the generator from the current time of day.
void Randomize();
// Seeds the generator with a given value.
void SetRandomSeed(uint32_t seed);
// A uniform integer 0 .. n-1; 0 when n <= 0.
int Random(int n);

}  // namespace platform
