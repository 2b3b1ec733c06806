// Compound files: what the writer makes reads back stream for stream (small ones in the mini stream, large
// ones in sectors, enough entries for several directory sectors), and broken files are refused whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fundamo/CompoundFile.h"

namespace {

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(FundamoCompoundFile, WritesAndReadsBackEveryStream) {
  std::vector<std::pair<std::string, std::string>> streams = {
      {"version", "00000001"},
      {"funcinfo.txt", std::string(70000, 'f')},   // sectors
      {"functype.txt", std::string(4095, 't')},    // the largest mini stream
      {"wordlist.txt", std::string(4096, 'w')},    // the smallest in sectors
      {"empty.txt", ""},
      {"syntaxcolor.xml", "\x00\x01\xff binary", },
  };
  for (int i = 0; i < 20; ++i) streams.emplace_back("extra" + std::to_string(i), std::string(static_cast<size_t>(i * 37), 'a' + i % 26));
  const std::string bytes = fundamo::CompoundFile::Build(streams);
  ASSERT_EQ(bytes.size() % 512, 0u);
  fundamo::CompoundFile file;
  std::string error;
  ASSERT_TRUE(file.Parse(bytes, error)) << error;
  EXPECT_EQ(file.StreamNames().size(), streams.size());
  for (const auto& s : streams) {
    std::string data;
    ASSERT_TRUE(file.ReadStream(s.first, data)) << s.first;
    EXPECT_EQ(data, s.second) << s.first;
    EXPECT_EQ(file.GetStreamSize(s.first), s.second.size() + 1) << s.first;
  }
  std::string data;
  EXPECT_TRUE(file.ReadStream("FUNCINFO.TXT", data)) << "names compare without case";
  EXPECT_FALSE(file.ReadStream("missing", data));
  EXPECT_EQ(file.GetStreamSize("missing"), 0u);
}

TEST(FundamoCompoundFile, RefusesBrokenFiles) {
  const std::string good = fundamo::CompoundFile::Build({{"version", "1"}, {"big", std::string(9000, 'b')}});
  const uint32_t dirSector = U32(good, 48);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"empty", ""}, {"short", good.substr(0, 100)}, {"text", std::string(2048, 'x')}};
  std::string badVersion = good;
  badVersion[26] = 4;
  cases.push_back({"version 4", badVersion});
  std::string loop = good;
  Put32(loop, 512 + dirSector * 4, dirSector);  // the directory chain points at itself
  cases.push_back({"chain loop", loop});
  std::string outside = good;
  Put32(outside, 48, 100000);
  cases.push_back({"directory outside the file", outside});
  std::string truncated = good.substr(0, good.size() - 1024);
  cases.push_back({"truncated", truncated});
  std::string tree = good;
  Put32(tree, 512 + dirSector * 512 + 128 + 68, 1);  // an entry that is its own left sibling
  cases.push_back({"directory tree loop", tree});
  std::string size = good;
  Put32(size, 512 + dirSector * 512 + 2 * 128 + 120, 2000000);  // a stream longer than its chain
  cases.push_back({"stream size", size});
  for (const auto& c : cases) {
    fundamo::CompoundFile file;
    std::string error;
    EXPECT_FALSE(file.Parse(c.bytes, error)) << c.what;
    EXPECT_EQ(error.rfind("not a sound compound file", 0), 0u) << c.what << ": " << error;
    EXPECT_TRUE(file.StreamNames().empty()) << c.what;
  }
}

}  // namespace
