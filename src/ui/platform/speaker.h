// The speaker: one continuous tone at a time. Every tone the program plays is Sound, Delay,
// NoSound, so no tone outlasts the call that plays it.
#pragma once

namespace platform {

void Sound(int freq_hz);
void NoSound();

}  // namespace platform
