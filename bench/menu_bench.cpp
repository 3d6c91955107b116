// What the main menu costs: drawing it from a cleared screen, and one idle pass of its loop
// (the three marks redrawn and one poll that finds nothing), on the headless device so that
// only the program's own work is measured.
#include <benchmark/benchmark.h>

#include "devices/headless/headless_device.h"
#include "shell/main_menu.h"
#include "shell/menu_tree.h"
#include "ui/draw_helpers.h"
#include "ui/menu.h"
#include "ui/platform/services.h"
#include "ui/screen.h"

namespace {

void SetUpScreen(headless::HeadlessDevice& device) {
  platform::InstallDevice(&device);
  ui::BackgroundColor = 0;
  ui::ForegroundColor = 15;
  ui::InitScreen();
  ui::SetMenuColors();
  ui::SoundOn = false;  // tones would only add log entries here
}

void BM_DrawMainMenuFromClearedScreen(benchmark::State& state) {
  headless::HeadlessDevice device;
  SetUpScreen(device);
  for (auto _ : state) {
    shell::SetMainMenu();
    ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
    ui::DrawMenu(ui::MenuItem);
    for (int line : {1, 2, 5}) shell::DrawLineMark(line);
  }
}
BENCHMARK(BM_DrawMainMenuFromClearedScreen)->Unit(benchmark::kMicrosecond);

void BM_IdleMainMenuPass(benchmark::State& state) {
  headless::HeadlessDevice device;
  SetUpScreen(device);
  shell::SetMainMenu();
  ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
  ui::DrawMenu(ui::MenuItem);
  for (auto _ : state) {
    for (int line : {1, 2, 5}) shell::DrawLineMark(line);
    benchmark::DoNotOptimize(ui::PollMenu());
  }
}
BENCHMARK(BM_IdleMainMenuPass)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
