// Writes the seed corpus of the compound-file target: the shipped catalogue file and a few built here.
#include <fstream>
#include <sstream>
#include <string>

#include "fundamo/CompoundFile.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  std::ifstream shipped(std::string(VZ_BIN_DIR) + "/config/formula", std::ios::binary);
  if (shipped) {
    std::stringstream bytes;
    bytes << shipped.rdbuf();
    std::ofstream(dir + "/catalogue.cfb", std::ios::binary) << bytes.str();
  }
  std::ofstream(dir + "/small.cfb", std::ios::binary) << fundamo::CompoundFile::Build({{"version", "1"}, {"a", "x"}});
  std::ofstream(dir + "/big.cfb", std::ios::binary)
      << fundamo::CompoundFile::Build({{"big", std::string(5000, 'b')}, {"", ""}, {"mini", std::string(100, 'm')}});
  return 0;
}
