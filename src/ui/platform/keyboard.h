// The keyboard as the program reads it: DOS codes from the key buffer (key_buffer.h), which the
// device fills, at a person's pace.
//
// Type-ahead: a key typed while the program draws or waits is kept for the next screen. The
// drawing helpers' flush drops only stale input: the key an input poll has already reported as
// waiting that the program went on without reading (the key that ended a notice page), and the
// rest of an extended key whose first byte was read (the help box's closing key). Keys no poll
// has reported yet stay in the buffer, in order.
//
// Held keys: a key held down acts on the control that saw its press. Each control calls
// StartControlKeys when it starts; from then on the keyboard's auto-repeats are dropped unread
// until a key is pressed afresh, whose own repeats then count (held Down keeps moving the focus).
//
// Idle polls: by default every input poll is a tick of the program's clock (the Maxwell gas takes
// one step a poll), and a paced device returns from it at the next poll slot. A loop that has
// nothing of its own to do between polls (a menu, a notice page, a paused gas) says so before
// each poll with IdleUntilInput; a control with something due at a time (a held bar button's
// next repeat) adds that time with InputDueAt, and one that already has a result to hand back
// (a click chose a line) says so with InputDueNow. The next KeyPressed hands all this to the
// device, which may then sleep until input arrives or the time comes, and forgets it.
#pragma once

#include <cstdint>

namespace platform {

// The input poll: lets the device read input, present and pace, then says whether a key waits.
// Never blocks for longer than the program allowed (IdleUntilInput). Polling loops call it once
// per pass.
bool KeyPressed();

// Until input arrives, the next input poll's passing changes nothing for the loop around it.
void IdleUntilInput();
// Something of the program's falls due at due_ms on the Millis clock: an idle poll returns by
// then. Of several, the earliest counts; without IdleUntilInput it changes nothing.
void InputDueAt(int64_t due_ms);
// The program acts as soon as this poll returns: an idle poll does not sleep.
void InputDueNow();

// Takes one code, waiting (presenting first) when none is there. An extended key arrives as 0
// and then its scan code.
int ReadKey();

// The drawing helpers' flush: drops the stale input described above. Never waits and never
// polls the device, so it is never a point where input is delivered.
void DiscardStaleKeys();

// A control starts (a menu, a button bar, the answer panel, a notice page, the help box): the
// repeats of a key held since before it started do not count.
void StartControlKeys();

// A device is installed: nothing in hand, no repeats ignored.
void ForgetKeyboard();

}  // namespace platform
