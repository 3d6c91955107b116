#include "ui/sound_status.h"

#include <string>

#include "ui/platform/announcements.h"
#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"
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
  // Read with the screen, never announced as news: it is redrawn with every menu and notice.
  const description::RoleScope status(description::Role::kText, /*quiet=*/true);
  OutTextXY(GetMaxX() / 2, GetMaxY() - (TextHeight("I") / 2) - 1, text);
}

void ToggleSound() {
  SoundOn = !SoundOn;
  ShowSoundStatus();
  announcements::Say(SoundOn ? "Sound on." : "Sound off.");
}

}  // namespace ui
