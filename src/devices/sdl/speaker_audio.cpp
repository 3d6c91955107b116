#include "devices/sdl/speaker_audio.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace sdl {

namespace {

#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// The ALSA library reports a missing sound card or device on standard error, about eight lines
// of it, through a handler of its own; SDL tells us the same by failing, and the program then
// runs silently. SDL loads the library itself at run time, so the program does not link it
// either: the handler is replaced in the same loaded library, which stays loaded from then on.
void QuietAudioLibraries() {
#if defined(__linux__)
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(&IgnoreAlsaError);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace

SquareWave::SquareWave(int sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz > 0 ? sample_rate_hz : 48000),
      level_step_(1.0 / std::max(1.0, sample_rate_hz_ * kRampSeconds)) {}

void SquareWave::Fill(int freq_hz, float* out, int count) {
  const bool playable = freq_hz > 0 && freq_hz < sample_rate_hz_ / 2;
  if (playable) {
    // A tone starting from silence begins at the start of a period.
    if (level_ == 0.0) phase_ = 0.0;
    freq_hz_ = freq_hz;
  }
  const double target = playable ? 1.0 : 0.0;
  if (level_ == 0.0 && target == 0.0) {
    std::fill(out, out + count, 0.0f);
    return;
  }
  const double phase_step = freq_hz_ / sample_rate_hz_;
  for (int i = 0; i < count; ++i) {
    if (level_ < target) {
      level_ = std::min(target, level_ + level_step_);
    } else if (level_ > target) {
      level_ = std::max(target, level_ - level_step_);
    }
    const float sign = phase_ < 0.5 ? 1.0f : -1.0f;
    out[i] = sign * kPeak * static_cast<float>(level_);
    phase_ += phase_step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

bool OutputClock::TakeRunsAhead(int samples, Clock::time_point now) {
  using std::chrono::microseconds;
  if (samples_ == 0) start_ = now;
  samples_ += samples;
  const auto taken = microseconds(samples_ * 1'000'000 / sample_rate_hz_);
  const auto elapsed = std::chrono::duration_cast<microseconds>(now - start_);
  // An output that fell behind (held up, or suspended with the machine) counts from now on.
  if (taken < elapsed) start_ = now - taken;
  return taken > elapsed + kMostAhead;
}

SpeakerAudio::~SpeakerAudio() { Close(); }

void SpeakerAudio::OpenInBackground() {
  if (open_tried_ || busy_.load() || device_ != 0) return;
  open_tried_ = true;
  last_change_ = Clock::now();
  StartBackground([this] { Open(); });
}

void SpeakerAudio::AwaitBackground() {
  if (background_.joinable()) background_.join();
}

template <typename Task>
void SpeakerAudio::StartBackground(Task task) {
  AwaitBackground();
  busy_.store(true);
  background_ = std::thread([this, task] {
    task();
    // SDL keeps per-thread data (its error message, at least) for every thread that calls it,
    // and frees it by itself only on the threads it started: this one's would be left behind
    // once for every opening or closing of the output.
    SDL_TLSCleanup();
    busy_.store(false);
  });
}

bool SpeakerAudio::IsOpen() {
  AwaitBackground();
  return device_ != 0;
}

bool SpeakerAudio::Open() {
  if (device_ != 0) return true;
  if (!subsystem_started_) {
    QuietAudioLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_started_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 256;
  wanted.callback = &SpeakerAudio::FillBuffer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Format and channel count are converted by SDL if the output differs; the rate and buffer
  // size are taken as the output offers them.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
    return false;
  }
  wave_ = std::make_unique<SquareWave>(obtained.freq);
  clock_ = std::make_unique<OutputClock>(obtained.freq);
  {
    // From here on the callback follows the tone itself; what was asked for until now it plays
    // first.
    const std::lock_guard<std::mutex> lock(backlog_lock_);
    TakeBacklog(Clock::now(), obtained.freq);
    live_.store(true);
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SpeakerAudio::SetTone(int freq_hz) {
  freq_hz_.store(freq_hz);
  last_change_ = Clock::now();
  if (freq_hz > 0 && resting_) {
    tone_wanted_ = true;
    WakeForTone();
  }
  if (live_.load()) return;
  const std::lock_guard<std::mutex> lock(backlog_lock_);
  if (live_.load()) return;
  if (change_count_ == changes_.size()) {
    std::move(changes_.begin() + 1, changes_.end(), changes_.begin());
    --change_count_;
  }
  changes_[change_count_++] = ToneChange{Clock::now(), freq_hz};
}

void SpeakerAudio::TakeBacklog(Clock::time_point opened, int sample_rate_hz) {
  backlog_.clear();
  backlog_at_ = 0;
  const Clock::time_point oldest = opened - kLongestBacklog;
  for (size_t i = 0; i < change_count_; ++i) {
    const ToneChange& change = changes_[i];
    const Clock::time_point end = i + 1 < change_count_ ? changes_[i + 1].at : opened;
    const Clock::time_point start = std::max(change.at, oldest);
    if (end <= start) continue;
    // Silence before the first tone is not waited out.
    if (change.freq_hz == 0 && backlog_.empty()) continue;
    const auto samples =
        std::chrono::duration_cast<std::chrono::microseconds>(end - start).count() *
        sample_rate_hz / 1'000'000;
    if (samples > 0) backlog_.push_back(Stretch{change.freq_hz, static_cast<int>(samples)});
  }
  // Nor is silence after the last one.
  while (!backlog_.empty() && backlog_.back().freq_hz == 0) backlog_.pop_back();
  change_count_ = 0;
}

void SpeakerAudio::Tend(Clock::time_point now) {
  if (busy_.load() || closing_runaway_) return;
  if (runaway_.load(std::memory_order_relaxed)) {
    closing_runaway_ = true;
    resting_ = false;
    StartBackground([this] { CloseOutput(); });
    return;
  }
  if (resting_) {
    WakeForTone();
    return;
  }
  if (live_.load() && freq_hz_.load() == 0 && now - last_change_ >= kQuietBeforeResting) {
    resting_ = true;
    tone_wanted_ = false;
    StartBackground([this] { CloseDevice(); });
  }
}

void SpeakerAudio::WakeForTone() {
  if (!tone_wanted_ || busy_.load()) return;
  resting_ = false;
  tone_wanted_ = false;
  StartBackground([this] { Open(); });
}

void SpeakerAudio::Close() {
  AwaitBackground();
  open_tried_ = false;
  closing_runaway_ = false;
  resting_ = false;
  tone_wanted_ = false;
  freq_hz_.store(0);
  CloseOutput();
}

void SpeakerAudio::CloseOutput() {
  CloseDevice();
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
}

void SpeakerAudio::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
  }
  wave_.reset();
  clock_.reset();
  runaway_.store(false);
  {
    const std::lock_guard<std::mutex> lock(backlog_lock_);
    live_.store(false);
    change_count_ = 0;
    backlog_.clear();
    backlog_at_ = 0;
  }
}

void SDLCALL SpeakerAudio::FillBuffer(void* self, Uint8* stream, int len) {
  auto* speaker = static_cast<SpeakerAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  int count = len / static_cast<int>(sizeof(float));
  // The tones asked for before the output was open, then the tone asked for now.
  while (count > 0 && speaker->backlog_at_ < speaker->backlog_.size()) {
    Stretch& stretch = speaker->backlog_[speaker->backlog_at_];
    const int n = std::min(count, stretch.samples);
    speaker->wave_->Fill(stretch.freq_hz, out, n);
    out += n;
    count -= n;
    stretch.samples -= n;
    if (stretch.samples == 0) ++speaker->backlog_at_;
  }
  if (count > 0) speaker->wave_->Fill(speaker->freq_hz_.load(), out, count);
  if (speaker->clock_->TakeRunsAhead(len / static_cast<int>(sizeof(float)), Clock::now())) {
    speaker->runaway_.store(true, std::memory_order_relaxed);
  }
}

}  // namespace sdl
