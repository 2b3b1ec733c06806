// The index component table: blocks merged into memory (first block of an index wins), the keyed file
// saved and loaded at the next start, and damaged or hostile files and blocks refused.
#include <filesystem>
#include <fstream>

#include "CommonDataFixture.h"
#include "Marketcore/IndexComponentData.h"
#include "win/path.h"

namespace {

using namespace cdtest;

const IndexRecord kCopper{159, "cuFI", {{113, "cu2409"}, {113, "cu2410"}}};
const IndexRecord kIndexIF{0x0108, "IF300", {{0x0201, "IF2409"}}};  // only the low bytes of markets count

class IndexComponentTest : public CommonDataTest {
 protected:
  IndexComponentTest() { IndexComponentData::ReleaseInstance(); }
  ~IndexComponentTest() override { IndexComponentData::ReleaseInstance(); }
  static IndexComponentData* Table() { return IndexComponentData::GetInstance(); }
  std::filesystem::path File() const { return win::ToNativePath(IndexComponentData::GetFilePath()); }
  void WriteFile(const Bytes& bytes) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  }
  static bool Parse(int count, const Bytes& block) {
    return Table()->ParseData(count, reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
  }
  static std::vector<MarketCode> Components(uint16_t market, const std::string& code) {
    return Table()->GetIndexComponentCodeList(MarketCode(market, code));
  }
  // Starts the table afresh from the file.
  static void Restart() {
    IndexComponentData::ReleaseInstance();
    Table();
  }
};

TEST_F(IndexComponentTest, BlocksMergeAndTheFirstBlockOfAnIndexStays) {
  EXPECT_TRUE(Parse(2, ComponentBlock({kCopper, kIndexIF})));
  EXPECT_EQ(Components(159, "cuFI"), (std::vector<MarketCode>{{113, "cu2409"}, {113, "cu2410"}}));
  EXPECT_EQ(Components(8, "IF300"), (std::vector<MarketCode>{{1, "IF2409"}}));
  EXPECT_TRUE(Components(159, "agFI").empty());

  const IndexRecord newer{159, "cuFI", {{113, "cu2411"}}};
  EXPECT_TRUE(Parse(1, ComponentBlock({newer})));
  EXPECT_EQ(Components(159, "cuFI").size(), 2u) << "a newer block does not replace what memory holds";
}

TEST_F(IndexComponentTest, BadBlocksStopAtTheirFirstBadRecord) {
  const IndexRecord empty{159, "agFI", {}};
  struct Case {
    const char* why;
    int count;
    Bytes block;
  };
  Bytes cut = ComponentBlock({kCopper, kIndexIF});
  cut.pop_back();
  Bytes shortHead = ComponentBlock({kCopper});
  shortHead.insert(shortHead.end(), 10, 0);
  const Case cases[] = {{"a second record of no components", 2, ComponentBlock({kCopper, empty})},
                        {"a second record cut short", 2, cut},
                        {"more records announced than carried", 3, ComponentBlock({kCopper, kIndexIF})},
                        {"a second head cut short", 2, shortHead}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    IndexComponentData::ReleaseInstance();
    EXPECT_FALSE(Parse(c.count, c.block));
    EXPECT_EQ(Components(159, "cuFI").size(), 2u) << "records before the failure stay";
  }
  EXPECT_FALSE(Table()->ParseData(1, nullptr, 0));
  EXPECT_FALSE(Table()->ParseData(1, "x", -1));
}

TEST_F(IndexComponentTest, SavedBlocksAreLoadedAtTheNextStart) {
  const Bytes block = ComponentBlock({kCopper, kIndexIF});
  Table()->DoSaveData("ABCDEF0123", 2, reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
  EXPECT_EQ(Table()->GetDataMd5(), "") << "the MD5 of a save reaches the file only";
  Restart();
  EXPECT_EQ(Table()->GetDataMd5(), "ABCDEF0123");
  EXPECT_EQ(Components(8, "IF300"), (std::vector<MarketCode>{{1, "IF2409"}}));

  int count = 0;
  std::vector<char> md5, data;
  ASSERT_TRUE(IndexComponentData::DoLoadData(IndexComponentData::GetFilePath(), count, md5, data));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Bytes(data.begin(), data.end()), block);
}

TEST_F(IndexComponentTest, AnEmptyMd5MergesButWritesNoFile) {
  const Bytes block = ComponentBlock({kCopper});
  Table()->DoSaveData("", 1, reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
  EXPECT_EQ(Components(159, "cuFI").size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(IndexComponentTest, DamagedFilesLoadNothing) {
  const Bytes block = ComponentBlock({kCopper});
  const Bytes good = KeyedFile(1, "md5", block);
  Bytes negativeMd5 = good;
  negativeMd5[11] = 0x80;  // MD5 length below 0
  Bytes hugeMd5 = good;
  hugeMd5[10] = 0x7F;  // MD5 length past the file
  Bytes negativeBlock = good;
  negativeBlock[12 + 3 + 3] = 0xFF;  // block length below 0
  Bytes badBlock = KeyedFile(1, "md5", Bytes(block.begin(), block.begin() + 20));
  struct Case {
    const char* why;
    Bytes file;
  };
  const Case cases[] = {{"23 bytes", Bytes(good.begin(), good.begin() + 23)},
                        {"a wrong trailing magic", KeyedFile(1, "md5", block, 0x01343C46)},
                        {"no records", KeyedFile(0, "md5", block)},
                        {"a negative MD5 length", negativeMd5},
                        {"an MD5 length past the file", hugeMd5},
                        {"a negative block length", negativeBlock},
                        {"a file longer than its lengths", [&] { Bytes f = good; f.push_back(0); return f; }()},
                        {"a block the table cannot parse", badBlock}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteFile(c.file);
    Restart();
    EXPECT_EQ(Table()->GetDataMd5(), "");
    EXPECT_TRUE(Components(159, "cuFI").empty());
  }
  WriteFile(good);
  Restart();
  EXPECT_EQ(Table()->GetDataMd5(), "md5");
}

}  // namespace
