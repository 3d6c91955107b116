#include "ui/platform/keyboard.h"

#include "ui/platform/announcements.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/poll_slots.h"
#include "ui/platform/services.h"

namespace platform {

namespace {

// The key the program is about to read, taken whole from the key buffer so that a repeat can be
// dropped before any poll reports it.
struct KeyInHand {
  int bytes[2] = {0, 0};
  int count = 0;          // 0: no key in hand
  int next = 0;           // bytes already read
  bool repeat = false;    // the keyboard's auto-repeat of a held key
  bool reported = false;  // an input poll has said it is waiting
};

KeyInHand hand;
// Set when a control starts; cleared by the next fresh press.
bool repeats_ignored = false;

// What the loop said about the next input poll (IdleUntilInput, InputDueAt).
bool next_poll_idle = false;
int64_t next_poll_due_ms = kNothingDue;

// Fills the hand from the key buffer unless it holds a key; false when no key is there.
bool FillHand() {
  KeyBuffer& buffer = Keys();
  while (hand.count == 0) {
    const int first = buffer.Take();
    if (first < 0) return false;
    KeyInHand key;
    key.repeat = (first & keys::kRepeatFlag) != 0;
    key.bytes[0] = first & 0xFF;
    key.count = 1;
    if (key.bytes[0] == keys::kExtended) {
      const int scan = buffer.Take();
      if (scan >= 0) key.bytes[key.count++] = scan & 0xFF;
    }
    if (key.repeat && repeats_ignored) continue;
    if (!key.repeat) repeats_ignored = false;
    hand = key;
  }
  return true;
}

}  // namespace

bool KeyPressed() {
  const bool idle = next_poll_idle;
  const int64_t quiet_until_ms = idle ? next_poll_due_ms : kPollsAreTime;
  next_poll_idle = false;
  next_poll_due_ms = kNothingDue;
  // The screen stands as the user sees it when no key waits: its news is said before the device
  // may sleep until the next input.
  // (The key stays in the buffer: the device and the script runner look there.)
  if (hand.count == 0 && !Keys().Waiting()) announcements::Settled(idle);
  CurrentDevice().InputPoll(quiet_until_ms);
  if (!FillHand()) return false;
  hand.reported = true;
  return true;
}

void IdleUntilInput() { next_poll_idle = true; }

void InputDueAt(int64_t due_ms) {
  if (due_ms < next_poll_due_ms) next_poll_due_ms = due_ms;
}

void InputDueNow() { InputDueAt(0); }

int ReadKey() {
  if (!FillHand()) {
    announcements::Settled(true);
    while (!FillHand()) CurrentDevice().WaitForKey();
  }
  if (hand.next == 0) announcements::InputReached();
  const int code = hand.bytes[hand.next++];
  if (hand.next >= hand.count) hand = KeyInHand{};
  return code;
}

void DiscardStaleKeys() {
  if (hand.count > 0 && (hand.reported || hand.next > 0)) hand = KeyInHand{};
}

void StartControlKeys() {
  repeats_ignored = true;
  // A repeat taken before the control started belongs to the screen before.
  if (hand.count > 0 && hand.repeat && hand.next == 0) hand = KeyInHand{};
}

void ForgetKeyboard() {
  hand = KeyInHand{};
  repeats_ignored = false;
}

}  // namespace platform
