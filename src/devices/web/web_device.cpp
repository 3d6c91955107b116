#include "devices/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>

#include "devices/colour_sets.h"
#include "devices/letterbox.h"
#include "devices/palette_conversion.h"
#include "devices/pointer_arrow.h"
#include "devices/web/web_keys.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"

// The browser side, in web_device_library.js. next_frame and wait_input return only after the
// browser has run (Asyncify unwinds the program's stack and rewinds it later).
extern "C" {
int thermo_web_open(const uint32_t* arrow_rgba, int arrow_w, int arrow_h, char* key_code,
                    int key_code_size);
void thermo_web_close();
void thermo_web_present(const uint32_t* rgba);
void thermo_web_pointer(int visible, int x, int y);
void thermo_web_next_frame(int idle_ms);
void thermo_web_wait_input(int timeout_ms);
void thermo_web_tone(int freq_hz, double at_ms, double now_ms);
void thermo_web_ended(int exit_code);
void thermo_web_describe(const char* lines);
void thermo_web_announce(const char* text, double at_ms);
}

namespace web {

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// ReadKey's wait looks again at least this often, whatever the page reports.
constexpr int kLongestInputWaitMs = 250;

// With nothing shown and no input for this long the program is waiting for the user, so its
// polls yield for two frames at a time (an input event ends the yield at once): the same polls
// in half the wake-ups. Within FramePollPacer::kMostLagUs, so the poll rate stays the same.
constexpr int64_t kIdleAfterUs = 500'000;
constexpr int kIdleYieldMs = 33;

constexpr int kArrowW = devices::kPointerArrowWidth;
constexpr int kArrowH = devices::kPointerArrowHeight;
constexpr const auto& kArrowRows = devices::kPointerArrowRows;

// One canvas pixel: R, G, B, A bytes in memory order, as ImageData holds them.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

// Compared eight bytes at a time: done before every yield, and the byte-wise memcmp of the
// WebAssembly C library made it the largest part of an idle menu's work. The shown copy b holds
// the colours it was shown in, so a switch of colour set shows again.
bool SameFrame(const platform::Frame& a, const platform::Frame& b) {
  if (devices::ShownColours(a) != b.colors) return false;
  static_assert(sizeof a.pixels % 8 == 0);
  const uint8_t* p = a.pixels.data();
  const uint8_t* q = b.pixels.data();
  for (std::size_t i = 0; i < a.pixels.size(); i += 8) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) return false;
  }
  return true;
}

// The device the page's listeners talk to: the one whose display is open.
WebDevice* g_page_device = nullptr;
// KeyboardEvent.code of the press being handed over, written by the page.
char g_key_code[32] = {};

}  // namespace

WebDevice::WebDevice()
    : shown_(std::make_unique<platform::Frame>()),
      rgba_(static_cast<size_t>(kW) * kH),
      start_ms_(emscripten_get_now()) {}

WebDevice::~WebDevice() { CloseDisplay(); }

// --- Display -------------------------------------------------------------------------------------

bool WebDevice::OpenDisplay(const platform::Frame* frame) {
  if (!page_open_) {
    std::array<uint32_t, kArrowW * kArrowH> arrow{};
    for (int y = 0; y < kArrowH; ++y) {
      for (int x = 0; x < kArrowW; ++x) {
        const char c = kArrowRows[y][x];
        arrow[y * kArrowW + x] = c == '#'   ? Rgba(0, 0, 0, 255)
                                 : c == 'o' ? Rgba(255, 255, 255, 255)
                                            : 0u;
      }
    }
    page_open_ = thermo_web_open(arrow.data(), kArrowW, kArrowH, g_key_code,
                                 static_cast<int>(sizeof g_key_code)) != 0;
    if (!page_open_) return false;
    g_page_device = this;
  }
  frame_ = frame;
  shown_valid_ = false;
  pointer_drawn_ = false;
  resumed_us_ = NowUs();
  return true;
}

void WebDevice::CloseDisplay() {
  if (!page_open_) return;
  ToneStop();
  thermo_web_close();
  page_open_ = false;
  frame_ = nullptr;
  if (g_page_device == this) g_page_device = nullptr;
}

void WebDevice::Present() {
  if (frame_ == nullptr || !page_open_) return;
  if (!shown_valid_ || !SameFrame(*frame_, *shown_)) {
    devices::ConvertFrame(*frame_,
                          devices::ShownPaletteWords(
                              *frame_, [](platform::Rgb c) { return Rgba(c.r, c.g, c.b, 255); }),
                          rgba_.data());
    thermo_web_present(rgba_.data());
    *shown_ = *frame_;
    shown_->colors = devices::ShownColours(*frame_);
    shown_valid_ = true;
    last_activity_us_ = NowUs();
  }
  const platform::MouseReading mouse = platform::Mouse().Read();
  const bool visible = platform::Mouse().Visible();
  if (visible != pointer_drawn_ ||
      (visible && (mouse.x != pointer_drawn_x_ || mouse.y != pointer_drawn_y_))) {
    thermo_web_pointer(visible ? 1 : 0, mouse.x, mouse.y);
    last_activity_us_ = NowUs();
    pointer_drawn_ = visible;
    pointer_drawn_x_ = mouse.x;
    pointer_drawn_y_ = mouse.y;
  }
  Describe();
}

void WebDevice::Describe() {
  namespace description = platform::description;
  if (!description::Recording() || description::Generation() == described_generation_) return;
  described_generation_ = description::Generation();
  std::string lines;
  for (const description::Item& item : description::Describe()) {
    lines += description::RoleName(item.role);
    lines += item.quiet ? "\t1\t" : "\t0\t";
    lines += item.text;
    lines += '\n';
  }
  if (lines == described_) return;
  described_ = std::move(lines);
  thermo_web_describe(described_.c_str());
}

void WebDevice::YieldFrame(bool may_idle) {
  Present();
  const bool idle = may_idle && NowUs() - last_activity_us_ > kIdleAfterUs;
  thermo_web_next_frame(idle ? kIdleYieldMs : 0);
  resumed_us_ = NowUs();
}

// --- Events from the page ------------------------------------------------------------------------

int WebDevice::KeyDown(const char* code, int typed, int modifiers) {
  last_activity_us_ = NowUs();
  ++input_events_;
  const KeyMeaning meaning = TranslateWebKey(code, typed, modifiers);
  // A key arriving when the buffer is full is dropped, but it was still the program's key.
  if (meaning.kind == KeyPress::kKey) platform::Keys().Push(meaning.key);
  return static_cast<int>(meaning.kind);
}

void WebDevice::MouseEvent(int x, int y, int area_w, int area_h, int buttons, int clicks) {
  last_activity_us_ = NowUs();
  ++input_events_;
  platform::MouseModel& mouse = platform::Mouse();
  platform::MouseReading at = mouse.Read();
  if (area_w > 0 && area_h > 0) {
    // The page cannot hold the pointer inside the picture or the range: a press begins where
    // the pointer really is, and the model does not count one begun outside.
    const devices::Point picture =
        devices::AreaToPicture(devices::PicturePlace{0, 0, area_w, area_h}, x, y);
    mouse.MoveTo(picture.x, picture.y);
    at.x = picture.x;
    at.y = picture.y;
  }
  mouse.SetHeld(buttons, clicks, at.x, at.y, Millis());
}

// --- Input poll and waits ------------------------------------------------------------------------

void WebDevice::InputPoll(int64_t quiet_until_ms) {
  ++input_polls_;
  // The program read the mouse before this poll: what it has not seen is what arrives now.
  const int64_t input_before = input_events_;
  // A program that has kept the browser from running for a whole frame lets it show one, even
  // when its poll slots are overdue or a key is waiting.
  if (NowUs() - resumed_us_ >= kFrameUs) {
    ++input_waits_;
    YieldFrame(true);
  }
  if (platform::Keys().Waiting()) {
    pacer_.ReturnedEarly(NowUs());
    return;
  }
  // Polls keep the desktop's slot rate: ahead of it, they yield until the next animation frame
  // (or two, once nothing has happened for a while).
  while (!pacer_.TakeSlot(NowUs())) {
    ++input_waits_;
    YieldFrame(true);
  }
  if (quiet_until_ms == platform::kPollsAreTime || input_events_ != input_before) return;
  // An idle poll that found no input: the program waits for the user (or for a time of its
  // own), so the page stops polling until an input event or that time, the frame shown first.
  for (;;) {
    const int64_t now_ms = NowUs() / 1000;
    if (now_ms >= quiet_until_ms) return;
    ++input_waits_;
    Present();
    const int64_t timeout_ms = std::min<int64_t>(kLongestInputWaitMs, quiet_until_ms - now_ms);
    thermo_web_wait_input(static_cast<int>(timeout_ms));
    resumed_us_ = NowUs();
    if (input_events_ != input_before) return;
  }
}

void WebDevice::WaitForKey() {
  while (!platform::Keys().Waiting()) {
    ++input_waits_;
    Present();
    thermo_web_wait_input(kLongestInputWaitMs);
    resumed_us_ = NowUs();
  }
}

// Waits add up on a time line of their own (frame_pacing.h), yielding a frame at a time while it
// is ahead of the clock, never the idle rule's two frames: a wait ends at a time, not at an input
// event.
void WebDevice::Wait(int ms) {
  if (ms <= 0) return;
  waits_.Add(NowUs(), static_cast<int64_t>(ms) * 1000);
  if (NowUs() - resumed_us_ >= kFrameUs) YieldFrame(false);
  while (waits_.MustYield(NowUs())) YieldFrame(false);
  waits_.Returned(NowUs());
}

// --- Time ----------------------------------------------------------------------------------------

int64_t WebDevice::NowUs() const {
  return static_cast<int64_t>((emscripten_get_now() - start_ms_) * 1000.0);
}

int64_t WebDevice::Millis() { return NowUs() / 1000; }

platform::TimeOfDay WebDevice::TimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return platform::TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<int>((ms % 1000) / 10)};
}

// --- Speaker -------------------------------------------------------------------------------------

void WebDevice::ScheduleTone(int freq_hz) {
  const int64_t now = NowUs();
  thermo_web_tone(freq_hz, static_cast<double>(waits_.Position(now)) / 1000.0,
                  static_cast<double>(now) / 1000.0);
  tone_hz_ = freq_hz;
}

void WebDevice::ToneStart(int freq_hz) { ScheduleTone(freq_hz > 0 ? freq_hz : 0); }

void WebDevice::ToneStop() {
  if (tone_hz_ != 0) ScheduleTone(0);
}

// --- Speech --------------------------------------------------------------------------------------

// The page's copy first, so that what is announced is also what the copy reads.
void WebDevice::Announce(int64_t at_ms, std::string_view text) {
  if (!page_open_) return;
  Describe();
  const std::string said(text);
  thermo_web_announce(said.c_str(), static_cast<double>(at_ms));
}

void ShowProgramEnded(int exit_code) { thermo_web_ended(exit_code); }

}  // namespace web

// --- Entry points for the page's listeners ------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE int thermo_web_key(int typed, int modifiers) {
  if (web::g_page_device == nullptr) return 0;
  web::g_key_code[sizeof web::g_key_code - 1] = '\0';
  return web::g_page_device->KeyDown(web::g_key_code, typed, modifiers);
}

EMSCRIPTEN_KEEPALIVE void thermo_web_mouse(int x, int y, int area_w, int area_h, int buttons,
                                           int clicks) {
  if (web::g_page_device != nullptr) {
    web::g_page_device->MouseEvent(x, y, area_w, area_h, buttons, clicks);
  }
}

// The page's picture size, in device pixels, for a room of area_w x area_h of them, by the
// window's rule (letterbox.h); least_multiple is the smallest whole multiple that shows at least
// 640x480 of the page's own pixels. Returns w * 32768 + h (each below 32768).
EMSCRIPTEN_KEEPALIVE int thermo_web_picture_size(int area_w, int area_h, int least_multiple) {
  constexpr int kLargest = 32767;
  const devices::PicturePlace place = devices::PlacePicture(
      std::clamp(area_w, 1, kLargest), std::clamp(area_h, 1, kLargest), least_multiple);
  return std::min(place.w, kLargest) * 32768 + std::min(place.h, kLargest);
}

// For measuring the pace from the page, and for knowing that the program has finished a page
// and waits for input.
EMSCRIPTEN_KEEPALIVE double thermo_web_input_polls() {
  return web::g_page_device != nullptr ? static_cast<double>(web::g_page_device->InputPolls())
                                       : 0.0;
}

EMSCRIPTEN_KEEPALIVE double thermo_web_input_waits() {
  return web::g_page_device != nullptr ? static_cast<double>(web::g_page_device->InputWaits())
                                       : 0.0;
}

}  // extern "C"
