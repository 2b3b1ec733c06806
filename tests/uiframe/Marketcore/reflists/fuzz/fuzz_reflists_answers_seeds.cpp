// Writes assist-line and cross-period answers made by the tests' encoders into the corpus folder given as
// the only argument: a leading byte (0: 1081, 1: 5312, 2: 5315, 3: 8537), then the body.
#include <fstream>
#include <string>

#include "RefListEncoders.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace reflists;
  int n = 0;
  const auto write = [&](uint8_t kind, Bytes body) {
    body.insert(body.begin(), kind);
    std::ofstream(std::string(argv[1]) + "/answer_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  };
  write(0, Body1081({{2, 113, "rb2405", {{20240102, 350000, 351000, 349000, 350500}, {20240103, 1, 2, 3, 4}}},
                     {0, 114, "m2405", {}}}));
  write(1, Body5312({1, 3}, {{"113.rb2405", 2}, {"114.m2405", 0}}));
  write(1, Body5312({1, 7, 3}, {{"113.rb2405", 2}}));
  write(2, Body5315({{"113.rb2405", {350000, 350100, -5}}, {"114.m2405", {}}}));
  write(3, Body8537("113|rb888", {{"113|rb2401", "x", 20230915}, {"113|rb2405", "y", 20231215}}));
  return 0;
}
