// The Device: everything that differs between the desktop window, the headless test bed and the
// browser page. The graphics layer draws into a Frame it owns and hands it to the device; the
// platform services (keyboard, mouse, speaker, clock, memory) reach the outside world only
// through this interface, on the device installed for them (services.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/platform/frame.h"
#include "ui/platform/poll_slots.h"
#include "ui/platform/time_of_day.h"

namespace platform {

// What a device provides. It holds no program state of its own: the key buffer (key_buffer.h),
// the mouse model (mouse_model.h) and the memory blocks (memory_blocks.h) are the platform's, and
// the device feeds them at its input poll (a key pushed with its repeat mark, the pointer's place
// and buttons) and reads from them what it must show (the pointer). A new device provides:
// - display: OpenDisplay, CloseDisplay; frames are shown from inside the input poll and the waits
//   (a changed frame at most once per display interval, and always before blocking), turned into
//   colours by the one palette conversion, in the colour set the user chose
//   (devices/palette_conversion.h), with the pointer drawn over the picture
//   (devices/pointer_arrow.h), never into the framebuffer;
// - input: InputPoll, WaitForKey; keys as DOS codes, built from the keys' places and the text
//   they type, never from a toolkit's key symbols (devices/key_meaning.h);
// - time: Millis, Wait, TimeNow;
// - speaker: ToneStart, ToneStop;
// - pointer hooks, only where the system has a real pointer the program may move (the window):
//   MouseReset, WarpPointer;
// - speech: Announce, what the program says after an input (announcements.h), delivered to the
//   user's screen reader or a log.
// Each device's header opens with the same checklist, one line per part in this order, saying
// how it does it.
class Device {
 public:
  virtual ~Device() = default;

  // Display. OpenDisplay is called by graphics start-up with the frame the device presents from;
  // it returns false when no screen can be opened. CloseDisplay is the last graphics call.
  virtual bool OpenDisplay(const Frame* frame) = 0;
  virtual void CloseDisplay() = 0;

  // The input poll: the one point where a device reads the window system (or its script) into
  // the key buffer and the mouse model, presents a changed frame and paces the program. Called
  // once per KeyPressed, with what the program has of its own to do while no input comes
  // (IdleUntilInput, keyboard.h): kPollsAreTime when its polls are its clock (the Maxwell gas
  // moves a step a poll), so an idle poll returns at its slot; otherwise nothing of the
  // program's changes until input arrives or until quiet_until_ms on Millis() (kNothingDue:
  // never), and a device may sleep until then, the frame shown first. Headless polls are the
  // same either way.
  virtual void InputPoll(int64_t quiet_until_ms) = 0;
  // Blocks until a key waits in the key buffer (presenting first); used by ReadKey.
  virtual void WaitForKey() = 0;

  // Time. Wait sleeps (a device keeps reading events and presenting meanwhile), it never spins.
  virtual int64_t Millis() = 0;
  virtual void Wait(int ms) = 0;
  virtual TimeOfDay TimeNow() = 0;

  // Speaker: one continuous tone at a time.
  virtual void ToneStart(int freq_hz) = 0;
  virtual void ToneStop() = 0;

  // Pointer hooks. MouseReset follows the mouse model's reset (centre, no buttons, hidden, whole
  // screen): it says whether a mouse is there, and may give the model back the buttons still held
  // and move the real pointer. WarpPointer: the program moved the pointer (or held it inside a
  // new range); a device with a real pointer puts it where the model says.
  virtual bool MouseReset() { return true; }
  virtual void WarpPointer() {}

  // Speech: one announcement of the program's (announcements.h), whole sentences in UTF-8, at
  // at_ms on Millis(). The device hands it on and returns at once: the program never waits on
  // what it says. A device without speech leaves it unsaid.
  virtual void Announce(int64_t at_ms, std::string_view text) {
    (void)at_ms;
    (void)text;
  }
};

}  // namespace platform
