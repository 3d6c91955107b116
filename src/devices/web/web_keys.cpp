#include "devices/web/web_keys.h"

#include "ui/platform/key_codes.h"

namespace web {

namespace keys = platform::keys;
using devices::Deliver;
using devices::Extended;
using devices::Plain;

namespace {

// The cursor keys the controls read, and the keypad keys that double as them when they type no
// digit (Num Lock off). Home, End, Ins and Del are read by no control, so they stay the
// browser's.
bool CursorKey(std::string_view code, bool typed_something, platform::DosKey* key) {
  struct Entry {
    std::string_view grey;
    std::string_view keypad;
    int scan;
  };
  static constexpr Entry kTable[] = {
      {"ArrowUp", "Numpad8", keys::kUp},     {"PageUp", "Numpad9", keys::kPgUp},
      {"ArrowLeft", "Numpad4", keys::kLeft}, {"ArrowRight", "Numpad6", keys::kRight},
      {"ArrowDown", "Numpad2", keys::kDown}, {"PageDown", "Numpad3", keys::kPgDn},
  };
  for (const Entry& entry : kTable) {
    if (code == entry.grey || (!typed_something && code == entry.keypad)) {
      *key = Extended(entry.scan);
      return true;
    }
  }
  return false;
}

// The tutorial reads characters (digits choose menu lines and answers, letters press bar
// buttons), Enter, Esc, the cursor keys, PgUp, PgDn, F1 and Ctrl+S, and nothing else; F2 (the
// colours) and Alt+Enter (full screen) are the page's. Every other key, and every Alt, Ctrl or
// Meta combination but Ctrl+S, keeps what the browser does with it (F5 reloads, Ctrl+L and
// Alt+D reach the address bar, Tab moves between the page's controls).
KeyMeaning TranslatePress(std::string_view code, int typed, int modifiers) {
  const bool shift = (modifiers & kShiftHeld) != 0;
  const bool ctrl = (modifiers & kCtrlHeld) != 0;
  const bool alt = (modifiers & kAltHeld) != 0;
  if ((modifiers & kMetaHeld) != 0) return KeyMeaning{};

  const bool types_ascii = typed >= 32 && typed < 127;
  const bool enter = code == "Enter" || code == "NumpadEnter";
  // Ctrl+Alt is AltGr on some layouts: what it types is the program's, nothing else is.
  if (ctrl && alt) return types_ascii ? Deliver(Plain(typed)) : KeyMeaning{};
  if (alt) return enter ? devices::kFullscreenToggle : KeyMeaning{};
  // Ctrl+S by the key's place, as on the desktop.
  if (ctrl) return code == "KeyS" && !shift ? Deliver(Plain(keys::kCtrlS)) : KeyMeaning{};

  if (enter) return Deliver(Plain(keys::kEnter));
  if (code == "Escape") return Deliver(Plain(keys::kEscape));
  if (code == "F1" && !shift) return Deliver(Extended(keys::kF1));
  if (code == "F2" && !shift) return devices::kColoursToggle;
  platform::DosKey cursor;
  if (CursorKey(code, typed != 0, &cursor)) return Deliver(cursor);
  if (types_ascii) return Deliver(Plain(typed));
  return KeyMeaning{};
}

}  // namespace

KeyMeaning TranslateWebKey(std::string_view code, int typed, int modifiers) {
  KeyMeaning meaning = TranslatePress(code, typed, modifiers & ~kAutoRepeat);
  meaning.key.repeat = meaning.kind == KeyPress::kKey && (modifiers & kAutoRepeat) != 0;
  return meaning;
}

}  // namespace web
