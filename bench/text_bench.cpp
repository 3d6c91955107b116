// The cost of drawing text onto the headless device's framebuffer, 60 characters at a time: the
// triplex font at size 6 (a page title's size), the 8x8 bitmap font at size 1 (the status line's),
// and the small font at size 5 (body text) as one line, where every pen position is placed.
#include <benchmark/benchmark.h>

#include <string_view>

#include "devices/headless/headless_device.h"
#include "ui/platform/graphics.h"
#include "ui/platform/services.h"

namespace {

constexpr std::string_view kSixtyCharacters =
    "The heat engine takes Q1 at T1 and gives Q2 to the cold body";
static_assert(kSixtyCharacters.size() == 60);

void BM_TriplexSixtyCharactersSize6(benchmark::State& state) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  int driver = 0, mode = 0;
  platform::InitGraph(&driver, &mode, "");
  platform::SetTextStyle(platform::kTriplexFont, 0, 6);
  platform::SetColor(15);
  for (auto _ : state) {
    // Split over three lines that fit the screen, as a page's text would be.
    platform::OutTextXY(4, 100, kSixtyCharacters.substr(0, 20));
    platform::OutTextXY(4, 200, kSixtyCharacters.substr(20, 20));
    platform::OutTextXY(4, 300, kSixtyCharacters.substr(40, 20));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSixtyCharacters.size()));
}
BENCHMARK(BM_TriplexSixtyCharactersSize6)->Unit(benchmark::kMicrosecond);

void BM_BitmapSixtyCharactersSize1(benchmark::State& state) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  int driver = 0, mode = 0;
  platform::InitGraph(&driver, &mode, "");
  platform::SetTextStyle(platform::kDefaultFont, 0, 1);
  platform::SetColor(15);
  for (auto _ : state) {
    platform::OutTextXY(4, 100, kSixtyCharacters);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSixtyCharacters.size()));
}
BENCHMARK(BM_BitmapSixtyCharactersSize1)->Unit(benchmark::kMicrosecond);

void BM_SmallSixtyCharactersSize5OneLine(benchmark::State& state) {
  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  int driver = 0, mode = 0;
  platform::InitGraph(&driver, &mode, "");
  platform::SetTextStyle(platform::kSmallFont, 0, 5);
  platform::SetColor(15);
  for (auto _ : state) {
    platform::OutTextXY(4, 100, kSixtyCharacters);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSixtyCharacters.size()));
}
BENCHMARK(BM_SmallSixtyCharactersSize5OneLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
