// Writes the seed corpus of the formula parser fuzz target into the folder given.
#include <fstream>
#include <string>

#include "SeedFormulas.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int i = 0;
  for (const char* text : fundamo_fuzz::kSeedFormulas) {
    std::ofstream f(std::string(argv[1]) + "/seed_" + std::to_string(i++) + ".txt", std::ios::binary);
    f << text;
  }
  return 0;
}
