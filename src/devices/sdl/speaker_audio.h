// The PC speaker on the desktop: a square-wave tone played through SDL audio.
//
// The program's thread notes each change of tone with its time on the program's clock; the audio
// callback places every change at its own sample on a timeline that runs a little behind the
// program (see ToneTimeline), so each tone starts, changes pitch and stops where the program
// asked, to the sample, whatever the buffer size. Buffers are therefore large (about 21 ms, 1024
// samples at 48 kHz, at the output's own rate where it tells it): the audio thread and the sound
// server wake a quarter as often as with 5 ms buffers, and each tone is due on the output about
// 23 ms after it was asked for. With no audio device everything still works, silently, and
// nothing is printed; an output that proves to be no sound card (one that never waits) is closed,
// to the same effect.
//
// Finding the output can take a tenth of a second or more (the audio library probes for sound
// cards, servers and plug-ins), so the desktop device opens it on a thread of its own while the
// window opens. The tones asked for meanwhile (the main menu's opening click comes within a few
// tens of milliseconds of start-up) are played, in the same rhythm, as soon as the output is
// open; a tone still sounding then goes on sounding.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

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

// A change of tone on the program's clock (0 Hz: silence).
struct ToneChange {
  std::chrono::steady_clock::time_point at;
  int freq_hz = 0;
};

// The speaker's timeline: turns the program's changes of tone, each with its time, into the
// samples of the buffers an output asks for. Sample n stands for a fixed time on the program's
// clock, so a change falls on its own sample inside a buffer and every tone keeps its length.
// The timeline runs a buffer and kLead behind the program: when the output asks for a buffer,
// every change the buffer covers has been made. Only where the speaker has been silent for a
// while is the timeline moved to keep that distance (a silence made shorter or longer, never a
// tone): after a backlog (the tones asked for before the output opened, played in their own
// rhythm from the first buffer on), and as the output's clock drifts from the program's. A change
// that comes too late for its sample (an output that asked for a buffer early) is played at the
// first sample still to come, and the timeline moves with it, so the tones after it keep their
// lengths too.
class ToneTimeline {
 public:
  using Clock = std::chrono::steady_clock;
  // How far behind the program the timeline's buffers end: room for an output asking early.
  static constexpr std::chrono::microseconds kLead{2000};
  // The timeline is moved only when it is off by more than this, in a silence at least
  // kSettle long.
  static constexpr std::chrono::microseconds kTolerance{1000};
  static constexpr std::chrono::milliseconds kSettle{5};
  // Changes made longer than this before the buffer that would play them are not played any
  // more.
  static constexpr std::chrono::milliseconds kLongestBacklog{500};
  static constexpr size_t kMostPending = 1024;

  explicit ToneTimeline(int sample_rate_hz);

  // The next change, no earlier than the one before. With kMostPending waiting, the oldest takes
  // effect at once.
  void Add(const ToneChange& change);
  // Fills the buffer the output asks for at `now`.
  void Fill(Clock::time_point now, float* out, int count);

 private:
  // The first sample at or after t, and the time sample n stands for.
  int64_t SampleAt(Clock::time_point t) const;
  Clock::time_point TimeOf(int64_t sample) const;
  void Start(Clock::time_point now, int count);
  // Moves a settled silence so that this buffer ends kLead before now.
  void Settle(Clock::time_point now, int count);
  void TakeFirst();

  SquareWave wave_;
  int64_t sample_rate_hz_;
  bool started_ = false;
  Clock::time_point origin_{};          // the time sample 0 stands for
  int64_t position_ = 0;                // the next sample to fill
  int freq_hz_ = 0;                     // sounding at position_
  Clock::time_point last_change_at_{};  // the clock's epoch: long ago
  std::array<ToneChange, kMostPending> pending_{};
  size_t first_ = 0;
  size_t pending_count_ = 0;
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

  // What the program asks of a PulseAudio server (or PipeWire's PulseAudio service), set in the
  // environment before any other thread runs: a queue of kServerQueueMs for the stream, unless
  // the user has set PULSE_LATENCY_MSEC. The server sizes its own work from the stream's queue:
  // given only one buffer (about 21 ms, what SDL asks for), it renders every 2.7 ms, waking its
  // two threads about 750 times a second; given 30 ms it renders every 3.8 ms and wakes the
  // program's audio thread at each 7.5 ms of room instead of each 5.3 ms, for a fifth less of a
  // core between them. The price is about 8 ms more in the server before a tone is heard (about
  // 27 ms against 18), well below what a listener notices between a key and its click.
  static constexpr int kServerQueueMs = 30;
  static void AskSoundServerForItsQueue();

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
  static constexpr std::chrono::milliseconds kLongestBacklog = ToneTimeline::kLongestBacklog;
  static constexpr std::chrono::seconds kQuietBeforeResting{3};
  // The buffer asked for: about 21 ms, 1024 samples at 48 kHz (the output may offer another).
  static constexpr int BufferSamples(int sample_rate_hz) { return sample_rate_hz * 64 / 3000; }

 private:
  // Changes not yet taken by the callback; the oldest given up when there is no room (only while
  // no output takes them).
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

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_started_ = false;
  std::atomic<int> freq_hz_{0};             // the tone asked for now
  std::atomic<bool> open_{false};           // an output is open and taking changes
  std::unique_ptr<ToneTimeline> timeline_;  // used only by the callback while the device is open
  std::unique_ptr<OutputClock> clock_;      // the same
  std::atomic<bool> runaway_{false};        // set by the callback, cleared once the output closes
  // Opening the output, or closing it; while busy_, it alone touches the members above but
  // freq_hz_ and open_.
  std::thread background_;
  std::atomic<bool> busy_{false};
  // The program thread's own.
  bool open_tried_ = false;
  bool closing_runaway_ = false;
  bool resting_ = false;      // closed after a quiet spell, to be opened by the next tone
  bool tone_wanted_ = false;  // a tone was asked for while resting
  Clock::time_point last_change_{};

  // Every change of tone, until the callback takes it.
  std::mutex changes_lock_;
  std::array<ToneChange, kMostChanges> changes_{};
  size_t change_count_ = 0;
};

}  // namespace sdl
