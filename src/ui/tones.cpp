/*
 * Plays short tones in sequence; each call holds its caller until the last tone has stopped.
 */
#include "ui/tones.h"

#include "ui/platform/speaker.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"

namespace ui {

namespace {
void PlayTone(int freq_hz, int duration_ms) {
  platform::Sound(freq_hz);
  platform::Delay(duration_ms);
  platform::NoSound();
}
}  // namespace

void ClickTone() {
  if (!SoundOn) return;
  PlayTone(1000, 15);
  PlayTone(500, 15);
}

void LowTone() {
  if (!SoundOn) return;
  PlayTone(300, 40);
}

void SweepTone() {
  if (!SoundOn) return;
  // Both ends count: 101 steps of 8 ms, about 808 ms in all.
  for (int freq_hz = 600; freq_hz >= 500; --freq_hz) PlayTone(freq_hz, 8);
}

}  // namespace ui
