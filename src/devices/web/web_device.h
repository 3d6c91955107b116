// The browser device: the program in a web page, built to WebAssembly with Asyncify so that its
// own blocking loops stay as they are. The browser side lives in web_device_library.js.
//
// How it does each part of the Device contract:
// - display: the page's canvas, given the frame when it changed, the pointer on a canvas over it;
// - input: the page's listeners hand over events as they come, with the browser's click
//   count; polls paced (frame_pacing.h);
// - time: the browser's monotonic clock; waits on a time line of their own; the local time of day;
// - speaker: a Web Audio square wave, from the first key or click on;
// - pointer hooks: none; there is no real pointer to warp;
// - speech: each announcement to the page's live region (Module.onAnnounce).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/web/frame_pacing.h"
#include "ui/platform/device.h"

namespace web {

class WebDevice : public platform::Device {
 public:
  WebDevice();
  ~WebDevice() override;
  WebDevice(const WebDevice&) = delete;
  WebDevice& operator=(const WebDevice&) = delete;

  // --- Events from the page (called by the listeners while the program is yielding) ---
  // Every event comes straight here: keys into the platform's key buffer (web_keys.h), the mouse
  // and touch into its mouse model (which presses count: press_filter.h).
  // Returns what the press meant (a KeyPress value), so the page knows whether to keep the
  // key from the browser.
  int KeyDown(const char* code, int typed, int modifiers);
  // A mouse or touch position in canvas units, with the canvas's size in the same units (0 when
  // the event says nothing of the position), the buttons held (bit 0 left, bit 1 right) and the
  // browser's click count for a press (0 where it gives none).
  void MouseEvent(int x, int y, int area_w, int area_h, int buttons, int clicks);

  int64_t InputPolls() const { return input_polls_; }
  // Yields of input polls and of ReadKey's wait: the program had nothing left to do but wait for
  // the user.
  int64_t InputWaits() const { return input_waits_; }

  // --- Device ---
  bool OpenDisplay(const platform::Frame* frame) override;
  void CloseDisplay() override;
  void InputPoll(int64_t quiet_until_ms) override;
  void WaitForKey() override;
  int64_t Millis() override;
  void Wait(int ms) override;
  platform::TimeOfDay TimeNow() override;
  void ToneStart(int freq_hz) override;
  void ToneStop() override;
  void Announce(int64_t at_ms, std::string_view text) override;

 private:
  int64_t NowUs() const;
  // Shows what changed (picture, pointer) and hands control to the browser until its next
  // animation frame; when may_idle and nothing has happened for a while, for two frames or
  // until the next input event.
  void YieldFrame(bool may_idle);
  // Puts the frame on the canvas if its pixels or colours changed, converted through its palette
  // into RGBA (the page scales it, crisp and 4:3), and the pointer if it moved, appeared or went;
  // the pointer is drawn on a second canvas over the picture, the system pointer hidden over it.
  // Called only just before the program yields, so at most once per animation frame.
  void Present();
  // Hands the screen's description to the page when it differs from the one it has: lines
  // "ROLE<tab>QUIET<tab>TEXT" in reading order, QUIET 1 for figures that change by themselves.
  void Describe();
  // Schedules the speaker's tone (0: silence) at the program's place on the wait time line,
  // which the audio clock plays a few frames behind. The page's square-wave oscillator starts on
  // the first key or click: browsers allow sound only then.
  void ScheduleTone(int freq_hz);

  const platform::Frame* frame_ = nullptr;  // set by OpenDisplay, owned by the graphics layer
  std::unique_ptr<platform::Frame> shown_;  // the frame as last put on the canvas
  bool shown_valid_ = false;
  std::vector<uint32_t> rgba_;  // the canvas's pixels, R G B A bytes in memory order
  bool page_open_ = false;

  bool pointer_drawn_ = false;
  int pointer_drawn_x_ = 0, pointer_drawn_y_ = 0;

  FramePollPacer pacer_;
  WaitTimeline waits_;
  int64_t resumed_us_ = 0;        // when the program last got control back from the browser
  int64_t last_activity_us_ = 0;  // last input event, or last change shown
  int64_t input_events_ = 0;      // key and mouse events from the page so far
  int64_t input_polls_ = 0;
  int64_t input_waits_ = 0;
  int tone_hz_ = 0;  // the tone last scheduled (0: silence)
  uint64_t described_generation_ = 0;
  std::string described_;  // the description the page has

  double start_ms_ = 0;
};

// Replaces the picture with the page's closing line and its way to start again.
void ShowProgramEnded(int exit_code);

}  // namespace web
