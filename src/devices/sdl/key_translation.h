// The desktop keyboard's translation: SDL key presses and text input turned into DOS key codes.
//
// Codes come from scancodes (keys that type nothing: Enter, Esc, arrows, function keys,
// Ctrl+letter) and from text input (everything that types a character, so shifted and
// layout-specific characters arrive as typed), never from SDL keycodes.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <string_view>

#include "devices/key_meaning.h"
#include "ui/platform/key_buffer.h"

namespace sdl {

using devices::KeyMeaning;
using devices::KeyPress;

// Translates a key press (or an auto-repeat of one) from its scancode and modifier state
// (SDL_Keymod bits). A key that types a character means nothing here: its code comes with the
// text input that follows.
KeyMeaning TranslateKeyPress(SDL_Scancode scancode, uint16_t modifiers);

// Pushes the printable ASCII characters of a UTF-8 text input event, one key each, marked as
// auto-repeats when the key press that typed them was one; other characters have no DOS code
// here and are skipped.
void PushTypedText(std::string_view utf8, bool repeat, platform::KeyBuffer& fifo);

}  // namespace sdl
