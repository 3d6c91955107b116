// The browser keyboard without a browser: key presses as the page reports them (physical code,
// typed character, modifiers) to DOS codes.
#include "devices/web/web_keys.h"

#include <gtest/gtest.h>

#include "ui/platform/key_codes.h"

namespace web {
namespace {

namespace keys = platform::keys;

// One row of either table below. The first test compares the translation with meaning; the second
// leaves meaning empty and never reads it, because it compares two translations of the same press
// with each other.
struct KeyCase {
  const char* name;
  const char* code;
  // Character code of what the press typed, 0 when it typed nothing. It can decide between two
  // results for one physical key: Numpad8 with '8' is the digit, Numpad8 with 0 is the Up arrow.
  int typed;
  // Flag bits joined with |, 0 for none. The auto-repeat mark travels in this same argument,
  // beside Shift, Ctrl, Alt and Meta.
  int modifiers;
  KeyMeaning meaning;
};

// Expected result for a key that arrives as a character code. The repeat mark is not set here, as
// the rows of the first table are all fresh presses.
constexpr KeyMeaning Plain(int code) {
  return {KeyPress::kKey, platform::DosKey{false, static_cast<uint8_t>(code)}};
}
// Expected result for a key known by its scan code. A scan code can equal some character's code,
// so the true flag is what keeps the two apart.
constexpr KeyMeaning Extended(int scan) {
  return {KeyPress::kKey, platform::DosKey{true, static_cast<uint8_t>(scan)}};
}
// Relies on an empty KeyMeaning being the one that claims no key and no toggle.
constexpr KeyMeaning kNotOurs{};
constexpr KeyMeaning kFullscreen{KeyPress::kToggleFullscreen, {}};

// Modifiers are tested in combination because they do not simply add up: Ctrl or Alt alone with a
// letter is left to the browser, except Ctrl+S, while both together with '@' count as typing that
// character.
TEST(WebKeys, TakesOnlyTheKeysTheTutorialReads) {
  const KeyCase cases[] = {
      {"Enter", "Enter", 0, 0, Plain(keys::kEnter)},
      {"keypad Enter", "NumpadEnter", 0, 0, Plain(keys::kEnter)},
      {"Shift+Enter", "Enter", 0, kShiftHeld, Plain(keys::kEnter)},
      {"Alt+Enter", "Enter", 0, kAltHeld, kFullscreen},
      {"Esc", "Escape", 0, 0, Plain(keys::kEscape)},
      {"F1", "F1", 0, 0, Extended(keys::kF1)},
      {"F2 switches the colours", "F2", 0, 0, KeyMeaning{KeyPress::kToggleColours, {}}},
      {"Shift+F2", "F2", 0, kShiftHeld, kNotOurs},
      {"Up", "ArrowUp", 0, 0, Extended(keys::kUp)},
      {"Down", "ArrowDown", 0, 0, Extended(keys::kDown)},
      {"Left", "ArrowLeft", 0, 0, Extended(keys::kLeft)},
      {"Right", "ArrowRight", 0, 0, Extended(keys::kRight)},
      {"PgUp", "PageUp", 0, 0, Extended(keys::kPgUp)},
      {"PgDn", "PageDown", 0, 0, Extended(keys::kPgDn)},
      {"keypad 8 typing a digit", "Numpad8", '8', 0, Plain('8')},
      {"keypad 8 typing nothing (Num Lock off)", "Numpad8", 0, 0, Extended(keys::kUp)},
      {"keypad 3 typing nothing", "Numpad3", 0, 0, Extended(keys::kPgDn)},
      {"Ctrl+S", "KeyS", 's', kCtrlHeld, Plain(keys::kCtrlS)},
      {"AltGr as Ctrl+Alt types its character", "KeyQ", '@', kCtrlHeld | kAltHeld, Plain('@')},
      {"letter", "KeyA", 'a', 0, Plain('a')},
      {"shifted letter", "KeyA", 'A', kShiftHeld, Plain('A')},
      {"layout's character", "Digit2", '"', kShiftHeld, Plain('"')},
      {"digit", "Digit5", '5', 0, Plain('5')},
      {"Space", "Space", ' ', 0, Plain(keys::kSpace)},
      {"tilde", "Backquote", '~', kShiftHeld, Plain('~')},
      {"no physical code (on-screen keyboard)", "", 'x', 0, Plain('x')},
      // The browser's: keys no control reads, and its shortcuts.
      {"F5 reloads", "F5", 0, 0, kNotOurs},
      {"Ctrl+R reloads", "KeyR", 'r', kCtrlHeld, kNotOurs},
      {"Ctrl+L goes to the address bar", "KeyL", 'l', kCtrlHeld, kNotOurs},
      {"F6 goes to the address bar", "F6", 0, 0, kNotOurs},
      {"Alt+D goes to the address bar", "KeyD", 'd', kAltHeld, kNotOurs},
      {"Ctrl+F finds", "KeyF", 'f', kCtrlHeld, kNotOurs},
      {"Ctrl+P prints", "KeyP", 'p', kCtrlHeld, kNotOurs},
      {"Alt+Left goes back", "ArrowLeft", 0, kAltHeld, kNotOurs},
      {"Alt+Right goes forward", "ArrowRight", 0, kAltHeld, kNotOurs},
      {"Ctrl+PgDn changes tab", "PageDown", 0, kCtrlHeld, kNotOurs},
      {"F10 opens the menu", "F10", 0, 0, kNotOurs},
      {"Alt+F opens the menu", "KeyF", 'f', kAltHeld, kNotOurs},
      {"Tab moves the focus", "Tab", 0, 0, kNotOurs},
      {"Shift+Tab", "Tab", 0, kShiftHeld, kNotOurs},
      {"Shift+F1", "F1", 0, kShiftHeld, kNotOurs},
      {"Ctrl+Shift+S", "KeyS", 'S', kCtrlHeld | kShiftHeld, kNotOurs},
      {"Ctrl+digit", "Digit1", '1', kCtrlHeld, kNotOurs},
      {"F11 is the browser's full screen", "F11", 0, 0, kNotOurs},
      {"F12", "F12", 0, 0, kNotOurs},
      {"Home", "Home", 0, 0, kNotOurs},
      {"End", "End", 0, 0, kNotOurs},
      {"Backspace", "Backspace", 0, 0, kNotOurs},
      {"keypad 5 typing nothing", "Numpad5", 0, 0, kNotOurs},
      {"character outside ASCII", "Semicolon", 0xE9, 0, kNotOurs},
      {"dead key", "BracketLeft", 0, 0, kNotOurs},
      {"AltGr typing outside ASCII", "KeyE", 0x20AC, kCtrlHeld | kAltHeld, kNotOurs},
      {"Meta shortcut", "KeyR", 'r', kMetaHeld, kNotOurs},
      {"Meta+F1", "F1", 0, kMetaHeld, kNotOurs},
      {"Shift alone", "ShiftLeft", 0, kShiftHeld, kNotOurs},
  };
  for (const KeyCase& c : cases) {
    const KeyMeaning got = TranslateWebKey(c.code, c.typed, c.modifiers);
    EXPECT_EQ(got.kind, c.meaning.kind) << c.name;
    // For the toggles and for keys left to the browser the kind is the whole answer, so whatever
    // the key part holds is not checked.
    if (c.meaning.kind == KeyPress::kKey) {
      EXPECT_EQ(got.key, c.meaning.key) << c.name;
    }
  }
}

// Translates each row twice, the second time with only the repeat bit added, so any difference
// between the two results comes from that bit.
TEST(WebKeys, AnAutoRepeatIsTheSameKeyMarkedAsARepeat) {
  const KeyCase cases[] = {
      {"Esc", "Escape", 0, 0, {}},    {"Down", "ArrowDown", 0, 0, {}},
      {"letter", "KeyH", 'h', 0, {}}, {"Ctrl+S", "KeyS", 's', kCtrlHeld, {}},
      {"not ours", "F5", 0, 0, {}},   {"full screen", "Enter", 0, kAltHeld, {}},
  };
  for (const KeyCase& c : cases) {
    const KeyMeaning press = TranslateWebKey(c.code, c.typed, c.modifiers);
    // The | keeps the modifiers already held: a repeated Ctrl+S goes in as kCtrlHeld | kAutoRepeat
    // and must still come out as Ctrl+S.
    const KeyMeaning repeat = TranslateWebKey(c.code, c.typed, c.modifiers | kAutoRepeat);
    EXPECT_FALSE(press.key.repeat) << c.name;
    EXPECT_EQ(repeat.kind, press.kind) << c.name;
    // Code and extended flag are compared one by one, not as whole keys, since the repeat mark is
    // meant to differ.
    EXPECT_EQ(repeat.key.code, press.key.code) << c.name;
    EXPECT_EQ(repeat.key.extended, press.key.extended) << c.name;
    // The mark is expected only on results that are keys: true for a held Down, false for F5 and
    // for Alt+Enter, whose kinds carry no key.
    EXPECT_EQ(repeat.key.repeat, press.kind == KeyPress::kKey) << c.name;
  }
}

}  // namespace
}  // namespace web
