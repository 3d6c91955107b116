// With no audio device the desktop program runs silently: the speaker does not open and its tones
// are no-ops, the audio library prints nothing on standard error, and the whole tutorial runs in
// a window (SDL's dummy video driver, asked for by name), takes keys and ends with exit code 0 on
// Esc.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "devices/sdl/sdl_device.h"
#include "devices/sdl/speaker_audio.h"
#include "shell/main_menu.h"

namespace {

using namespace std::chrono_literals;

class NoAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(NoAudioDevice, TheSpeakerStaysClosedAndItsTonesDoNothing) {
  sdl::SpeakerAudio speaker;
  EXPECT_FALSE(speaker.Open());
  EXPECT_FALSE(speaker.IsOpen());
  speaker.ToneStart(1000);
  speaker.ToneStop();
  EXPECT_FALSE(speaker.Open()) << "asked again, still none";
  speaker.Close();
}

// What the process writes on standard error (descriptor 2, as libraries write it) while fn runs.
template <typename Fn>
std::string StandardErrorOf(Fn fn) {
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) return "(no temporary file)";
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(::fileno(capture), 2);
  fn();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string text;
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(capture);
  return text;
}

TEST_F(NoAudioDevice, AMissingSoundCardLeavesStandardErrorClean) {
  // ALSA asked for a card that no machine has: its library complains about that on standard
  // error unless it is kept quiet. Opened on the speaker's own thread, as the window does.
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("ALSA_CARD", "thermo-no-such-card", 1);
  const std::string printed = StandardErrorOf([] {
    sdl::SpeakerAudio speaker;
    speaker.OpenInBackground();
    speaker.ToneStart(1000);
    speaker.Close();
  });
  ::unsetenv("ALSA_CARD");
  EXPECT_EQ(printed, "");
}

void PushKey(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
}

TEST_F(NoAudioDevice, TheWholeProgramRunsAndEndsWithEsc) {
  // Keys come once the window is up: Down (which clicks) and Esc. Should they be lost, a quit
  // request after a long while ends the program instead, and the test fails on it.
  std::atomic<bool> done{false};
  std::atomic<bool> had_to_quit{false};
  std::thread typist([&] {
    const auto start = std::chrono::steady_clock::now();
    while (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !done) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    PushKey(SDL_SCANCODE_DOWN);
    std::this_thread::sleep_for(200ms);
    PushKey(SDL_SCANCODE_ESCAPE);
    while (!done && std::chrono::steady_clock::now() - start < 20s) {
      std::this_thread::sleep_for(20ms);
    }
    if (!done) {
      had_to_quit = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  int code = -1;
  {
    sdl::SdlDevice device;
    code = shell::RunProgram(device);
  }
  done = true;
  typist.join();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(had_to_quit) << "the keys did not end the program";
}

}  // namespace
