// The desktop keyboard as the program reads it: SDL key presses and text input turned into DOS
// key codes, and the 16-key buffer they wait in.
//
// Codes come from scancodes (keys that type nothing: Enter, Esc, arrows, function keys, Ctrl+letter)
// and from text input (everything that types a character, so shifted and layout-specific
// characters arrive as typed), never from SDL keycodes.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace sdl {

// One key as the program sees it: a plain code, or an extended key (0 then the scan code).
struct DosKey {
  bool extended = false;
  uint8_t code = 0;
  bool operator==(const DosKey&) const = default;
};

// The keyboard buffer as a PC keeps it: at most 16 keys, an extended key taking one place; a key
// arriving when it is full is dropped (the buffer never wraps over waiting keys). Taking an
// extended key frees its place at once and hands out its scan code at the next take.
class KeyFifo {
 public:
  static constexpr int kCapacity = 16;

  // False when the buffer is full and the key was dropped.
  bool Push(DosKey key);
  bool Waiting() const { return pending_scan_ >= 0 || count_ > 0; }
  // The next code byte, or -1 when nothing waits.
  int Take();
  int KeysHeld() const { return count_; }
  void Clear();

 private:
  std::array<DosKey, kCapacity> keys_{};
  int head_ = 0;
  int count_ = 0;
  int pending_scan_ = -1;  // second byte of the extended key taken last
};

// What a key press means: a key for the program, the full-screen toggle (never delivered), or
// nothing here (the character, if any, comes with the text input that follows).
enum class KeyPress { kNothing, kKey, kToggleFullscreen };

struct KeyPressMeaning {
  KeyPress kind = KeyPress::kNothing;
  DosKey key;
};

// Translates a key press (or an auto-repeat of one) from its scancode and modifier state
// (SDL_Keymod bits).
KeyPressMeaning TranslateKeyPress(SDL_Scancode scancode, uint16_t modifiers);

// Pushes the printable ASCII characters of a UTF-8 text input event, one key each; other
// characters have no DOS code here and are skipped.
void PushTypedText(std::string_view utf8, KeyFifo& fifo);

}  // namespace sdl
