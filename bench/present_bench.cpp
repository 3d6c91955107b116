// The cost of presenting one frame on the desktop, against a plain copy of the same pixels.
//
// BM_Present/W/H: the window's present path (changed rows found, palette applied, picture
// scaled, pointer drawn) into a software surface of W x H, every row changed each time; only
// the hand-over to the window system is left out. The sizes are whole multiples (640x480 up to
// 2560x1920) and the filtered sizes between them (1000x750, and 1024x768: full screen on a
// 1366x768 display). BM_FrameCopy/W/H: a memcpy of that surface's bytes, the least any present
// of the whole picture could cost.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "devices/palette_conversion.h"
#include "devices/sdl/window_picture.h"

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// A frame with every colour in short runs, as drawn pages have; phase shifts the pattern so
// that two frames differ in every row.
std::unique_ptr<platform::Frame> MenuLikeFrame(int phase) {
  auto frame = std::make_unique<platform::Frame>();
  for (int i = 0; i < 16; ++i) {
    frame->colors[i] = platform::Rgb{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 8),
                                     static_cast<uint8_t>(255 - i * 16)};
  }
  for (size_t i = 0; i < frame->pixels.size(); ++i) {
    frame->pixels[i] = static_cast<uint8_t>((i / 7 + i / kW + phase) % 16);
  }
  return frame;
}

SDL_Surface* Target(const benchmark::State& state) {
  return SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)), 32,
                                        SDL_PIXELFORMAT_XRGB8888);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& size : {std::vector<int64_t>{640, 480},
                           {1280, 960},
                           {1920, 1440},
                           {2560, 1920},
                           {1000, 750},
                           {1024, 768}}) {
    b->Args(size);
  }
}

void BM_PaletteConversion(benchmark::State& state) {
  const auto frame = MenuLikeFrame(0);
  devices::PaletteWords words{};
  for (int i = 0; i < 16; ++i) words[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x10101);
  std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) {
      devices::ConvertRow(frame->pixels.data() + y * kW, words, out.data() + y * kW);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pixels.size()));
}
BENCHMARK(BM_PaletteConversion)->Unit(benchmark::kMicrosecond);

void BM_Present(benchmark::State& state) {
  const std::unique_ptr<platform::Frame> frames[2] = {MenuLikeFrame(0), MenuLikeFrame(1)};
  SDL_Surface* target = Target(state);
  if (target == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  sdl::WindowPicture picture;
  const sdl::PointerState pointer{true, 320, 240};
  picture.Paint(*frames[1], pointer, target, true);
  int which = 0;
  for (auto _ : state) {
    picture.Paint(*frames[which], pointer, target, false);
    which ^= 1;
    benchmark::DoNotOptimize(target->pixels);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Present)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
  SDL_Surface* target = Target(state);
  if (target == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const size_t bytes = static_cast<size_t>(target->pitch) * static_cast<size_t>(target->h);
  std::memset(target->pixels, 1, bytes);
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), target->pixels, bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  SDL_FreeSurface(target);
}
BENCHMARK(BM_FrameCopy)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
