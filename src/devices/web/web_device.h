// The browser device: the program in a web page, built to WebAssembly with Asyncify so that its
// own blocking loops stay as they are. The browser side lives in web_device_library.js.
//
// How it does each part of the Device contract:
// - display: the frame is converted through its palette into RGBA and put on the page's canvas
//   (the page scales it, crisp and 4:3), only when its pixels or colours changed and only just
//   before the program yields, so at most once per animation frame; the pointer is drawn on a
//   second canvas over the picture (the system pointer is hidden over it);
// - input: the page's key and mouse listeners run whenever the program has yielded and hand
//   every event straight to this device: keys into the platform's key buffer (web_keys.h), the
//   mouse and touch into its mouse model, each press with where it began (perhaps outside the
//   picture or the vertical range: the page cannot hold the pointer) and the browser's click
//   count where it gives one, and the model decides what counts; input polls
//   keep the desktop's slot rate, yielding until the next animation frame when they are ahead of
//   it (frame_pacing.h), or for two frames once nothing has happened for a while; an idle poll
//   (the program has nothing of its own to do until input) that found no input sleeps until the
//   next input event or the program's own next time (a held button's repeat) instead, polling
//   no more meanwhile; WaitForKey sleeps until an input event arrives;
// - time: the browser's monotonic clock and the local time of day; waits run on a time line of
//   their own, yielding a frame at a time while they are ahead of the clock (never the idle
//   rule's two frames: a wait ends at a time, not at an input event);
// - speaker: a Web Audio square-wave oscillator, started on the first key or click (browsers
//   allow sound only then); tones are placed on the wait time line, which the audio clock plays
//   a few frames behind;
// - pointer hooks: none; there is no real pointer to warp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/platform/device.h"
#include "devices/web/frame_pacing.h"

namespace web {

class WebDevice : public platform::Device {
 public:
  WebDevice();
  ~WebDevice() override;
  WebDevice(const WebDevice&) = delete;
  WebDevice& operator=(const WebDevice&) = delete;

  // --- Events from the page (called by the listeners while the program is yielding) ---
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

 private:
  int64_t NowUs() const;
  // Shows what changed (picture, pointer) and hands control to the browser until its next
  // animation frame; when may_idle and nothing has happened for a while, for two frames or
  // until the next input event.
  void YieldFrame(bool may_idle);
  // Puts the frame on the canvas if its pixels or colours changed, and the pointer if it moved,
  // appeared or went.
  void Present();
  // Hands the screen's description to the page when it differs from the one it has: lines
  // "ROLE<tab>QUIET<tab>TEXT" in reading order, QUIET 1 for figures that change by themselves.
  void Describe();
  // Schedules the speaker's tone (0: silence) at the program's place on the wait time line.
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
  int64_t input_events_ = 0;  // key and mouse events from the page so far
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
