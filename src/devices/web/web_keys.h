// The browser keyboard's translation: a key press as the page sees it (the physical key's
// KeyboardEvent.code, the character it types, the modifiers held) turned into a DOS key code.
//
// Keys that type nothing (Enter, Esc, the cursor keys, F1, Ctrl+S) are known by their physical
// code; everything that types a character arrives as that character, so shifted and
// layout-specific characters come out as typed. Only the keys the tutorial reads are the
// program's; the page lets the browser have every other key (F5, Tab, Ctrl+L, Alt+Left, ...)
// and keeps the program's from the browser.
#pragma once

#include <string_view>

#include "devices/key_meaning.h"
#include "ui/platform/key_buffer.h"

namespace web {

using devices::KeyMeaning;
using devices::KeyPress;
using platform::DosKey;

// Modifier bits the page sends with each key press.
inline constexpr int kShiftHeld = 1;
inline constexpr int kCtrlHeld = 2;
inline constexpr int kAltHeld = 4;
inline constexpr int kMetaHeld = 8;
// Not a modifier: the press is the keyboard's auto-repeat of a key held down
// (KeyboardEvent.repeat).
inline constexpr int kAutoRepeat = 16;

// code: KeyboardEvent.code ("KeyA", "ArrowUp", "Numpad7", ...); typed: the character the press
// types (KeyboardEvent.key when it is one UTF-16 unit), 0 when it types none; modifiers: the
// k...Held bits and kAutoRepeat, which marks the key delivered as a repeat. A press that means
// nothing for the program keeps the browser's default action.
KeyMeaning TranslateWebKey(std::string_view code, int typed, int modifiers);

}  // namespace web
