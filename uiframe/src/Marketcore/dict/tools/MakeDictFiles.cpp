// Build step: expands the demo market's varieties into contracts and writes the shipped dictionary
// files "<out>/<market>.dat" through the same encoder the dictionary reads them with.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictTypes.h"
#include "Marketcore/dict/StockDictList.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string piece;
  while (std::getline(in, piece, ',')) out.push_back(piece);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_dict_files <varieties.csv> <out folder>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_dict_files: cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<uint16_t, std::vector<StockDictFileItem>> markets;
  std::map<uint16_t, int16_t> kinds;
  std::string line;
  uint64_t seq = 1000;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line);
    if (f.size() < 5) continue;
    const uint16_t market = static_cast<uint16_t>(std::stoi(f[0]));
    const int digits = std::stoi(f[4]);
    auto& items = markets[market];
    // The kind number is the variety's place within its market, from 1: the key of the variety's market
    // unit (price scale) and trading periods that the demo quote server sends.
    const int16_t kind = ++kinds[market];
    for (int month = 1; month <= 12; ++month) {
      char yymm[8];
      std::snprintf(yymm, sizeof yymm, digits == 3 ? "5%02d" : "25%02d", month);
      StockDictFileItem item;
      item.market = market;
      item.interID = (static_cast<uint64_t>(market) << 40) | (static_cast<uint64_t>(items.size()) + 1);
      item.seqID = ++seq;
      item.valid = 1;
      dictwire::CopyText(item.code, sizeof item.code, f[1] + yymm);
      dictwire::CopyText(item.name, sizeof item.name, Utf8ToGbk((f[2] + yymm).c_str()));
      dictwire::CopyText(item.pinyin, sizeof item.pinyin, f[3] + yymm);
      item.type = kind;
      item.flag = month == 5 ? 17 : 0;  // one main month per variety
      item.stockID = static_cast<int32_t>(item.interID & 0x7FFFFFFF);
      item.status = 10;
      items.push_back(item);
    }
  }
  for (const auto& [market, items] : markets) {
    const StockDictFileHeader header = InternalDetails::ComputeHeader(market, seq, items);
    const std::string bytes = InternalDetails::CStockDictList::EncodeFile(header, items);
    const std::string path = std::string(argv[2]) + "/" + std::to_string(market) + ".dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make_dict_files: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
