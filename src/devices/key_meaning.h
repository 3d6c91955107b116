// What a key press means to the program, as each device's key translation gives it, and the
// small helpers those translations are written with. Codes are DOS codes
// (ui/platform/key_codes.h), built from the key's place and the text it types, never from a
// toolkit's key symbols.
#pragma once

#include <cstdint>

#include "ui/platform/key_buffer.h"

namespace devices {

// A key for the key buffer; the full-screen toggle, the switch between the documented and the
// projector colours, one of the window's speech keys (read the screen, repeat the last
// announcement, stop speaking) or its save key: the device's own business, never delivered; or
// nothing for the program (a key the program does not read, or one whose character comes with the
// text input that follows).
enum class KeyPress {
  kNone,
  kKey,
  kToggleFullscreen,
  kToggleColours,
  kReadScreen,
  kRepeatSpeech,
  kStopSpeech,
  kSaveScreen
};

struct KeyMeaning {
  KeyPress kind = KeyPress::kNone;
  platform::DosKey key;
  bool operator==(const KeyMeaning&) const = default;
};

constexpr platform::DosKey Plain(int code) {
  return platform::DosKey{false, static_cast<uint8_t>(code)};
}
constexpr platform::DosKey Extended(int scan) {
  return platform::DosKey{true, static_cast<uint8_t>(scan)};
}
constexpr KeyMeaning Deliver(platform::DosKey key) { return KeyMeaning{KeyPress::kKey, key}; }
inline constexpr KeyMeaning kFullscreenToggle{KeyPress::kToggleFullscreen, {}};
inline constexpr KeyMeaning kColoursToggle{KeyPress::kToggleColours, {}};
inline constexpr KeyMeaning kSaveScreen{KeyPress::kSaveScreen, {}};

}  // namespace devices
