// The headless device: the test bed and the engine of thermo-script. Nothing here sleeps, and a
// run is exactly repeatable.
//
// How it does each part of the Device contract:
// - display: the frame kept, never shown; snapshots in the colours shown, without the pointer;
// - input: the input hook and keys on the clock, at polls and waits; idle polls are no different;
// - time: a virtual clock from 12:00:00.00, moved by every wait and one poll slot a poll;
// - speaker: a bounded log of the tones played;
// - pointer hooks: MouseReset says a mouse is there unless told otherwise; no pointer to warp;
// - speech: a log of the announcements, kept while someone will read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/announcements.h"
#include "ui/platform/device.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/mouse.h"

namespace headless {

struct ToneRecord {
  int64_t start_ms = 0;
  int freq_hz = 0;
  int64_t duration_ms = 0;  // -1 while the tone is still sounding
};

class HeadlessDevice : public platform::Device {
 public:
  HeadlessDevice();

  // --- Driving the device (tests and the script runner) ---
  // Called at the start of every input poll, after the clock has advanced by one poll slot:
  // tests and the script runner push keys into the platform's key buffer and set its mouse model
  // here. Without a hook, a ReadKey on an empty buffer with nothing on the clock ends the program
  // with exit code 3 (nothing could ever answer it).
  void SetInputHook(std::function<void()> hook) { input_hook_ = std::move(hook); }
  // Keys into the platform's key buffer (key_buffer.h), which holds 16 and drops a key arriving
  // when it is full. PushKey takes one code byte: a 0 waits for the scan code pushed next.
  void PushKey(int code);
  void PushExtendedKey(int scan_code);
  // One key by its bytes (two for an extended key), repeat marking the keyboard's auto-repeat.
  void PushKeyBytes(const std::vector<int>& codes, bool repeat);
  // A key as a person types it: it goes into the buffer as soon as the virtual clock reaches
  // at_ms, whether or not the program polls or waits meanwhile.
  void ScheduleKey(int64_t at_ms, const std::vector<int>& codes, bool repeat);
  bool KeysScheduled() const { return !scheduled_.empty(); }
  // The mouse model's place and buttons held from now on.
  void SetMouse(int x, int y, int buttons);
  // A click: the buttons are seen by the first mouse reading, and by none after it. clicks is
  // its place in a quick run of clicks, as a window system counts it (a script's clicks are
  // each a click of their own).
  void ClickMouse(int x, int y, int buttons, int clicks = 1);
  // The click's buttons go unseen if no reading has taken them by now.
  void ReleaseClick();
  void SetMousePresent(bool present) { mouse_present_ = present; }
  void SetHeapLimit(std::size_t bytes) { platform::Blocks().SetLimit(bytes); }
  void SetTimeOfDay(const platform::TimeOfDay& time);

  // The tone log holds at most this many tones; a run that plays more while the log is kept
  // fills it (ToneLogFull), and from then on the log holds only the latest tone in its last entry.
  static constexpr std::size_t kToneLogLimit = 1'000'000;
  // Whether the log keeps every tone (at start) or only the latest one, which still tells whether
  // a tone sounds: the script runner keeps it only while a later line will write it, so a long
  // run costs no memory for tones nobody asked for.
  void KeepToneLog(bool keep);

  // Whether the speech log keeps the announcements (at start it does): the script runner keeps
  // it only when a line will write it.
  void KeepSpeechLog(bool keep) {
    keep_speech_log_ = keep;
    if (!keep) std::vector<platform::announcements::Announcement>().swap(announcements_);
  }

  // --- Reading what happened ---
  // Every announcement the program made while the log was kept, in order.
  const std::vector<platform::announcements::Announcement>& Announcements() const {
    return announcements_;
  }
  void ClearAnnouncements() {
    std::vector<platform::announcements::Announcement>().swap(announcements_);
  }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  bool ToneLogFull() const { return tone_log_full_; }
  // Empties the log and gives its memory back (a long run that clears it as it goes stays flat).
  void ClearTones() {
    std::vector<ToneRecord>().swap(tones_);
    tone_log_full_ = false;
  }
  int64_t InputPolls() const { return input_polls_; }
  // The platform's services as the program left them (the device keeps none of its own).
  int64_t MouseReads() const { return platform::Mouse().Reads(); }
  const platform::MouseModel& Mouse() const { return platform::Mouse(); }
  const platform::MemoryBlocks& Blocks() const { return platform::Blocks(); }
  bool DisplayOpen() const { return frame_ != nullptr; }
  // The screen in displayed colours, 640x480x3 bytes, converted like every device's picture
  // (palette_conversion.h), without the pointer; an empty vector before the display opens.
  std::vector<uint8_t> SnapshotRgb() const;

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
  bool MouseReset() override { return mouse_present_; }
  void Announce(int64_t at_ms, std::string_view text) override {
    if (keep_speech_log_) announcements_.push_back({at_ms, std::string(text)});
  }

 private:
  // Held by value: a paced `type` line puts every one of its keys on the clock at once.
  struct ScheduledKey {
    int64_t at_us = 0;
    std::array<int, 2> codes{};  // the key's bytes (two for an extended key)
    int8_t count = 0;
    bool repeat = false;
  };
  void AdvanceUs(int64_t us);
  void DeliverDueKeys();

  const platform::Frame* frame_ = nullptr;
  std::function<void()> input_hook_;
  std::deque<ScheduledKey> scheduled_;  // in order of time
  bool extended_pushed_ = false;        // PushKey had the 0 of an extended key
  bool mouse_present_ = true;
  int64_t clock_us_ = 0;       // virtual time since start
  int64_t day_offset_us_ = 0;  // time of day at clock 0
  int64_t input_polls_ = 0;
  std::vector<ToneRecord> tones_;
  bool keep_tone_log_ = true;
  bool tone_log_full_ = false;
  std::vector<platform::announcements::Announcement> announcements_;
  bool keep_speech_log_ = true;
};

}  // namespace headless
