// The desktop speaker's waveform, generated in pieces as the audio callback does; its timeline,
// which puts each tone on its own samples in the buffers a (simulated) output asks for; outputs
// told from those that are no sound card; and the speaker itself, through SDL's disk output and
// through ALSA's null device.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/sdl/speaker_audio.h"

namespace sdl {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
constexpr int kRampSamples = kRate / 1000;  // about one millisecond

// Plays freq_hz for the given number of samples, buffer by buffer.
void Play(SquareWave& wave, int freq_hz, int samples, std::vector<float>& out) {
  std::vector<float> buffer(kBuffer);
  for (int done = 0; done < samples; done += kBuffer) {
    wave.Fill(freq_hz, buffer.data(), kBuffer);
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
}

// Upward sign changes in [from, to): one per period.
int Periods(const std::vector<float>& s, size_t from, size_t to) {
  int periods = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0.0f && s[i] > 0.0f) ++periods;
  }
  return periods;
}

TEST(SdlSquareWave, PlaysTheAskedFrequency) {
  for (int freq : {50, 440, 1000, 2500, 7000}) {
    SquareWave wave(kRate);
    std::vector<float> s;
    Play(wave, freq, kRate, s);  // one second
    EXPECT_NEAR(Periods(s, 0, kRate), freq, 1) << freq << " Hz";
  }
}

TEST(SdlSquareWave, HalvesOfFifteenMillisecondsKeepTheirOwnPitch) {
  // A click tone: two pitches, 15 ms each, with no gap and no dip in loudness between them.
  SquareWave wave(kRate);
  std::vector<float> s;
  const int half = kRate * 15 / 1000;  // 720 samples, not a whole number of buffers
  std::vector<float> buffer(half);
  wave.Fill(2000, buffer.data(), half);
  s.insert(s.end(), buffer.begin(), buffer.end());
  wave.Fill(4000, buffer.data(), half);
  s.insert(s.end(), buffer.begin(), buffer.end());
  EXPECT_NEAR(Periods(s, 0, half), 30, 1);
  EXPECT_NEAR(Periods(s, half, 2 * half), 60, 1);
  for (int i = kRampSamples; i < 2 * half; ++i) {
    ASSERT_FLOAT_EQ(std::fabs(s[i]), SquareWave::kPeak) << "sample " << i;
  }
}

TEST(SdlSquareWave, RampsUpAndDownOverAboutAMillisecond) {
  SquareWave wave(kRate);
  std::vector<float> s;
  Play(wave, 440, kBuffer * 4, s);
  const size_t stop = s.size();
  Play(wave, 0, kBuffer * 2, s);
  // Rising: never above a straight ramp, full from one millisecond on.
  for (int i = 0; i < kRampSamples; ++i) {
    EXPECT_LE(std::fabs(s[i]), SquareWave::kPeak * (i + 1) / kRampSamples + 1e-6f) << i;
  }
  EXPECT_FLOAT_EQ(std::fabs(s[kRampSamples]), SquareWave::kPeak);
  EXPECT_LT(std::fabs(s[0]), SquareWave::kPeak * 0.1f);
  // Falling: gradual, then silent for good.
  for (int i = 0; i < kRampSamples; ++i) {
    EXPECT_LE(std::fabs(s[stop + i]), SquareWave::kPeak * (kRampSamples - i) / kRampSamples + 1e-6f)
        << i;
  }
  EXPECT_GT(std::fabs(s[stop]), SquareWave::kPeak * 0.9f);
  for (size_t i = stop + kRampSamples + 1; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f) << i;
}

TEST(SdlSquareWave, SilentForNoToneAndForFrequenciesItCannotPlay) {
  for (int freq : {0, -5, kRate / 2, 30000}) {
    SquareWave wave(kRate);
    std::vector<float> s;
    Play(wave, freq, kBuffer * 2, s);
    for (float v : s) ASSERT_EQ(v, 0.0f) << freq << " Hz";
  }
}

// --- The timeline ---------------------------------------------------------------------------

// An output that asks for buffers of kOutputBuffer samples at its own pace, with the program's
// changes of tone made at their times in between: each buffer gets every change made up to the
// moment it is asked for. The output's clock: sample n is due n / rate after the first buffer was
// asked for (what the output then adds before it is heard, a buffer or two of its own, is the same
// for any way of filling buffers).
struct Output {
  static constexpr int kOutputBuffer = 1024;
  double pace = 1.0;     // buffers asked for against real time
  double jitter_ms = 0;  // each request this much early or late, alternately
};

struct Played {
  std::vector<float> samples;
  std::chrono::steady_clock::time_point first_request;
};

using TimePoint = std::chrono::steady_clock::time_point;
using Changes = std::vector<ToneChange>;

TimePoint At(double ms) {
  return TimePoint{} + std::chrono::hours(1) +
         std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::duration<double, std::milli>(ms));
}

Played PlayThrough(const Output& output, const Changes& changes, double first_request_ms,
                   double until_ms) {
  ToneTimeline timeline(kRate);
  Played played;
  played.first_request = At(first_request_ms);
  std::vector<float> buffer(Output::kOutputBuffer);
  size_t next = 0;
  for (int k = 0;; ++k) {
    const double ms = first_request_ms + k * 1000.0 * Output::kOutputBuffer / kRate / output.pace +
                      (k % 2 == 0 ? -output.jitter_ms : output.jitter_ms);
    if (ms > until_ms) break;
    for (; next < changes.size() && changes[next].at <= At(ms); ++next) timeline.Add(changes[next]);
    timeline.Fill(At(ms), buffer.data(), Output::kOutputBuffer);
    played.samples.insert(played.samples.end(), buffer.begin(), buffer.end());
  }
  return played;
}

// The samples a tone list should give from sample `from` on: the same waveform, generated in
// one piece.
std::vector<float> Expected(const std::vector<std::pair<int, int>>& tones, size_t from,
                            size_t size) {
  SquareWave wave(kRate);
  std::vector<float> s(from, 0.0f);
  for (const auto& [freq, samples] : tones) {
    std::vector<float> part(samples);
    wave.Fill(freq, part.data(), samples);
    s.insert(s.end(), part.begin(), part.end());
  }
  std::vector<float> rest(size > s.size() ? size - s.size() : 0);
  wave.Fill(0, rest.data(), static_cast<int>(rest.size()));
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

size_t FirstSound(const std::vector<float>& s, size_t from) {
  while (from < s.size() && s[from] == 0.0f) ++from;
  return from;
}

// Tones as the program plays them (Sound, Delay, NoSound), from program time at_ms on, and the
// tone list they should give on the timeline.
struct Tune {
  Changes changes;
  std::vector<std::pair<int, int>> tones;  // (frequency, samples)
};

Tune MakeTune(double at_ms, const std::vector<std::pair<int, double>>& notes) {
  Tune tune;
  double ms = at_ms;
  for (const auto& [freq, length_ms] : notes) {
    tune.changes.push_back(ToneChange{At(ms), freq});
    ms += length_ms;
    tune.changes.push_back(ToneChange{At(ms), 0});
    tune.tones.emplace_back(freq, static_cast<int>(std::lround(length_ms * kRate / 1000)));
  }
  return tune;
}

// Every tone of a tune starts at its own sample, keeps its frequency and its length to the
// sample, and is heard within 25 ms of its time on the program's clock, however the output's
// buffers fall.
TEST(SdlToneTimeline, EveryToneOnItsOwnSamples) {
  std::vector<std::pair<int, double>> sweep;
  for (int freq = 600; freq >= 500; --freq) sweep.emplace_back(freq, 8);
  const struct Case {
    const char* what;
    std::vector<std::pair<int, double>> notes;
    Output output;
  } cases[] = {
      {"one tone", {{440, 100}}, {}},
      {"a click", {{1000, 15}, {500, 15}}, {}},
      {"a low tone", {{300, 40}}, {}},
      {"the sweep, 101 tones of 8 ms", sweep, {}},
      {"a click, buffers asked for up to 1.5 ms early or late",
       {{1000, 15}, {500, 15}},
       {1.0, 1.5}},
      {"the sweep, an output whose clock runs 0.01 % fast", sweep, {1.0001, 0}},
  };
  for (const Case& c : cases) {
    // The tune starts 1.7 s after the output opened (the timeline has settled by then), at a
    // time that falls inside a buffer.
    for (double offset_ms : {0.0, 7.3, 13.9}) {
      const Tune tune = MakeTune(1700 + offset_ms, c.notes);
      const Played played = PlayThrough(c.output, tune.changes, 0, 3000);
      const size_t start = FirstSound(played.samples, 0);
      ASSERT_LT(start, played.samples.size()) << c.what << ": nothing heard";
      const double heard_ms = start * 1000.0 / kRate / c.output.pace;
      const double late_ms = heard_ms - (1700 + offset_ms);
      EXPECT_GE(late_ms, 0) << c.what << ", " << offset_ms;
      EXPECT_LE(late_ms, 25) << c.what << ", " << offset_ms;
      const std::vector<float> want = Expected(tune.tones, start, played.samples.size());
      size_t differ = 0;
      for (size_t i = 0; i < want.size() && differ == 0; ++i) {
        if (want[i] != played.samples[i]) differ = i;
      }
      EXPECT_EQ(differ, 0u) << c.what << ", " << offset_ms << ": the samples differ from "
                            << differ - start << " samples after the start on";
    }
  }
}

// Tones asked for before the output opened (and its first buffer) are played from its first
// buffer on, in their own rhythm; later tones, once the timeline has caught up in a silence, are
// again heard within 25 ms.
TEST(SdlToneTimeline, ABacklogKeepsItsRhythmAndTheTimelineCatchesUp) {
  Tune tune = MakeTune(0, {{1000, 15}, {500, 15}});
  const Tune later = MakeTune(600, {{2000, 50}});
  tune.changes.insert(tune.changes.end(), later.changes.begin(), later.changes.end());
  const Played played = PlayThrough(Output{}, tune.changes, 120, 1200);
  EXPECT_EQ(FirstSound(played.samples, 0), 0u) << "the backlog does not start the output";
  const std::vector<float> click = Expected(tune.tones, 0, 1440);
  EXPECT_TRUE(std::equal(click.begin(), click.end(), played.samples.begin()))
      << "the click before the output opened lost its rhythm";
  const size_t start = FirstSound(played.samples, 1440 + kRampSamples + 1);
  ASSERT_LT(start, played.samples.size());
  const double late_ms = start * 1000.0 / kRate + 120 - 600;
  EXPECT_GE(late_ms, 0);
  EXPECT_LE(late_ms, 25);
  const std::vector<float> tone = Expected(later.tones, start, played.samples.size());
  EXPECT_TRUE(std::equal(tone.begin() + start, tone.end(), played.samples.begin() + start));
}

// A change too late for its samples (the output asked for the buffer that should have held it
// early, while a tone sounded) is played at the first sample still to come: the tone sounding
// then lasts longer, the tones after it keep their lengths.
TEST(SdlToneTimeline, ALateChangeMovesTheTimelineAndKeepsLengths) {
  constexpr int kEarly = 50;  // the request that comes 10 ms early
  const Tune tune = MakeTune(1000, {{1000, 63}, {500, 30}, {700, 30}});
  ToneTimeline timeline(kRate);
  std::vector<float> s;
  std::vector<float> buffer(Output::kOutputBuffer);
  size_t next = 0;
  for (int k = 0; k < 70; ++k) {
    const double ms = k * 1000.0 * Output::kOutputBuffer / kRate - (k == kEarly ? 10 : 0);
    for (; next < tune.changes.size() && tune.changes[next].at <= At(ms); ++next) {
      timeline.Add(tune.changes[next]);
    }
    timeline.Fill(At(ms), buffer.data(), Output::kOutputBuffer);
    s.insert(s.end(), buffer.begin(), buffer.end());
  }
  const size_t start = FirstSound(s, 0);
  ASSERT_LT(start, static_cast<size_t>(kEarly * Output::kOutputBuffer));
  std::vector<std::pair<int, int>> heard = tune.tones;
  heard[0].second = (kEarly + 1) * Output::kOutputBuffer - static_cast<int>(start);
  const std::vector<float> want = Expected(heard, start, s.size());
  size_t differ = 0;
  for (size_t i = 0; i < want.size() && differ == 0; ++i) {
    if (want[i] != s[i]) differ = i;
  }
  EXPECT_EQ(differ, 0u) << "the samples differ from " << differ - start
                        << " samples after the start on";
}

// An output that takes a second over its first buffers (a sound server starting its stream):
// the changes made meanwhile are too old to be played, and the next tone starts cleanly.
TEST(SdlToneTimeline, ChangesTooOldForTheirBufferAreNotPlayed) {
  const double buffer_ms = 1000.0 * Output::kOutputBuffer / kRate;
  const Tune click = MakeTune(15, {{1000, 15}, {500, 15}});
  const Tune later = MakeTune(1500, {{2000, 50}});
  ToneTimeline timeline(kRate);
  std::vector<float> s;
  std::vector<float> buffer(Output::kOutputBuffer);
  timeline.Fill(At(0), buffer.data(), Output::kOutputBuffer);
  s.insert(s.end(), buffer.begin(), buffer.end());
  for (const ToneChange& change : click.changes) timeline.Add(change);
  for (int k = 0; k < 40; ++k) {
    const double ms = 950 + k * buffer_ms;
    if (k == 26) {
      for (const ToneChange& change : later.changes) timeline.Add(change);
    }
    timeline.Fill(At(ms), buffer.data(), Output::kOutputBuffer);
    s.insert(s.end(), buffer.begin(), buffer.end());
  }
  const size_t start = FirstSound(s, 0);
  ASSERT_LT(start, s.size());
  EXPECT_GE(start, static_cast<size_t>(27 * Output::kOutputBuffer)) << "the old click was played";
  const std::vector<float> want = Expected(later.tones, start, s.size());
  EXPECT_TRUE(std::equal(want.begin() + start, want.end(), s.begin() + start));
}

// SDL's disk output writes the samples it is given to a file, at the pace of a sound card.
TEST(SdlOutputClock, OnlyAnOutputThatTakesSoundFasterThanItPlaysRunsAhead) {
  using namespace std::chrono;
  using namespace std::chrono_literals;
  constexpr int kRate = 48000, kBuffer = 256;
  struct Case {
    const char* what;
    double pace;           // buffers taken against real time; 0: all at once
    milliseconds prefill;  // taken at once at the start
    seconds run;
    bool runs_ahead;
  } cases[] = {
      {"a sound card", 1.0, 0ms, 3600s, false},
      {"a sound card whose clock runs 0.01 % fast", 1.0001, 0ms, 3600s, false},
      {"a sound card whose clock runs 0.01 % slow", 0.9999, 0ms, 3600s, false},
      {"a sound card with a deep buffer filled first", 1.0, 400ms, 3600s, false},
      {"an output that never waits", 0.0, 0ms, 1s, true},
      {"an output that takes buffers twice as fast as it plays them", 2.0, 0ms, 10s, true},
  };
  for (const Case& c : cases) {
    OutputClock clock(kRate);
    const OutputClock::Clock::time_point start{};
    OutputClock::Clock::time_point now = start;
    const auto buffer = duration_cast<nanoseconds>(duration<double>(double{kBuffer} / kRate));
    // An output that takes everything at once is given ten seconds of sound.
    const int64_t most_taken = c.pace > 0.0 ? INT64_MAX : int64_t{10} * kRate;
    int64_t taken = 0;
    bool ahead = false;
    while (!ahead && now - start < c.run && taken < most_taken) {
      ahead = clock.TakeRunsAhead(kBuffer, now);
      taken += kBuffer;
      if (taken * 1000 / kRate >= c.prefill.count() && c.pace > 0.0) {
        now += duration_cast<nanoseconds>(buffer / c.pace);
      }
    }
    EXPECT_EQ(ahead, c.runs_ahead) << c.what;
  }
}

// The sound server's queue is asked for only where the user has not chosen one.
TEST(SdlSpeaker, AsksTheSoundServerForItsQueueUnlessTheUserChoseOne) {
  const char* old = std::getenv("PULSE_LATENCY_MSEC");
  const std::string saved = old != nullptr ? old : "";
  ::unsetenv("PULSE_LATENCY_MSEC");
  SpeakerAudio::AskSoundServerForItsQueue();
  const char* asked = std::getenv("PULSE_LATENCY_MSEC");
  EXPECT_EQ(asked != nullptr ? std::string(asked) : "", "30");
  ::setenv("PULSE_LATENCY_MSEC", "12", 1);
  SpeakerAudio::AskSoundServerForItsQueue();
  EXPECT_STREQ(std::getenv("PULSE_LATENCY_MSEC"), "12");
  if (old != nullptr) {
    ::setenv("PULSE_LATENCY_MSEC", saved.c_str(), 1);
  } else {
    ::unsetenv("PULSE_LATENCY_MSEC");
  }
}

// ALSA's null device takes every buffer at once: the speaker closes it as the program reads
// its events (Tend), and goes on silently instead of keeping SDL's audio thread spinning.
TEST(SdlSpeaker, AnOutputThatNeverWaitsIsClosed) {
  using namespace std::chrono_literals;
  const std::string home = ::testing::TempDir() + "thermo_null_alsa_" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + home + "'").c_str()), 0);
  {
    std::ofstream rc(home + "/.asoundrc");
    rc << "pcm.!default { type null }\nctl.!default { type hw card 0 }\n";
  }
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home != nullptr ? old_home : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  const auto cpu_seconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  bool opened = false, open_after = true;
  double cpu_after = 0.0;
  {
    SpeakerAudio speaker;
    opened = speaker.Open();
    if (opened) {
      speaker.ToneStart(1000);
      std::this_thread::sleep_for(100ms);
      speaker.Tend(SpeakerAudio::Clock::now());
      open_after = speaker.IsOpen();
      const double cpu_before = cpu_seconds();
      speaker.ToneStop();
      speaker.ToneStart(500);  // silently
      std::this_thread::sleep_for(500ms);
      cpu_after = cpu_seconds() - cpu_before;
    }
  }
  ::unsetenv("SDL_AUDIODRIVER");
  if (old_home != nullptr) {
    ::setenv("HOME", saved_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  std::system(("rm -rf '" + home + "'").c_str());
  if (!opened) GTEST_SKIP() << "this SDL has no ALSA output";
  EXPECT_FALSE(open_after);
  // A lenient bound: spinning takes the whole half second.
  EXPECT_LT(cpu_after, 0.1) << cpu_after << " s of CPU in 0.5 s";
}

class SpeakerThroughDiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file for each test and process: the tests may run side by side.
    file_ = ::testing::TempDir() + "thermo_speaker_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()) + ".raw";
    std::remove(file_.c_str());
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::remove(file_.c_str());
  }

  // The tones heard, in order: for each, the half-period in samples (24 for 1000 Hz at 48 kHz)
  // and how many half-periods of it were played. Half-periods of other lengths, and the odd one
  // or two that match by chance (the last one of a tone is cut short where it has faded out),
  // are left out.
  std::vector<std::pair<int, int>> TonesHeard() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> s;
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);) s.push_back(v);
    std::vector<std::pair<int, int>> tones;
    for (size_t i = 0; i < s.size();) {
      const int sign = s[i] > 0.0f ? 1 : s[i] < 0.0f ? -1 : 0;
      size_t end = i;
      while (end < s.size() && (s[end] > 0.0f ? 1 : s[end] < 0.0f ? -1 : 0) == sign) ++end;
      const int length = static_cast<int>(end - i);
      i = end;
      if (sign == 0) continue;
      for (int half_period : {12, 24, 48}) {
        if (std::abs(length - half_period) > 1) continue;
        if (tones.empty() || tones.back().first != half_period) tones.emplace_back(half_period, 0);
        ++tones.back().second;
      }
    }
    std::vector<std::pair<int, int>> heard;
    for (const auto& [half_period, count] : tones) {
      if (count < 3) continue;
      if (!heard.empty() && heard.back().first == half_period) {
        heard.back().second += count;
      } else {
        heard.emplace_back(half_period, count);
      }
    }
    return heard;
  }

  std::string file_;
};

TEST_F(SpeakerThroughDiskOutput, TonesAskedForBeforeTheOutputOpenedAreHeardOnceItIs) {
  using namespace std::chrono_literals;
  {
    SpeakerAudio speaker;
    // A click (1000 Hz, then 500 Hz, 15 ms each) while the output is still being looked for.
    speaker.ToneStart(1000);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStart(500);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStop();
    std::this_thread::sleep_for(60ms);
    if (!speaker.Open()) GTEST_SKIP() << "this SDL has no disk output";
    std::this_thread::sleep_for(150ms);
    // Once open, tones sound as they are asked for.
    speaker.ToneStart(2000);
    std::this_thread::sleep_for(50ms);
    speaker.ToneStop();
    std::this_thread::sleep_for(50ms);
  }
  const std::vector<std::pair<int, int>> tones = TonesHeard();
  ASSERT_EQ(tones.size(), 3u) << "not the click's two pitches and the later tone";
  EXPECT_EQ(tones[0].first, 24);
  EXPECT_EQ(tones[1].first, 48);
  EXPECT_EQ(tones[2].first, 12);
  // 15 ms are 30 half-periods of 1000 Hz and 15 of 500 Hz (a sleep may last longer, on a busy
  // machine much longer).
  EXPECT_GE(tones[0].second, 26);
  EXPECT_LE(tones[0].second, 200);
  EXPECT_GE(tones[1].second, 12);
  EXPECT_LE(tones[1].second, 100);
  // Heard while asked for (the output is paced by a thread that a busy machine may hold up).
  EXPECT_GE(tones[2].second, 20);
}

TEST_F(SpeakerThroughDiskOutput, TonesLongBeforeTheOutputOpenedAreNotPlayedAnyMore) {
  using namespace std::chrono_literals;
  {
    SpeakerAudio speaker;
    speaker.ToneStart(1000);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStop();
    std::this_thread::sleep_for(SpeakerAudio::kLongestBacklog + 50ms);
    speaker.ToneStart(500);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStop();
    if (!speaker.Open()) GTEST_SKIP() << "this SDL has no disk output";
    std::this_thread::sleep_for(100ms);
  }
  const std::vector<std::pair<int, int>> tones = TonesHeard();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].first, 48) << "only the recent tone";
}

TEST_F(SpeakerThroughDiskOutput, AQuietOutputRestsAndTheNextToneOpensItAgain) {
  using namespace std::chrono_literals;
  {
    SpeakerAudio speaker;
    if (!speaker.Open()) GTEST_SKIP() << "this SDL has no disk output";
    speaker.ToneStart(1000);
    std::this_thread::sleep_for(30ms);
    // A tone sounding, however long, keeps the output open.
    speaker.Tend(SpeakerAudio::Clock::now() + 10 * SpeakerAudio::kQuietBeforeResting);
    EXPECT_TRUE(speaker.IsOpen());
    speaker.ToneStop();
    const auto stopped = SpeakerAudio::Clock::now();
    speaker.Tend(stopped + SpeakerAudio::kQuietBeforeResting / 2);
    EXPECT_TRUE(speaker.IsOpen()) << "rested before the quiet spell was over";
    speaker.Tend(stopped + SpeakerAudio::kQuietBeforeResting + 1s);
    EXPECT_FALSE(speaker.IsOpen()) << "still open after the quiet spell";
    // The next tone: a click, while the output opens again.
    speaker.ToneStart(2000);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStart(500);
    std::this_thread::sleep_for(15ms);
    speaker.ToneStop();
    EXPECT_TRUE(speaker.IsOpen()) << "the tone did not open the output again";
    std::this_thread::sleep_for(100ms);
  }
  // The output's file starts again with its opening: the click after the rest, both pitches.
  const std::vector<std::pair<int, int>> tones = TonesHeard();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].first, 12);
  EXPECT_GE(tones[0].second, 26);
  EXPECT_EQ(tones[1].first, 48);
  EXPECT_GE(tones[1].second, 12);
}

}  // namespace
}  // namespace sdl
