// What the Maxwell run costs per turn: one step of the gas with its pictures erased and put, the
// same step without drawing, and one redraw of the two histograms with their figures. On the
// headless device, so that only the program's own work is measured; the gas is the one a run
// with heavy mass 10 starts from, and it keeps moving through the iterations. The Described
// variants record the screen's description meanwhile, as the web page does.
#include <benchmark/benchmark.h>

#include "devices/headless/headless_device.h"
#include "maxwell/gas_engine.h"
#include "maxwell/run_record.h"
#include "maxwell/speed_histogram.h"
#include "ui/platform/screen_description.h"
#include "ui/platform/services.h"
#include "ui/screen.h"

namespace {

void StartRun(headless::HeadlessDevice& device, int16_t mass) {
  platform::InstallDevice(&device);
  ui::BackgroundColor = 0;
  ui::ForegroundColor = 15;
  ui::InitScreen();
  ui::ClearScreen();
  maxwell::InitSimulation(mass);
  maxwell::InitHistograms(mass);
  maxwell::DrawRunFrame();
}

void BM_SimulationStepDrawn(benchmark::State& state) {
  headless::HeadlessDevice device;
  StartRun(device, static_cast<int16_t>(state.range(0)));
  for (auto _ : state) maxwell::SimulationStep();
  maxwell::FreeMoleculePictures();
}
BENCHMARK(BM_SimulationStepDrawn)->Arg(1)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SimulationStepUndrawn(benchmark::State& state) {
  headless::HeadlessDevice device;
  StartRun(device, static_cast<int16_t>(state.range(0)));
  for (auto _ : state) maxwell::SimulationStepUndrawn();
  maxwell::FreeMoleculePictures();
}
BENCHMARK(BM_SimulationStepUndrawn)->Arg(1)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawSpeedHistograms(benchmark::State& state) {
  headless::HeadlessDevice device;
  StartRun(device, 10);
  for (int step = 0; step < 1000; ++step) maxwell::SimulationStepUndrawn();
  for (auto _ : state) maxwell::DrawSpeedHistograms();
  maxwell::FreeMoleculePictures();
}
BENCHMARK(BM_DrawSpeedHistograms)->Unit(benchmark::kMicrosecond);

void BM_SimulationStepDrawnDescribed(benchmark::State& state) {
  headless::HeadlessDevice device;
  platform::description::Start();
  StartRun(device, 10);
  for (auto _ : state) maxwell::SimulationStep();
  maxwell::FreeMoleculePictures();
  platform::description::Stop();
}
BENCHMARK(BM_SimulationStepDrawnDescribed)->Unit(benchmark::kMicrosecond);

void BM_DrawSpeedHistogramsDescribed(benchmark::State& state) {
  headless::HeadlessDevice device;
  platform::description::Start();
  StartRun(device, 10);
  for (int step = 0; step < 1000; ++step) maxwell::SimulationStepUndrawn();
  for (auto _ : state) maxwell::DrawSpeedHistograms();
  maxwell::FreeMoleculePictures();
  platform::description::Stop();
}
BENCHMARK(BM_DrawSpeedHistogramsDescribed)->Unit(benchmark::kMicrosecond);

// Ten running turns as the run screen takes them: ten drawn steps and one redraw of the
// histograms, with the averaged histograms (1), the theory curve (2), both (3) or neither (0), with
// the description recorded (as the page does) or not (the window without speech).
void BM_RunningTurns(benchmark::State& state) {
  headless::HeadlessDevice device;
  const bool described = state.range(1) != 0;
  if (described) platform::description::Start();
  StartRun(device, 10);
  maxwell::StartRunRecord();
  maxwell::ShowAverage = (state.range(0) & 1) != 0;
  maxwell::ShowTheory = (state.range(0) & 2) != 0;
  for (auto _ : state) {
    maxwell::DrawSpeedHistograms();
    for (int step = 0; step < 10; ++step) maxwell::SimulationStep();
    // The record stays in its room; a longer run than it holds would stop recording.
    if (maxwell::RecordedRedraws().size() + 1 >= maxwell::kMostRedraws) {
      maxwell::StartRunRecord();
    }
  }
  maxwell::ShowAverage = false;
  maxwell::ShowTheory = false;
  maxwell::FreeMoleculePictures();
  if (described) platform::description::Stop();
}
BENCHMARK(BM_RunningTurns)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({0, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
