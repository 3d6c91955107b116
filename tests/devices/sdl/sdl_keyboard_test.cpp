// The desktop keyboard without a window: key presses and typed text to DOS codes.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <vector>

#include "devices/sdl/key_translation.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"

namespace sdl {
namespace {

namespace keys = platform::keys;

// Checks the two routes by which a key reaches the program: TranslateKeyPress turns a scancode and
// its modifiers into a DOS key or a window command, and PushTypedText puts the characters of a
// text event into a KeyBuffer. Tables of cases drive the first two tests; the third mixes text and
// ready-made DosKeys in one buffer. Drain takes a buffer's codes in order until it is empty, so an
// extended key shows up as two ints, 0 and then its code.
std::vector<int> Drain(platform::KeyBuffer& fifo) {
  std::vector<int> codes;
  while (fifo.Waiting()) codes.push_back(fifo.Take());
  return codes;
}

struct PressCase {
  const char* name;
  SDL_Scancode scancode;
  uint16_t modifiers;
  KeyPress kind;
  // The extended flag, then the code: {true, 72} is Up, {false, 26} is Ctrl+Z. Rows of another
  // kind than kKey leave it empty, as it is not compared for them.
  platform::DosKey key;
};

TEST(SdlKeyPress, TranslatesScancodesAndModifiers) {
  // Ctrl with a letter gives the letter's place in the alphabet, A = 1 to Z = 26, with or without
  // Shift. The keypad depends on Num Lock: 8 is Up (72) with it off and kNone with it on. A key
  // that types must be kNone here, or it would enter the buffer twice, once from the press and
  // once from its text. Ctrl together with Alt counts as typing too, since AltGr can arrive that
  // way.
  const PressCase cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, KeyPress::kKey, {false, keys::kEnter}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyPress::kKey, {false, keys::kEnter}},
      {"shifted Enter", SDL_SCANCODE_RETURN, KMOD_LSHIFT, KeyPress::kKey, {false, keys::kEnter}},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, KeyPress::kKey, {false, keys::kEscape}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, KeyPress::kKey, {false, 8}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, KeyPress::kKey, {false, 9}},
      {"Ctrl+A", SDL_SCANCODE_A, KMOD_LCTRL, KeyPress::kKey, {false, 1}},
      {"Ctrl+S", SDL_SCANCODE_S, KMOD_RCTRL, KeyPress::kKey, {false, keys::kCtrlS}},
      {"Ctrl+Shift+Z", SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, KeyPress::kKey, {false, 26}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, KeyPress::kKey, {true, 59}},
      {"F4", SDL_SCANCODE_F4, KMOD_NONE, KeyPress::kKey, {true, 62}},
      {"F8", SDL_SCANCODE_F8, KMOD_NONE, KeyPress::kKey, {true, 66}},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE, KeyPress::kKey, {true, 68}},
      {"Home", SDL_SCANCODE_HOME, KMOD_NONE, KeyPress::kKey, {true, 71}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, KeyPress::kKey, {true, 72}},
      {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, KeyPress::kKey, {true, 73}},
      {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, KeyPress::kKey, {true, 75}},
      {"Right", SDL_SCANCODE_RIGHT, KMOD_NUM, KeyPress::kKey, {true, 77}},
      {"End", SDL_SCANCODE_END, KMOD_NONE, KeyPress::kKey, {true, 79}},
      {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, KeyPress::kKey, {true, 80}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, KeyPress::kKey, {true, 81}},
      {"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, KeyPress::kKey, {true, 82}},
      {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, KeyPress::kKey, {true, 83}},
      {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, KMOD_NONE, KeyPress::kKey, {true, 72}},
      {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, KMOD_NONE, KeyPress::kKey, {true, 81}},
      {"keypad dot, Num Lock off", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, KeyPress::kKey, {true, 83}},
      // Keys that type: their code comes with the text input event.
      {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, KMOD_NUM, KeyPress::kNone, {}},
      {"letter", SDL_SCANCODE_A, KMOD_NONE, KeyPress::kNone, {}},
      {"shifted letter", SDL_SCANCODE_A, KMOD_LSHIFT, KeyPress::kNone, {}},
      {"Space", SDL_SCANCODE_SPACE, KMOD_NONE, KeyPress::kNone, {}},
      {"digit", SDL_SCANCODE_5, KMOD_NONE, KeyPress::kNone, {}},
      {"AltGr as Ctrl+Alt", SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, KeyPress::kNone, {}},
      {"Ctrl+digit", SDL_SCANCODE_1, KMOD_LCTRL, KeyPress::kNone, {}},
      {"modifier alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyPress::kNone, {}},
      // Full screen is the window's business: never a key.
      {"F11", SDL_SCANCODE_F11, KMOD_NONE, KeyPress::kToggleFullscreen, {}},
      {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, KeyPress::kToggleFullscreen, {}},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, KeyPress::kToggleFullscreen, {}},
      // So is the choice of colours: the tutorial never reads F2.
      {"F2", SDL_SCANCODE_F2, KMOD_NONE, KeyPress::kToggleColours, {}},
      {"shifted F2", SDL_SCANCODE_F2, KMOD_LSHIFT, KeyPress::kToggleColours, {}},
      // And the window's speech: F5 reads the screen, F6 repeats, F7 stops.
      {"F5", SDL_SCANCODE_F5, KMOD_NONE, KeyPress::kReadScreen, {}},
      {"F6", SDL_SCANCODE_F6, KMOD_NONE, KeyPress::kRepeatSpeech, {}},
      {"F7", SDL_SCANCODE_F7, KMOD_LCTRL, KeyPress::kStopSpeech, {}},
      // And saving the screen and its data.
      {"F12", SDL_SCANCODE_F12, KMOD_NONE, KeyPress::kSaveScreen, {}},
  };
  for (const PressCase& c : cases) {
    const KeyMeaning meaning = TranslateKeyPress(c.scancode, c.modifiers);
    EXPECT_EQ(meaning.kind, c.kind) << c.name;
    if (c.kind == KeyPress::kKey) {
      // An extended key is printed with a leading 0, so Up reads "0 72" in a failure.
      EXPECT_EQ(meaning.key, c.key)
          << c.name << ": got " << (meaning.key.extended ? "0 " : "") << int{meaning.key.code};
    }
  }
}

TEST(SdlTypedText, PrintableAsciiAsTypedOthersSkipped) {
  // Space (32) and ~ (126) are the two ends of the accepted range, and DEL (127) lies just past
  // it. One text may hold several characters: "?5" gives 63, then 53. Bytes of a multi-byte
  // character are dropped one and all, so only the x and y around it remain.
  struct Case {
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {"a", {97}},
      {"A", {65}},
      {"!", {33}},
      {" ", {32}},
      {"~", {126}},
      {"?5", {63, 53}},
      {"\xC3\xA9", {}},  // a character outside ASCII
      {"x\xE2\x82\xAC"
       "y",
       {120, 121}},      // ASCII around a three-byte character
      {"\x7F\x1B", {}},  // DEL and control characters never come as text
  };
  for (const Case& c : cases) {
    // A new buffer for each case, so codes left from a failed one cannot reach the next.
    platform::KeyBuffer fifo;
    PushTypedText(c.text, false, fifo);
    EXPECT_EQ(Drain(fifo), c.codes) << c.text;
  }
}

TEST(SdlKeyFifo, AnAutoRepeatCarriesTheRepeatFlagOnItsFirstByte) {
  platform::KeyBuffer fifo;
  PushTypedText("h", true, fifo);
  // The third member marks a repeat; the next push leaves it out, giving the same key as a first
  // press for comparison.
  fifo.Push(platform::DosKey{true, keys::kDown, true});
  fifo.Push(platform::DosKey{true, keys::kDown});
  // Three keys make five ints: one for h and two for each Down. The flag of the repeated Down sits
  // on its leading 0, so a reader has to mask the flag before testing for 0, while the second byte
  // stays a plain key code.
  EXPECT_EQ(Drain(fifo), (std::vector<int>{'h' | keys::kRepeatFlag, 0 | keys::kRepeatFlag,
                                           keys::kDown, 0, keys::kDown}));
}

}  // namespace
}  // namespace sdl
