// The program's key buffer, as a PC keeps it: at most 16 keys, an extended key (0 then its scan
// code) taking one place; a key arriving when it is full is dropped, never written over waiting
// keys. The device pushes what the user (or a script) types at its input poll; the keyboard layer
// (keyboard.h) takes the codes out. There is one buffer, emptied when a device is installed.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One key as the program sees it: a plain code, or an extended key (0 then the scan code), and
// whether it is the keyboard's auto-repeat of a key held down rather than a press.
struct DosKey {
  bool extended = false;
  uint8_t code = 0;
  bool repeat = false;
  bool operator==(const DosKey&) const = default;
};

// Taking an extended key frees its place at once and hands out its scan code at the next take.
class KeyBuffer {
 public:
  static constexpr int kCapacity = 16;

  // False when the buffer is full and the key was dropped.
  bool Push(DosKey key);
  // Whether a code byte waits to be taken: the devices' and the tests' look at the buffer, which
  // never polls. The program asks through the input poll (KeyPressed, keyboard.h).
  bool Waiting() const { return pending_scan_ >= 0 || count_ > 0; }
  // The next code byte, or -1 when nothing waits; the first byte of a repeat carries
  // keys::kRepeatFlag.
  int Take();
  void Clear();

 private:
  std::array<DosKey, kCapacity> keys_{};
  int head_ = 0;
  int count_ = 0;
  int pending_scan_ = -1;  // second byte of the extended key taken last
};

// The program's one key buffer.
KeyBuffer& Keys();

}  // namespace platform
