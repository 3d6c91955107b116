#include "devices/sdl/speaker_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

ToneTimeline::ToneTimeline(int sample_rate_hz)
    : wave_(sample_rate_hz), sample_rate_hz_(sample_rate_hz > 0 ? sample_rate_hz : 48000) {}

void ToneTimeline::Add(const ToneChange& change) {
  if (pending_count_ == kMostPending) {
    // No room: the oldest change takes effect now.
    freq_hz_ = pending_[first_].freq_hz;
    TakeFirst();
  }
  pending_[(first_ + pending_count_) % kMostPending] = change;
  ++pending_count_;
}

void ToneTimeline::TakeFirst() {
  last_change_at_ = pending_[first_].at;
  first_ = (first_ + 1) % kMostPending;
  --pending_count_;
}

int64_t ToneTimeline::SampleAt(Clock::time_point t) const {
  const int64_t scaled =
      std::chrono::duration_cast<std::chrono::nanoseconds>(t - origin_).count() * sample_rate_hz_;
  constexpr int64_t kSecond = 1'000'000'000;
  return scaled >= 0 ? (scaled + kSecond - 1) / kSecond : -(-scaled / kSecond);
}

ToneTimeline::Clock::time_point ToneTimeline::TimeOf(int64_t sample) const {
  return origin_ + std::chrono::nanoseconds(sample * 1'000'000'000 / sample_rate_hz_);
}

void ToneTimeline::Start(Clock::time_point now, int count) {
  started_ = true;
  position_ = 0;
  const Clock::time_point oldest = now - kLongestBacklog;
  // Normally the first buffer ends kLead before now; a backlog starts earlier, with its first
  // tone (silence before it is not waited out) or, with a tone sounding, as far back as it may.
  const auto buffer = std::chrono::nanoseconds(int64_t{count} * 1'000'000'000 / sample_rate_hz_);
  Clock::time_point start = now - kLead - buffer;
  if (freq_hz_ != 0) {
    start = std::min(start, oldest);
  } else {
    for (size_t i = 0; i < pending_count_; ++i) {
      const ToneChange& change = pending_[(first_ + i) % kMostPending];
      if (change.freq_hz > 0) {
        start = std::min(start, change.at);
        break;
      }
    }
  }
  origin_ = start;
}

void ToneTimeline::Settle(Clock::time_point now, int count) {
  if (freq_hz_ != 0) return;
  const Clock::time_point at = TimeOf(position_);
  if (at - last_change_at_ < kSettle) return;
  // How far the timeline is to move forward (skipping silence) or back (lengthening it).
  auto shift = (now - kLead) - TimeOf(position_ + count);
  if (shift > -kTolerance && shift < kTolerance) return;
  // A silence is skipped only up to the next change.
  if (pending_count_ > 0) shift = std::min(shift, pending_[first_].at - at);
  if (shift > Clock::duration::zero() && shift < kTolerance) return;
  origin_ += shift;
}

void ToneTimeline::Fill(Clock::time_point now, float* out, int count) {
  // Changes too old to be played any more (made before the output opened, or while it took a
  // long while over its first buffers) leave only the tone they left sounding.
  while (pending_count_ > 0 && pending_[first_].at < now - kLongestBacklog) {
    freq_hz_ = pending_[first_].freq_hz;
    TakeFirst();
  }
  if (!started_) {
    Start(now, count);
  } else {
    Settle(now, count);
  }
  int done = 0;
  while (done < count) {
    int until = count;
    if (pending_count_ > 0) {
      const ToneChange& change = pending_[first_];
      const int64_t sample = SampleAt(change.at);
      if (sample < position_ + done) {
        // Too late for its own sample: it is played at the next one, and the timeline moves
        // with it.
        origin_ = change.at - (TimeOf(position_ + done) - origin_);
        until = done;
      } else if (sample < position_ + count) {
        until = static_cast<int>(sample - position_);
      }
    }
    wave_.Fill(freq_hz_, out + done, until - done);
    done = until;
    if (done < count) {
      freq_hz_ = pending_[first_].freq_hz;
      TakeFirst();
    }
  }
  position_ += count;
  // Whole seconds move into the origin, so that the arithmetic stays small and exact.
  while (position_ >= sample_rate_hz_) {
    position_ -= sample_rate_hz_;
    origin_ += std::chrono::seconds(1);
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

void SpeakerAudio::AskSoundServerForItsQueue() {
  // libpulse reads it when a stream is made; a value the user set is kept.
  setenv("PULSE_LATENCY_MSEC", std::to_string(kServerQueueMs).c_str(), 0);
}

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
#if SDL_VERSION_ATLEAST(2, 24, 0)
  // The output's own rate where the audio library can tell it (a sound server can), so that the
  // server has nothing to resample: that costs it as much again as the rest of its work.
  SDL_AudioSpec preferred{};
  char* name = nullptr;
  if (SDL_GetDefaultAudioInfo(&name, &preferred, 0) == 0 && preferred.freq >= 22050 &&
      preferred.freq <= 192000) {
    wanted.freq = preferred.freq;
  }
  SDL_free(name);
#endif
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(BufferSamples(wanted.freq));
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
  // The changes asked for until now the callback plays first, in their rhythm.
  timeline_ = std::make_unique<ToneTimeline>(obtained.freq);
  clock_ = std::make_unique<OutputClock>(obtained.freq);
  open_.store(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SpeakerAudio::SetTone(int freq_hz) {
  const Clock::time_point now = Clock::now();
  freq_hz_.store(freq_hz);
  last_change_ = now;
  {
    const std::lock_guard<std::mutex> lock(changes_lock_);
    if (change_count_ == changes_.size()) {
      std::move(changes_.begin() + 1, changes_.end(), changes_.begin());
      --change_count_;
    }
    changes_[change_count_++] = ToneChange{now, freq_hz};
  }
  if (freq_hz > 0 && resting_) {
    tone_wanted_ = true;
    WakeForTone();
  }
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
  if (open_.load() && freq_hz_.load() == 0 && now - last_change_ >= kQuietBeforeResting) {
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
  const std::lock_guard<std::mutex> lock(changes_lock_);
  change_count_ = 0;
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
  open_.store(false);
  timeline_.reset();
  clock_.reset();
  runaway_.store(false);
}

void SDLCALL SpeakerAudio::FillBuffer(void* self, Uint8* stream, int len) {
  auto* speaker = static_cast<SpeakerAudio*>(self);
  const int count = len / static_cast<int>(sizeof(float));
  {
    const std::lock_guard<std::mutex> lock(speaker->changes_lock_);
    for (size_t i = 0; i < speaker->change_count_; ++i) {
      speaker->timeline_->Add(speaker->changes_[i]);
    }
    speaker->change_count_ = 0;
  }
  const Clock::time_point now = Clock::now();
  speaker->timeline_->Fill(now, reinterpret_cast<float*>(stream), count);
  if (speaker->clock_->TakeRunsAhead(count, now)) {
    speaker->runaway_.store(true, std::memory_order_relaxed);
  }
}

}  // namespace sdl
