/*
 * Hands keys out in press order from a ring buffer, an extended key as two codes on successive
 * calls of Take.
 */
#include "devices/key_fifo.h"

#include "ui/platform/device.h"

namespace platform {

bool KeyFifo::Push(DosKey key) {
  if (count_ == kCapacity) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

int KeyFifo::Take() {
  // Comes first, because the key this scan code belongs to has already left the ring.
  if (pending_scan_ >= 0) {
    const int scan = pending_scan_;
    pending_scan_ = -1;
    return scan;
  }
  if (count_ == 0) return -1;
  const DosKey key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  // An extended key carries the flag on its prefix; the scan code follows bare.
  const int repeat = key.repeat ? platform::keys::kRepeatFlag : 0;
  if (key.extended) {
    pending_scan_ = key.code;
    return platform::keys::kExtended | repeat;
  }
  return key.code | repeat;
}

void KeyFifo::Clear() {
  head_ = 0;
  count_ = 0;
  pending_scan_ = -1;
}

}  // namespace platform
