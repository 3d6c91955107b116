/*
 * A microsecond counter, clock_us_, drives the rest: polls and waits move it through AdvanceUs,
 * which then hands the scheduled keys that have fallen due to the platform's key buffer. Keys and
 * pointer changes go into the platform's shared buffer and mouse model, not into fields here, and
 * tones are stamped from the same counter. The frame is borrowed between OpenDisplay and
 * CloseDisplay, and a snapshot reads it as it stands at that moment.
 */
#include "devices/headless/headless_device.h"

#include <algorithm>

#include "devices/palette_conversion.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/program_exit.h"

namespace headless {

namespace {
constexpr int64_t kUsPerMs = 1000;
constexpr int64_t kUsPerDay = 24LL * 3600 * 1'000'000;
constexpr int64_t kNoonUs = 12LL * 3600 * 1'000'000;
}  // namespace

HeadlessDevice::HeadlessDevice() : day_offset_us_(kNoonUs) {}

// An extended key takes two calls: PushKey(0) only sets the flag, then PushKey(72) pushes one
// extended key with code 72. A second 0 in a row counts as the scan code.
void HeadlessDevice::PushKey(int code) {
  code &= 0xFF;
  if (code == platform::keys::kExtended && !extended_pushed_) {
    extended_pushed_ = true;
    return;
  }
  platform::Keys().Push(platform::DosKey{extended_pushed_, static_cast<uint8_t>(code)});
  extended_pushed_ = false;
}

void HeadlessDevice::PushExtendedKey(int scan_code) {
  platform::Keys().Push(platform::DosKey{true, static_cast<uint8_t>(scan_code & 0xFF)});
}

void HeadlessDevice::PushKeyBytes(const std::vector<int>& codes, bool repeat) {
  if (codes.empty()) return;
  const bool extended = codes.size() > 1 && (codes[0] & 0xFF) == platform::keys::kExtended;
  const int code = extended ? codes[1] : codes[0];
  platform::Keys().Push(platform::DosKey{extended, static_cast<uint8_t>(code & 0xFF), repeat});
}

void HeadlessDevice::ScheduleKey(int64_t at_ms, const std::vector<int>& codes, bool repeat) {
  ScheduledKey key;
  key.at_us = at_ms * kUsPerMs;
  key.repeat = repeat;
  for (const int code : codes) {
    if (key.count < static_cast<int8_t>(key.codes.size())) key.codes[key.count++] = code;
  }
  // upper_bound finds the place behind keys with the same time, so keys set for one millisecond
  // arrive in the order they were scheduled.
  const auto later = std::upper_bound(
      scheduled_.begin(), scheduled_.end(), key.at_us,
      [](int64_t at_us, const ScheduledKey& other) { return at_us < other.at_us; });
  scheduled_.insert(later, std::move(key));
  DeliverDueKeys();
}

void HeadlessDevice::DeliverDueKeys() {
  while (!scheduled_.empty() && scheduled_.front().at_us <= clock_us_) {
    const ScheduledKey& key = scheduled_.front();
    PushKeyBytes(std::vector<int>(key.codes.begin(), key.codes.begin() + key.count), key.repeat);
    scheduled_.pop_front();
  }
}

// A scripted pointer is always inside the range (the model holds it there, as the window holds
// the real one), and every scripted press is a click of its own.
void HeadlessDevice::SetMouse(int x, int y, int buttons) {
  platform::MouseModel& mouse = platform::Mouse();
  mouse.ForgetPresses();
  mouse.MoveTo(x, y);
  // The press is recorded where the model holds the pointer, which can differ from the x and y
  // asked for.
  const platform::MouseReading at = mouse.Read();
  mouse.SetHeld(buttons, 1, at.x, at.y, Millis());
}

void HeadlessDevice::ClickMouse(int x, int y, int buttons, int clicks) {
  platform::MouseModel& mouse = platform::Mouse();
  mouse.MoveTo(x, y);
  mouse.ForgetPresses();
  const platform::MouseReading at = mouse.Read();
  // Letting go first makes the next line a fresh press even when SetMouse left buttons down.
  mouse.SetHeld(0, clicks, at.x, at.y, Millis());
  mouse.SetHeld(buttons, clicks, at.x, at.y, Millis());
  mouse.SetHeld(0, clicks, at.x, at.y, Millis());
}

void HeadlessDevice::ReleaseClick() { platform::Mouse().ForgetPresses(); }

void HeadlessDevice::SetTimeOfDay(const platform::TimeOfDay& t) {
  const int64_t wanted =
      ((static_cast<int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1'000'000 +
      static_cast<int64_t>(t.hundredths) * 10'000;
  // With the clock at 5 s, setting 00:00:02 stores -3 s, and TimeNow adds the clock back to get 2
  // s.
  day_offset_us_ = wanted - clock_us_;
}

std::vector<uint8_t> HeadlessDevice::SnapshotRgb() const {
  std::vector<uint8_t> rgb;
  if (frame_ == nullptr) return rgb;
  constexpr int kW = platform::kScreenWidth;
  rgb.resize(static_cast<size_t>(kW) * platform::kScreenHeight * 3);
  // Red goes in the lowest byte because the loop below takes the lowest byte out first; the shifts
  // make this independent of the machine's byte order.
  const devices::PaletteWords words = devices::ShownPaletteWords(*frame_, [](platform::Rgb c) {
    return uint32_t{c.r} | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16);
  });
  std::array<uint32_t, kW> row{};
  size_t out = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    devices::ConvertRow(frame_->pixels.data() + static_cast<size_t>(y) * kW, words, row.data());
    for (const uint32_t word : row) {
      rgb[out++] = static_cast<uint8_t>(word);
      rgb[out++] = static_cast<uint8_t>(word >> 8);
      rgb[out++] = static_cast<uint8_t>(word >> 16);
    }
  }
  return rgb;
}

bool HeadlessDevice::OpenDisplay(const platform::Frame* frame) {
  frame_ = frame;
  return true;
}

void HeadlessDevice::CloseDisplay() {
  ToneStop();
  frame_ = nullptr;
}

void HeadlessDevice::AdvanceUs(int64_t us) {
  // The whole step is taken before a key is delivered: a long wait pushes the keys due within it
  // in one go, at its end.
  clock_us_ += us;
  DeliverDueKeys();
}

// The virtual clock moves one slot a poll whatever the program has to do: scripts and tests see
// the same polls and times with or without idle polls.
void HeadlessDevice::InputPoll(int64_t) {
  ++input_polls_;
  AdvanceUs(platform::kPollSlotUs);
  if (input_hook_) input_hook_();
}

// Polls until a key waits; with no hook and nothing on the clock nothing could ever answer.
void HeadlessDevice::WaitForKey() {
  while (!platform::Keys().Waiting()) {
    // A hook must in the end push a key or throw, because the loop has no limit of its own.
    if (!input_hook_ && scheduled_.empty()) throw platform::ProgramExit{3};
    InputPoll(platform::kNothingDue);
  }
}

int64_t HeadlessDevice::Millis() { return clock_us_ / kUsPerMs; }

void HeadlessDevice::Wait(int ms) {
  if (ms > 0) AdvanceUs(static_cast<int64_t>(ms) * kUsPerMs);
}

platform::TimeOfDay HeadlessDevice::TimeNow() {
  // Whole days drop out: 13 hours after a noon start the sum is 25 h, which reads as 01:00.
  int64_t us = (day_offset_us_ + clock_us_) % kUsPerDay;
  if (us < 0) us += kUsPerDay;
  platform::TimeOfDay t;
  t.hundredths = static_cast<int>((us / 10'000) % 100);
  const int64_t seconds = us / 1'000'000;
  t.second = static_cast<int>(seconds % 60);
  t.minute = static_cast<int>((seconds / 60) % 60);
  t.hour = static_cast<int>(seconds / 3600);
  return t;
}

void HeadlessDevice::KeepToneLog(bool keep) {
  keep_tone_log_ = keep;
  if (!keep) tone_log_full_ = false;
  if (!keep && tones_.size() > 1) {
    const ToneRecord latest = tones_.back();
    std::vector<ToneRecord>{latest}.swap(tones_);
  }
}

void HeadlessDevice::ToneStart(int freq_hz) {
  ToneStop();
  const ToneRecord tone{Millis(), freq_hz, -1};
  // Once the limit is reached the flag stays set, so tone 1,000,001 and those after it overwrite
  // the last entry and the earlier 999,999 stay.
  if (keep_tone_log_ && tones_.size() >= kToneLogLimit) tone_log_full_ = true;
  if ((keep_tone_log_ && !tone_log_full_) || tones_.empty()) {
    tones_.push_back(tone);
  } else {
    tones_.back() = tone;
  }
}

void HeadlessDevice::ToneStop() {
  // Only an open entry is closed, so a second stop keeps the first length. A tone stopped in its
  // starting millisecond gets 0, which is distinct from the -1 of a sounding one.
  if (!tones_.empty() && tones_.back().duration_ms < 0) {
    tones_.back().duration_ms = Millis() - tones_.back().start_ms;
  }
}

}  // namespace headless
