// Palette pictures are decoded once per key and then served from the cache: a cached GetPngGdiPlus against
// decoding the same file each time, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "LightCanvas.h"
#include "PaletteImages.h"
#include "SkinServices.h"
#include "gfx/atlimage.h"
#include "ui/app.h"
#include "win/module.h"

namespace {

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

// A 96 x 32 strip of three frames in the temporary folder.
std::wstring StripFile() {
  static const std::wstring path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("widgetry_bench_" + std::to_string(::getpid()) + ".png");
    ATL::CImage image;
    image.Create(96, 32, 32, ATL::CImage::createAlphaChannel);
    for (int x = 0; x < 96; ++x)
      for (int y = 0; y < 32; ++y) {
        auto* p = static_cast<BYTE*>(image.GetPixelAddress(x, y));
        p[0] = static_cast<BYTE>(x * 2), p[1] = static_cast<BYTE>(y * 8), p[2] = 128, p[3] = 255;
      }
    image.Save(file.wstring().c_str());
    return file.wstring();
  }();
  return path;
}

void BM_PngCached(benchmark::State& state) {
  EnsureUi();
  CComPtr<CARPalette> palette = new CARPalette;
  palette->m_mapImagePaths[L"Strip"] = StripFile();
  PaletteImages::GetPngGdiPlus(*palette, L"Strip");
  for (auto _ : state) benchmark::DoNotOptimize(PaletteImages::GetPngGdiPlus(*palette, L"Strip"));
}
BENCHMARK(BM_PngCached);

void BM_PngDecodedEachTime(benchmark::State& state) {
  EnsureUi();
  const std::wstring file = StripFile();
  for (auto _ : state) benchmark::DoNotOptimize(PaletteImages::LoadGdiPlusImage(file.c_str()));
}
BENCHMARK(BM_PngDecodedEachTime);

}  // namespace
