// Writes seeds for fuzz_refdata from our own encoder: an option list of three records, and the cache file
// that holds it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Marketcore/CovertMarket.h"
#include "Marketcore/refdata/OptionDataFuture.h"

namespace {

void Put32(std::string& s, size_t at, int32_t v) { std::memcpy(&s[at], &v, 4); }

std::string Record(const char* code, char callPut, double strike) {
  std::string s(kOptionInfoRecordSize, '\0');
  Put32(s, 0, CCovertMarket::ConvertMarketToInt(code, 10));
  Put32(s, 4, CCovertMarket::ConvertMarketToInt("510050", 1));
  std::memcpy(&s[8], "ETF", 3);
  s[11] = 'E';
  s[12] = callPut;
  std::memcpy(&s[17], &strike, 8);
  Put32(s, 33, 20250625);
  Put32(s, 41, 20250625);
  std::memcpy(&s[74], "0000E", 5);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::string list(4, '\0');
  Put32(list, 0, 3);
  list += Record("10004001", 'C', 2.5) + Record("10004002", 'P', 2.5) + Record("10004003", 'C', 2.6);
  std::string cache(12, '\0');
  Put32(cache, 0, 0x01343C45);
  Put32(cache, 4, 1);
  Put32(cache, 8, 3);
  cache += "abc";
  std::string len(4, '\0');
  Put32(len, 0, static_cast<int32_t>(list.size()));
  cache += len + list + cache.substr(0, 4);
  std::ofstream(dir / "seed_list", std::ios::binary) << '\0' << list;
  std::ofstream(dir / "seed_cache", std::ios::binary) << '\1' << cache;
  return 0;
}
