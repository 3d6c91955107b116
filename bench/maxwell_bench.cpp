// What the Maxwell run costs per turn: one step of the gas with its pictures erased and put, the
// same step without drawing, and one redraw of the two histograms with their figures. On the
// headless device, so that only the program's own work is measured; the gas is the one a run
// with heavy mass 10 starts from, and it keeps moving through the iterations. The Described
// variants record the screen's description meanwhile, as the web page does.
#include <benchmark/benchmark.h>

#include "devices/headless/headless_device.h"
#include "maxwell/gas_engine.h"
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

}  // namespace

BENCHMARK_MAIN();
