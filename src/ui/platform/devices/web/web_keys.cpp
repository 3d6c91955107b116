#include "ui/platform/devices/web/web_keys.h"

#include "ui/platform/device.h"

namespace web {

namespace keys = platform::keys;

namespace {

constexpr platform::DosKey Plain(int code) { return platform::DosKey{false, static_cast<uint8_t>(code)}; }
constexpr platform::DosKey Extended(int scan) { return platform::DosKey{true, static_cast<uint8_t>(scan)}; }

WebKeyMeaning Deliver(platform::DosKey key) { return WebKeyMeaning{WebKeyPress::kKey, key}; }

// The navigation block, and the keypad keys that double as it when they type no digit
// (Num Lock off).
bool NavigationKey(std::string_view code, bool typed_something, platform::DosKey* key) {
  struct Entry {
    std::string_view grey;
    std::string_view keypad;
    int scan;
  };
  static constexpr Entry kTable[] = {
      {"Home", "Numpad7", keys::kHome},        {"ArrowUp", "Numpad8", keys::kUp},
      {"PageUp", "Numpad9", keys::kPgUp},      {"ArrowLeft", "Numpad4", keys::kLeft},
      {"ArrowRight", "Numpad6", keys::kRight}, {"End", "Numpad1", keys::kEnd},
      {"ArrowDown", "Numpad2", keys::kDown},   {"PageDown", "Numpad3", keys::kPgDn},
      {"Insert", "Numpad0", keys::kIns},       {"Delete", "NumpadDecimal", keys::kDel},
  };
  for (const Entry& entry : kTable) {
    if (code == entry.grey || (!typed_something && code == entry.keypad)) {
      *key = Extended(entry.scan);
      return true;
    }
  }
  return false;
}

// 1..10 for "F1".."F10", 0 for anything else.
int FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int number = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 10 && code[1] != '0' ? number : 0;
}

}  // namespace

WebKeyMeaning TranslateWebKey(std::string_view code, int typed, int modifiers) {
  const bool ctrl = (modifiers & kCtrlHeld) != 0;
  const bool alt = (modifiers & kAltHeld) != 0;
  // Meta (Command, Windows key) combinations are the browser's and the system's shortcuts.
  if ((modifiers & kMetaHeld) != 0) return WebKeyMeaning{};

  const bool enter = code == "Enter" || code == "NumpadEnter";
  if (alt && enter) return WebKeyMeaning{WebKeyPress::kToggleFullscreen, {}};
  if (enter) return Deliver(Plain(keys::kEnter));
  if (code == "Escape") return Deliver(Plain(keys::kEscape));
  if (code == "Backspace") return Deliver(Plain(keys::kBackspace));
  if (code == "Tab") return Deliver(Plain(keys::kTab));
  if (const int f = FunctionKeyNumber(code); f != 0) return Deliver(Extended(keys::kF1 + f - 1));

  const bool types_ascii = typed >= 32 && typed < 127;
  platform::DosKey navigation;
  if (NavigationKey(code, typed != 0, &navigation)) return Deliver(navigation);
  // Ctrl+letter by the key's place, as on the desktop; Ctrl+Alt is AltGr on some layouts and
  // types a character instead.
  if (ctrl && !alt && code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' &&
      code[3] <= 'Z') {
    return Deliver(Plain(1 + (code[3] - 'A')));
  }
  if (types_ascii && (!ctrl || alt)) return Deliver(Plain(typed));
  return WebKeyMeaning{};
}

}  // namespace web
