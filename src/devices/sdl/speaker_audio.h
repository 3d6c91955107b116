// The PC speaker on the desktop: a square-wave tone played through SDL audio.
//
// The program's thread only says which tone should sound (an atomic frequency, 0 for silence);
// the audio callback reads it at the start of every buffer and runs the generator. Buffers are
// small (256 samples at 48 kHz, about 5 ms) so the 15 ms halves of a click are heard as two
// pitches. With no audio device everything still works, silently, and nothing is printed; an
// output that proves to be no sound card (one that never waits) is closed, to the same effect.
//
// Finding the output can take a tenth of a second or more (the audio library probes for sound
// cards, servers and plug-ins), so the desktop device opens it on a thread of its own while the
// window opens. The tones asked for meanwhile (the main menu's opening click comes within a few
// tens of milliseconds of start-up) are noted with their times and played, in the same rhythm,
// as soon as the output is open; a tone still sounding then goes on sounding.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdl {

// The speaker's waveform: a square wave whose amplitude ramps over about a millisecond when a
// tone starts or stops, so switching does not click loudly. A change of frequency keeps the
// phase, so consecutive tones join without a gap or a jump.
class SquareWave {
 public:
  static constexpr float kPeak = 0.25f;
  static constexpr double kRampSeconds = 0.001;

  explicit SquareWave(int sample_rate_hz);

  // Fills count samples of the tone freq_hz (0 or less: silence, after ramping down the tone
  // that was sounding). Frequencies above half the sample rate cannot be played and are silent.
  void Fill(int freq_hz, float* out, int count);

 private:
  double sample_rate_hz_;
  double level_step_;     // amplitude change per sample while ramping
  double phase_ = 0.0;    // 0..1 through one period
  double freq_hz_ = 0.0;  // the frequency sounding (kept while ramping down)
  double level_ = 0.0;    // 0..1
};

// Tells a sound output from one that takes its buffers faster than it could play them. A sound
// card takes a buffer when it has room for one, so over time it takes sound at the pace of real
// time (its clock differs from the system's by less than 0.01 %), at most a few tenths of a
// second ahead where it fills a deep buffer first. Some outputs never wait (ALSA's null device,
// a few virtual ones): SDL's audio thread would fill buffers for them as fast as it can, a whole
// core, for sound that nobody hears.
class OutputClock {
 public:
  using Clock = std::chrono::steady_clock;
  // An output this far ahead of real time is no sound card.
  static constexpr std::chrono::milliseconds kMostAhead{1000};

  explicit OutputClock(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}

  // The output takes `samples` more at `now`; true once it has run more than kMostAhead ahead.
  bool TakeRunsAhead(int samples, Clock::time_point now);

 private:
  int64_t sample_rate_hz_;
  Clock::time_point start_{};
  int64_t samples_ = 0;  // taken since start_
};

class SpeakerAudio {
 public:
  SpeakerAudio() = default;
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;
  ~SpeakerAudio();

  // Starts SDL audio and opens the default output; false (and silence from then on) when there
  // is none.
  bool Open();
  // The same, on a thread of its own; does nothing when already opened or being opened.
  void OpenInBackground();
  // Waits for an opening or closing under way, then closes.
  void Close();
  // Waits for an opening or closing under way.
  bool IsOpen();

  using Clock = std::chrono::steady_clock;

  // Called by the program's thread as it reads events. An output that has proved to be no sound
  // card (see OutputClock) is closed for good: the speaker goes on silently, as without a sound
  // device. One that has been silent for kQuietBeforeResting is closed until the next tone
  // opens it again: an open output wakes its audio thread for every buffer, some 190 times a
  // second, while nothing sounds. Opening and closing run on a thread of their own (they can
  // take a tenth of a second); the tone that reopens the output is heard once it is open, in
  // its own rhythm, as the first tones are.
  void Tend(Clock::time_point now);

  void ToneStart(int freq_hz) { SetTone(freq_hz > 0 ? freq_hz : 0); }
  void ToneStop() { SetTone(0); }

  // Tones asked for longer than this before the output opened are not played any more.
  static constexpr std::chrono::milliseconds kLongestBacklog{500};
  static constexpr std::chrono::seconds kQuietBeforeResting{3};

 private:
  // A change of tone asked for before the output was open.
  struct ToneChange {
    Clock::time_point at;
    int freq_hz = 0;
  };
  // A stretch of the backlog as the callback plays it.
  struct Stretch {
    int freq_hz = 0;
    int samples = 0;
  };
  static constexpr size_t kMostChanges = 64;

  static void SDLCALL FillBuffer(void* self, Uint8* stream, int len);
  void AwaitBackground();
  // Runs task on the background thread, after the one running there ends.
  template <typename Task>
  void StartBackground(Task task);
  // Closes the output (CloseOutput: and the audio subsystem too).
  void CloseDevice();
  void CloseOutput();
  // Opens a resting output again when a tone is wanted and nothing else runs in the background.
  void WakeForTone();
  void SetTone(int freq_hz);
  // Turns the changes noted before `opened` into the stretches the callback plays first.
  void TakeBacklog(Clock::time_point opened, int sample_rate_hz);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_started_ = false;
  std::atomic<int> freq_hz_{0};         // written by the program, read by the callback
  std::unique_ptr<SquareWave> wave_;    // used only by the callback while the device is open
  std::unique_ptr<OutputClock> clock_;  // the same
  std::atomic<bool> runaway_{false};    // set by the callback, cleared once the output closes
  // Opening the output, or closing it; while busy_, it alone touches the members above but
  // freq_hz_.
  std::thread background_;
  std::atomic<bool> busy_{false};
  // The program thread's own.
  bool open_tried_ = false;
  bool closing_runaway_ = false;
  bool resting_ = false;      // closed after a quiet spell, to be opened by the next tone
  bool tone_wanted_ = false;  // a tone was asked for while resting
  Clock::time_point last_change_{};

  // Until live_ is set (under backlog_lock_, once the output is open), every change of tone is
  // also noted here, the oldest given up when there is no room.
  std::atomic<bool> live_{false};
  std::mutex backlog_lock_;
  std::array<ToneChange, kMostChanges> changes_{};
  size_t change_count_ = 0;
  // Filled before the output starts, then used only by the callback.
  std::vector<Stretch> backlog_;
  size_t backlog_at_ = 0;
};

}  // namespace sdl
