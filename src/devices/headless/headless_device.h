// The headless device: the test bed and the engine of thermo-script. It has a virtual clock
// (12:00:00.00 at start, advanced by every wait and by one poll slot per input poll), a key FIFO
// and a mouse that tests or a script fill, a bounded log of the tones played, memory blocks with
// an optional limit, and snapshots of the screen as the user would see it. Nothing here sleeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/platform/device.h"
#include "devices/memory_blocks.h"
#include "devices/mouse_model.h"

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
  // Called at the start of every input poll, after the clock has advanced: the script runner
  // delivers its commands here. Without a hook, a ReadKey on an empty FIFO ends the program with
  // exit code 3 (nothing could ever answer it).
  void SetInputHook(std::function<void()> hook) { input_hook_ = std::move(hook); }
  void PushKey(int code);              // one byte into the FIFO
  void PushExtendedKey(int scan_code);  // 0 then the scan code
  // A key as a person types it: its bytes go into the FIFO as soon as the virtual clock reaches
  // at_ms, whether or not the program polls or waits meanwhile. The FIFO then behaves as a
  // keyboard's buffer: a key arriving while 16 keys wait is lost. repeat marks the keyboard's
  // auto-repeat of a key held down.
  void ScheduleKey(int64_t at_ms, const std::vector<int>& codes, bool repeat);
  bool KeysScheduled() const { return !scheduled_.empty(); }
  void SetMouse(int x, int y, int buttons);
  // The button state is released right after the first mouse reading that sees it.
  void ClickMouse(int x, int y, int buttons);
  bool ClickPending() const { return click_pending_; }
  void ReleaseClick();
  void SetMousePresent(bool present) { mouse_present_ = present; }
  void SetHeapLimit(std::size_t bytes) { blocks_.SetLimit(bytes); }
  void SetTimeOfDay(const platform::TimeOfDay& time);

  // The tone log holds at most this many tones; a run that plays more while the log is kept
  // fills it (ToneLogFull), and from then on the log holds only the latest tone in its last entry.
  static constexpr std::size_t kToneLogLimit = 1'000'000;
  // Whether the log keeps every tone (at start) or only the latest one, which still tells whether
  // a tone sounds: the script runner keeps it only while a later line will write it, so a long
  // run costs no memory for tones nobody asked for.
  void KeepToneLog(bool keep);

  // --- Reading what happened ---
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  bool ToneLogFull() const { return tone_log_full_; }
  // Empties the log and gives its memory back (a long run that clears it as it goes stays flat).
  void ClearTones() {
    std::vector<ToneRecord>().swap(tones_);
    tone_log_full_ = false;
  }
  int64_t InputPolls() const { return input_polls_; }
  int64_t MouseReads() const { return mouse_reads_; }
  // Bytes in the FIFO (an extended key counts two).
  std::size_t KeysWaiting() const { return keys_.size(); }
  const platform::MouseModel& Mouse() const { return mouse_; }
  const platform::MemoryBlocks& Blocks() const { return blocks_; }
  bool DisplayOpen() const { return frame_ != nullptr; }
  // The screen in displayed colours, 640x480x3 bytes; an empty vector before the display opens.
  std::vector<uint8_t> SnapshotRgb() const;
  // Write SnapshotRgb as an RGB PNG, and the tone log as "start_ms frequency_hz duration_ms"
  // lines; false (with a reason) when the file cannot be written. The file is replaced only once
  // it is complete, so a failure leaves what was there (see atomic_file.h).
  bool WriteSnapshotPng(const std::string& path, std::string* error) const;
  bool WriteToneLog(const std::string& path, std::string* error) const;
  std::string TonesText() const;

  // --- Device ---
  bool OpenDisplay(const platform::Frame* frame) override;
  void CloseDisplay() override;
  void InputPoll() override;
  bool KeyWaiting() override;
  int TakeKey() override;
  void WaitForKey() override;
  bool MouseReset(int* buttons) override;
  void MouseShow() override;
  void MouseHide() override;
  platform::MouseReading MouseRead() override;
  void MouseSetPosition(int x, int y) override;
  void MouseSetYRange(int min_y, int max_y) override;
  int64_t Millis() override;
  void Wait(int ms) override;
  platform::TimeOfDay TimeNow() override;
  void ToneStart(int freq_hz) override;
  void ToneStop() override;
  void* AllocateBlock(std::size_t bytes) override;
  void FreeBlock(void* block, std::size_t bytes) override;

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
  int KeysInBuffer() const;

  const platform::Frame* frame_ = nullptr;
  std::function<void()> input_hook_;
  std::deque<int> keys_;  // code bytes, keys::kRepeatFlag on the first byte of a repeat
  std::deque<ScheduledKey> scheduled_;  // in order of time
  platform::MouseModel mouse_;
  bool mouse_present_ = true;
  bool click_pending_ = false;
  platform::MemoryBlocks blocks_;
  int64_t clock_us_ = 0;          // virtual time since start
  int64_t day_offset_us_ = 0;     // time of day at clock 0
  int64_t input_polls_ = 0;
  int64_t mouse_reads_ = 0;
  std::vector<ToneRecord> tones_;
  bool keep_tone_log_ = true;
  bool tone_log_full_ = false;
};

}  // namespace headless
