/*
 * Erases the foot of the screen before writing, so the longer "Sound OFF." leaves nothing behind
 * when "Sound ON." replaces it. ToggleSound flips the flag first because the redraw reads it.
 */
#include "ui/sound_status.h"

#include <string>

#include "ui/platform/graphics.h"
#include "ui/screen.h"

namespace ui {

using namespace platform;

void ShowSoundStatus() {
  SetFillStyle(kSolidFill, 0);
  Bar(0, GetMaxY() - 12, GetMaxX(), GetMaxY());
  SetTextStyle(kSmallFont, 0, 5);
  SetTextJustify(kCenterText, kCenterText);
  SetColor(ForegroundColor);
  std::string text = SoundOn ? "Sound ON." : "Sound OFF.";
  text += " For help press <F1>.";
  OutTextXY(GetMaxX() / 2, GetMaxY() - (TextHeight("I") / 2) - 1, text);
}

void ToggleSound() {
  SoundOn = !SoundOn;
  ShowSoundStatus();
}

}  // namespace ui
