// Builds the formula catalogue file (a compound file, one stream per source file named as the file), its texts
// turned from UTF-8 into code page 936: make_formula_catalog OUT SOURCE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fundamo/CompoundFile.h"
#include "fundamo/FormulaFile.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_formula_catalog OUT SOURCE...\n");
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> streams;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_formula_catalog: cannot read %s\n", argv[i]);
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    streams.emplace_back(std::filesystem::path(argv[i]).filename().string(), fundamo::Utf8ToCp936(text.str()));
  }
  const std::string bytes = fundamo::CompoundFile::Build(streams);
  fundamo::CompoundFile check;
  std::string error;
  if (!check.Parse(bytes, error) || check.StreamNames().size() != streams.size()) {
    std::fprintf(stderr, "make_formula_catalog: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << bytes;
  return out ? 0 : 1;
}
