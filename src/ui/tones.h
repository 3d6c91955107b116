// The three speaker tones; each is silent while SoundOn is false.
#pragma once

namespace ui {

void ClickTone();  // 1000 Hz then 500 Hz, 15 ms each
void LowTone();    // 300 Hz for 40 ms
void SweepTone();  // 600 Hz down to 500 Hz, 8 ms a step

}  // namespace ui
