// The sound status line at the foot of the screen and the sound toggle shared by every control.
#pragma once

namespace ui {

// Redraws the status line (rows GetMaxY - 12 to GetMaxY): "Sound ON." or "Sound OFF." and
// " For help press <F1>.". Neither hides the pointer nor restores the settings.
void ShowSoundStatus();
// Ctrl+S in any control: flips SoundOn and redraws the status line.
void ToggleSound();

}  // namespace ui
