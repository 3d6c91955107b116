/*
 * Passes tone start and stop straight to the installed device.
 */
#include "ui/platform/speaker.h"

#include "ui/platform/services.h"

namespace platform {

void Sound(int freq_hz) { CurrentDevice().ToneStart(freq_hz); }
void NoSound() { CurrentDevice().ToneStop(); }

}  // namespace platform
