#include "devices/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "devices/colour_sets.h"
#include "devices/sdl/desktop_window.h"
#include "devices/sdl/key_translation.h"
#include "devices/sdl/screen_saving.h"
#include "devices/sdl/screen_words.h"
#include "devices/sdl/session_bus.h"
#include "devices/sdl/speaker_audio.h"
#include "devices/sdl/speech.h"
#include "devices/sdl/speech_service.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/mouse.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/screen_description.h"

namespace sdl {

namespace {

// SDL falls back on drivers that draw nowhere when it finds no display; they are no screen for a
// user, unless asked for by name (SDL_VIDEODRIVER).
constexpr const char* kDriversShowingNothing[] = {"offscreen", "dummy", "evdev"};

bool ShowsNothing(const char* driver) {
  for (const char* nowhere : kDriversShowingNothing) {
    if (SDL_strcasecmp(driver, nowhere) == 0) return true;
  }
  return false;
}

bool DriverShowsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked != nullptr && SDL_strcasestr(asked, driver) != nullptr) return false;
  return ShowsNothing(driver);
}

// Where no Wayland display can be reached (no socket handed over, no runtime folder, no socket
// path), the Wayland library would only print its complaint about the runtime folder beside the
// program's own no-display message: unless the user chose the drivers, SDL tries the others,
// which draw somewhere, in its own order.
void SkipUnreachableWayland() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (std::getenv("WAYLAND_SOCKET") != nullptr || (runtime != nullptr && *runtime != '\0') ||
      (display != nullptr && display[0] == '/')) {
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || SDL_strcasecmp(driver, "wayland") == 0 || ShowsNothing(driver)) {
      continue;
    }
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// One environment variable set to another value for a while, and put back as it was.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name); old != nullptr) saved_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Starts SDL's video with two changes to the environment, both undone before any other thread
// runs:
// - The C locale. SDL sets up the keyboard's composing of characters for the locale the
//   environment names; under X, for a UTF-8 locale, the input method first reads and parses that
//   locale's compose table, half a megabyte of text: about 10 ms of every start, before the
//   window can appear. The program only takes printable ASCII characters from text input, which
//   every layout types without composing; the one difference is a dead key then Space, which
//   types a quote or an accent on some layouts and now gives the Space. SDL puts the program's
//   own locale back itself.
// - No session bus to be started (session_bus.h), where none can be found: SDL looks there for
//   services (the screen saver's, the input methods') that live on a desktop's own bus.
bool StartVideo() {
  const ScopedEnvironment c_locale("LC_ALL", "C");
  std::optional<ScopedEnvironment> no_bus;
  if (!SessionBusFindable()) no_bus.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void SetHints() {
  // The window's framebuffer is the system's own (shared memory with the X server), not a
  // texture of a 3D renderer that SDL would make for it: the picture is painted on the CPU
  // anyway, and a renderer would load a 3D library at start-up for one copy a frame. Where the
  // system has no framebuffer of its own, SDL still uses a renderer, paced by us (no vsync).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The click that brings the window forward is a click in the program too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL counts the clicks of a double click with the mouse model's time and distance, so the
  // window and the page count alike (SDL's own radius is wide enough to take two clicks on
  // neighbouring lines for one).
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(platform::kDoubleClickMs).c_str());
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(platform::kDoubleClickPx).c_str());
  SkipUnreachableWayland();
  SpeakerAudio::AskSoundServerForItsQueue();
}

// What the program must see: a key, typing, the mouse, a request to close.
bool IsUserInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
      return false;
  }
}

}  // namespace

// The idle poll's sleep on SDL's event queue.
class SdlDevice::Sleeper final : public IdleSleeper {
 public:
  explicit Sleeper(SdlDevice& device) : device_(device), input_seen_(device.input_events_) {}
  int64_t NowUs() override { return device_.NowUs(); }
  void AwaitEvent(int64_t timeout_us) override {
    if (device_.video_started_) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>((timeout_us + 999) / 1000));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(timeout_us));
    }
  }
  bool ReadInput() override {
    device_.ReadEvents();
    return device_.input_events_ != input_seen_;
  }
  int64_t NextLookUs() override { return device_.NextLookUs(); }
  void ShowChanges() override { device_.PresentIfChanged(false); }

 private:
  SdlDevice& device_;
  int64_t input_seen_;
};

SdlDevice::SdlDevice()
    : window_(std::make_unique<DesktopWindow>()),
      speaker_(std::make_unique<SpeakerAudio>()),
      speech_(std::make_unique<Speech>()),
      start_(std::chrono::steady_clock::now()) {}

SdlDevice::~SdlDevice() { ShutDown(); }

void SdlDevice::ShutDown() {
  speaker_->Close();
  window_->Close();
  if (video_started_) {
    SDL_Quit();
    video_started_ = false;
  }
  frame_ = nullptr;
}

// --- Display -------------------------------------------------------------------------------------

// Starts SDL video and opens the window (desktop_window.h).
bool SdlDevice::OpenDisplay(const platform::Frame* frame) {
  if (!window_->IsOpen()) {
    SetHints();
    if (!StartVideo()) return false;
    video_started_ = true;
    if (DriverShowsNothing()) {
      ShutDown();
      return false;
    }
    // Looking for the sound output takes a while (longest when there is none): it goes on
    // beside the window's opening and the first pictures instead of before them, and the tones
    // asked for meanwhile sound once it is open (speaker_audio.h).
    speaker_->OpenInBackground();
    // So does the connection to the speech service, and the look at the desktop's setting.
    if (speak_when_ != SpeechWhen::kNever && !speech_->Started()) {
      speech_->Start(DesktopSpeechStart(speak_when_ == SpeechWhen::kAlways));
    }
    title_ = kProgramTitle;
    titled_fingerprint_ = 0;
    if (!window_->Open(title_.c_str())) {
      ShutDown();
      return false;
    }
    // Over the picture the pointer is the program's, drawn with the frame.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
  }
  frame_ = frame;
  needs_render_ = true;
  last_check_us_ = INT64_MIN / 2;
  return true;
}

void SdlDevice::CloseDisplay() { ShutDown(); }

void SdlDevice::PresentIfChanged(bool before_blocking) {
  if (frame_ == nullptr || !window_->IsOpen()) return;
  const int64_t now = NowUs();
  if (!before_blocking && now - last_check_us_ < kDisplayIntervalUs) {
    check_pending_ = true;
    return;
  }
  check_pending_ = false;
  last_check_us_ = now;

  const platform::MouseModel& model = platform::Mouse();
  const platform::MouseReading mouse = model.Read();
  change_likely_ =
      window_->Present(*frame_, PointerState{model.Visible(), mouse.x, mouse.y}, needs_render_);
  needs_render_ = false;
  FollowScreenTitle();
}

void SdlDevice::FollowScreenTitle() {
  namespace description = platform::description;
  // Cheap while no title changed (the running gas's figures change on every redraw): a scan of
  // the recorded titles, no description composed.
  if (!description::Recording()) return;
  const uint64_t titles = description::TitlesFingerprint();
  if (titles == titled_fingerprint_) return;
  titled_fingerprint_ = titles;
  std::string title = WindowTitle(description::Describe());
  if (title == title_) return;
  title_ = std::move(title);
  window_->SetTitle(title_.c_str());
}

// --- Events --------------------------------------------------------------------------------------

void SdlDevice::ReadEvents() {
  speaker_->Tend(SpeakerAudio::Clock::now());
  if (video_started_) {
    window_->FitFrameWhenKnown();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (IsUserInput(event)) ++input_events_;
      HandleEvent(event);
    }
  }
  if (close_requested_) throw platform::ProgramExit{0};
}

void SdlDevice::MouseButton(uint8_t button, bool down, int clicks) {
  const int bit = button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
  if (bit == 0) return;
  platform::MouseModel& mouse = platform::Mouse();
  if (down) {
    // The window keeps the real pointer where the model's is (inside the range), so a press
    // begins at the model's place; the model decides whether it counts.
    const platform::MouseReading at = mouse.Read();
    mouse.Press(bit, clicks, at.x, at.y, Millis());
  } else {
    mouse.Release(bit);
  }
}

void SdlDevice::HandleEvent(const SDL_Event& event) {
  // Whatever the user did may change the picture soon: look again as soon as allowed.
  change_likely_ = true;
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_requested_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          needs_render_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      needs_render_ = true;  // the window's contents may be lost
      break;
    case SDL_KEYDOWN: {
      const KeyMeaning meaning = TranslateKeyPress(event.key.keysym.scancode, event.key.keysym.mod);
      if (meaning.kind == KeyPress::kToggleFullscreen) {
        if (event.key.repeat == 0) {
          window_->ToggleFullscreen();
          needs_render_ = true;
        }
      } else if (meaning.kind == KeyPress::kToggleColours) {
        if (event.key.repeat == 0) {
          devices::ToggleColourSet();
          needs_render_ = true;
        }
      } else if (meaning.kind == KeyPress::kReadScreen || meaning.kind == KeyPress::kRepeatSpeech ||
                 meaning.kind == KeyPress::kStopSpeech) {
        if (event.key.repeat == 0) SpeechKey(meaning.kind);
      } else if (meaning.kind == KeyPress::kSaveScreen) {
        if (event.key.repeat == 0 && frame_ != nullptr) SaveScreenFiles(*frame_);
      } else if (meaning.kind == KeyPress::kKey) {
        platform::DosKey key = meaning.key;
        key.repeat = event.key.repeat != 0;
        platform::Keys().Push(key);
      }
      // The text a key types follows its key event; it repeats when that event does.
      text_repeats_ = event.key.repeat != 0;
      break;
    }
    case SDL_KEYUP:
      text_repeats_ = false;
      break;
    case SDL_TEXTINPUT:
      PushTypedText(event.text.text, text_repeats_, platform::Keys());
      text_repeats_ = false;
      break;
    case SDL_MOUSEMOTION:
      if (warp_pending_ && event.motion.x == warp_x_ && event.motion.y == warp_y_) {
        warp_pending_ = false;  // our own warp: the model is already there
        break;
      }
      warp_pending_ = false;
      MoveMouseFromWindow(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.clicks);
      break;
    default:
      break;
  }
}

// --- Speech --------------------------------------------------------------------------------------

// What the page's live region would say: the newest words win (speech.h).
void SdlDevice::Announce(int64_t /*at_ms*/, std::string_view text) {
  if (speech_->Started()) speech_->Announce(text);
}

void SdlDevice::SpeechKey(KeyPress kind) {
  if (!speech_->Started()) return;
  switch (kind) {
    case KeyPress::kReadScreen:
      if (platform::description::Recording()) {
        speech_->Read(ScreenReading(platform::description::Describe()));
      }
      break;
    case KeyPress::kRepeatSpeech:
      speech_->Repeat();
      break;
    case KeyPress::kStopSpeech:
      speech_->Silence();
      break;
    default:
      break;
  }
}

// --- Input poll and waits ------------------------------------------------------------------------

void SdlDevice::InputPoll(int64_t quiet_until_ms) {
  // Show what the program drew since the last poll, wait for this poll's slot (poll_pacing.h),
  // sleeping, unless a key is already waiting, then take in everything that happened meanwhile.
  PresentIfChanged(false);
  if (platform::Keys().Waiting()) {
    pacer_.ReturnedEarly(NowUs());
  } else {
    SleepUntil(pacer_.NextSlot(NowUs()));
  }
  // The program read the mouse before this poll: what it has not seen is what arrives now.
  const int64_t input_before = input_events_;
  ReadEvents();
  if (quiet_until_ms == platform::kPollsAreTime || platform::Keys().Waiting() ||
      input_events_ != input_before) {
    return;
  }
  // An idle poll with a whole slot gone by without input: the program waits for the user (or
  // for a time of its own, such as a held button's repeat), so this is a sleep like ReadKey's on
  // the event queue, with the frame shown first, until input arrives or that time comes.
  PresentIfChanged(true);
  const int64_t quiet_until_us =
      quiet_until_ms >= INT64_MAX / 1000 ? INT64_MAX : std::max<int64_t>(quiet_until_ms, 0) * 1000;
  Sleeper sleeper(*this);
  SleepUntilInput(sleeper, quiet_until_us);
}

void SdlDevice::WaitForKey() {
  const platform::KeyBuffer& keys = platform::Keys();
  ReadEvents();
  if (keys.Waiting()) return;
  PresentIfChanged(true);
  // Blocked on the user: sleep until an event arrives, or until a change (a moving pointer) may
  // be shown.
  Sleeper sleeper(*this);
  while (!keys.Waiting()) {
    const int64_t now = NowUs();
    const int64_t wake = std::min(now + kLongestSleepUs, NextLookUs());
    if (wake > now) sleeper.AwaitEvent(wake - now);
    ReadEvents();
    PresentIfChanged(false);
  }
}

int64_t SdlDevice::NextLookUs() const {
  if (!check_pending_ || !change_likely_ || frame_ == nullptr || !window_->IsOpen()) {
    return INT64_MAX;
  }
  return last_check_us_ + kDisplayIntervalUs;
}

void SdlDevice::Wait(int ms) {
  if (ms <= 0) return;
  const int64_t deadline = NowUs() + static_cast<int64_t>(ms) * 1000;
  ReadEvents();
  // A tone's delay blocks the program while the user listens: what it drew is shown first.
  PresentIfChanged(ms >= kLongWaitMs || tone_on_);
  // In steps of a poll slot, reading events between them, so a long wait stays responsive.
  for (int64_t now = NowUs(); now < deadline; now = NowUs()) {
    SleepUntil(std::min(deadline, now + platform::kPollSlotUs));
    ReadEvents();
  }
}

void SdlDevice::SleepUntil(int64_t deadline_us) {
  for (;;) {
    const int64_t now = NowUs();
    if (now >= deadline_us) return;
    int64_t wake = deadline_us;
    wake = std::min(wake, NextLookUs());
    if (wake > now) std::this_thread::sleep_for(std::chrono::microseconds(wake - now));
    PresentIfChanged(false);
  }
}

// --- Mouse ---------------------------------------------------------------------------------------

void SdlDevice::MoveMouseFromWindow(int x, int y) {
  platform::MouseModel& mouse = platform::Mouse();
  const devices::Point picture = window_->WindowToPicture(x, y);
  mouse.MoveTo(picture.x, picture.y);
  // Held inside a vertical range, the system pointer is brought back to where the program reads
  // the mouse, so the two never part. Over the whole screen it may leave into the borders.
  const bool range_limited = mouse.MinY() > 0 || mouse.MaxY() < platform::kScreenHeight - 1;
  if (range_limited && mouse.Read().y != picture.y) WarpPointer();
}

void SdlDevice::WarpPointer() {
  // Only a pointer over our window is ours to move.
  if (!window_->HasMouseFocus()) return;
  const platform::MouseReading mouse = platform::Mouse().Read();
  const devices::Point at = window_->WarpToPicture(mouse.x, mouse.y);
  warp_pending_ = true;
  warp_x_ = at.x;
  warp_y_ = at.y;
}

bool SdlDevice::MouseReset() {
  WarpPointer();
  return true;
}

// --- Time ----------------------------------------------------------------------------------------

int64_t SdlDevice::NowUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

int64_t SdlDevice::Millis() { return NowUs() / 1000; }

platform::TimeOfDay SdlDevice::TimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return platform::TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<int>((ms % 1000) / 10)};
}

// --- Speaker -------------------------------------------------------------------------------------

void SdlDevice::ToneStart(int freq_hz) {
  tone_on_ = freq_hz > 0;
  speaker_->ToneStart(freq_hz);
}

void SdlDevice::ToneStop() {
  tone_on_ = false;
  speaker_->ToneStop();
}

}  // namespace sdl
