// What an idle button-bar poll costs: the Maxwell run polls once per simulation step, so a poll
// that finds no mouse button down and no key waiting must do one mouse read and one keyboard
// check and draw nothing. Measured on the headless device so that only the program's own work
// counts; the counters show the device calls made per poll.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/headless/headless_device.h"
#include "ui/button_bar.h"
#include "ui/platform/graphics.h"
#include "ui/platform/services.h"
#include "ui/screen.h"

namespace {

// The Maxwell run screen's bar: "Go Back", "PAUSE", "QUIT/EXIT", Esc presses 3.
void DrawRunBar(headless::HeadlessDevice& device, bool mouse) {
  device.SetMousePresent(mouse);
  platform::InstallDevice(&device);
  ui::BackgroundColor = 0;
  ui::ForegroundColor = 15;
  ui::InitScreen();
  ui::SetButtonColors();
  ui::SoundOn = false;  // tones would only add log entries here
  const char* captions[] = {"Go Back", "PAUSE", "QUIT/EXIT", "", "", ""};
  for (int n = 1; n <= 6; ++n) {
    ui::ButtonLabel.Set(n, captions[n - 1]);
    ui::ButtonActive[n] = n <= 3 ? 1 : 0;
  }
  ui::EscapeButton = 3;
  ui::ResetButtonFocus();
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  device.SetMouse(316, 404, 0);  // resting over "PAUSE", no button down
}

void RunIdlePolls(benchmark::State& state, bool mouse) {
  headless::HeadlessDevice device;
  DrawRunBar(device, mouse);
  const auto& pixels = platform::CurrentFrame().pixels;
  const std::vector<uint8_t> before(pixels.begin(), pixels.end());
  const int64_t reads = device.MouseReads();
  const int64_t polls = device.InputPolls();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui::PollButtonBar());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["mouse_reads_per_poll"] = static_cast<double>(device.MouseReads() - reads) / n;
  state.counters["key_checks_per_poll"] = static_cast<double>(device.InputPolls() - polls) / n;
  if (std::vector<uint8_t>(pixels.begin(), pixels.end()) != before || !device.Tones().empty()) {
    state.SkipWithError("an idle poll drew or sounded");
  }
}

void BM_IdlePollButtonBar(benchmark::State& state) { RunIdlePolls(state, true); }
BENCHMARK(BM_IdlePollButtonBar)->Unit(benchmark::kNanosecond);

void BM_IdlePollButtonBarNoMouse(benchmark::State& state) { RunIdlePolls(state, false); }
BENCHMARK(BM_IdlePollButtonBarNoMouse)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
