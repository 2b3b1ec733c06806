// Writes seeds for fuzz_quote_demo_requests: the selector byte, then a well-formed request body.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
std::string Code16(const std::string& c) {
  std::string s = c;
  s.resize(16, '\0');
  return s;
}
std::string ListHead(uint8_t kind) {
  std::string b(1, '\1');
  Put32(b, 1);
  Put32(b, 10000);
  b.push_back(static_cast<char>(kind));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  auto put = [&](uint8_t selector, const std::string& body) {
    std::ofstream f(dir / ("seed" + std::to_string(n++)), std::ios::binary);
    f.put(static_cast<char>(selector));
    f << body;
  };
  put(0, ListHead(0) + std::string(1, static_cast<char>(113)));
  std::string codes = ListHead(1);
  Put32(codes, 2);
  codes += std::string(1, static_cast<char>(113)) + Code16("cu2505") + std::string(1, static_cast<char>(220)) + Code16("IF2505");
  put(0, codes);
  put(0, ListHead(2) + Code16("MK0830"));
  for (uint8_t kind : {4, 10, 13}) {
    std::string b = ListHead(kind);
    Put32(b, 2);
    Put16(b, 113), Put16(b, 1), Put16(b, 220), Put16(b, 3);
    put(0, b);
  }
  std::string snap(1, '\1');
  Put32(snap, 1);
  Put32(snap, 1);
  Put32(snap, 10000);
  Put32(snap, 1);
  snap += std::string(1, static_cast<char>(113)) + Code16("cu2505");
  put(1, snap);
  std::string ticks(1, '\1');
  Put32(ticks, 1);
  Put32(ticks, 1);
  Put32(ticks, 20001);
  Put32(ticks, 1);
  ticks += std::string(1, static_cast<char>(115)) + Code16("SR505") + std::string(1, '\0');
  Put32(ticks, 50);
  Put32(ticks, 0);
  Put32(ticks, 0);
  put(2, ticks);
  std::string set(1, '\1');
  Put32(set, 2);
  Put32(set, 0x600001);
  Put32(set, 0x123456);
  put(3, set);
  std::string history;
  Put16(history, 4);
  history += std::string(1, '\1');
  Put32(history, 1);
  history += std::string(1, '\0') + std::string(1, '\7') + std::string(1, '\2');
  Put32(history, 0);
  Put32(history, 0);
  Put32(history, 300);
  Put32(history, 113);
  Put16(history, 16);
  history += Code16("cu2505");
  put(4, history);
  std::string today(1, '\1');
  Put32(today, 1);
  Put32(today, 1);
  Put32(today, 3001);
  Put32(today, 1);
  today += std::string(1, static_cast<char>(113)) + Code16("au2505") + std::string(1, '\2') + std::string(1, '\0');
  Put32(today, 100000);
  Put32(today, 0);
  Put32(today, 0);
  put(5, today);
  std::string line(1, '\1');
  Put32(line, 1);
  Put32(line, 1);
  Put32(line, 3002);
  Put32(line, 1);
  line += std::string(1, static_cast<char>(220)) + Code16("IF2505");
  Put32(line, 20261217);
  Put32(line, 12);
  put(6, line);
  std::string trend;
  Put16(trend, 4);
  trend += std::string(1, '\0');
  Put32(trend, 0);
  trend += std::string(1, '\0');
  Put32(trend, 20261215);
  Put32(trend, 0);
  Put32(trend, 113);
  Put16(trend, 6);
  trend += "au2505";
  put(7, trend);
  std::string overseas(1, '\1');
  Put32(overseas, 1);
  Put32(overseas, 1);
  Put32(overseas, 3003);
  Put32(overseas, 2);
  overseas += std::string(1, static_cast<char>(115)) + Code16("SR505");
  Put32(overseas, 20261217);
  Put16(overseas, 2);
  Put32(overseas, 3);
  put(8, overseas);
  return 0;
}
