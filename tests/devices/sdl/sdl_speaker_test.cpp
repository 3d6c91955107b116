// The desktop speaker's waveform, generated as the audio callback does: in 256-sample buffers;
// outputs told from those that are no sound card; and the speaker itself, through SDL's disk
// output and through ALSA's null device.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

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
