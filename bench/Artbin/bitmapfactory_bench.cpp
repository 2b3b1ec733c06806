// A picture asked for again: the factory's lookup (fold the name, find it) against a plain map lookup of
// an already folded key, the least any cache could do.
#include <QtGui/QImage>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "FrameInterfaces.h"
#include "win/comptr.h"
#include "win/module.h"

namespace {

namespace fs = std::filesystem;
using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);

struct Skin {
  Skin() {
    root = fs::temp_directory_path() / ("artbin_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "Skin");
    for (int i = 0; i < 64; ++i) {
      QImage image(16, 16, QImage::Format_RGB32);
      image.fill(qRgb(i * 4, 0, 0));
      image.save(QString::fromStdString((root / "Skin" / ("Btn" + std::to_string(i) + ".bmp")).string()));
    }
    HMODULE module = LoadLibraryW(VZ_BIN_DIR L"/libArtbin.so");
    auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject"));
    IUnknown* made = nullptr;
    get(&made, L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}");
    factory = dynamic_cast<IBitmapFactory*>(made);
    made->Release();
    factory->SetResourceDir(root.wstring().c_str());
    for (int i = 0; i < 64; ++i) factory->GetBitmap((L"Skin\\Btn" + std::to_wstring(i) + L".bmp").c_str());
  }
  ~Skin() {
    factory.Release();
    fs::remove_all(root);
  }
  fs::path root;
  CComPtr<IBitmapFactory> factory;
};

Skin& TheSkin() {
  static Skin skin;
  return skin;
}

void BM_FactoryCachedBitmap(benchmark::State& state) {
  IBitmapFactory* factory = TheSkin().factory;
  for (auto _ : state) benchmark::DoNotOptimize(factory->GetBitmap(L"skin\\BTN37.bmp"));
}
BENCHMARK(BM_FactoryCachedBitmap);

void BM_BaselineMapLookup(benchmark::State& state) {
  std::map<std::wstring, void*> map;
  for (int i = 0; i < 64; ++i) map[L"skin\\btn" + std::to_wstring(i) + L".bmp"] = &map;
  const wchar_t* name = L"skin\\btn37.bmp";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(name)->second);
}
BENCHMARK(BM_BaselineMapLookup);

}  // namespace
