// Writes seeds for fuzz_quote_answers: the scripted quote server's own answers, framed as the target reads
// them. Usage: fuzz_quote_answers_seeds <corpus dir>
#include <cstdio>
#include <string>

#include "QuoteScript.h"
#include "fuzz_format.h"

namespace {

void Write(const std::string& dir, int n, int link, int packet, const std::string& body) {
  std::string bytes;
  bytes.push_back(static_cast<char>(quotefuzz::LinkIndex(link)));
  const uint16_t p = quotefuzz::PacketIndex(packet);
  bytes.push_back(static_cast<char>(p & 0xFF));
  bytes.push_back(static_cast<char>(p >> 8));
  bytes += body;
  const std::string path = dir + "/seed_" + std::to_string(n);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  int n = 0;
  using namespace qpeer;
  Write(dir, n++, 8, 8001, Body8001(513));
  Write(dir, n++, 5, 8001, Body8001(167));
  Write(dir, n++, 8, 8534, Body8534({{"SHFE", 113, 1, 2}, {"DCE", 114, 3, 4}}));
  Write(dir, n++, 11, 8535, Body8535(600, {"a", "bc"}));
  std::string n8533 = std::string("\xFE\xD8\xFF\xFF", 4) + std::string(2, '\0') + std::string("\x01\x00\x07\x00\x01\x00x", 7);
  n8533 += std::string("\x01\x00", 2) + std::string("\x01\x00L\x71\x00\x01\x00\x00\x00\x02\x00\x00\x00", 13);
  Write(dir, n++, 11, 8533, n8533);
  Write(dir, n++, 5, 8130, Body8130({{10, 20241216, {{1, {{2412160900u, 2412161130u}}}}}}));
  Write(dir, n++, 5, 8108, Body8108({{10, {{"CL", 20241216, {{0, 0, 900, 1130}}}}}}));
  Write(dir, n++, 5, 8109, Body8109("0123456789abcdef0123456789abcdef", "market unit file"));
  Write(dir, n++, 7, 2501, Body2501(0, true, 3, CloudSkeletonXml({{1, "A;B", "1:127.0.0.1:1;3:127.0.0.1:2;"}})));
  Write(dir, n++, 4, 778, std::string("\x11\x04\x00\x00", 4));
  Write(dir, n++, 4, 3, std::string("\x02\x11\x04\x00\x00", 5));
  Write(dir, n++, 4, 321, "ok");
  Write(dir, n++, 6, 1006, std::string(38, '\x01'));
  Write(dir, n++, 14, 4100, std::string(40, '\x02'));
  Write(dir, n++, 5, 8148, std::string("\x01\x00\x05\x00\x00\x00", 6));
  Write(dir, n++, 10, 188, "registered");
  return 0;
}
