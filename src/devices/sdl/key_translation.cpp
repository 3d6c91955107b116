#include "devices/sdl/key_translation.h"

#include <SDL_keycode.h>

#include "ui/platform/key_codes.h"

namespace sdl {

namespace keys = platform::keys;
using devices::Deliver;
using devices::Extended;
using devices::Plain;

namespace {

// The navigation block and, with Num Lock off, the keypad keys that double as it.
bool NavigationKey(SDL_Scancode scancode, bool num_lock, platform::DosKey* key) {
  struct Entry {
    SDL_Scancode grey;
    SDL_Scancode keypad;
    int scan;
  };
  static constexpr Entry kTable[] = {
      {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, keys::kHome},
      {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, keys::kUp},
      {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, keys::kPgUp},
      {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, keys::kLeft},
      {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, keys::kRight},
      {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, keys::kEnd},
      {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, keys::kDown},
      {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, keys::kPgDn},
      {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, keys::kIns},
      {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, keys::kDel},
  };
  for (const Entry& entry : kTable) {
    // With Num Lock on, a keypad key finds no match here, so its digit can come as text instead.
    if (scancode == entry.grey || (!num_lock && scancode == entry.keypad)) {
      *key = Extended(entry.scan);
      return true;
    }
  }
  return false;
}

}  // namespace

KeyMeaning TranslateKeyPress(SDL_Scancode scancode, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool num_lock = (modifiers & KMOD_NUM) != 0;

  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (scancode == SDL_SCANCODE_F11 || (alt && enter)) {
    return devices::kFullscreenToggle;
  }
  if (scancode == SDL_SCANCODE_F2) return devices::kColoursToggle;
  // The window's speech keys (speech.h), with any modifier: the tutorial reads no F5 to F7.
  if (scancode == SDL_SCANCODE_F5) return KeyMeaning{KeyPress::kReadScreen, {}};
  if (scancode == SDL_SCANCODE_F6) return KeyMeaning{KeyPress::kRepeatSpeech, {}};
  if (scancode == SDL_SCANCODE_F7) return KeyMeaning{KeyPress::kStopSpeech, {}};
  if (scancode == SDL_SCANCODE_F12) return devices::kSaveScreen;
  if (enter) return Deliver(Plain(keys::kEnter));
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Deliver(Plain(keys::kEscape));
    case SDL_SCANCODE_BACKSPACE:
      return Deliver(Plain(keys::kBackspace));
    case SDL_SCANCODE_TAB:
      return Deliver(Plain(keys::kTab));
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return Deliver(Extended(keys::kF1 + (scancode - SDL_SCANCODE_F1)));
  }
  platform::DosKey navigation;
  if (NavigationKey(scancode, num_lock, &navigation)) return Deliver(navigation);
  // Ctrl+letter types no text; Ctrl+Alt is left alone, being AltGr on some systems.
  if (ctrl && !alt && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return Deliver(Plain(1 + (scancode - SDL_SCANCODE_A)));
  }
  return KeyMeaning{};
}

void PushTypedText(std::string_view utf8, bool repeat, platform::KeyBuffer& fifo) {
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters are all 0x80 or above, so they are skipped with them.
    if (byte >= 32 && byte < 127) fifo.Push(platform::DosKey{false, byte, repeat});
  }
}

}  // namespace sdl
