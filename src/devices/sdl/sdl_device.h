// The desktop device: the program in an SDL window with speaker sound, mouse and keyboard.
//
// How it does each part of the Device contract:
// - display: an SDL window, painted when the frame changed, the pointer drawn over it;
// - input: SDL's whole event queue read at every poll and wait; polls paced (poll_pacing.h);
// - time: a steady clock; waits sleep while reading events; the local time of day;
// - speaker: a square wave through SDL audio, silent without an output (speaker_audio.h);
// - pointer hooks: WarpPointer moves the system pointer;
// - speech: each announcement (Device::Announce) said through speech-dispatcher on a thread of
//   its own (speech.h), when asked for.
//
// The window's title follows the screen's title (screen_words.h) while the screen's description
// is recorded.
//
// Constructing the device opens nothing; SDL types stay inside this folder. No renderer is made:
// the picture is painted into the window's own surface (desktop_window.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "devices/key_meaning.h"
#include "devices/sdl/poll_pacing.h"
#include "ui/platform/device.h"

union SDL_Event;

namespace sdl {

class DesktopWindow;
class SpeakerAudio;
class Speech;

// When the window speaks: never, when the desktop's screen reader is on, or always (--speak).
enum class SpeechWhen { kNever, kScreenReaderOn, kAlways };

class SdlDevice : public platform::Device {
 public:
  SdlDevice();
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // Before OpenDisplay: whether the window speaks (from then on it only needs the screen's
  // description to be recorded, screen_description.h).
  void SpeakWhen(SpeechWhen when) { speak_when_ = when; }

  bool OpenDisplay(const platform::Frame* frame) override;
  void CloseDisplay() override;
  void InputPoll(int64_t quiet_until_ms) override;
  void WaitForKey() override;
  int64_t Millis() override;
  void Wait(int ms) override;
  platform::TimeOfDay TimeNow() override;
  void ToneStart(int freq_hz) override;
  void ToneStop() override;
  bool MouseReset() override;
  void WarpPointer() override;
  void Announce(int64_t at_ms, std::string_view text) override;

 private:
  int64_t NowUs() const;
  // Reads every waiting event: keys into the platform's key buffer (key_translation.h), the
  // pointer and buttons into its mouse model. Then ends the program (exit code 0) if the window
  // was asked to close: the request is latched, so every poll and wait from then on ends it.
  void ReadEvents();
  void HandleEvent(const SDL_Event& event);
  // A button's press or release as SDL reports it (clicks: SDL's count, 2 for a double
  // click's second press).
  void MouseButton(uint8_t button, bool down, int clicks);
  void MoveMouseFromWindow(int x, int y);
  // Shows the frame when its pixels or colours (or the pointer, or the window) changed, with the
  // pointer drawn over it. Unless the program is about to block, this looks for changes at most
  // once per display interval; called from the input polls and the waits.
  void PresentIfChanged(bool before_blocking);
  // Sleeps until deadline_us, showing changes when the display interval allows meanwhile.
  void SleepUntil(int64_t deadline_us);
  // When a look for changes put off by the display interval is worth waking for (INT64_MAX:
  // none is).
  int64_t NextLookUs() const;
  class Sleeper;
  void ShutDown();
  // The window's title from the screen's, when the description has changed.
  void FollowScreenTitle();
  // A speech key (F5 reads the screen, F6 repeats, F7 stops).
  void SpeechKey(devices::KeyPress kind);

  const platform::Frame* frame_ = nullptr;  // set by OpenDisplay, owned by the graphics layer
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<SpeakerAudio> speaker_;
  std::unique_ptr<Speech> speech_;
  SpeechWhen speak_when_ = SpeechWhen::kNever;
  uint64_t titled_fingerprint_ = 0;  // the titles (TitlesFingerprint) the window's title is from
  std::string title_;                // the window's title as set
  bool video_started_ = false;

  bool text_repeats_ = false;     // the text input to come is a held key's auto-repeat
  bool warp_pending_ = false;     // a warp's own motion event is still to come
  int warp_x_ = 0, warp_y_ = 0;   // window point of that warp
  bool close_requested_ = false;  // latched: every poll and wait from now on ends the program
  int64_t input_events_ = 0;      // events of the user's (keys, typing, mouse) read so far
  bool tone_on_ = false;          // a tone sounds: a wait now is a tone's delay

  PollPacer pacer_;
  // Last look for changes (or present).
  int64_t last_check_us_ = INT64_MIN / 2;
  // A look for changes was put off by the display interval.
  bool check_pending_ = false;
  // Input arrived or the last look found a change (an animation runs): a put-off look is worth
  // waking up for. Otherwise it waits for the next poll, which on an idle screen comes with the
  // next input or the sleep's safeguard look (kLongestSleepUs).
  bool change_likely_ = true;
  // Just opened, or exposed, resized, restored or reset: paint and send everything even if
  // nothing changed.
  bool needs_render_ = true;

  std::chrono::steady_clock::time_point start_;
};

}  // namespace sdl
