// The desktop speaker's waveform, generated as the audio callback does: in 256-sample buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/platform/devices/sdl/speaker_audio.h"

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

}  // namespace
}  // namespace sdl
