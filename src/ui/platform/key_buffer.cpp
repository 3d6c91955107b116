/*
 * Keeps waiting keys in a ring, added behind the newest and taken from the oldest, and hands each
 * out as one or two codes.
 */
#include "ui/platform/key_buffer.h"

#include "ui/platform/key_codes.h"

namespace platform {

bool KeyBuffer::Push(DosKey key) {
  if (count_ == kCapacity) return false;
  // Wraps past the end: with head_ 14 and count_ 3, the slot is 17 % 16 = 1.
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

int KeyBuffer::Take() {
  // Checked before the ring, or the next key's code would come between an extended key's two
  // bytes.
  if (pending_scan_ >= 0) {
    const int scan = pending_scan_;
    pending_scan_ = -1;
    return scan;
  }
  if (count_ == 0) return -1;
  const DosKey key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  const int repeat = key.repeat ? keys::kRepeatFlag : 0;
  if (key.extended) {
    pending_scan_ = key.code;
    return keys::kExtended | repeat;
  }
  return key.code | repeat;
}

void KeyBuffer::Clear() {
  head_ = 0;
  count_ = 0;
  pending_scan_ = -1;
}

KeyBuffer& Keys() {
  static KeyBuffer buffer;
  return buffer;
}

}  // namespace platform
