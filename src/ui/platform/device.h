// The Device: everything that differs between the desktop window, the headless test bed and the
// browser page. The graphics layer draws into a Frame it owns and hands it to the device; the
// platform services (keyboard, mouse, speaker, clock, memory) reach the outside world only
// through this interface.
//
// Contents: screen constants and the Frame; key codes; ProgramExit; the Device contract and what
// a new device provides; installing the current device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Input polls that are the program's clock come at this fixed rate on a paced device, so the
// Maxwell gas moves at the same pace on every machine; a poll of a loop that waits for the user
// may sleep past its slot until input arrives (InputPoll). The headless clock advances by one slot
// per input poll.
inline constexpr int kPollSlotsPerSecond = 150;
inline constexpr int64_t kPollSlotUs = 1'000'000 / kPollSlotsPerSecond;

// What InputPoll is told about the program's own time (see there).
inline constexpr int64_t kPollsAreTime = INT64_MIN;
inline constexpr int64_t kNothingDue = INT64_MAX;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One screen: 640x480 palette indices (row-major, one byte per pixel) and the RGB colour each of
// the 16 indices shows as. The palette is applied only when a device presents (or a snapshot is
// taken), so exclusive-or and palette changes work on the indices, not on the colours shown.
struct Frame {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<Rgb, 16> colors{};
};

// Keyboard codes as the program reads them: plain keys are their ASCII codes, an extended key is
// 0 followed by its scan code.
namespace keys {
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
}  // namespace keys

// Thrown to end the program with an exit code: by the program's own exit and by a device whose
// window was closed or whose script ran out. Caught once, where the program was started.
struct ProgramExit {
  int code = 0;
};

struct MouseReading {
  int x = 0;
  int y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// What a device provides. It holds no program state of its own: the key buffer (key_buffer.h),
// the mouse model (mouse_model.h) and the memory blocks (memory_blocks.h) are the platform's, and
// the device feeds them at its input poll (a key pushed with its repeat mark, the pointer's place
// and buttons) and reads from them what it must show (the pointer). A new device provides:
// - display: OpenDisplay, CloseDisplay; frames are shown from inside the input poll and the waits
//   (a changed frame at most once per display interval, and always before blocking), turned into
//   colours by the one palette conversion (devices/palette_conversion.h), with the pointer drawn
//   over the picture (devices/pointer_arrow.h), never into the framebuffer;
// - input: InputPoll, WaitForKey; keys as DOS codes, built from the keys' places and the text
//   they type, never from a toolkit's key symbols (devices/key_meaning.h);
// - time: Millis, Wait, TimeNow;
// - speaker: ToneStart, ToneStop;
// - pointer hooks, only where the system has a real pointer the program may move (the window):
//   MouseReset, WarpPointer.
// Each device's header opens with the same checklist, in this order, saying how it does each.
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
};

// The device every platform service uses. Installed once by the program's entry (or a test)
// before anything is drawn; the caller keeps ownership. Installing starts the services afresh:
// an empty key buffer and keyboard, the mouse model at its start, no memory blocks held.
void InstallDevice(Device* device);
Device& CurrentDevice();
bool HasDevice();

}  // namespace platform
