// Writes the picture tests' GIFs into the corpus folder given as the argument.
#include <fstream>
#include <string>

#include "GifMaker.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  int n = 0;
  for (const auto& gif : giftest::SeedGifs()) {
    std::ofstream out(std::string(argv[1]) + "/seed_" + std::to_string(n++) + ".gif", std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  return 0;
}
