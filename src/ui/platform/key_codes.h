// Keyboard codes as the program reads them: plain keys are their ASCII codes, an extended key is
// 0 followed by its scan code.
#pragma once

namespace platform::keys {

inline constexpr int kExtended = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kCtrlS = 19;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
// Scan codes that follow kExtended.
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
// Added by the key buffer to the first byte of a key that is the keyboard's auto-repeat of a key
// held down (a device that cannot tell never marks one). The keyboard layer strips it.
inline constexpr int kRepeatFlag = 0x100;

}  // namespace platform::keys
