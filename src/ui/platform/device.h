// The Device: everything that differs between the desktop window, the headless test bed and
// (later) the browser. The graphics layer draws into a Frame it owns and hands it to the device;
// the platform services (keyboard, mouse, speaker, clock, memory) reach the outside world only
// through this interface.
//
// Contents: screen constants and the Frame; key codes; ProgramExit; the Device contract;
// installing the current device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Input polls come at this fixed rate on a paced device: idle loops cost almost no CPU and the
// Maxwell gas moves at the same pace on every machine. The headless clock advances by one slot
// per input poll.
inline constexpr int kPollSlotsPerSecond = 150;
inline constexpr int64_t kPollSlotUs = 1'000'000 / kPollSlotsPerSecond;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One screen: 640x480 palette indices (row-major, one byte per pixel) and the RGB colour each of
// the 16 indices shows as. The palette is applied only when a device presents.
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
// Added by TakeKey to the first byte of a key that is the keyboard's auto-repeat of a key held
// down (a device that cannot tell never adds it). The keyboard layer strips it.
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

class Device {
 public:
  virtual ~Device() = default;

  // Display. OpenDisplay is called by graphics start-up with the frame the device presents from;
  // it returns false when no screen can be opened. CloseDisplay is the last graphics call.
  virtual bool OpenDisplay(const Frame* frame) = 0;
  virtual void CloseDisplay() = 0;

  // The input poll: the one point where a device reads the window system (or its script),
  // presents a changed frame and paces the program. Called once per KeyPressed.
  virtual void InputPoll() = 0;

  // The key FIFO. Neither call waits, polls or presents: the keyboard layer also takes keys
  // outside an input poll (ReadKey, KeyBuffered). TakeKey returns the next code byte, with
  // keys::kRepeatFlag added to the first byte of an auto-repeated key, or -1 when the FIFO is
  // empty.
  virtual bool KeyWaiting() = 0;
  virtual int TakeKey() = 0;
  // Blocks until a key is waiting (presenting first); used by ReadKey.
  virtual void WaitForKey() = 0;

  // Mouse driver semantics. MouseReset reports whether a mouse exists and its button count; the
  // pointer is shown while the show count is positive (hide/show nest); positions are screen
  // pixels, kept within the vertical range.
  virtual bool MouseReset(int* buttons) = 0;
  virtual void MouseShow() = 0;
  virtual void MouseHide() = 0;
  virtual MouseReading MouseRead() = 0;
  virtual void MouseSetPosition(int x, int y) = 0;
  virtual void MouseSetYRange(int min_y, int max_y) = 0;

  // Time. Wait sleeps (a device keeps reading events and presenting meanwhile), it never spins.
  virtual int64_t Millis() = 0;
  virtual void Wait(int ms) = 0;
  virtual TimeOfDay TimeNow() = 0;

  // Speaker: one continuous tone at a time.
  virtual void ToneStart(int freq_hz) = 0;
  virtual void ToneStop() = 0;

  // Memory blocks for saved screen areas and pictures: nullptr when the heap is short.
  virtual void* AllocateBlock(std::size_t bytes) = 0;
  virtual void FreeBlock(void* block, std::size_t bytes) = 0;
};

// The device every platform service uses. Installed once by the program's entry (or a test)
// before anything is drawn; the caller keeps ownership.
void InstallDevice(Device* device);
Device& CurrentDevice();
bool HasDevice();
// Counts installations, so that a service keeping state about the device's input (the keyboard)
// starts afresh with each new device, even one that reuses an old one's address.
int DeviceInstallations();

}  // namespace platform
