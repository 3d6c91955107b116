// The sound status line at the foot of the screen and the sound toggle shared by every control.
#pragma once

namespace ui {

// Redraws the status line (rows GetMaxY - 12 to GetMaxY): "Sound ON." or "Sound OFF." and
// " For help press <F1>.", read with the screen's description but never announced. Neither hides
// the pointer nor restores the settings.
void ShowSoundStatus();
// Ctrl+S in any control: flips SoundOn, redraws the status line and says "Sound on." or
// "Sound off.".
void ToggleSound();

}  // namespace ui
