// The browser keyboard without a browser: key presses as the page reports them (physical code,
// typed character, modifiers) to DOS codes.
#include "ui/platform/devices/web/web_keys.h"

#include <gtest/gtest.h>

#include "ui/platform/device.h"

namespace web {
namespace {

namespace keys = platform::keys;

// Checks the translation of browser key presses to DOS keys through one table of cases. Each row
// pairs a press, given as physical code, typed character and modifier bits, with the meaning
// expected of it. The loop passes the three inputs to TranslateWebKey and compares the result,
// using the row's name to label a failure. Rows share no state, so their order doesn't matter.
struct KeyCase {
  const char* name;
  const char* code;
  // Character code the press produced, or 0 when it typed nothing, as with arrows, dead keys and
  // Shift alone.
  int typed;
  // Bit mask; held keys are combined with |, as in kCtrlHeld | kShiftHeld.
  int modifiers;
  WebKeyMeaning meaning;
};

// The cast keeps only the low 8 bits, so codes must lie in 0..255.
constexpr WebKeyMeaning Plain(int code) {
  return {WebKeyPress::kKey, platform::DosKey{false, static_cast<uint8_t>(code)}};
}
// Sets the flag that keeps a scan code apart from a character with the same number.
constexpr WebKeyMeaning Extended(int scan) {
  return {WebKeyPress::kKey, platform::DosKey{true, static_cast<uint8_t>(scan)}};
}
constexpr WebKeyMeaning kNotOurs{};
constexpr WebKeyMeaning kFullscreen{WebKeyPress::kToggleFullscreen, {}};

TEST(WebKeys, TranslatesPhysicalKeysTypedCharactersAndModifiers) {
  // Rows that differ in one input pin down which input decides. Numpad8 gives '8' when it typed
  // that digit but Up when it typed nothing. Ctrl turns a letter of either case into its place in
  // the alphabet ('a' to 1, 'Z' to 26), yet Ctrl with Alt keeps the typed '@'.
  const KeyCase cases[] = {
      {"Enter", "Enter", 0, 0, Plain(keys::kEnter)},
      {"keypad Enter", "NumpadEnter", 0, 0, Plain(keys::kEnter)},
      {"Alt+Enter", "Enter", 0, kAltHeld, kFullscreen},
      {"Esc", "Escape", 0, 0, Plain(keys::kEscape)},
      {"Backspace", "Backspace", 0, 0, Plain(keys::kBackspace)},
      {"Tab", "Tab", 0, 0, Plain(keys::kTab)},
      {"Shift+Tab", "Tab", 0, kShiftHeld, Plain(keys::kTab)},
      {"F1", "F1", 0, 0, Extended(keys::kF1)},
      {"F10", "F10", 0, 0, Extended(keys::kF1 + 9)},
      {"F11 is the browser's full screen", "F11", 0, 0, kNotOurs},
      {"F12", "F12", 0, 0, kNotOurs},
      {"F13", "F13", 0, 0, kNotOurs},
      {"Up", "ArrowUp", 0, 0, Extended(keys::kUp)},
      {"Down", "ArrowDown", 0, 0, Extended(keys::kDown)},
      {"Left", "ArrowLeft", 0, 0, Extended(keys::kLeft)},
      {"Right", "ArrowRight", 0, 0, Extended(keys::kRight)},
      {"PgUp", "PageUp", 0, 0, Extended(keys::kPgUp)},
      {"PgDn", "PageDown", 0, 0, Extended(keys::kPgDn)},
      {"Home", "Home", 0, 0, Extended(keys::kHome)},
      {"End", "End", 0, 0, Extended(keys::kEnd)},
      {"Ins", "Insert", 0, 0, Extended(keys::kIns)},
      {"Del", "Delete", 0, 0, Extended(keys::kDel)},
      {"keypad 8 typing a digit", "Numpad8", '8', 0, Plain('8')},
      {"keypad 8 typing nothing (Num Lock off)", "Numpad8", 0, 0, Extended(keys::kUp)},
      {"keypad point typing nothing", "NumpadDecimal", 0, 0, Extended(keys::kDel)},
      {"keypad 5 typing nothing", "Numpad5", 0, 0, kNotOurs},
      {"Ctrl+A", "KeyA", 'a', kCtrlHeld, Plain(1)},
      {"Ctrl+S", "KeyS", 's', kCtrlHeld, Plain(keys::kCtrlS)},
      {"Ctrl+Shift+Z", "KeyZ", 'Z', kCtrlHeld | kShiftHeld, Plain(26)},
      {"Ctrl+digit", "Digit1", '1', kCtrlHeld, kNotOurs},
      {"AltGr as Ctrl+Alt types its character", "KeyQ", '@', kCtrlHeld | kAltHeld, Plain('@')},
      {"letter", "KeyA", 'a', 0, Plain('a')},
      {"shifted letter", "KeyA", 'A', kShiftHeld, Plain('A')},
      {"layout's character", "Digit2", '"', kShiftHeld, Plain('"')},
      {"digit", "Digit5", '5', 0, Plain('5')},
      {"Space", "Space", ' ', 0, Plain(keys::kSpace)},
      {"tilde", "Backquote", '~', kShiftHeld, Plain('~')},
      {"no physical code (on-screen keyboard)", "", 'x', 0, Plain('x')},
      {"character outside ASCII", "Semicolon", 0xE9, 0, kNotOurs},
      {"dead key", "BracketLeft", 0, 0, kNotOurs},
      {"Meta shortcut", "KeyR", 'r', kMetaHeld, kNotOurs},
      {"Meta+F1", "F1", 0, kMetaHeld, kNotOurs},
      {"Shift alone", "ShiftLeft", 0, kShiftHeld, kNotOurs},
  };
  for (const KeyCase& c : cases) {
    const WebKeyMeaning got = TranslateWebKey(c.code, c.typed, c.modifiers);
    EXPECT_EQ(got.kind, c.meaning.kind) << c.name;
    // The key matters only for kKey; for other kinds just the kind is compared.
    if (c.meaning.kind == WebKeyPress::kKey) {
      EXPECT_EQ(got.key, c.meaning.key) << c.name;
    }
  }
}

}  // namespace
}  // namespace web
