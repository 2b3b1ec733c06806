// Writes reference-list data made by the tests' encoders into the corpus folder given as the only
// argument: a leading byte (0: list filter, 1: market variety, 2: tagged file, 3: leading-index list), the
// count, then the bytes.
#include <fstream>
#include <string>

#include "RefListEncoders.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace reflists;
  int n = 0;
  const auto write = [&](uint8_t kind, uint8_t count, Bytes body) {
    body.insert(body.begin(), {kind, count});
    std::ofstream(std::string(argv[1]) + "/data_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  };
  const Bytes filter = ListFilterPayload(
      {{7, {{"main", "\xe4\xb8\xbb", {{113, "rb2405", 9, 3}, {114, "m2405", 0, 1}, {115, "SR405", 0, 0}}}}},
       {8, {}}});
  write(0, 2, filter);
  const Bytes varieties = MarketVarietyPayload({{151, {{3, 9, "cu", "\xe9\x93\x9c"}, {4, 0, "au", "x"}}}, {140, {}}});
  write(1, 2, varieties);
  write(2, 0, TaggedFile(2, "0123456789abcdef0123456789abcdef", filter));
  const std::string list = "SH000300 SZ399001\r\nIS000001\tsh600000 X\n";
  write(3, 0, Bytes(list.begin(), list.end()));
  return 0;
}
