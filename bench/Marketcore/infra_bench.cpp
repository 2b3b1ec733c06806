// The formula help lookups answered from the INI record cache against reading and parsing the file for
// each lookup (the baseline the cache replaces), and the forum cache's save by exchange against a copy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Marketcore/IniFile.h"
#include "Marketcore/YappoData.h"

namespace {

std::filesystem::path HelpFile() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / ("infra_bench_help_" + std::to_string(getpid()) + ".ini");
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < 400; ++i)
      out << "; function " << i << "\n[FN" << i << "]\ndes=description of function " << i << "\nusage=FN" << i
          << "(X,N)\n";
    return p;
  }();
  return path;
}

void BM_IniLookupFromCache(benchmark::State& state) {
  const std::wstring path = HelpFile().wstring();
  CIniFile::ReadValue("des", "FN0", path);  // fills the cache
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CIniFile::ReadValue("usage", "FN" + std::to_string(i++ % 400), path));
}
BENCHMARK(BM_IniLookupFromCache);

// Baseline: what each lookup would cost without the cache, reading and scanning the file.
void BM_IniLookupByReadingTheFile(benchmark::State& state) {
  const std::filesystem::path path = HelpFile();
  int i = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    const std::string section = "[FN" + std::to_string(i++ % 400) + "]";
    std::string line, value;
    bool inSection = false;
    while (std::getline(in, line)) {
      if (line[0] == '[') inSection = line == section;
      else if (inSection && line.rfind("usage=", 0) == 0) value = line.substr(6);
    }
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_IniLookupByReadingTheFile);

void BM_ForumSaveByExchange(benchmark::State& state) {
  YAPPO::CYappoData* cache = YAPPO::CYappoData::GetInstance();
  std::vector<YAPPO::ArticleItem> posts(500);
  for (size_t i = 0; i < posts.size(); ++i) posts[i].id = static_cast<int64_t>(i), posts[i].text.assign(200, 'x');
  for (auto _ : state) cache->SavePostData({1, "rb2410"}, posts);
}
BENCHMARK(BM_ForumSaveByExchange);

// Baseline: a save that copies the posts into the store.
void BM_ForumSaveByCopy(benchmark::State& state) {
  std::vector<YAPPO::ArticleItem> posts(500), stored;
  for (size_t i = 0; i < posts.size(); ++i) posts[i].id = static_cast<int64_t>(i), posts[i].text.assign(200, 'x');
  for (auto _ : state) {
    stored = posts;
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    benchmark::DoNotOptimize(stored.data());
  }
}
BENCHMARK(BM_ForumSaveByCopy);

}  // namespace
