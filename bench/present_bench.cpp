// The cost of presenting one frame on the desktop: the palette conversion into texture pixels,
// and conversion plus upload plus the scaled draw through SDL's software renderer (no window
// needed; a GPU renderer's upload is cheaper still).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/platform/devices/sdl/palette_conversion.h"

namespace {

std::unique_ptr<platform::Frame> MenuLikeFrame() {
  auto frame = std::make_unique<platform::Frame>();
  for (int i = 0; i < 16; ++i) {
    frame->colors[i] = platform::Rgb{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 8),
                                     static_cast<uint8_t>(255 - i * 16)};
  }
  for (size_t i = 0; i < frame->pixels.size(); ++i) {
    frame->pixels[i] = static_cast<uint8_t>((i / 7 + i / 640) % 16);
  }
  return frame;
}

void BM_PaletteConversion(benchmark::State& state) {
  const auto frame = MenuLikeFrame();
  std::vector<uint32_t> texture(platform::kScreenWidth * platform::kScreenHeight);
  for (auto _ : state) {
    sdl::ConvertFrameToXrgb(*frame, texture.data(), platform::kScreenWidth * 4);
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pixels.size()));
}
BENCHMARK(BM_PaletteConversion);

// Argument: the whole multiple the picture is scaled to (2 = a 1280x960 window).
void BM_ConvertUploadAndDraw(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const auto frame = MenuLikeFrame();
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, platform::kScreenWidth * scale,
                                     platform::kScreenHeight * scale, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* texture =
      renderer != nullptr
          ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                              platform::kScreenWidth, platform::kScreenHeight)
          : nullptr;
  if (texture == nullptr) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    for (auto _ : state) {
      void* pixels = nullptr;
      int pitch = 0;
      SDL_LockTexture(texture, nullptr, &pixels, &pitch);
      sdl::ConvertFrameToXrgb(*frame, pixels, pitch);
      SDL_UnlockTexture(texture);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderFlush(renderer);
      benchmark::DoNotOptimize(target->pixels);
    }
  }
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (target != nullptr) SDL_FreeSurface(target);
}
BENCHMARK(BM_ConvertUploadAndDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
